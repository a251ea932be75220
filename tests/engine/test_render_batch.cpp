// Batched drawing: quads queued together give the same pixels as quads sent one by one, whatever their
// orientation, tint and blend; an upright picture is copied pixel for pixel; an opaque picture copied
// without blending covers like a blended one; a texture dropped while queued is drawn before it goes.
#include "engine/Renderer.h"
#include "engine/Texture.h"
#include <SDL.h>
#include <cmath>
#include <cstring>
#include <gtest/gtest.h>
#include <vector>

using namespace engine;

namespace {

// A picture whose every texel differs from its neighbours, with alpha varying across it.
SDL_Surface* patterned(int w, int h, int seed) {
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_RGBA32);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            auto* p = static_cast<Uint8*>(s->pixels) + y * s->pitch + x * 4;
            p[0] = Uint8(x * 7 + seed);
            p[1] = Uint8(y * 11 + seed * 3);
            p[2] = Uint8((x ^ y) * 5);
            p[3] = Uint8(x + y < 4 ? 255 : 96 + (x * 13 + y * 5) % 160);
        }
    return s;
}

std::vector<Uint8> bytes(const SurfacePtr& s) {
    std::vector<Uint8> out;
    for (int y = 0; y < s->h; ++y) {
        const auto* row = static_cast<const Uint8*>(s->pixels) + y * s->pitch;
        out.insert(out.end(), row, row + s->w * 4);
    }
    return out;
}

// Corners bl, br, tr, tl of a w × h box centred at (cx, cy), turned clockwise by `deg`, optionally mirrored.
struct Quad {
    float cx, cy, w, h, deg;
    bool mirrored;
    Color4B tint;
    BlendMode blend;
    int texture;
    bool rotatedFrame;
};

void cornersOf(const Quad& q, Vec2 out[4]) {
    const float hw = q.mirrored ? -q.w / 2 : q.w / 2, hh = q.h / 2;
    const Vec2 local[4] = {{-hw, -hh}, {hw, -hh}, {hw, hh}, {-hw, hh}};
    const float a = -q.deg * float(M_PI) / 180, c = std::cos(a), s = std::sin(a);
    for (int i = 0; i < 4; ++i)
        out[i] = {q.cx + local[i].x * c - local[i].y * s, q.cy + local[i].x * s + local[i].y * c};
}

class RenderBatchTest : public ::testing::Test {
  protected:
    void SetUp() override {
        renderer = Renderer::createHeadless(640, 480);
        ASSERT_TRUE(renderer);
        textures[0] = Texture::createFromSurface(patterned(24, 16, 1));
        textures[1] = Texture::createFromSurface(patterned(24, 16, 90));
        ASSERT_TRUE(textures[0] && textures[1]);
    }

    SurfacePtr draw(const std::vector<Quad>& quads, bool oneByOne) {
        renderer->beginFrame({30, 60, 90, 255});
        for (const Quad& q : quads) {
            Vec2 c[4];
            cornersOf(q, c);
            renderer->drawTexturedQuad(*textures[q.texture], Rect(2, 1, q.rotatedFrame ? 12 : 20, 12),
                                       q.rotatedFrame, c, q.tint, q.blend);
            if (oneByOne) renderer->flush();
        }
        renderer->present();
        return renderer->readPixels();
    }

    std::unique_ptr<Renderer> renderer;
    TexturePtr textures[2];
};

