// The player's plane: weapon pricing with the power factor, fire-power levels and powerful mode, armor
// skills, the shield, destruction and the revive.
#include "app/sprites/Bullet.h"
#include "app/sprites/Player.h"

#include "BattleObjectsEnv.h"
#include "app/sprites/Reward.h"
#include "engine/EventCustom.h"
#include "engine/Events.h"
#include <vector>

namespace {

// The type doubles as the quality, so a test sets both with one number. Fields not assigned here
// keep the defaults of EquipmentInfo.
EquipmentInfo item(int id, int type, double attack, std::optional<SkillInfo> skill = std::nullopt) {
    EquipmentInfo e;
    e.id = id;
    e.type = type;
    e.quality = type;
    e.attack = attack;
    e.skill = std::move(skill);
    return e;
}

// Body 1 (1200), armor (1000), wingman 19 (480), weapon 10 (600): power 11400.
PlayerLoadout loadout(int bodyId = 1, std::optional<SkillInfo> armorSkill = std::nullopt,
                      int wingmanId = 19) {
    // The four items fill the loadout by position: body, armor, wingman, weapon. Body 4 gets type
    // 2 but the same attack of 1200, so the beam body has the same power as body 1 and the
    // expected prices carry over.
    return {item(bodyId, bodyId == 4 ? 2 : 1, 1200), item(28, 1, 1000, std::move(armorSkill)),
            item(wingmanId, 1, 480), item(10, 1, 600)};
}

// Only the id and parameter1 matter to the tests: the id picks the effect, and the parameter is
// its strength or its chance, such as 0.15 off the damage or 1.0 for a roll that succeeds.
SkillInfo skill(int id, double parameter1) {
    return {id, "armor skill", 1, "test", parameter1, std::nullopt};
}

// What the plane sends to the HUD and the battle.
struct Heard {
    // Every HUD event in order of arrival, with -1 where the event carries no number.
    std::vector<std::pair<std::string, double>> ui;
    int clearEnemyAttack = 0;
    std::shared_ptr<engine::EventListenerCustom> a, b;
    // Both listeners capture this, so the object has to stay where it was built and is never
    // copied. Declare it after any setup whose events should not be counted.
    Heard() {
        a = engine::EventListenerCustom::create("MainLayerUI", [this](engine::EventCustom& e) {
            ui.emplace_back(e.type, e.data.is_number() ? e.data.get<double>() : -1);
        });
        b = engine::EventListenerCustom::create("MainLayer", [this](engine::EventCustom& e) {
            // The comparison adds 1 for a matching event and 0 for any other that the battle
            // hears.
            clearEnemyAttack += e.type == "clearEnemyAttack";
        });
        engine::eventDispatcher().addEventListenerWithFixedPriority(a, 1);
        engine::eventDispatcher().addEventListenerWithFixedPriority(b, 1);
    }
    // The fixed-priority listeners belong to no node, so nothing else here takes them off. Left
    // registered, they would write into a destroyed object in the next test.
    ~Heard() {
        engine::eventDispatcher().removeEventListener(a.get());
        engine::eventDispatcher().removeEventListener(b.get());
    }
};

} // namespace

