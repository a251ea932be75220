// Enemy tables: records joined at lookup, fresh copies, and the field at two screen heights.
#include "app/tables/dataEnemy.h"
#include "display.h"
#include <gtest/gtest.h>

// Checks how an enemy record is put together: getEnemy finds the row by id and joins the weapons,
// lasers, drops, texture and trace it refers to, while recordOf does the same for a row passed in.
// Each record is a fresh copy that battle code may change. Spawn points and regions work
// differently, as they are computed from the screen size when load runs and then kept, so the size
// must be set before load.
TEST(DataEnemy, GunshipCarriesItsFourteenWeaponsInOrder) {
    auto e = dataEnemy::getEnemy(10107);
    ASSERT_TRUE(e);
    // Compared in sequence, not as a set: 622 and 623 stand between 1750 and 1751, so sorting the
    // ids would fail.
    const std::vector<int> ids = {1749, 1750, 622,  623, 1751, 1752, 1753,
                                  1754, 1755, 1756, 624, 1757, 1758, 1759};
    std::vector<int> got;
    for (const WeaponEntry& w : e->weapon)
        got.push_back(w.id);
    EXPECT_EQ(got, ids);
    EXPECT_EQ(e->hp, 900);
    EXPECT_EQ(e->scale, 1.2);
    EXPECT_EQ(e->regionID, 4);
    EXPECT_EQ(e->isDisappear, 1);
    ASSERT_TRUE(e->texture);
    EXPECT_EQ(e->texture->texture, "x16");
    ASSERT_TRUE(e->trace);
    EXPECT_EQ(e->trace->shape, TRACE_RECTANGLE);
    EXPECT_EQ(e->trace->distance, 220);
    EXPECT_EQ(e->leave.size(), 4u);
    EXPECT_TRUE(e->laser.empty());
}

TEST(DataEnemy, RowsWithoutLasersOrDropsGetEmptyLists) {
    auto fighter = dataEnemy::getEnemy(10104);
    ASSERT_TRUE(fighter);
    EXPECT_EQ(fighter->weapon.size(), 3u);
    EXPECT_TRUE(fighter->laser.empty());
    auto turret = dataEnemy::getEnemy(811001);
    ASSERT_TRUE(turret);
    EXPECT_TRUE(turret->leave.empty());
    EXPECT_TRUE(turret->weapon.empty());
    EXPECT_FALSE(turret->texture);
    auto boss = dataEnemy::getEnemy(110001);
    ASSERT_TRUE(boss);
    ASSERT_EQ(boss->laser.size(), 1u);
    EXPECT_EQ(boss->laser[0].id, 12);
    EXPECT_EQ(boss->laser[0].shootFrequence, 780);
    EXPECT_EQ(boss->weapon.size(), 3u);
    // An unknown id gives an empty result, which is why the lookups above are asserted before use.
    EXPECT_FALSE(dataEnemy::getEnemy(99));
}

TEST(DataEnemy, WeaponListsAsNumberOrTextAndIdsWithoutRowsLeftOut) {
    struct Case {
        IdList weaponids;
        std::vector<int> expected;
    };
    // A list may be a single number or a text split at semicolons. Ids without a row (99999),
    // empty pieces and pieces that are not wholly numeric are dropped: "6x" is not read as 6. The
    // remaining ids keep their order.
    const std::vector<Case> cases = {
        {622, {622}},
        {std::string("622;623;624"), {622, 623, 624}},
        {std::string("622;99999;624"), {622, 624}},
        {std::string(";623;;"), {623}},
        {std::string("622;six;6x;624"), {622, 624}},
    };
    for (const Case& c : cases) {
        // A copy of the row, so the edits below do not reach the shared table.
        EnemyRow row = Enemys.at(10104);
        row.weaponids = c.weaponids;
        row.laserids = std::string("3;77");
        row.leaveid.reset();
        EnemyRecord r = dataEnemy::recordOf(row);
        std::vector<int> ids;
        for (const WeaponEntry& w : r.weapon)
            ids.push_back(w.id);
        EXPECT_EQ(ids, c.expected);
        ASSERT_EQ(r.laser.size(), 1u);
        EXPECT_EQ(r.laser[0].id, 3);
        EXPECT_TRUE(r.leave.empty()); // no chance drops without leaveid
    }
}

TEST(DataEnemy, TwoRecordsOfOneIdShareNothing) {
    auto a = dataEnemy::getEnemy(10107);
    auto b = dataEnemy::getEnemy(10107);
    a->weapon[0].time = 0;
    a->weapon[0].state = 2;
    a->weapon[0].c = 3;
    a->leave.clear();
    // A new weapon entry starts with time equal to its shootFrequence. Had the two records shared
    // the entry, b would show the 0 written to a.
    EXPECT_EQ(b->weapon[0].time, b->weapon[0].shootFrequence);
    EXPECT_FALSE(b->weapon[0].state);
    EXPECT_EQ(b->weapon[0].c, 0);
    EXPECT_EQ(b->leave.size(), 4u);
}

TEST(DataEnemy, FieldAtTwoScreenHeights) {
    struct Case {
        float height;
        SpawnPoint point1, point9, point17;
        Region region17;
    };
    // Heights scale with the screen while x stays fixed. Point 1 lies at 285 / 960 = 0.296875 of
    // the height, and 0.296875 * 1136 = 337.25. Region 17 uses 0.9 and 0.6 of the height: 864 and
    // 576, then 1022.4 and 681.6.
    const std::vector<Case> cases = {
        {960, {-200, 285}, {40, 960}, {840, 915}, {0, 864, 640, 576}},
        {1136, {-200, 337.25f}, {40, 1136}, {840, 1082.75f}, {0, 1022.4f, 640, 681.6f}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.height);
        display::setVisibleSize(640, c.height);
        dataEnemy::load();
        auto p1 = dataEnemy::getPosition(1), p9 = dataEnemy::getPosition(9), p17 = dataEnemy::getPosition(17);
        EXPECT_FLOAT_EQ(p1->x, c.point1.x);
        EXPECT_FLOAT_EQ(p1->y, c.point1.y);
        EXPECT_FLOAT_EQ(p9->x, c.point9.x);
        EXPECT_FLOAT_EQ(p9->y, c.point9.y);
        EXPECT_FLOAT_EQ(p17->x, c.point17.x);
        EXPECT_FLOAT_EQ(p17->y, c.point17.y);
        auto r = dataEnemy::getRegion(17);
        EXPECT_FLOAT_EQ(r->x1, c.region17.x1);
        EXPECT_FLOAT_EQ(r->y1, c.region17.y1);
        EXPECT_FLOAT_EQ(r->x2, c.region17.x2);
        EXPECT_FLOAT_EQ(r->y2, c.region17.y2);
        EXPECT_FLOAT_EQ(dataEnemy::getPosition(16)->x, 600);
        EXPECT_FLOAT_EQ(dataEnemy::getPosition(24)->y, c.point1.y);
    }
    // Taken once at load: a later change of the screen does not move them.
    display::setVisibleSize(640, 960);
    // Still the value for 1136, the last height of the loop. The load that follows picks up 960
    // and also leaves that field in place for later tests.
    EXPECT_FLOAT_EQ(dataEnemy::getPosition(1)->y, 337.25f);
    dataEnemy::load();
    EXPECT_FLOAT_EQ(dataEnemy::getPosition(1)->y, 285);
    for (int bad : {0, 25})
        EXPECT_FALSE(dataEnemy::getPosition(bad));
    for (int bad : {0, 19})
        EXPECT_FALSE(dataEnemy::getRegion(bad));
}
