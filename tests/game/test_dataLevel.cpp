// Level tables: the given rows, the copy rule and the edge cases of the level accessors.
#include "app/tables/dataLevel.h"
#include <gtest/gtest.h>

namespace {

// Checks the level tables: waves, bonus waves, drop quotas, level info and coin packs. Spawn
// reduces the two kinds of wave entry to the three values that matter, so that spawnsOf, grid and
// expectSameSpawns can compare waves without regard to order. The remaining tests cover the rules
// of the accessors: ids start at 1, an id without a row gives nothing, and what is returned is a
// copy. The number of levels serves as the upper bound when a test walks them all.
struct Spawn {
    int enemyID, positionID, time;
    bool operator==(const Spawn&) const = default;
};

std::vector<Spawn> spawnsOf(const Wave& w) {
    std::vector<Spawn> out;
    for (const WaveEntry& e : w.entries)
        out.push_back({e.enemyID, e.positionID, e.time});
    return out;
}

// Bonus waves use an entry type of their own, so they need this overload to become comparable with
// the same Spawn lists.
std::vector<Spawn> spawnsOf(const std::vector<BonusSpawn>& w) {
    std::vector<Spawn> out;
    for (const BonusSpawn& e : w)
        out.push_back({e.enemyID, e.positionID, e.time});
    return out;
}

// Pairs each point with each time: points {9, 10} and times {60, 72} give 9 at 60, 9 at 72, 10 at
// 60 and 10 at 72.
std::vector<Spawn> grid(int enemy, const std::vector<int>& points, const std::vector<int>& times) {
    std::vector<Spawn> out;
    for (int p : points)
        for (int t : times)
            out.push_back({enemy, p, t});
    return out;
}

// Same spawns in any order.
void expectSameSpawns(std::vector<Spawn> actual, std::vector<Spawn> expected) {
    // Spawn defines equality but no order, so the sort brings its own, by enemy, then position,
    // then time. Both lists arrive by value, so sorting leaves the caller's data alone. Duplicates
    // are kept, so a spawn listed twice must occur twice.
    auto key = [](const Spawn& a, const Spawn& b) {
        return std::tie(a.enemyID, a.positionID, a.time) < std::tie(b.enemyID, b.positionID, b.time);
    };
    std::sort(actual.begin(), actual.end(), key);
    std::sort(expected.begin(), expected.end(), key);
    EXPECT_EQ(actual, expected);
}

} // namespace

TEST(DataLevel, Level24KeepsItsGivenWavesAndEndsWithTheBossAlone) {
    auto lv = dataLevel::getLevel(24);
    ASSERT_TRUE(lv);
    EXPECT_EQ(lv->sceneID, 6);
    // An ASSERT, because waves up to number 11 are read below.
    ASSERT_EQ(lv->waveCount(), 11);
    struct Given {
        int wave;
        double factor;
        std::vector<Spawn> spawns;
    };
    const std::vector<Given> given = {
        {1, 0.8, {{12601, 9, 60}, {12203, 16, 60}}},
        {2, 0.8, {{12601, 9, 60}, {12602, 12, 120}, {12603, 16, 60}}},
        {3, 0.8, {{12601, 9, 60}, {12602, 12, 60}, {12603, 16, 60}, {12605, 13, 120}}},
        {10, 0.8, {{12301, 9, 60}, {12402, 12, 60}, {12503, 16, 60}, {12508, 13, 180}}},
        {11, 1, {{100001, 12, 60}}},
    };
    for (const Given& g : given) {
        SCOPED_TRACE("wave " + std::to_string(g.wave));
        // Waves are numbered from 1, and the stored wid must agree with the number used to fetch
        // it.
        const Wave& w = lv->wave(g.wave);
        EXPECT_EQ(w.wid, g.wave);
        EXPECT_EQ(w.hpFactor, g.factor);
        EXPECT_EQ(w.bulletAttackFactor, g.factor);
        expectSameSpawns(spawnsOf(w), g.spawns);
    }
    // The boss is the first entry of the last wave, and the entry carries its level's and wave's copies.
    const WaveEntry& boss = lv->wave(11).entries.front();
    EXPECT_EQ(boss.id, 24);
    EXPECT_EQ(boss.wid, 11);
    EXPECT_EQ(boss.sceneID, 6);
}

TEST(DataLevel, ChangingAReturnedLevelLeavesTheTableWhole) {
    auto first = dataLevel::getLevel(24);
    ASSERT_TRUE(first);
    // Taken before the change, since first is about to lose these entries.
    size_t entries = first->wave(3).entries.size();
    first->wave(3).entries.clear();
    first->waves.pop_back();
    auto again = dataLevel::getLevel(24);
    EXPECT_EQ(again->waveCount(), 11);
    EXPECT_EQ(again->wave(3).entries.size(), entries);
    // Looks at the table directly as well, in case the second lookup and the table were to
    // disagree.
    EXPECT_EQ(dataLevel::level.at(24).wave(3).entries.size(), entries);
}

