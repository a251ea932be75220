// Pictures from files let their pixels go once uploaded and decode them again when asked; kept ones hold
// them; fresh pictures go up a bounded amount a frame; a reload on the worker swaps the pixels in.
#include "TempDir.h"
#include "engine/Renderer.h"
#include "engine/Services.h"
#include "engine/Sprite.h"
#include "engine/TextureCache.h"
#include <SDL.h>
#include <SDL_image.h>
#include <chrono>
#include <cstdint>
#include <cstring>
#include <gtest/gtest.h>
#include <thread>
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
    // A picture larger than the budget goes up over frames: its empty texture, then its rows.
    cache.uploadFresh(*renderer, 64 * 4 * 32);
    EXPECT_TRUE(c->holdsPixels()) << "only its empty texture is made in the first frame";
    cache.uploadFresh(*renderer, 64 * 4 * 32);
    EXPECT_TRUE(c->holdsPixels()) << "half its rows are up";
    cache.uploadFresh(*renderer, 64 * 4 * 32);
    EXPECT_FALSE(c->holdsPixels());
}

// Each row its own colour, so that a row put in the wrong place or left out shows.
void writeRows(const std::string& path, int w, int h) {
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_RGBA32);
    for (int y = 0; y < h; ++y) {
        SDL_Rect row{0, y, w, 1};
        SDL_FillRect(s, &row, SDL_MapRGBA(s->format, Uint8(y * 4), Uint8(255 - y * 3), Uint8(y % 7 * 30), 255));
    }
    ASSERT_EQ(IMG_SavePNG(s, path.c_str()), 0);
    SDL_FreeSurface(s);
}

// The frame with the picture drawn 1:1 at the bottom-left corner.
SurfacePtr drawn(Renderer& r, const Texture& t) {
    const float w = float(t.width()), h = float(t.height());
    const Vec2 corners[4] = {{0, 0}, {w, 0}, {w, h}, {0, h}};
    r.beginFrame({0, 0, 0, 255});
    r.drawTexturedQuad(t, Rect(0, 0, w, h), false, corners, {255, 255, 255, 255}, BlendMode::Normal);
    return r.readPixels();
}

bool samePixels(const SurfacePtr& a, const SurfacePtr& b) {
    if (!a || !b || a->w != b->w || a->h != b->h) return false;
    for (int y = 0; y < a->h; ++y)
        if (std::memcmp(static_cast<const std::uint8_t*>(a->pixels) + std::ptrdiff_t(y) * a->pitch,
                        static_cast<const std::uint8_t*>(b->pixels) + std::ptrdiff_t(y) * b->pitch,
                        std::size_t(a->w) * 4) != 0)
            return false;
    return true;
}

