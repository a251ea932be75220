// The planned drops of a battle: quotas spread over the spawn order, quarter by quarter from the end, and
// a spread that always ends, whatever the quota and the number of spawns.
#include "app/layers/DropPlan.h"

#include <algorithm>
#include <gtest/gtest.h>
#include <numeric>
#include <set>

namespace {

int total(const DropList& list) {
    return std::accumulate(list.begin(), list.end(), 0,
                           [](int a, const DropPair& p) { return a + p.amount; });
}

// For T = 8 the quarters are 7-8, 5-6, 3-4 and 1-2, visited from the end.
TEST(SpreadDrops, PairsGoToTheQuartersFromTheLastOne) {
    engine::Random random(5);
    const DropList list = spreadDrops({8, 1, 1}, 8, random);
    ASSERT_EQ(list.size(), 8u);
    const int lo[] = {7, 5, 3, 1}, hi[] = {8, 6, 4, 2};
    for (std::size_t i = 0; i < list.size(); ++i) {
        EXPECT_GE(list[i].spawn, lo[i % 4]) << i;
        EXPECT_LE(list[i].spawn, hi[i % 4]) << i;
    }
}

TEST(SpreadDrops, AQuotaOfZeroDropsNothing) {
    engine::Random random(1);
    EXPECT_EQ(total(spreadDrops({0, 0, 2}, 20, random)), 0);
}

TEST(SpreadDrops, TheLastPairTakesWhatIsLeft) {
    engine::Random random(2);
    const DropList list = spreadDrops({10, 3, 4}, 40, random);
    EXPECT_EQ(total(list), 10);
    for (std::size_t i = 0; i + 1 < list.size(); ++i) {
        EXPECT_GE(list[i].amount, 3);
        EXPECT_LE(list[i].amount, 4);
    }
}

// Quotas 4 to 60 over 1 to 200 spawns: every spread ends, uses each spawn number at most once and only
// those of the battle, pays the whole quota when there are numbers enough, and stops when they run out
// (a quarter without a free number passes its turn on).
TEST(SpreadDrops, AlwaysEndsWithinTheSpawnOrder) {
    engine::Random random(11);
    for (int num = 4; num <= 60; num += 4) {
        for (int t = 1; t <= 200; t += (t < 12 ? 1 : 17)) {
            for (int span : {0, 2}) {
                const DropQuota q{num, 1, 1 + span};
                const DropList list = spreadDrops(q, t, random);
                std::set<int> seen;
                for (const DropPair& p : list) {
                    EXPECT_GE(p.spawn, 1);
                    EXPECT_LE(p.spawn, t);
                    EXPECT_TRUE(seen.insert(p.spawn).second) << "spawn " << p.spawn << " twice";
                }
                EXPECT_LE(int(list.size()), t);
                if (t >= num) {
                    EXPECT_EQ(total(list), num) << "quota " << num << " over " << t;
                } else {
                    EXPECT_TRUE(total(list) == num || int(list.size()) == t)
                        << "quota " << num << " over " << t;
                }
            }
        }
    }
}

// A small quota's spread drawn by hand: amount, then number; a number already in the list draws the whole
// pair again, its amount first.
DropList drawnByHand(const DropQuota& q, int t, engine::Random& random) {
    DropList list;
    int remainder = q.num;
    while (true) {
        int a = random.range(q.min, q.max);
        const bool last = remainder - a <= 0;
        if (last) a = remainder;
        const int s = random.range(1, t);
        const bool taken =
            std::any_of(list.begin(), list.end(), [s](const DropPair& p) { return p.spawn == s; });
        if (!taken) {
            list.push_back({s, a});
            remainder -= a;
            if (last) return list;
        } else if (int(list.size()) == t) {
            return list;
        }
    }
}

// Over two spawns the second pair often finds its number taken; redrawing only the number would keep an
// amount that the spread must have thrown away.
TEST(SpreadDrops, ATakenNumberDrawsTheAmountAgainToo) {
    for (std::uint64_t seed = 1; seed <= 40; ++seed) {
        for (const DropQuota q : {DropQuota{3, 1, 9}, DropQuota{2, 1, 1}, DropQuota{3, 0, 2}}) {
            engine::Random random(seed), byHand(seed);
            EXPECT_EQ(spreadDrops(q, 2, random), drawnByHand(q, 2, byHand)) << "seed " << seed;
        }
    }
}

TEST(SpreadDrops, ASmallQuotaMayGoAnywhereAndEndsWhenNumbersRunOut) {
    engine::Random random(3);
    const DropList list = spreadDrops({3, 1, 1}, 2, random);
    EXPECT_EQ(list.size(), 2u);
    EXPECT_EQ(total(list), 2);
}

} // namespace