TEST_F(RenderBatchTest, ABatchDrawsTheSamePixelsAsQuadsSentOneByOne) {
    const Color4B white{255, 255, 255, 255}, tinted{200, 120, 255, 180};
    // Runs of one texture and blend, broken by a change of either; every orientation the renderer treats
    // apart (upright, mirrored, upside down, a quarter turn, a rotated frame, any angle) and overlaps,
    // so that the order of drawing shows.
    const std::vector<Quad> quads = {
        {40, 40, 20, 12, 0, false, white, BlendMode::Normal, 0, false},
        {48, 44, 20, 12, 0, true, tinted, BlendMode::Normal, 0, false},
        {60, 50, 20, 12, 180, false, white, BlendMode::Normal, 0, false},
        {70, 60, 40, 24, 90, false, white, BlendMode::Normal, 0, false},
        {80, 70, 20, 12, 0, false, white, BlendMode::Normal, 0, true},
        {90, 80, 30, 18, 33, false, tinted, BlendMode::Normal, 0, false},
        {95, 85, 20, 12, 0, false, white, BlendMode::Additive, 0, false},
        {100, 90, 20, 12, 45, true, white, BlendMode::Additive, 0, false},
        {105, 95, 20, 12, 0, false, white, BlendMode::Normal, 1, false},
        {110, 100, 20, 12, 270, false, tinted, BlendMode::Normal, 1, false},
        {115, 100, 20, 12, 0, false, white, BlendMode::Normal, 0, false},
        {300, 200, 60, 36, 10, false, white, BlendMode::None, 1, false},
    };
    SurfacePtr batched = draw(quads, false);
    SurfacePtr single = draw(quads, true);
    ASSERT_TRUE(batched && single);
    const std::vector<Uint8> a = bytes(batched), b = bytes(single);
    ASSERT_EQ(a.size(), b.size());
    std::size_t firstDiff = 0;
    while (firstDiff < a.size() && a[firstDiff] == b[firstDiff])
        ++firstDiff;
    EXPECT_EQ(firstDiff, a.size()) << "first differing pixel " << firstDiff / 4 % 640 << ","
                                   << firstDiff / 4 / 640;
    // Every quad left its mark: far more than a few pixels differ from the clear colour.
    int drawn = 0;
    for (std::size_t i = 0; i < a.size(); i += 4)
        drawn += a[i] != 30 || a[i + 1] != 60 || a[i + 2] != 90;
    EXPECT_GT(drawn, 3000);
}

// Each batch is one draw call, and a GL driver pays for each (Mesa's allocates at every draw that follows a
// change of texture or blend): quads of one texture and blend in a row go as one, a change of either starts
// the next. Drawn the reference way, so that every quad goes to SDL as it does in a window.
TEST_F(RenderBatchTest, DrawCallsAreCountedOnePerRunOfOneTextureAndBlend) {
    renderer->setReferenceDrawing(true);
    const Color4B white{255, 255, 255, 255};
    auto turned = [&](int texture, BlendMode blend) {
        return Quad{100, 100, 20, 12, 30, false, white, blend, texture, false};
    };
    struct Case {
        const char* what;
        std::vector<Quad> quads;
        std::uint64_t calls;
    };
    const BlendMode normal = BlendMode::Normal, add = BlendMode::Additive;
    const std::vector<Case> cases = {
        {"nothing", {}, 0},
        {"one texture", {turned(0, normal), turned(0, normal), turned(0, normal)}, 1},
        {"two in turn", {turned(0, normal), turned(1, normal), turned(0, normal)}, 3},
        {"two in runs", {turned(0, normal), turned(0, normal), turned(1, normal), turned(1, normal)}, 2},
        {"a blend change", {turned(0, normal), turned(0, add), turned(0, add)}, 2},
    };
    for (const Case& c : cases) {
        const std::uint64_t before = renderer->drawCallCount();
        draw(c.quads, false);
        EXPECT_EQ(renderer->drawCallCount() - before, c.calls) << c.what;
    }
}

TEST_F(RenderBatchTest, AnUprightPictureIsCopiedPixelForPixel) {
    // Opaque source, no tint: every output pixel is the texel it covers, including along the diagonal
    // where two triangles would meet.
    SDL_Surface* src = patterned(24, 16, 5);
    for (int y = 0; y < 16; ++y)
        for (int x = 0; x < 24; ++x)
            static_cast<Uint8*>(src->pixels)[y * src->pitch + x * 4 + 3] = 255;
    auto opaque = Texture::createFromSurface(src);
    ASSERT_TRUE(opaque);
    renderer->beginFrame({0, 0, 0, 255});
    for (int i = 0; i < 3; ++i) {
        const float x = 10.f + float(i) * 30, y = 100;
        const Vec2 c[4] = {{x, y}, {x + 24, y}, {x + 24, y + 16}, {x, y + 16}};
        renderer->drawTexturedQuad(*opaque, Rect(0, 0, 24, 16), false, c, {255, 255, 255, 255},
                                   BlendMode::Normal);
    }
    SurfacePtr f = renderer->readPixels();
    ASSERT_TRUE(f);
    const SDL_Surface* s = opaque->surface();
    int mismatches = 0;
    for (int i = 0; i < 3; ++i)
        for (int y = 0; y < 16; ++y)
            for (int x = 0; x < 24; ++x) {
                // Design y 100..116 is output rows 480-116 .. 480-100 (one pixel per design unit).
                const auto* out =
                    static_cast<const Uint8*>(f->pixels) + (480 - 116 + y) * f->pitch + (10 + i * 30 + x) * 4;
                const auto* in = static_cast<const Uint8*>(s->pixels) + y * s->pitch + x * 4;
                mismatches += std::memcmp(out, in, 4) != 0;
            }
    EXPECT_EQ(mismatches, 0);
}

