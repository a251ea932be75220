// The generator must give the published xoshiro256** stream, and ranges must stay inside both ends.
#include "engine/Random.h"

#include <gtest/gtest.h>

#include <climits>
#include <cstdint>
#include <set>
#include <vector>

using engine::Random;

// First outputs for a seed expanded through splitmix64, worked out with an independent port of the
// reference C code (whose splitmix64 gives the well-known 0xe220a8397b1dcdaf for state 0).
TEST(Random, MatchesTheReferenceStreamForFixedSeeds) {
    struct Case {
        std::uint64_t seed;
        std::vector<std::uint64_t> expected;
    };
    const std::vector<Case> cases = {
        {1, {0xb3f2af6d0fc710c5ULL, 0x853b559647364ceaULL, 0x92f89756082a4514ULL, 0x642e1c7bc266a3a7ULL}},
        {0, {0x99ec5f36cb75f2b4ULL, 0xbf6e1f784956452aULL, 0x1a5f849d4933e6e0ULL, 0x6aa594f1262d2d2cULL}},
        {20260101,
         {0x57e28e0407eb6adeULL, 0xae12aadc7d2056a3ULL, 0x007b518906d1df4fULL, 0x98342917c27b3aebULL}},
    };
    for (const auto& c : cases) {
        Random r(c.seed);
        for (std::size_t i = 0; i < c.expected.size(); ++i)
            EXPECT_EQ(r.next(), c.expected[i]) << "seed " << c.seed << " draw " << i;
        // Reseeding starts the same stream again.
        r.seed(c.seed);
        EXPECT_EQ(r.next(), c.expected[0]) << "reseeded " << c.seed;
    }
}

TEST(Random, RealUsesTheTop53Bits) {
    Random r(1);
    EXPECT_DOUBLE_EQ(r.real(), 0.7029218331588505);
    EXPECT_DOUBLE_EQ(r.real(), 0.5204366199388569);
    EXPECT_DOUBLE_EQ(r.real(), 0.5741057000197225);
    for (int i = 0; i < 10000; ++i) {
        double v = r.real();
        ASSERT_GE(v, 0.0);
        ASSERT_LT(v, 1.0);
    }
}

TEST(Random, RangeGivesTheReferenceDiceRolls) {
    // Seed 7, rolls of 1..6 as "1 + x mod 6" over the draws below the last whole multiple of 6.
    Random r(7);
    std::vector<int> rolls;
    for (int i = 0; i < 10; ++i)
        rolls.push_back(r.range(1, 6));
    EXPECT_EQ(rolls, (std::vector<int>{1, 3, 1, 5, 3, 6, 5, 5, 5, 2}));
}

TEST(Random, RangeIncludesBothEndsAndSwapsReversedBounds) {
    struct Case {
        int a, b;
    };
    const Case cases[] = {{0, 3}, {-2, 2}, {10, 7}, {5, 5}, {-100, -97}};
    for (const auto& c : cases) {
        const int lo = std::min(c.a, c.b), hi = std::max(c.a, c.b);
        Random r(42);
        std::set<int> seen;
        for (int i = 0; i < 2000; ++i) {
            int v = r.range(c.a, c.b);
            ASSERT_GE(v, lo) << c.a << ".." << c.b;
            ASSERT_LE(v, hi) << c.a << ".." << c.b;
            seen.insert(v);
        }
        EXPECT_EQ(static_cast<int>(seen.size()), hi - lo + 1) << "every value of " << c.a << ".." << c.b;
    }
    Random forward(9), reversed(9);
    for (int i = 0; i < 50; ++i)
        EXPECT_EQ(forward.range(3, 17), reversed.range(17, 3));
}

TEST(Random, RangeHandlesTheWholeIntRange) {
    Random r(3);
    bool negative = false, positive = false;
    for (int i = 0; i < 200; ++i) {
        int v = r.range(INT_MIN, INT_MAX);
        negative |= v < 0;
        positive |= v > 0;
    }
    EXPECT_TRUE(negative && positive);
    EXPECT_EQ(r.range(INT_MAX, INT_MAX), INT_MAX);
    EXPECT_EQ(r.range(INT_MIN, INT_MIN), INT_MIN);
}
