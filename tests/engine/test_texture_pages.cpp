// A large new texture takes pages touched ahead on a worker: making it costs the game thread no page
// faults (fresh pages fault once each 4 KiB when SDL clears them). Only the claimed size on the claiming
// thread takes them; the upload step waits for them before it makes the texture.
#include "Sanitizer.h"
#include "TempDir.h"
#include "engine/Renderer.h"
#include "engine/Services.h"
#include "engine/Texture.h"
#include "engine/TextureCache.h"
#include "engine/TexturePages.h"
#include <SDL.h>
#include <SDL_image.h>
#include <chrono>
#include <cstring>
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <thread>

using namespace engine;

namespace {

constexpr int W = 1024, H = 1024; // 4 MiB: 1024 pages
constexpr std::size_t BYTES = std::size_t(W) * H * 4;

// Faults allowed while the texture is made: a few for SDL's small blocks, and under ASan its check of the
// cleared range's shadow (a page of it for each 32 KiB), far below the 1024 fresh pages would cost.
constexpr long MOST_FAULTS = 64 + (UNDER_ASAN ? long(BYTES / 8 / 4096) : 0);

long faultsOfThisThread() {
    rusage u{};
    getrusage(RUSAGE_THREAD, &u);
    return u.ru_minflt + u.ru_majflt;
}

// Waits (a bounded while) for the worker to touch them.
bool readySoon(std::size_t bytes) {
    for (int i = 0; i < 5000 && !texturePages::ready(bytes); ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    return texturePages::ready(bytes);
}

TEST(TexturePages, AClaimedSurfaceTakesPagesTouchedAheadAndGivesThemBack) {
    ASSERT_TRUE(texturePages::prepare(BYTES));
    ASSERT_TRUE(readySoon(BYTES));
    const long before = faultsOfThisThread();
    SDL_Surface* s = nullptr;
    {
        texturePages::Claim claim(BYTES);
        s = SDL_CreateRGBSurfaceWithFormat(0, W, H, 32, SDL_PIXELFORMAT_ARGB8888);
        EXPECT_TRUE(claim.taken());
    }
    ASSERT_TRUE(s);
    EXPECT_LT(faultsOfThisThread() - before, MOST_FAULTS) << "SDL's clear of 1024 fresh pages would fault on each";
    EXPECT_FALSE(texturePages::ready(BYTES)) << "taken once";
    std::memset(s->pixels, 0xab, BYTES);
    SDL_FreeSurface(s); // unmapped, not handed to the allocator
}

TEST(TexturePages, OtherSizesAndUnclaimedBlocksAreSdlsOwn) {
    ASSERT_TRUE(texturePages::prepare(BYTES));
    ASSERT_TRUE(readySoon(BYTES));
    {
        texturePages::Claim claim(BYTES);
        SDL_Surface* small = SDL_CreateRGBSurfaceWithFormat(0, 64, 64, 32, SDL_PIXELFORMAT_ARGB8888);
        ASSERT_TRUE(small);
        EXPECT_FALSE(claim.taken());
        SDL_FreeSurface(small);
    }
    SDL_Surface* unclaimed = SDL_CreateRGBSurfaceWithFormat(0, W, H, 32, SDL_PIXELFORMAT_ARGB8888);
    ASSERT_TRUE(unclaimed);
    EXPECT_TRUE(texturePages::ready(BYTES)) << "still waiting for its claim";
    SDL_FreeSurface(unclaimed);
    // Taken on another thread's claim: not this thread's.
    std::thread([] {
        texturePages::Claim claim(BYTES);
        SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, W, H, 32, SDL_PIXELFORMAT_ARGB8888);
        EXPECT_TRUE(claim.taken());
        SDL_FreeSurface(s);
    }).join();
    EXPECT_FALSE(texturePages::ready(BYTES));
}

// The upload step: a large fresh picture waits a frame or so for its pages, then its empty texture is made
// without faulting on them, and its rows go up as before.
TEST(TexturePages, TheUploadOfALargePictureMakesItsTextureOnPagesTouchedAhead) {
    TempDir dir;
    services().files.setSearchPaths({dir.path});
    auto& cache = TextureCache::instance();
    cache.removeAllTextures();
    auto renderer = Renderer::createHeadless(640, 960);
    ASSERT_TRUE(renderer);
    cache.uploadFresh(*renderer, SIZE_MAX); // what earlier tests left in the queue
    SDL_Surface* picture = SDL_CreateRGBSurfaceWithFormat(0, W, H, 32, SDL_PIXELFORMAT_RGBA32);
    SDL_FillRect(picture, nullptr, SDL_MapRGBA(picture->format, 9, 8, 7, 255));
    ASSERT_EQ(IMG_SavePNG(picture, dir.file("big.png").c_str()), 0);
    SDL_FreeSurface(picture);
    TexturePtr big = cache.addImage("big.png");
    ASSERT_TRUE(big);
    constexpr std::size_t BUDGET = std::size_t(W) * 4 * 256; // a quarter of its rows a frame
    long faults = -1;
    for (int frame = 0; frame < 5000 && !big->uploadBegunOn(*renderer); ++frame) {
        const long before = faultsOfThisThread();
        cache.uploadFresh(*renderer, BUDGET);
        if (big->uploadBegunOn(*renderer)) faults = faultsOfThisThread() - before;
        else std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    ASSERT_TRUE(big->uploadBegunOn(*renderer));
    EXPECT_GE(faults, 0);
    EXPECT_LT(faults, MOST_FAULTS);
    for (int frame = 0; frame < 4; ++frame)
        cache.uploadFresh(*renderer, BUDGET);
    EXPECT_FALSE(big->holdsPixels()) << "all its rows are up";
    cache.removeAllTextures();
}

// A picture stretched to a large new size (a screen's full-size panel): the frame that sees the size again
// has pages touched for its copy, and the next, which makes the copy, takes them instead of faulting on
// fresh ones; the copy draws SDL's pixels.
TEST(TexturePages, ALargeScaledCopyIsMadeOnPagesTouchedAhead) {
    auto renderer = Renderer::createHeadless(640, 960);
    ASSERT_TRUE(renderer);
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, 64, 64, 32, SDL_PIXELFORMAT_RGBA32);
    for (int y = 0; y < 64; ++y)
        for (int x = 0; x < 64; ++x)
            static_cast<std::uint32_t*>(s->pixels)[y * s->pitch / 4 + x] =
                SDL_MapRGBA(s->format, std::uint8_t(x * 4), std::uint8_t(y * 4), 90, std::uint8_t(128 + x));
    TexturePtr panel = Texture::createFromSurface(s);
    ASSERT_TRUE(panel);
    // 600 x 900 pixels: 2.1 MB, 527 pages.
    const Vec2 corners[4] = {{20, 30}, {620, 30}, {620, 930}, {20, 930}};
    auto frame = [&](bool reference) {
        renderer->setReferenceDrawing(reference);
        renderer->beginFrame({0, 0, 0, 255});
        renderer->drawTexturedQuad(*panel, Rect(0, 0, 64, 64), false, corners, {255, 255, 255, 255},
                                   BlendMode::Normal);
        renderer->flush();
    };
    frame(false);
    frame(false);
    ASSERT_EQ(renderer->scaledCopyCount(), 0u) << "stretched where it is seen while its pages are touched";
    ASSERT_TRUE(readySoon(600 * 900 * 4));
    const long before = faultsOfThisThread();
    frame(false);
    const long faults = faultsOfThisThread() - before;
    ASSERT_EQ(renderer->scaledCopyCount(), 1u);
    EXPECT_LT(faults, MOST_FAULTS) << "the copy's 527 fresh pages would fault on each";
    SurfacePtr ours = renderer->readPixels();
    frame(true);
    SurfacePtr sdls = renderer->readPixels();
    ASSERT_TRUE(ours && sdls);
    EXPECT_EQ(std::memcmp(ours->pixels, sdls->pixels, std::size_t(ours->pitch) * std::size_t(ours->h)), 0);
}

} // namespace
