// Freed heap blocks below a live one stay resident until their pages are handed back; the hand-back runs
// on a worker and gives them back to the system.
#include "Sanitizer.h"
#include "engine/FreePages.h"
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <gtest/gtest.h>
#include <vector>

namespace {

long residentKiB() {
    long size = 0, resident = 0;
    if (FILE* f = std::fopen("/proc/self/statm", "r")) {
        if (std::fscanf(f, "%ld %ld", &size, &resident) != 2) resident = 0;
        std::fclose(f);
    }
    return resident * 4;
}

TEST(FreePages, HolesBelowALiveBlockGoBackToTheSystem) {
#if !defined(__GLIBC__)
    GTEST_SKIP() << "glibc's allocator only";
#endif
    if (UNDER_ASAN) GTEST_SKIP() << "the sanitizer's allocator keeps its own pages";
    // 24 MiB of blocks small enough for the heap (under any mapping threshold), touched, then one block
    // after them that stays: freeing the others leaves a hole the heap cannot shrink past.
    constexpr std::size_t BLOCK = 60 << 10, COUNT = 24 * 1024 / 60;
    std::vector<void*> blocks;
    for (std::size_t i = 0; i < COUNT; ++i) {
        void* p = std::malloc(BLOCK);
        ASSERT_NE(p, nullptr);
        std::memset(p, 1, BLOCK);
        blocks.push_back(p);
    }
    void* pin = std::malloc(BLOCK);
    std::memset(pin, 1, BLOCK);
    // Seen from outside, so that no compiler drops the pair of calls (clang does): without it the heap
    // would shrink at the frees.
    asm volatile("" : : "g"(pin) : "memory");
    const long touched = residentKiB();
    for (void* p : blocks)
        std::free(p);
    EXPECT_GT(residentKiB(), touched - 4 * 1024) << "the hole stays resident until handed back";
    engine::freePages::handBack();
    engine::freePages::wait();
    EXPECT_LT(residentKiB(), touched - 16 * 1024);
    std::free(pin);
}

} // namespace
