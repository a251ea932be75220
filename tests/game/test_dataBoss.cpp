// Boss tables: turret slots by phase and form, and the star burst counts.
#include "app/tables/dataBoss.h"
#include <gtest/gtest.h>

// Pins rows of the boss tables and the way they are read: getWData hands out a separate copy per
// call, or nothing for an unknown boss, and dataRewardData turns a boss and a kind into a count.
TEST(DataBoss, FirstBossTurrets) {
    auto w = dataBoss::getWData(1);
    ASSERT_TRUE(w);
    ASSERT_EQ(w->phase(1).size(), 2u);
    EXPECT_EQ(w->phase(1)[0].name, "w1");
    EXPECT_EQ(w->phase(1)[1].name, "w2");
    ASSERT_EQ(w->phase(2).size(), 4u);
    std::vector<int> locks;
    for (const TurretSlot& s : w->phase(2))
        locks.push_back(s.isLock);
    EXPECT_EQ(locks, (std::vector<int>{0, 0, 1, 1}));
    const TurretSlot& w1 = w->phase(1)[0];
    EXPECT_EQ(w1.id.at(100001), 811001);
    EXPECT_EQ(w1.id.at(110001), 111001);
    EXPECT_EQ(w1.id.at(110101), 111101);
    // With the three lookups above, the size shows that the map holds no further ids.
    EXPECT_EQ(w1.id.size(), 3u);
    EXPECT_EQ(w->phase(2)[0].hits, (std::vector<std::string>{"w1", "sw1_1", "sw1_2"}));
    EXPECT_EQ(w->phase(2)[2].changes, (std::vector<std::string>{"sw3"}));
    EXPECT_EQ(w->phase(2)[2].id.at(110102), 121102);
}

TEST(DataBoss, CopiesAndMissingBosses) {
    auto a = dataBoss::getWData(5);
    // Empties the list in one copy; the next lookup must still find all seven slots.
    a->phase(2).clear();
    EXPECT_EQ(dataBoss::getWData(5)->phase(2).size(), 7u);
    EXPECT_EQ(dataBoss::getWData(5)->phase(2)[0].id.at(500002), 521801);
    EXPECT_FALSE(dataBoss::getWData(0));
    EXPECT_FALSE(dataBoss::getWData(6));
}

TEST(DataBoss, StarBurstCounts) {
    struct Case {
        int boss, kind, count;
    };
    // The count depends on both values: boss 110002 gives 15 for kind 3 but 20 for kind 1. Pairs
    // without a reward give 0.
    const std::vector<Case> cases = {{110002, 3, 15}, {110002, 1, 20}, {500002, 1, 30}, {510102, 3, 30},
                                     {110001, 3, 0},  {100001, 4, 0},  {100001, 0, 0}};
    for (const Case& c : cases)
        EXPECT_EQ(dataBoss::dataRewardData(c.boss, c.kind), c.count) << c.boss << " kind " << c.kind;
}
