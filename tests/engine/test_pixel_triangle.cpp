// The renderer's own textured triangle writes the very bytes SDL's software renderer writes for it through
// SDL_RenderGeometry: the same pixels covered (edges shared by two triangles, corners between pixels,
// slivers, corners past the frame and under a clip), the same texel for each, SDL's rounding for every blend
// mode and modulation, over a target whose every channel (alpha too) varies.
#include "TestPixels.h"
#include "engine/PixelTriangle.h"
#include <SDL.h>
#include <cstdint>
#include <cstring>
#include <gtest/gtest.h>
#include <random>
#include <string>

using namespace engine;

namespace {

using testpixels::mix;
using testpixels::Surface;

constexpr int W = 160, H = 120, TW = 37, TH = 29;

struct TriangleCase {
    const char* name;
    BlendMode blend;
    bool tinted;  // modulated by a colour and opacity, else white
    bool clipped; // under a clip rectangle
};

SDL_BlendMode toSdl(BlendMode b) {
    return b == BlendMode::Normal     ? SDL_BLENDMODE_BLEND
           : b == BlendMode::Additive ? SDL_BLENDMODE_ADD
                                      : SDL_BLENDMODE_NONE;
}

struct Triangles : ::testing::TestWithParam<TriangleCase> {
    Surface frame{SDL_CreateRGBSurfaceWithFormat(0, W, H, 32, SDL_PIXELFORMAT_ARGB8888)};
    Surface background{SDL_CreateRGBSurfaceWithFormat(0, W, H, 32, SDL_PIXELFORMAT_ARGB8888)};
    SDL_Renderer* renderer = nullptr;
    SDL_Texture* picture = nullptr;
    std::vector<std::uint32_t> row;