TEST_F(RenderBatchTest, AnOpaquePictureCoversLikeABlendedOne) {
    // Two pictures alike but for one texel of alpha 254: the second must be blended, the first need not
    // be at full opacity. Drawn scaled, tinted, turned and translucent over a patterned background, they
    // differ only where that texel lands.
    auto make = [](bool oneTranslucent) {
        SDL_Surface* s = patterned(24, 16, 9);
        for (int y = 0; y < 16; ++y)
            for (int x = 0; x < 24; ++x)
                static_cast<Uint8*>(s->pixels)[y * s->pitch + x * 4 + 3] = 255;
        if (oneTranslucent) static_cast<Uint8*>(s->pixels)[3] = 254;
        return Texture::createFromSurface(s);
    };
    auto frame = [&](const TexturePtr& t) {
        renderer->beginFrame({0, 0, 0, 255});
        for (int i = 0; i < 40; ++i) {
            // The background: translucent quads, so the destination varies in colour and alpha.
            const Vec2 c[4] = {
                {float(i * 15), 0}, {float(i * 15 + 40), 0}, {float(i * 15 + 40), 480}, {float(i * 15), 480}};
            renderer->drawTexturedQuad(*textures[i % 2], Rect(0, 0, 24, 16), false, c, {255, 255, 255, 128},
                                       BlendMode::Normal);
        }
        const Quad quads[] = {
            {100, 100, 24, 16, 0, false, {255, 255, 255, 255}, BlendMode::Normal, 0, false},
            {200, 150, 72, 48, 0, true, {180, 255, 90, 255}, BlendMode::Normal, 0, false},
            {300, 200, 48, 32, 30, false, {255, 255, 255, 255}, BlendMode::Normal, 0, false},
            // Translucent by its tint: blended either way.
            {380, 300, 24, 16, 0, false, {255, 255, 255, 200}, BlendMode::Normal, 0, false}};
        for (const Quad& q : quads) {
            Vec2 c[4];
            cornersOf(q, c);
            renderer->drawTexturedQuad(*t, Rect(0, 0, 24, 16), false, c, q.tint, q.blend);
        }
        return renderer->readPixels();
    };
    SurfacePtr opaque = frame(make(false)), blended = frame(make(true));
    ASSERT_TRUE(opaque && blended);
    const std::vector<Uint8> a = bytes(opaque), b = bytes(blended);
    int differing = 0;
    for (std::size_t i = 0; i < a.size(); i += 4)
        differing += std::memcmp(&a[i], &b[i], 4) != 0;
    // Texel (0, 0) covers 1 pixel upright, 9 scaled by 3, a few turned and 1 under the translucent tint.
    EXPECT_LE(differing, 1 + 9 + 6 + 1);
    EXPECT_GE(differing, 1);
}

TEST_F(RenderBatchTest, ATextureDroppedWhileQueuedIsDrawnFirst) {
    auto doomed = Texture::createFromSurface(patterned(24, 16, 40));
    renderer->beginFrame({0, 0, 0, 255});
    const Vec2 c[4] = {{10, 10}, {34, 10}, {34, 26}, {10, 26}};
    renderer->drawTexturedQuad(*doomed, Rect(0, 0, 24, 16), false, c, {255, 255, 255, 255}, BlendMode::None);
    doomed.reset();
    SurfacePtr f = renderer->readPixels();
    ASSERT_TRUE(f);
    // The texel (0, 0) of the picture, at the quad's top-left pixel.
    const auto* p = static_cast<const Uint8*>(f->pixels) + (480 - 26) * f->pitch + 10 * 4;
    EXPECT_EQ(p[0], 40);
    EXPECT_EQ(p[1], 120);
}

} // namespace
