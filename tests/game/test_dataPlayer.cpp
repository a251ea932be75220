// Player weapon tables: the five levels of an item, beams, skills and the copy rule.
#include "app/tables/dataPlayer.h"
#include "app/tables/datas/PBullets.h"
#include <gtest/gtest.h>

// A level holds either a beam or bullet rows. Here entries is empty and laser is set, the reverse
// of what the bullet test below expects. From level to level the laser's id and width change while
// its texture stays l1.
TEST(DataPlayer, BeamItemGivesFiveBeamLevelsWithoutEntries) {
    auto w = dataPlayer::getWeapon(4);
    ASSERT_TRUE(w);
    const double widths[5] = {0.3, 0.4, 0.5, 0.6, 0.9};
    for (int level = 1; level <= 5; ++level) {
        // Levels count from 1 and the array from 0, so level 5 is compared with widths[4], 0.9.
        // The reference points into w, which has to outlive it.
        const WeaponSet& set = w->level(level);
        EXPECT_TRUE(set.entries.empty());
        EXPECT_EQ(set.bulletQuantity, 60);
        ASSERT_TRUE(set.laser);
        EXPECT_EQ(set.laser->id, level);
        EXPECT_EQ(set.laser->texture, "l1");
        EXPECT_EQ(set.laser->scaleX, widths[level - 1]);
    }
    // Wingman beams keep their width and change image on level 5.
    auto wing = dataPlayer::getWingman(24);
    EXPECT_EQ(wing->level(4).laser->texture, "l8");
    EXPECT_EQ(wing->level(5).laser->texture, "l9");
    EXPECT_EQ(wing->level(5).laser->y, -20);
}