TEST_F(TextureMemory, APictureUploadedInRowsDrawsTheSamePixelsAsOneUploadedWhole) {
    writeRows(dir.file("rows.png"), 48, 60);
    TexturePtr whole = cache.addImage("rows.png");
    ASSERT_TRUE(whole);
    auto plain = Renderer::createHeadless(640, 960);
    plain->prepare(*whole);
    const SurfacePtr expected = drawn(*plain, *whole);
    cache.removeAllTextures();

    const std::size_t sevenRows = 48 * 4 * 7; // 60 rows: the last part is shorter
    struct Case {
        const char* name;
        int partsBeforeDraw; // calls of prepareRows before the first draw; -1: until it says it is done
    } cases[] = {{"all rows up first", -1}, {"drawn with only its empty texture", 1}, {"drawn half up", 5}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TexturePtr t = cache.addImage("rows.png");
        ASSERT_TRUE(t);
        auto r = Renderer::createHeadless(640, 960);
        if (c.partsBeforeDraw < 0) {
            int calls = 1;
            while (!r->prepareRows(*t, sevenRows)) {
                ASSERT_TRUE(t->holdsPixels()) << "the pixels stay until the last row is up";
                ++calls;
            }
            EXPECT_EQ(calls, 1 + 9) << "the empty texture, then nine parts of at most seven rows";
            EXPECT_FALSE(t->holdsPixels());
        } else {
            for (int i = 0; i < c.partsBeforeDraw; ++i)
                EXPECT_FALSE(r->prepareRows(*t, sevenRows));
        }
        EXPECT_TRUE(samePixels(drawn(*r, *t), expected));
        EXPECT_TRUE(r->prepareRows(*t, sevenRows)) << "a drawn picture is all up";
        cache.removeAllTextures();
    }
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

namespace {

// A preload decodes ahead, but the picture joins the cache only when a load asks for it: so it survives a
// purge, and the load sees the pixels of the file however late the decode finishes.
TEST_F(TextureMemory, APreloadedPictureJoinsTheCacheOnlyWhenLoaded) {
    writeFlat(dir.file("b.png"), 32, 32, {40, 50, 60, 255});
    cache.preload({"a.png", "b.png", "nothing.png"});
    EXPECT_TRUE(cache.isPreloading("a.png"));
    EXPECT_FALSE(cache.isPreloading("nothing.png")) << "a missing file is left to the load that needs it";
    EXPECT_EQ(cache.getTextureForKey("a.png"), nullptr);
    cache.removeUnusedTextures();
    EXPECT_TRUE(cache.isPreloading("a.png")) << "a purge leaves preloads alone";

    TexturePtr a = cache.addImage("a.png");
    ASSERT_TRUE(a);
    EXPECT_EQ(firstPixel(a->surface()), (Color4B{10, 20, 30, 255}));
    EXPECT_FALSE(cache.isPreloading("a.png"));
    EXPECT_EQ(cache.getTextureForKey("a.png"), a);

    TexturePtr b;
    bool called = false;
    cache.addImageAsync("b.png", [&](TexturePtr t) {
        called = true;
        b = std::move(t);
    });
    EXPECT_FALSE(called) << "a preloaded picture still reports at the next poll";
    cache.poll();
    ASSERT_TRUE(b);
    EXPECT_EQ(firstPixel(b->surface()), (Color4B{40, 50, 60, 255}));

    cache.preload({"a.png"});
    EXPECT_FALSE(cache.isPreloading("a.png")) << "a cached picture is not decoded again";
}

// A caller that must not wait asks whether a preload is still decoding: never for a picture that is not
// being preloaded (missing, never asked for, cached, or taken), and not once the worker is done, when the
// load takes the pixels without decoding on the game thread.
TEST_F(TextureMemory, APreloadIsDecodingOnlyUntilItsWorkerIsDone) {
    EXPECT_FALSE(cache.isDecoding("a.png")) << "never asked for";
    cache.preload({"a.png", "nothing.png"});
    EXPECT_FALSE(cache.isDecoding("nothing.png"));
    // The worker's own time is not under test: wait for it, with a bound.
    for (int i = 0; i < 5000 && cache.isDecoding("a.png"); ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    EXPECT_FALSE(cache.isDecoding("a.png"));
    EXPECT_TRUE(cache.isPreloading("a.png")) << "done decoding, still waiting to be taken";
    const std::size_t decodes = cache.gameThreadDecodes();
    ASSERT_TRUE(cache.addImage("a.png"));
    EXPECT_EQ(cache.gameThreadDecodes(), decodes);
    EXPECT_FALSE(cache.isDecoding("a.png")) << "taken";
    cache.preload({"a.png"});
    EXPECT_FALSE(cache.isDecoding("a.png")) << "cached";
}

TEST_F(TextureMemory, PreloadsNobodyTookGoWithTheCache) {
    cache.preload({"a.png"});
    cache.removeAllTextures();
    EXPECT_FALSE(cache.isPreloading("a.png"));
    cache.preload({"a.png"});
    cache.cancelPendingLoads();
    EXPECT_FALSE(cache.isPreloading("a.png"));
    // A picture changed on disk after its preload was dropped is read afresh.
    writeFlat(dir.file("a.png"), 64, 64, {1, 2, 3, 255});
    TexturePtr a = cache.addImage("a.png");
    ASSERT_TRUE(a);
    EXPECT_EQ(firstPixel(a->surface()), (Color4B{1, 2, 3, 255}));
}

// A screen that goes drops what it decoded ahead and never loaded, but not what the next one still wants:
// a kept preload is taken without a decode on the game thread, a dropped one is decoded again there.
TEST_F(TextureMemory, DroppingPreloadsKeepsThoseStillWanted) {
    writeFlat(dir.file("b.png"), 32, 32, {40, 50, 60, 255});
    writeFlat(dir.file("c.png"), 8, 8, {7, 8, 9, 255});
    cache.preload({"a.png", "b.png", "c.png"});
    cache.dropPreloadsExcept({"b.png", dir.file("c.png"), "nothing.png"});
    EXPECT_FALSE(cache.isPreloading("a.png"));
    EXPECT_TRUE(cache.isPreloading("b.png"));
    EXPECT_TRUE(cache.isPreloading("c.png")) << "kept by its resolved path too";
    const std::size_t before = cache.gameThreadDecodes();
    ASSERT_TRUE(cache.addImage("b.png"));
    EXPECT_EQ(cache.gameThreadDecodes(), before);
    TexturePtr a = cache.addImage("a.png");
    ASSERT_TRUE(a);
    EXPECT_EQ(cache.gameThreadDecodes(), before + 1);
    EXPECT_EQ(firstPixel(a->surface()), (Color4B{10, 20, 30, 255}));
    // Loaded pictures are not preloads: dropping the rest leaves them cached.
    cache.dropPreloadsExcept({});
    EXPECT_FALSE(cache.isPreloading("c.png"));
    EXPECT_NE(cache.getTextureForKey("b.png"), nullptr);
}

} // namespace

namespace {

// Pixels written into part of a picture made in memory: headless its upload alone holds them, written in
// place; what is read back has them there and the rest as it was, also after the renderer goes.
TEST_F(TextureMemory, PixelsWrittenIntoAPictureMadeInMemoryAreHeldOnceByTheHeadlessCopy) {
    SDL_Surface* blank = SDL_CreateRGBSurfaceWithFormat(0, 16, 8, 32, SDL_PIXELFORMAT_RGBA32);
    SDL_FillRect(blank, nullptr, SDL_MapRGBA(blank->format, 1, 2, 3, 4));
    TexturePtr page = Texture::createFromSurface(blank);
    ASSERT_TRUE(page);
    // A 3 × 2 patch, rows 5 pixels apart in the caller's buffer (the last two of each row are not part).
    std::vector<std::uint8_t> patch(5 * 2 * 4);
    for (std::size_t i = 0; i < patch.size(); ++i)
        patch[i] = std::uint8_t(10 + i);
    renderer->writePixels(*page, SDL_Rect{6, 3, 3, 2}, patch.data(), 5 * 4);
    EXPECT_FALSE(page->holdsPixels()) << "the headless copy holds them alone";
    auto check = [&](SDL_Surface* s) {
        ASSERT_TRUE(s);
        for (int y = 0; y < 8; ++y)
            for (int x = 0; x < 16; ++x) {
                SCOPED_TRACE(testing::Message() << x << ", " << y);
                const auto* p = static_cast<const std::uint8_t*>(s->pixels) + y * s->pitch + x * 4;
                const bool inPatch = x >= 6 && x < 9 && y >= 3 && y < 5;
                for (int c = 0; c < 4; ++c)
                    EXPECT_EQ(p[c], inPatch ? patch[std::size_t(((y - 3) * 5 + (x - 6)) * 4 + c)] : c + 1);
            }
    };
    renderer.reset(); // takes the pixels back before it goes
    check(page->surface());
    // Outside the picture: nothing written.
    renderer = Renderer::createHeadless(640, 960);
    renderer->writePixels(*page, SDL_Rect{14, 0, 3, 2}, patch.data(), 5 * 4);
    check(page->surface());
}

} // namespace
