// The game can be finished without paying: the simulated player (tests/support/Economy) reaches every
// level's power with what the tables let them earn, whatever the drops roll.
#include "support/Economy.h"

#include <gtest/gtest.h>

#include <iterator>

namespace {

TEST(Economy, EveryLevelIsReachedWithoutDiamonds) {
    for (unsigned seed : {1u, 2u, 3u, 4u}) {
        EconomyOptions o;
        o.seed = seed;
        const EconomyRun run = simulateEconomy(o);
        ASSERT_FALSE(run.levels.empty());
        for (const LevelEconomy& e : run.levels)
            EXPECT_TRUE(e.won) << "seed " << seed << ": level " << e.level << " asks " << e.asked
                               << " and the plane reaches only " << e.reachable << " without diamonds";
        EXPECT_TRUE(run.finished) << "seed " << seed;
        EXPECT_LE(run.days, 60) << "seed " << seed << ": the whole game takes too many days of energy";
    }
}

// Grinding pays: the replays a player needs, on average over a few drop seeds, stay few in every band of
// levels, whether or not they spend the diamonds the game gives. A band that climbs past this waits for
// something that replaying its levels does not drop.
TEST(Economy, NoBandAsksForManyReplays) {
    constexpr double MOST = 3.0; // replays a level, the mean over the seeds
    constexpr unsigned SEEDS[] = {1, 2, 3, 4, 5, 6, 7, 8};
    for (bool spend : {false, true}) {
        double mean[std::size(LEVEL_BANDS)] = {};
        for (unsigned seed : SEEDS) {
            EconomyOptions o;
            o.seed = seed;
            o.spendDiamonds = spend;
            const EconomyRun run = simulateEconomy(o);
            for (std::size_t b = 0; b < std::size(LEVEL_BANDS); ++b)
                mean[b] += replaysPerLevel(run, LEVEL_BANDS[b][0], LEVEL_BANDS[b][1]) / std::size(SEEDS);
        }
        for (std::size_t b = 0; b < std::size(LEVEL_BANDS); ++b)
            EXPECT_LE(mean[b], MOST) << (spend ? "spending the given diamonds" : "without diamonds")
                                     << ": levels " << LEVEL_BANDS[b][0] << "-" << LEVEL_BANDS[b][1];
    }
}

// Over a few drop seeds, the diamonds the game hands out shorten the game.
TEST(Economy, SpendingTheGivenDiamondsIsFaster) {
    int freeDays = 0, paidDays = 0;
    for (unsigned seed : {1u, 2u, 3u, 4u}) {
        EconomyOptions o;
        o.seed = seed;
        freeDays += simulateEconomy(o).days;
        o.spendDiamonds = true;
        const EconomyRun paid = simulateEconomy(o);
        ASSERT_TRUE(paid.finished) << "seed " << seed;
        EXPECT_GT(paid.diamondsSpent, 0) << "seed " << seed;
        paidDays += paid.days;
    }
    EXPECT_LT(paidDays, freeDays);
}

// The simulation itself: a player given too few days is stuck, and says where.
TEST(Economy, APlayerOutOfDaysIsStuckBeforeALevel) {
    EconomyOptions o;
    o.maxDays = 1;
    const EconomyRun run = simulateEconomy(o);
    EXPECT_FALSE(run.finished);
    EXPECT_TRUE(run.levels.front().won);
    EXPECT_FALSE(run.levels.back().won);
    EXPECT_GT(run.levels.back().asked, 0);
}

} // namespace