TEST(DataPlayer, BulletLevelsHoldTheNamedRowsInOrder) {
    // The rows are compared as vectors, so number and order both count: {44, 43} would fail for id
    // 10 at level 1.
    struct Case {
        int id, level;
        std::vector<int> rows;
    };
    const std::vector<Case> cases = {
        {10, 1, {43, 44}},
        {10, 5, {51, 52}},
        {7, 4, {19}},
        {7, 5, {20, 21, 22, 23, 24}},
        {38, 5, {161, 162, 163, 164, 165}},
        {21, 3, {130}},
        {1, 1, {1}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("id " + std::to_string(c.id) + " level " + std::to_string(c.level));
        auto w = dataPlayer::getWeapons(c.id);
        // A failed ASSERT leaves the whole test, so the cases after it do not run; the trace set
        // above names the one that stopped it.
        ASSERT_TRUE(w);
        const WeaponSet& set = w->level(c.level);
        std::vector<int> rows;
        for (const WeaponEntry& e : set.entries)
            rows.push_back(e.id);
        EXPECT_EQ(rows, c.rows);
        EXPECT_FALSE(set.laser);
        // The set's nominal rate is its first row's.
        EXPECT_EQ(set.bulletQuantity, PBullets.at(c.rows.front()).bulletQuantity);
    }
}

TEST(DataPlayer, ArmorAndUnknownIdsHaveNoWeapons) {
    // 0 and 40 lie just outside the equipment ids 1 to 39; 28 and 36 lie inside but carry no
    // weapon, so the lookup is empty for both reasons.
    for (int id : {0, 28, 36, 40})
        EXPECT_FALSE(dataPlayer::getWeapon(id)) << id;
}

TEST(DataPlayer, CopiesAreIndependent) {
    auto a = dataPlayer::getBody(10);
    auto b = dataPlayer::getBody(10);
    ASSERT_TRUE(a && b);
    // A reference into a, so the writes below really change that copy. The old time is saved first
    // because the next write destroys it.
    WeaponEntry& entry = a->level(1).entries.front();
    const int time = entry.time;
    entry.time = 999;
    entry.bulletType.attack = 12345;
    entry.state = 1;
    a->level(1).attack = 777;
    EXPECT_EQ(b->level(1).entries.front().time, time);
    EXPECT_EQ(b->level(1).entries.front().bulletType.attack, 50);
    EXPECT_FALSE(b->level(1).entries.front().state);
    EXPECT_FALSE(b->level(1).attack);
    // A copy taken after the changes, and row 43 itself, show that neither the item table nor the
    // bullet table behind it was written through.
    auto c = dataPlayer::getWeapon(10);
    EXPECT_EQ(c->level(1).entries.front().time, time);
    EXPECT_EQ(PBullets.at(43).time, time);
}

TEST(DataPlayer, Skills) {
    auto s24 = dataPlayer::getSkill(24);
    ASSERT_TRUE(s24);
    EXPECT_EQ(s24->parameter1, 0.5); // its text says 40 %; the parameter rules
    EXPECT_EQ(s24->skillName, "Courage");
    // An unused parameter stays unset instead of being 0. Skill 1 does set its second one: 0.15,
    // the 15% cap in its text.
    EXPECT_FALSE(s24->parameter2);
    auto s1 = dataPlayer::getSkill(1);
    EXPECT_EQ(s1->skillName, "sharp");
    EXPECT_EQ(s1->parameter2, 0.15);
    EXPECT_EQ(s1->description, "Damage per second \n increased by 3%, at most 15%");
    EXPECT_EQ(dataPlayer::getSkill(22)->skillName, "Courageously");
    EXPECT_FALSE(dataPlayer::getSkill(0));
    EXPECT_FALSE(dataPlayer::getSkill(28));
}

TEST(DataPlayer, GivenBulletRows) {
    const WeaponEntry& r130 = PBullets.at(130);
    EXPECT_EQ(r130.shootFrequence, 7);
    EXPECT_EQ(r130.time, 7);
    EXPECT_EQ(r130.shootQuantity, 3);
    EXPECT_EQ(r130.shootResumeTime, 12);
    EXPECT_EQ(r130.isDisperse, 1);
    // The comparison allows a few units in the last place, so the row has to hold this rounded
    // decimal; 300.0 / 11 would already be too far off.
    EXPECT_DOUBLE_EQ(*r130.bulletQuantity, 27.27272727);
    EXPECT_EQ(r130.bulletType.texture, "z203");
    EXPECT_EQ(r130.bulletQueue.shape, SHAPE_FAN);
    EXPECT_EQ(r130.bulletQueue.angle, 12);
    const WeaponEntry& r133 = PBullets.at(133);
    EXPECT_EQ(r133.y, -50);
    EXPECT_EQ(r133.bulletType.quantity, 3);
    EXPECT_EQ(r133.bulletType.isSeek, 1);
    EXPECT_DOUBLE_EQ(*r133.bulletQuantity, 1.818181818);
    const WeaponEntry& r165 = PBullets.at(165);
    EXPECT_EQ(r165.x, 30);
    EXPECT_EQ(r165.angle, 10);
    EXPECT_FALSE(r165.shootQuantity);
    EXPECT_EQ(*r165.bulletQuantity, 10);
    EXPECT_EQ(r165.bulletType.texture, "jt45");
    EXPECT_EQ(r165.bulletType.scaleY, 0.8);
    EXPECT_EQ(r165.bulletQueue.shape, SHAPE_ROW);
}

TEST(DataPlayer, AuthoredRowsStateTheirNominalRate) {
    // bulletQuantity divides the item's attack, so it has to match the bullets an entry really fires.
    // Two burst rows of 60 frames apart-spacing: 2 volleys of 1 bullet every (6 + 1) + (60 + 2) frames.
    WeaponEntry e;
    e.shootFrequence = 6;
    e.shootQuantity = 2;
    e.shootResumeTime = 60;
    // Aggregate initialisation goes by field order: the shape first, then the quantity, here 1
    // bullet a volley. That gives 2 bullets in 69 frames, about 1.74 a second.
    e.bulletQueue = {SHAPE_LINE, 1, 10, 0, 0, 0};
    EXPECT_NEAR(nominalBulletsPerSecond(e), 2 * 60.0 / 69, 1e-9);
    // A fan fires `quantity` bullets on each arc that fits its radius.
    e.shootQuantity.reset();
    // Without a burst there is no pause, and the period falls to 6 + 1 = 7 frames. Two arcs of 3
    // bullets then make the 6 in the expected value.
    e.shootResumeTime.reset();
    e.bulletQueue = {SHAPE_FAN, 3, 10, 0, 24, 20};
    EXPECT_NEAR(nominalBulletsPerSecond(e), 6 * 60.0 / 7, 1e-9);
    for (int id : {1, 20, 43, 73, 88, 118, 134, 148})
        EXPECT_DOUBLE_EQ(*PBullets.at(id).bulletQuantity, nominalBulletsPerSecond(PBullets.at(id))) << id;
}