    void SetUp() override {
        ASSERT_TRUE(frame && background);
        for (int y = 0; y < H; ++y)
            for (int x = 0; x < W; ++x)
                static_cast<std::uint32_t*>(background->pixels)[y * W + x] = mix(std::uint32_t(x * 7919 + y));
        renderer = SDL_CreateSoftwareRenderer(frame.get());
        ASSERT_TRUE(renderer);
        picture = SDL_CreateTexture(renderer, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STREAMING, TW, TH);
        ASSERT_TRUE(picture);
        void* pixels = nullptr;
        int pitch = 0;
        ASSERT_EQ(SDL_LockTexture(picture, nullptr, &pixels, &pitch), 0);
        // Clear, opaque and partly clear texels, each texel its own colour.
        for (int y = 0; y < TH; ++y)
            for (int x = 0; x < TW; ++x) {
                const std::uint32_t h = mix(std::uint32_t(x * 131 + y * 1009 + 7));
                const std::uint32_t alpha = h % 5 == 0 ? 0 : h % 5 == 1 ? 255 : h >> 24;
                reinterpret_cast<std::uint32_t*>(static_cast<std::uint8_t*>(pixels) + y * pitch)[x] =
                    alpha << 24 | (mix(h) & 0x00ffffffu);
            }
        SDL_UnlockTexture(picture);
    }
    void TearDown() override {
        if (picture) SDL_DestroyTexture(picture);
        if (renderer) SDL_DestroyRenderer(renderer);
    }
    void restore() { std::memcpy(frame->pixels, background->pixels, std::size_t(H) * frame->pitch); }
    std::vector<std::uint32_t> pixels() const {
        const auto* p = static_cast<const std::uint32_t*>(frame->pixels);
        return {p, p + W * H};
    }
};

TEST_P(Triangles, DrawSdlsPixels) {
    const TriangleCase& c = GetParam();
    std::mt19937 random(1234);
    auto between = [&](float a, float b) { return std::uniform_real_distribution<float>(a, b)(random); };
    const SDL_Rect clip{23, 17, 101, 77};
    SDL_SetTextureBlendMode(picture, toSdl(c.blend));
    int drawn = 0, differing = 0;
    std::string first;
    for (int i = 0; i < 1500; ++i) {
        SDL_Vertex v[3];
        const SDL_Color colour = c.tinted ? SDL_Color{std::uint8_t(random()), std::uint8_t(random()),
                                                      std::uint8_t(random()), std::uint8_t(random())}
                                          : SDL_Color{255, 255, 255, 255};
        // Small, large, slivers and corners on whole or half pixels, some past the frame.
        const float reach = i % 3 == 0 ? 12 : i % 3 == 1 ? 90 : 260;
        const float cx = between(-20, W + 20), cy = between(-20, H + 20);
        // Three of the picture's corners, as a quad's triangles have, or anywhere inside it.
        const SDL_FPoint corners[4] = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
        const int skipped = int(random() % 4);
        for (int k = 0; k < 3; ++k) {
            SDL_Vertex& p = v[k];
            p.position = {cx + between(-reach, reach), cy + between(-reach, reach)};
            if (i % 5 == 0) p.position = {float(int(p.position.x)) + 0.5f * float(i % 2), float(int(p.position.y))};
            p.tex_coord = i % 2 ? corners[(skipped + 1 + k) % 4] : SDL_FPoint{between(0, 1), between(0, 1)};
            p.color = colour;
        }
        if (i % 11 == 0) v[2].position = {v[1].position.x, v[0].position.y}; // an upright edge
        restore();
        SDL_RenderSetClipRect(renderer, c.clipped ? &clip : nullptr);
        ASSERT_EQ(SDL_RenderGeometry(renderer, picture, v, 3, nullptr, 0), 0);
        SDL_RenderFlush(renderer);
        const std::vector<std::uint32_t> sdl = pixels();
        restore();
        auto triangle = SdlTriangle::make(v[0], v[1], v[2], TW, TH);
        ASSERT_TRUE(triangle) << "triangle " << i;
        void* texels = nullptr;
        int pitch = 0;
        ASSERT_EQ(SDL_LockTexture(picture, nullptr, &texels, &pitch), 0);
        triangle->draw(PixelView{texels, pitch, TW, TH}, frame.get(), c.clipped ? clip : SDL_Rect{0, 0, W, H},
                       Color4B{colour.r, colour.g, colour.b, colour.a}, c.blend, row);
        SDL_UnlockTexture(picture);
        const std::vector<std::uint32_t> ours = pixels();
        const std::vector<std::uint32_t> before(static_cast<const std::uint32_t*>(background->pixels),
                                                static_cast<const std::uint32_t*>(background->pixels) + W * H);
        if (sdl != before) ++drawn;
        if (ours != sdl && differing++ == 0) {
            for (int k = 0; k < W * H; ++k)
                if (ours[std::size_t(k)] != sdl[std::size_t(k)]) {
                    first = "triangle " + std::to_string(i) + " at " + std::to_string(k % W) + "," +
                            std::to_string(k / W);
                    break;
                }
        }
    }
    EXPECT_EQ(differing, 0) << "first: " << first;
    EXPECT_GT(drawn, 600); // most triangles reach the frame (or the clip) and change it
}

INSTANTIATE_TEST_SUITE_P(Cases, Triangles,
                         ::testing::Values(TriangleCase{"blended", BlendMode::Normal, false, false},
                                           TriangleCase{"blendedTinted", BlendMode::Normal, true, false},
                                           TriangleCase{"blendedClipped", BlendMode::Normal, false, true},
                                           TriangleCase{"additive", BlendMode::Additive, false, false},
                                           TriangleCase{"additiveTinted", BlendMode::Additive, true, true},
                                           TriangleCase{"unblended", BlendMode::None, false, false},
                                           TriangleCase{"unblendedTinted", BlendMode::None, true, true}),
                         [](const auto& info) { return std::string(info.param.name); });

// Corners past what SDL's 32-bit sums hold are left to SDL.
TEST(SdlTriangle, FarCornersAreLeftToSdl) {
    SDL_Vertex v[3] = {{{0, 0}, {255, 255, 255, 255}, {0, 0}},
                       {{100, 0}, {255, 255, 255, 255}, {1, 0}},
                       {{0, 100}, {255, 255, 255, 255}, {0, 1}}};
    EXPECT_TRUE(SdlTriangle::make(v[0], v[1], v[2], TW, TH));
    v[1].position.x = 50000;
    EXPECT_FALSE(SdlTriangle::make(v[0], v[1], v[2], TW, TH));
    v[1].position.x = 100;
    v[2].tex_coord = {0, 1.5f}; // a texel below the picture
    EXPECT_FALSE(SdlTriangle::make(v[0], v[1], v[2], TW, TH));
}

} // namespace