TEST_F(BattleObjectsTest, TheWeaponsArePricedPerLevelWithThePowerFactorWithinItsBounds) {
    // Attack counts five times and armor a quarter: 2280 * 5 + 250 = 11650, the power the level
    // powers below are measured from.
    EXPECT_DOUBLE_EQ(getPlayerPower(loadout()), (1200 + 480 + 600) * 5 + 1000 * 0.25);
    const double power = 11650;
    struct Case {
        const char* what;
        std::optional<double> levelPower;
        double pf;
    };
    // The factor is not symmetric: a level 1000 stronger halves the attack, while one 1000 weaker
    // adds only a fifth. Without a level power the price stays as it is.
    const Case cases[] = {
        {"menus: no level power", std::nullopt, 1},
        {"3000 above the plane", power + 3000, 0.3},
        {"1000 below the plane", power - 1000, 1.2},
        {"1000 above the plane", power + 1000, 0.5},
        {"equal", power, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_NEAR(powerFactor(power, c.levelPower), c.pf, 1e-12);
        auto plane = createPlayer(loadout(), c.levelPower);
        EXPECT_DOUBLE_EQ(plane->getPower(), power);
        // Body 1 fires 20, 30, 40, 50 and 84 bullets a second on its levels; level multipliers 1..3.
        const double body[5] = {60, 46, 39, 36, 1200.0 / 84 * 3};
        // A bullet costs the attack divided by the bullets per second, times the level multiplier.
        // Level 2 is 1200 / 30 * 1.15 = 46, level 3 is 1200 / 40 * 1.3 = 39 and level 4 is 1200 /
        // 50 * 1.5 = 36.
        for (int l = 1; l <= 5; ++l)
            EXPECT_NEAR(*plane->weaponSet(SLOT_BODY, l).attack, body[l - 1] * c.pf, 1e-9)
                << "body level " << l;
        // Wingman 19 (12, 18, 24, 24, 34.29 a second): half its attack each, untouched by level or power
        // until powerful mode.
        const double wing[4] = {20, 240.0 / 18, 10, 10};
        for (int slot : {SLOT_WINGMAN_LEFT, SLOT_WINGMAN_RIGHT}) {
            for (int l = 1; l <= 4; ++l)
                EXPECT_NEAR(*plane->weaponSet(slot, l).attack, wing[l - 1], 1e-9) << "wingman level " << l;
            // Level 5 is used only in powerful mode and takes both the multiplier and the factor:
            // 240 / 34.29 * 3 = 21.
            EXPECT_NEAR(*plane->weaponSet(slot, 5).attack, 21 * c.pf, 1e-9);
        }
        // Weapon 10: no level multiplier; it keeps its bullets upright.
        EXPECT_NEAR(*plane->weaponSet(SLOT_WEAPON, 1).attack, 255 * c.pf, 1e-9);
        // A quarter of the level 1 price, with no multiplier of 3 as on the other slots.
        EXPECT_NEAR(*plane->weaponSet(SLOT_WEAPON, 5).attack, 63.75 * c.pf, 1e-9);
        EXPECT_TRUE(plane->weaponSet(SLOT_WEAPON, 3).angle2up);
        EXPECT_FALSE(plane->weaponSet(SLOT_BODY, 3).angle2up);
        // The attacks without the armor, 1200 + 480 + 600 = 2280, times 15 and spread over 60
        // frames: 570 a frame at factor 1.
        EXPECT_NEAR(plane->bbAttack, 2280 * 15 * c.pf / 60, 1e-9);
        // The armor's attack value is the plane's full HP.
        EXPECT_DOUBLE_EQ(plane->hp, 1000);
    }
    // A beam body's beams carry the same price per frame, and the body's skill.
    PlayerLoadout beams = loadout(4);
    beams.body.skill = dataPlayer::getSkill(1);
    auto plane = createPlayer(beams, power - 1000);
    ASSERT_TRUE(plane->laser.body);
    // A beam is priced per frame instead of per bullet: 1200 / 60 = 20, times 1.2 for a level 1000
    // below the plane, gives 24.
    EXPECT_NEAR(plane->laser.body->attack, 1200.0 / 60 * 1.2, 1e-9);
    ASSERT_TRUE(plane->laser.body->skill);
    EXPECT_EQ(plane->laser.body->skill->id, 1);
}

TEST_F(BattleObjectsTest, PickupsRaiseTheLevelToFourAndPastItStartPowerfulMode) {
    struct Case {
        int from, kind;
        int level;
        bool powerful;
    };
    // Only the part above level 4 starts powerful mode: 3 + 2 would be 5, so the level stops at 4
    // and the mode starts, while 2 + 2 lands on 4 exactly and does not. A star leaves the level
    // alone.
    const Case cases[] = {
        {3, R_WEAPON_UP2, 4, true}, {2, R_WEAPON_UP2, 4, false}, {3, R_WEAPON_UP1, 4, false},
        {4, R_WEAPON_UP1, 4, true}, {1, R_STAR3, 1, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.from << " + kind " << c.kind);
        auto plane = createPlayer(loadout(4), 10000);
        plane->setLevel(c.from);
        plane->getReward(c.kind);
        EXPECT_EQ(plane->getLevel(), c.level);
        EXPECT_EQ(plane->isPowerful(), c.powerful);
    }

    // Powerful mode fires level 5 while the level stays; 240 frames later the level's own beams return.
    Heard heard;
    auto plane = createPlayer(loadout(4), 10000);
    scene->addChild(plane);
    plane->setLevel(4);
    // Read before the pickup, because powerful mode swaps in the level 5 beam and the end of the
    // mode has to bring this width back.
    const float level4 = plane->laser.body->getScaleX();
    plane->getReward(R_WEAPON_UP1);
    ASSERT_TRUE(plane->isPowerful());
    EXPECT_EQ(plane->getLevel(), 4);
    EXPECT_FLOAT_EQ(plane->laser.body->getScaleX(), 0.9f); // the level-5 beam
    // The mode outlasts its 240 frames by one call: it still holds after run 240 and ends in run
    // 241.
    for (int f = 0; f < Player::POWERFUL_FRAMES; ++f)
        plane->run();
    EXPECT_TRUE(plane->isPowerful());
    plane->run();
    EXPECT_FALSE(plane->isPowerful());
    EXPECT_FLOAT_EQ(plane->laser.body->getScaleX(), level4);
    // One powerBar event per run and none from the pickup itself, so 241 in all. The first already
    // counts one frame as spent, about 99.58 %, and the last reports an empty bar.
    ASSERT_EQ(heard.ui.size(), std::size_t(Player::POWERFUL_FRAMES + 1));
    EXPECT_EQ(heard.ui.front(), (std::pair<std::string, double>{"powerBar", (1 - 1.0 / 240) * 100}));
    EXPECT_EQ(heard.ui.back(), (std::pair<std::string, double>{"powerBar", 0}));

    // An HP pickup at 90 % gives 100 %.
    plane->hp = 900;
    // The pickup stops at the full 1000, and the HUD hears a percentage, not the HP.
    plane->getReward(R_HP_UP);
    EXPECT_DOUBLE_EQ(plane->hp, 1000);
    EXPECT_EQ(heard.ui.back(), (std::pair<std::string, double>{"playerHP", 100}));
}

TEST_F(BattleObjectsTest, TheArmorsSkillDecidesWhatAHitCosts) {
    struct Case {
        const char* what;
        std::optional<SkillInfo> skill;
        double hp;
        int level; // from 3
    };
    // Each plane starts at level 3 with 1000 HP and takes a hit of 100. Avoid lets 85 through and
    // saves the level. Courage that succeeds costs the full 100 but raises the level. The
    // remaining cases lose 100 HP and one level, like armor with no skill.
    const Case cases[] = {
        {"no skill", std::nullopt, 900, 2},
        {"avoid", skill(19, 0.15), 915, 3},
        {"Courage that always rolls", skill(22, 1.0), 900, 4},
        {"Courage that never rolls", skill(25, 0.0), 900, 2},
        {"an id no table knows", skill(99, 0.9), 900, 2},
        {"a bullet skill on armor", skill(4, 0.9), 900, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        auto plane = createPlayer(loadout(1, c.skill), 10000);
        scene->addChild(plane);
        plane->setLevel(3);
        // byHit returns 1 when the hit counted and 0 when it was ignored.
        EXPECT_EQ(plane->byHit(100), 1);
        EXPECT_NEAR(plane->hp, c.hp, 1e-9);
        EXPECT_EQ(plane->getLevel(), c.level);
        EXPECT_EQ(plane->state, P_STATE_INVISIBLE);
        EXPECT_EQ(plane->byHit(100), 0); // invulnerable now
        EXPECT_NEAR(plane->hp, c.hp, 1e-9);
        plane->removeFromParent();
    }
    // Level 1 stays 1; a hit to exactly 0 destroys the plane.
    auto plane = createPlayer(loadout(), 10000);
    scene->addChild(plane);
    plane->byHit(10);
    EXPECT_EQ(plane->getLevel(), 1);
    // The first hit leaves 990 HP and 60 invulnerable frames. Run 61 makes the plane active again;
    // without it the next hit would be ignored.
    for (int f = 0; f < 61; ++f)
        plane->run();
    ASSERT_EQ(plane->state, P_STATE_ACTIVE);
    plane->byHit(990);
    EXPECT_EQ(plane->hp, 0);
    EXPECT_EQ(plane->state, P_STATE_BURN);
}

TEST_F(BattleObjectsTest, ShieldsLastTheirFramesAndTheReviveKeepsPowerfulModeAndEndsInvulnerable) {
    Heard heard;
    auto plane = createPlayer(loadout(4), 10000);
    scene->addChild(plane);
    auto shieldAfter = [&](int runs) {
        for (int f = 0; f < runs; ++f)
            plane->run();
        return plane->protect->isVisible();
    };
    // A pickup: 300 frames; at 240 it swells and clears the enemy bullets.
    plane->getReward(R_PROTECT);
    // The shield widens the hit box from 30 to 150 as long as it is up.
    EXPECT_EQ(plane->getBox().size.width, 150);
    EXPECT_EQ(plane->byHit(500), 0);
    EXPECT_TRUE(shieldAfter(240));
    EXPECT_EQ(heard.clearEnemyAttack, 0);
    // Run 241 is the one that clears the enemy bullets. The shield still shows after run 300 and
    // goes in run 301.
    EXPECT_TRUE(shieldAfter(1));
    EXPECT_EQ(heard.clearEnemyAttack, 1);
    EXPECT_TRUE(shieldAfter(59));
    EXPECT_FALSE(shieldAfter(1));
    EXPECT_EQ(plane->getBox().size.width, 30);
    EXPECT_FLOAT_EQ(plane->protect->getScale(), 2);

    // A second pickup at count 200 restarts the 300 frames.
    plane->getReward(R_PROTECT);
    EXPECT_TRUE(shieldAfter(200));
    plane->getReward(R_PROTECT);
    EXPECT_TRUE(shieldAfter(300));
    EXPECT_FALSE(shieldAfter(1));

    // Bought: 600 frames, and a pickup during it (count -100) does not shorten it.
    plane->getReward(R_PROTECT);
    // Starting the count at -300 gives 600 frames until it reaches 300.
    plane->setProtectTime(-300);
    EXPECT_TRUE(shieldAfter(200));
    plane->getReward(R_PROTECT);
    // Restarting at 0 would leave 300 frames instead of the 400 still due, so the pickup keeps the
    // lower count.
    EXPECT_EQ(plane->protectCount(), -100);
    EXPECT_TRUE(shieldAfter(400));
    EXPECT_FALSE(shieldAfter(1));
    // One clear for each shield that ran past count 240. The one restarted at 200 never got there,
    // so it adds nothing.
    EXPECT_EQ(heard.clearEnemyAttack, 3);

    // Down in powerful mode, revived while still burning.
    plane->setLevel(3);
    plane->powerful();
    ASSERT_EQ(plane->byHit(5000), 1);
    EXPECT_EQ(plane->state, P_STATE_BURN);
    EXPECT_FALSE(plane->laser.body); // no beams while down
    EXPECT_EQ(plane->byHit(10), 0);
    game.step(10); // the burn animation is still playing
    plane->cbtLife();
    EXPECT_EQ(plane->state, P_STATE_INVISIBLE);
    EXPECT_DOUBLE_EQ(plane->hp, 1000);
    // The revive resets the level from 3 to 1 but keeps powerful mode, so the new beam is the
    // level 5 one.
    EXPECT_EQ(plane->getLevel(), 1);
    EXPECT_TRUE(plane->isPowerful());
    ASSERT_TRUE(plane->laser.body);
    EXPECT_FLOAT_EQ(plane->laser.body->getScaleX(), 0.9f); // powerful mode's beam
    EXPECT_TRUE(plane->wingman(-1)->isVisible());
    // The plane comes back below the bottom edge and flies up to 200 during the next steps.
    EXPECT_EQ(plane->getPositionY(), -200);
    game.step(60); // long past the burn animation's end: it must not finish the plane now
    EXPECT_EQ(plane->state, P_STATE_INVISIBLE);
    EXPECT_FLOAT_EQ(plane->getPositionY(), 200);
    EXPECT_FLOAT_EQ(plane->bodyImage()->getScale(), 0.5f);
    // The steps above did not use up any invulnerability: it counts calls of run, so all 60 frames
    // are still to come.
    for (int f = 0; f < Player::INVISIBLE_FRAMES; ++f)
        plane->run();
    EXPECT_EQ(plane->state, P_STATE_INVISIBLE);
    EXPECT_EQ(plane->byHit(10), 0);
    plane->run(); // the 61st frame
    EXPECT_EQ(plane->state, P_STATE_ACTIVE);
    EXPECT_EQ(plane->bodyImage()->getOpacity(), 255);
    EXPECT_EQ(scene->getPositionX(), 0); // the shake is over
}

TEST_F(BattleObjectsTest, ThePlaneFiresItsFourSlotsInOrderFromTheirPlacesAndNothingWhileDown) {
    auto plane = createPlayer(loadout(), std::nullopt);
    scene->addChild(plane);
    plane->setPosition(320, 200);
    auto bullets = BulletLayer::create();
    // Priced attacks tell the slots apart: body 60, wingman 20, weapon 255 on level 1.
    auto slotOf = [](double attack) { return attack == 60 ? 1 : attack == 20 ? 2 : attack == 255 ? 4 : 0; };
    // Indexed by slot number from 1 to 4; entry 0 stays unused.
    std::vector<int> seen(5, 0);
    float leftMax = 0, rightMin = 640;
    for (int f = 0; f < 120; ++f) {
        const std::size_t start = bullets->size();
        // fire appends to the layer and returns how many it added. Nothing steps the layer here,
        // so each new bullet still stands where its slot put it.
        const std::size_t n = plane->fire(engine::Vec2{320, 900}, *bullets);
        ASSERT_EQ(bullets->size(), start + n);
        int last = 0;
        for (std::size_t i = start; i < bullets->size(); ++i) {
            const Bullet& b = bullets->at(i);
            int slot = slotOf(b.attack);
            ASSERT_NE(slot, 0) << b.attack;
            // Both wingmen have the same price, so only the side of the plane's x of 320 tells
            // them apart.
            if (slot == 2 && b.position.x > 320) slot = 3; // the right wingman fires the same bullets
            EXPECT_GE(slot, last) << "frame " << f;        // body, left, right, weapon
            last = slot;
            ++seen[std::size_t(slot)];
            if (slot == 2) leftMax = std::max(leftMax, b.position.x);
            if (slot == 3) rightMin = std::min(rightMin, b.position.x);
        }
    }
    // These counts also give the position checks below their meaning: with no wingman bullets,
    // leftMax and rightMin would keep their starting values and pass.
    for (int slot = 1; slot <= 4; ++slot)
        EXPECT_GT(seen[std::size_t(slot)], 0) << "slot " << slot;
    EXPECT_EQ(seen[2], seen[3]);
    EXPECT_LT(leftMax, 320 - 50); // around 100 px to either side
    EXPECT_GT(rightMin, 320 + 50);

    // Powerful mode: level 5's bullets while the level stays.
    plane->setLevel(4);
    plane->powerful();
    bullets->clear();
    for (int f = 0; f < 60; ++f)
        plane->fire(std::nullopt, *bullets);
    // Without this the loop below would pass on an empty layer.
    ASSERT_GT(bullets->size(), 0u);
    // The left wingman's price stands for both, as they are priced alike.
    for (std::size_t i = 0; i < bullets->size(); ++i)
        EXPECT_TRUE(bullets->at(i).attack == *plane->weaponSet(SLOT_BODY, 5).attack ||
                    bullets->at(i).attack == *plane->weaponSet(SLOT_WINGMAN_LEFT, 5).attack ||
                    bullets->at(i).attack == *plane->weaponSet(SLOT_WEAPON, 5).attack)
            << bullets->at(i).attack;
    EXPECT_EQ(plane->getLevel(), 4);

    plane->burn();
    // Cleared after the plane goes down, so the final size counts only what it fires while
    // burning.
    bullets->clear();
    for (int f = 0; f < 60; ++f)
        EXPECT_EQ(plane->fire(std::nullopt, *bullets), 0u);
    EXPECT_EQ(bullets->size(), 0u);
}