TEST(DataLevel, IdsWithoutRowsGiveNothing) {
    EXPECT_FALSE(dataLevel::getLevel(0));
    EXPECT_FALSE(dataLevel::getLevel(dataLevel::getLevelCnt() + 1));
    EXPECT_FALSE(dataLevel::getLevelInfo(0));
    EXPECT_FALSE(dataLevel::getLevelInfo(dataLevel::getLevelCnt() + 1));
    EXPECT_FALSE(dataLevel::getLevelLeave(dataLevel::getLevelCnt() + 1));
    EXPECT_FALSE(dataLevel::getLeaveChild(0));
    // Rows are numbered from 1 without a gap at the end, so the size plus one is the first id that
    // has no row.
    EXPECT_FALSE(dataLevel::getLeaveChild(static_cast<int>(LeaveChild.size()) + 1));
    EXPECT_FALSE(dataLevel::getSpecialWave(3));
}

TEST(DataLevel, LevelCountIsTheHighestLevelIdOfEveryTable) {
    EXPECT_EQ(dataLevel::getLevelCnt(), 51);
    EXPECT_EQ(dataLevel::level.rbegin()->first, dataLevel::getLevelCnt());
    // As many levels as the highest id: with ids that start at 1, this leaves no gap, and loops
    // from 1 to getLevelCnt() can rely on it.
    EXPECT_EQ(static_cast<int>(dataLevel::level.size()), dataLevel::getLevelCnt());
    EXPECT_TRUE(dataLevel::getLevelLeave(dataLevel::getLevelCnt()));
    EXPECT_EQ(dataLevel::getLevelInfo(51)->id, 51);
}

TEST(DataLevel, BonusWavesOfLevelsOneAndTwo) {
    // Four points at two times make 8 spawns; the left group below has three points at three times
    // and makes 9.
    const auto top = grid(20001, {9, 10, 11, 12}, {60, 72});
    const auto topRight = grid(20001, {11, 12, 13, 14}, {60, 72});
    const auto left = grid(20013, {8, 7, 6}, {60, 72, 84});
    const std::vector<std::pair<int, std::vector<std::vector<Spawn>>>> cases = {
        {1, {top, topRight, left, topRight}},
        {2, {left, left, topRight, left}},
    };
    for (const auto& [level, waves] : cases) {
        SCOPED_TRACE("level " + std::to_string(level));
        auto s = dataLevel::getSpecialWave(level);
        ASSERT_TRUE(s);
        EXPECT_EQ(s->probability2, 0.5);
        EXPECT_EQ(s->probability, 0.05);
        EXPECT_EQ(s->probability1, 1);
        // The sizes must match before the loop uses one index for both lists.
        ASSERT_EQ(s->wave.size(), waves.size());
        for (size_t w = 0; w < waves.size(); ++w)
            expectSameSpawns(spawnsOf(s->wave[w]), waves[w]);
    }
}

TEST(DataLevel, LeaveChildRowsFollowTheirQuota) {
    struct Case {
        int row, num, min, max;
    };
    // Row r holds the quota for num = r - 1, so row 1 is for 0 and row 200 for 199. Rows 8 and 9
    // sit on the step where max goes from 1 to 2, and rows 31 and 66 share the same range of 2 to
    // 6.
    const std::vector<Case> cases = {{1, 0, 0, 0},   {2, 1, 1, 1},   {8, 7, 1, 1},   {9, 8, 1, 2},
                                     {12, 11, 1, 3}, {31, 30, 2, 6}, {66, 65, 2, 6}, {200, 199, 4, 10}};
    for (const Case& c : cases) {
        SCOPED_TRACE("row " + std::to_string(c.row));
        auto q = dataLevel::getLeaveChild(c.row);
        ASSERT_TRUE(q);
        EXPECT_EQ(q->num, c.num);
        EXPECT_EQ(q->min, c.min);
        EXPECT_EQ(q->max, c.max);
    }
}

