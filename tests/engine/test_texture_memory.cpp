// Pictures from files let their pixels go once uploaded and decode them again when asked; kept ones hold
// them; fresh pictures go up a bounded amount a frame; a reload on the worker swaps the pixels in.
#include "TempDir.h"
#include "engine/Renderer.h"
#include "engine/Services.h"
#include "engine/Sprite.h"
#include "engine/TextureCache.h"
#include <SDL.h>
#include <SDL_image.h>
#include <cstdint>
#include <cstring>
#include <gtest/gtest.h>
#include <vector>

using namespace engine;

namespace {

void writeFlat(const std::string& path, int w, int h, Color4B c) {
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_RGBA32);
    SDL_FillRect(s, nullptr, SDL_MapRGBA(s->format, c.r, c.g, c.b, c.a));
    ASSERT_EQ(IMG_SavePNG(s, path.c_str()), 0);
    SDL_FreeSurface(s);
}

Color4B firstPixel(SDL_Surface* s) {
    const auto* p = static_cast<const std::uint8_t*>(s->pixels);
    return {p[0], p[1], p[2], p[3]};
}

struct TextureMemory : ::testing::Test {
    TempDir dir;
    std::unique_ptr<Renderer> renderer;
    TextureCache& cache = TextureCache::instance();

    void SetUp() override {
        services().files.setSearchPaths({dir.path});
        cache.removeAllTextures();
        renderer = Renderer::createHeadless(640, 960);
        ASSERT_TRUE(renderer);
        writeFlat(dir.file("a.png"), 64, 64, {10, 20, 30, 255});
    }
    void TearDown() override { cache.removeAllTextures(); }
};

TEST_F(TextureMemory, PixelsGoAfterTheUploadAndComeBackWhenRead) {
    TexturePtr t = cache.addImage("a.png");
    ASSERT_TRUE(t);
    EXPECT_TRUE(t->holdsPixels());
    renderer->prepare(*t);
    EXPECT_FALSE(t->holdsPixels());
    // Read again from the file: the same pixels, kept from then on.
    SDL_Surface* again = t->surface();
    ASSERT_NE(again, nullptr);
    EXPECT_EQ(firstPixel(again), (Color4B{10, 20, 30, 255}));
    auto other = Renderer::createHeadless(640, 960);
    other->prepare(*t);
    EXPECT_EQ(t->surface(), again) << "a picture whose pixels were read keeps them";
}

TEST_F(TextureMemory, KeptPicturesHoldTheirPixels) {
    // The list of kept paths outlives the test: a name of its own.
    writeFlat(dir.file("kept.png"), 16, 16, {1, 1, 1, 255});
    cache.keepPixelsOf({"kept.png"});
    TexturePtr kept = cache.addImage("kept.png");
    ASSERT_TRUE(kept);
    SDL_Surface* before = kept->surface();
    renderer->prepare(*kept);
    EXPECT_TRUE(kept->holdsPixels());
    EXPECT_EQ(kept->surface(), before);
}

// A picture made in memory has no file to decode again: headless, its pixels live on in the renderer's copy
// alone, and come back from it unchanged when read, when that renderer goes, and drawn by the next one.
TEST_F(TextureMemory, APictureMadeInMemoryLivesInTheHeadlessCopyAndComesBackTheSame) {
    auto makePicture = [] {
        // Every channel differs from pixel to pixel, alpha included, so a swapped channel shows.
        SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, 8, 4, 32, SDL_PIXELFORMAT_RGBA32);
        auto* p = static_cast<std::uint8_t*>(s->pixels);
        for (int i = 0; i < s->pitch * s->h; ++i)
            p[i] = std::uint8_t(i * 37 + 11);
        return s;
    };
    SDL_Surface* original = makePicture();
    auto samePixels = [&](const SDL_Surface* s) {
        return s && s->w == original->w && s->h == original->h &&
               std::memcmp(s->pixels, original->pixels, std::size_t(original->pitch * original->h)) == 0;
    };
    auto drawn = [](Renderer& r, const TexturePtr& t) {
        r.beginFrame({0, 0, 0, 255});
        const Vec2 corners[4] = {{100, 100}, {132, 100}, {132, 116}, {100, 116}}; // scaled 4 ×
        r.drawTexturedQuad(*t, Rect(0, 0, 8, 4), false, corners, {255, 255, 255, 255}, BlendMode::Normal);
        SurfacePtr frame = r.readPixels();
        return std::vector<std::uint8_t>(static_cast<std::uint8_t*>(frame->pixels),
                                         static_cast<std::uint8_t*>(frame->pixels) + frame->pitch * frame->h);
    };

    TexturePtr made = Texture::createFromSurface(makePicture());
    ASSERT_TRUE(made);
    renderer->prepare(*made);
    EXPECT_FALSE(made->holdsPixels()) << "the headless copy holds them alone";
    EXPECT_TRUE(samePixels(made->surface()));
    EXPECT_TRUE(made->holdsPixels()) << "pixels read once are kept";

    TexturePtr again = Texture::createFromSurface(makePicture());
    const std::vector<std::uint8_t> first = drawn(*renderer, again);
    EXPECT_FALSE(again->holdsPixels());
    renderer.reset();
    EXPECT_TRUE(samePixels(again->surface())) << "taken back before the renderer went";
    renderer = Renderer::createHeadless(640, 960);
    EXPECT_EQ(drawn(*renderer, again), first);
    SDL_FreeSurface(original);
}
TEST_F(TextureMemory, FreshPicturesGoUpABoundedAmountAFrameOldestFirst) {
    // 64 × 64 × 4 bytes each: a budget of 20000 bytes takes two a frame (it stops once past the budget).
    writeFlat(dir.file("b.png"), 64, 64, {1, 2, 3, 255});
    writeFlat(dir.file("c.png"), 64, 64, {4, 5, 6, 255});
    cache.uploadFresh(*renderer, SIZE_MAX); // pictures earlier tests left in the queue
    TexturePtr a = cache.addImage("a.png"), b = cache.addImage("b.png"), c = cache.addImage("c.png");
    ASSERT_TRUE(a && b && c);
    // A picture from a file lets its pixels go when it is uploaded: what still holds them is not up yet.
    cache.uploadFresh(*renderer, 20000);
    EXPECT_FALSE(a->holdsPixels());
    EXPECT_FALSE(b->holdsPixels());
    EXPECT_TRUE(c->holdsPixels());
    cache.uploadFresh(*renderer, 1);
    EXPECT_FALSE(c->holdsPixels());
}

TEST_F(TextureMemory, AnAsyncReloadSwapsInTheNewPixelsAtTheNextPoll) {
    TexturePtr t = cache.addImage("a.png");
    ASSERT_TRUE(t);
    writeFlat(dir.file("a.png"), 64, 64, {200, 100, 50, 255});
    cache.reloadTextureAsync("a.png");
    EXPECT_EQ(firstPixel(t->surface()), (Color4B{10, 20, 30, 255})) << "nothing changes before the poll";
    cache.poll();
    EXPECT_EQ(firstPixel(t->surface()), (Color4B{200, 100, 50, 255}));
    // A reload of a picture that went meanwhile does nothing.
    cache.reloadTextureAsync("a.png");
    cache.removeAllTextures();
    cache.poll();
}

} // namespace
