// Warm headless drawing allocates nothing when a picture turns up late at a size the scaled copies have
// never held, with no copy of a fitting size idle: an enemy drawn a pixel off its own size (its corners
// rounded apart at a new position), or shrunk by a hit after the copies of an earlier wave were left. The
// pixels stay SDL's. Counted by the interposed malloc on the drawing thread.
#include "AllocCounter.h"
#include "engine/Renderer.h"
#include "engine/Texture.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <string>

using namespace engine;

namespace {

TexturePtr picture(int w, int h) {
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_RGBA32);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            auto* p = static_cast<std::uint8_t*>(s->pixels) + y * s->pitch + x * 4;
            const int edge = std::min({x, y, w - 1 - x, h - 1 - y});
            p[0] = std::uint8_t(x * 2), p[1] = std::uint8_t(y * 2), p[2] = std::uint8_t(x ^ y);
            p[3] = std::uint8_t(std::min(255, 40 + edge * 30));
        }
    return Texture::createFromSurface(s);
}

struct Drawn {
    const Texture* texture;
    float x, y, w, h; // the quad's corners in output pixels
};

struct ScaledCopyAllocations : ::testing::Test {
    std::unique_ptr<Renderer> renderer = Renderer::createHeadless(640, 960);

    void SetUp() override {
        bench::markMainThread();
        ASSERT_TRUE(renderer);
    }
    // One frame of the pictures, drawn our way or SDL's; the heap allocations drawing it took.
    std::uint64_t frame(std::initializer_list<Drawn> pictures, bool reference = false) {
        renderer->setReferenceDrawing(reference);
        const std::uint64_t before = bench::mainThreadAllocationCount();
        renderer->beginFrame({30, 40, 50, 255});
        for (const Drawn& d : pictures) {
            const Vec2 corners[4] = {{d.x, d.y}, {d.x + d.w, d.y}, {d.x + d.w, d.y + d.h}, {d.x, d.y + d.h}};
            renderer->drawTexturedQuad(*d.texture,
                                       Rect(0, 0, float(d.texture->width()), float(d.texture->height())),
                                       false, corners, {255, 255, 255, 255}, BlendMode::Normal);
        }
        renderer->flush();
        return bench::mainThreadAllocationCount() - before;
    }
    std::string pixels() {
        SurfacePtr s = renderer->readPixels();
        return s ? std::string(static_cast<const char*>(s->pixels), std::size_t(s->pitch) * std::size_t(s->h))
                 : "";
    }
};

// A picture drawn at its own size at positions whose corners round one pixel apart: SDL stretches it by
// that pixel, and so does the renderer, from no texture of its own.
TEST_F(ScaledCopyAllocations, APictureAPixelOffItsOwnSizeAllocatesNothing) {
    TexturePtr enemy = picture(120, 110);
    ASSERT_TRUE(enemy);
    // Warm: the picture uploaded and drawn at its size, and another scaled the usual way.
    TexturePtr other = picture(60, 50);
    for (int i = 0; i < 5; ++i)
        frame({{enemy.get(), 100, 100, 120, 110}, {other.get(), 300, 300, 90, 75}});
    // Its right edge at 420.3 - 300.3 rounds to 119 pixels wide; then one row short.
    const Drawn offs[] = {{enemy.get(), 300.3f, 100, 119.99997f, 110},
                          {enemy.get(), 300, 100.3f, 120, 109.99997f}};
    for (const Drawn& off : offs) {
        for (int i = 0; i < 4; ++i)
            EXPECT_EQ(frame({off, {other.get(), 300, 300, 90, 75}}), 0u) << "frame " << i;
        const std::string ours = pixels();
        frame({off, {other.get(), 300, 300, 90, 75}}, true);
        EXPECT_TRUE(ours == pixels()) << "drawn unlike SDL";
    }
}

// A new size late (an enemy shrunk by a hit) with only copies in use, after an earlier picture's copy was
// left undrawn: it takes that copy's texture, kept as a spare, rather than a new one; the bytes kept stay
// under the bound.
TEST_F(ScaledCopyAllocations, ANewSizeTakesTheSpareLeftByACopyNoLongerDrawn) {
    TexturePtr wave = picture(100, 100), enemy = picture(120, 110), shown = picture(60, 50);
    ASSERT_TRUE(wave && enemy && shown);
    const Drawn always{shown.get(), 300, 300, 90, 75};
    for (int i = 0; i < 3; ++i)
        frame({{wave.get(), 10, 10, 200, 200}, {enemy.get(), 100, 500, 120, 110}, always});
    // The first wave goes; its copy is left undrawn past its frames.
    for (std::uint64_t i = 0; i < Renderer::SCALED_COPY_FRAMES + 60; ++i)
        frame({{enemy.get(), 100, 500, 120, 110}, always});
    const std::size_t bytes = renderer->scaledCopyBytes();
    const Drawn hit{enemy.get(), 100, 500, 108, 99};
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(frame({hit, always}), 0u) << "frame " << i;
    EXPECT_EQ(renderer->scaledCopyBytes(), bytes);
    EXPECT_LE(renderer->scaledCopyBytes(), Renderer::SCALED_COPY_BYTES);
    const std::string ours = pixels();
    frame({hit, always}, true);
    EXPECT_TRUE(ours == pixels()) << "drawn unlike SDL";
}

} // namespace