TEST(DataLevel, GivenLevelInfoRows) {
    struct Case {
        int level;
        const char* name;
        int enemyPower, engine, timeLimit, reward;
        bool boss;
        std::vector<std::pair<int, double>> prop;
    };
    const std::vector<Case> cases = {
        {1, "Dawn Action 1-1", 1500, 6, 10, 1000, false, {{17, 0.5}, {17, 1}, {17, 0.5}, {17, 0.5}, {4, 1}}},
        {2,
         "Dawn Action 1-2",
         1650,
         6,
         10,
         1000,
         false,
         {{16, 1}, {17, 1}, {17, 0.6}, {16, 0.6}, {16, 0.6}, {5, 1}}},
        {3,
         "Dawn Action 1-3",
         1800,
         12,
         4,
         1000,
         true,
         {{16, 1}, {17, 1}, {17, 0.7}, {16, 0.7}, {16, 0.7}, {6, 1}}},
        {4,
         "Dawn Action 1-4",
         2000,
         6,
         10,
         5000,
         false,
         {{31, 0.3}, {40, 0.3}, {49, 0.3}, {58, 0.3}, {22, 1}, {18, 1}, {23, 1}, {17, 0.7}, {17, 0.7}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto info = dataLevel::getLevelInfo(c.level);
        ASSERT_TRUE(info);
        EXPECT_EQ(info->name, c.name);
        EXPECT_EQ(info->condition, 0);
        EXPECT_EQ(info->enemyPower, c.enemyPower);
        EXPECT_EQ(info->engine, c.engine);
        EXPECT_EQ(info->timeLimit, c.timeLimit);
        EXPECT_EQ(info->leaveLimit, 4);
        EXPECT_EQ(info->reward, c.reward);
        EXPECT_EQ(info->bossTexture.has_value(), c.boss);
        std::vector<std::pair<int, double>> prop;
        for (const LevelProp& p : info->prop)
            prop.push_back({p.propID, p.propProbability});
        // Compared in order and with repeats: level 1 lists item 17 four times with differing
        // probabilities, and each mention counts.
        EXPECT_EQ(prop, c.prop);
    }
    auto three = dataLevel::getLevelInfo(3);
    // bossTexture is optional; comparing it with a plain value is simply unequal when it is empty,
    // so no separate check is needed.
    EXPECT_EQ(three->bossTexture, "x101");
    EXPECT_EQ(three->bossInfo, "Lv10 killer - Scorpio");
}

TEST(DataLevel, GivenDropQuotaRows) {
    const std::vector<std::pair<int, std::array<int, 7>>> cases = {
        {1, {60, 5, 3, 8, 4, 2, 2}},    {4, {85, 15, 1, 8, 2, 2, 2}},  {7, {90, 5, 3, 7, 2, 2, 2}},
        {11, {150, 20, 1, 7, 2, 2, 2}}, {14, {103, 8, 3, 6, 2, 2, 2}}, {21, {200, 20, 1, 6, 2, 2, 2}},
        {23, {115, 18, 1, 6, 2, 2, 2}},
    };
    for (const auto& [level, props] : cases) {
        auto q = dataLevel::getLevelLeave(level);
        ASSERT_TRUE(q) << level;
        // prop() counts from 1 and the array from 0, hence k - 1 below.
        for (int k = 1; k <= 7; ++k)
            EXPECT_EQ(q->prop(k), props[k - 1]) << "level " << level << " prop_" << k;
    }
}

TEST(DataLevel, EveryBossLevelEndsWithItsBossAndEveryOtherLevelWithout) {
    int bossLevels = 0;
    for (int id = 1; id <= dataLevel::getLevelCnt(); ++id) {
        auto info = dataLevel::getLevelInfo(id);
        auto lv = dataLevel::getLevel(id);
        // Just the first entry of the last wave is looked at, so a boss has to stand at the front
        // of that wave to be seen here.
        const WaveEntry& first = lv->wave(lv->waveCount()).entries.front();
        // Ids above 100000 count as bosses: level 24 ends with 100001 and needs a boss texture,
        // while a level whose last wave starts with an enemy like 12601 must have none.
        EXPECT_EQ(info->bossTexture.has_value(), first.enemyID > 100000) << "level " << id;
        bossLevels += info->bossTexture.has_value();
    }
    // Keeps the loop from passing when neither side marks a boss level at all.
    EXPECT_GT(bossLevels, 2); // levels 3 and 24 and a few more
}

TEST(DataLevel, CoinExchangePacks) {
    auto packs = dataLevel::getCoinsConf();
    ASSERT_EQ(packs.size(), 2u);
    EXPECT_EQ(packs[0].diamond, 10);
    EXPECT_EQ(packs[0].coins, 10000);
    EXPECT_EQ(packs[1].diamond, 30);
    EXPECT_EQ(packs[1].coins, 36000);
    // Changes the returned list; the table behind it must still give 10000.
    packs[0].coins = 1;
    EXPECT_EQ(dataLevel::getCoinsConf()[0].coins, 10000);
}
