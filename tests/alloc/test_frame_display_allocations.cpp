// The window's frame-rate display allocates nothing once warm, also in the frames where its figures
// change: counted by the interposed malloc on the game's thread.
#include "AllocCounter.h"
#include "FrameStats.h"
#include "engine/Renderer.h"
#include "support/GameHarness.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <chrono>
#include <cstring>
#include <string>

namespace {

// A checksum of the frame's bottom-left corner, where the display is drawn.
std::uint64_t cornerSum(engine::Renderer& r) {
    engine::SurfacePtr f = r.readPixels();
    std::uint64_t sum = 0;
    if (!f) return sum;
    for (int y = f->h * 3 / 4; y < f->h; ++y)
        for (int x = 0; x < f->w / 2; ++x) {
            std::uint32_t v = 0;
            std::memcpy(&v, static_cast<const std::uint8_t*>(f->pixels) + y * f->pitch + x * 4, 4);
            sum = sum * 1000003u + v;
        }
    return sum;
}

TEST(FrameDisplayAllocations, NoneOnceWarmAsTheFiguresChange) {
    bench::markMainThread();
    GameHarness game;
    engine::Renderer& r = game.renderer();
    std::string error;
    std::unique_ptr<engine::FrameStats> stats = engine::FrameStats::open("", error);
    ASSERT_TRUE(stats) << error;
    auto now = std::chrono::steady_clock::now();
    // Half a second of frames at a rate that differs each period, so each update writes new figures.
    auto period = [&](int frames) {
        for (int i = 0; i < frames; ++i)
            stats->record(i, 0.1 * (i % 7), 2.0 + 0.3 * (i % 5));
        now += std::chrono::milliseconds(600);
        r.beginFrame({0, 0, 0, 255});
        stats->drawDisplay(r, now);
    };
    period(30);
    period(31);
    const std::uint64_t first = cornerSum(r);
    std::uint64_t allocations = 0;
    std::uint64_t last = first;
    for (int p = 0; p < 8; ++p) {
        const std::uint64_t before = bench::mainThreadAllocationCount();
        period(20 + p * 3);
        allocations += bench::mainThreadAllocationCount() - before;
        const std::uint64_t sum = cornerSum(r);
        EXPECT_NE(sum, last) << "the figures did not change in period " << p;
        last = sum;
    }
    EXPECT_EQ(allocations, 0u);
}

} // namespace
