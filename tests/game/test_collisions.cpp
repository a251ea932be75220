// The battle's collision rules on plain views, without a battle: one table of bullets, beams, ramming and
// the bomb against a plain, shielded and invulnerable plane, with crit, bounce and piercing bullets; and
// the player beam that stops at the nearest enemy.
#include "app/battle/Collisions.h"
#include "app/sprites/Player.h"
#include "app/tables/datas/WeaponSet.h"
#include "engine/Services.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace {

using battle::EventKind;

// Picks which rule the test calls and how the scene is set. Bomb is the one that goes through two
// rules in a row, first the enemy and then the enemy's bullet, as one frame with the bomb on
// would.
enum class Attack { EnemyBullet, EnemyBeam, TwoBeams, Ram, Bomb, PlayerBullet, Crit, Bounce, Pierce, Pickup };
// Shield sets a flag and a bigger hit box on the plane; Invulnerable changes nothing but the
// plane's state.
enum class Guard { None, Shield, Invulnerable };

// One row of the table: the hit points going in, and what must be left of plane, enemy and bullet
// after a single pass of the rules.
struct Case {
    const char* name;
    Attack attack;
    Guard guard;
    double planeHp; // before
    double enemyHp; // before
    double planeHpAfter;
    double enemyHpAfter;
    // Zero also means that no bullet is created, so a row whose attack uses a bullet must give a
    // non-zero state, or the test dereferences a null pointer.
    int bulletState; // of the bullet in play after the pass; 0 when none
    // Compared in order, so a rule that raises the right events in another sequence fails too.
    std::vector<EventKind> events;
};
// GoogleTest finds this by argument-dependent lookup and shows the row's name in a failure instead
// of dumping the raw bytes of the struct.
void PrintTo(const Case& c, std::ostream* os) {
    *os << c.name;
}

// All five differ, so the hit points lost tell which damage was applied: 1000 to 960 is the
// bullet, 1000 to 993 the beam.
constexpr double BULLET = 40, BEAM = 7, RAM = 100, BOMB = 50, SHOT = 30;
constexpr auto HIT = EventKind::PlaneHit, ENEMY = EventKind::EnemyHit, DOWN = EventKind::EnemyDestroyed,
               CUT = EventKind::BeamTouched, TAKEN = EventKind::Collected;
constexpr int ACTIVE = B_STATE_ACTIVE, BURN = B_STATE_BURN;

// The plane's hit points stop at 0 (30 - 40 gives 0), while an enemy's may go below. Ramming hurts
// the plane first: 1000 - 100 leaves 900, and the enemy loses a tenth of that, 90, so 500 becomes
// 410 and 50 becomes -40.
const Case CASES[] = {
    {"enemy bullet", Attack::EnemyBullet, Guard::None, 1000, 500, 960, 500, BURN, {HIT}},
    {"enemy bullet on the shield burns", Attack::EnemyBullet, Guard::Shield, 1000, 500, 1000, 500, BURN, {}},
    {"enemy bullet through an invulnerable plane",
     Attack::EnemyBullet,
     Guard::Invulnerable,
     1000,
     500,
     1000,
     500,
     ACTIVE,
     {}},
    {"enemy bullet takes the last hit points",
     Attack::EnemyBullet,
     Guard::None,
     30,
     500,
     0,
     500,
     BURN,
     {HIT}},
    {"enemy beam", Attack::EnemyBeam, Guard::None, 1000, 500, 993, 500, 0, {CUT, HIT}},
    {"enemy beam on the shield", Attack::EnemyBeam, Guard::Shield, 1000, 500, 1000, 500, 0, {CUT}},
    {"enemy beam on an invulnerable plane",
     Attack::EnemyBeam,
     Guard::Invulnerable,
     1000,
     500,
     1000,
     500,
     0,
     {CUT}},
    {"two beams hit once", Attack::TwoBeams, Guard::None, 1000, 500, 993, 500, 0, {CUT, HIT, CUT}},
    {"ram: the enemy takes a tenth of what is left",
     Attack::Ram,
     Guard::None,
     1000,
     500,
     900,
     410,
     0,
     {HIT, ENEMY}},
    {"ram destroys a weak enemy", Attack::Ram, Guard::None, 1000, 50, 900, -40, 0, {HIT, ENEMY, DOWN}},
    {"no ram through the shield", Attack::Ram, Guard::Shield, 1000, 500, 1000, 500, 0, {}},
    {"no ram on an invulnerable plane", Attack::Ram, Guard::Invulnerable, 1000, 500, 1000, 500, 0, {}},
    {"bomb", Attack::Bomb, Guard::None, 1000, 500, 1000, 450, BURN, {ENEMY}},
    {"bomb under the shield", Attack::Bomb, Guard::Shield, 1000, 500, 1000, 450, BURN, {ENEMY}},
    {"bomb from an invulnerable plane",
     Attack::Bomb,
     Guard::Invulnerable,
     1000,
     500,
     1000,
     450,
     BURN,
     {ENEMY}},
    {"bomb destroys", Attack::Bomb, Guard::None, 1000, 50, 1000, 0, BURN, {ENEMY, DOWN}},
    {"player bullet", Attack::PlayerBullet, Guard::None, 1000, 500, 1000, 470, BURN, {ENEMY}},
    {"player bullet from a shielded plane",
     Attack::PlayerBullet,
     Guard::Shield,
     1000,
     500,
     1000,
     470,
     BURN,
     {ENEMY}},
    {"player bullet from an invulnerable plane",
     Attack::PlayerBullet,
     Guard::Invulnerable,
     1000,
     500,
     1000,
     470,
     BURN,
     {ENEMY}},
    {"crit doubles", Attack::Crit, Guard::None, 1000, 500, 1000, 440, BURN, {ENEMY}},
    {"bounce flies on", Attack::Bounce, Guard::None, 1000, 500, 1000, 470, ACTIVE, {ENEMY}},
    {"piercing flies on", Attack::Pierce, Guard::None, 1000, 500, 1000, 470, ACTIVE, {ENEMY}},
    {"pickup", Attack::Pickup, Guard::None, 1000, 500, 1000, 500, 0, {TAKEN}},
    {"pickup while invulnerable", Attack::Pickup, Guard::Invulnerable, 1000, 500, 1000, 500, 0, {TAKEN}},
};

class Collisions : public ::testing::TestWithParam<Case> {};

TEST_P(Collisions, EachAttackAgainstEachGuard) {
    const Case& c = GetParam();
    // A fixed seed makes anything the rules draw at random come out the same on each run,
    // whichever rows ran before.
    engine::services().random.seed(3);
    const engine::Vec2 planeAt{320, 200};
    battle::PlaneView plane;
    plane.shield = c.guard == Guard::Shield;
    // The box is centred on the plane, so without the shield it spans 305 to 335 across, and with
    // it 245 to 395.
    const float side = plane.shield ? 150 : 30;
    plane.box = {planeAt.x - side / 2, planeAt.y - side / 2, side, side};
    plane.state = c.guard == Guard::Invulnerable ? P_STATE_INVISIBLE : P_STATE_ACTIVE;
    plane.hp = c.planeHp;
    plane.bbAttack = BOMB;

    // One enemy: on the plane for ramming, far above it otherwise.
    std::vector<battle::EnemyView> enemies(1);
    // A reference into the vector, read again after the rules have run; the vector must not grow
    // in between.
    battle::EnemyView& e = enemies[0];
    // For ramming the enemy's box covers 290 to 370 across and 170 to 250 up, which overlaps even
    // the small plane box. Otherwise its bottom edge is at 660, out of the plane's reach.
    const engine::Vec2 enemyAt =
        c.attack == Attack::Ram ? planeAt + engine::Vec2{10, 10} : engine::Vec2{320, 700};
    e.box = {enemyAt.x - 40, enemyAt.y - 40, 80, 80};
    e.hp = c.enemyHp;
    e.attack = RAM;
    e.tag = 2;

    // A bullet in play: an enemy's on the plane, or the player's inside the enemy's box.
    auto pool = BulletLayer::create();
    WeaponSet set;
    BulletType type;
    type.attack = c.attack == Attack::EnemyBullet || c.attack == Attack::Bomb ? BULLET : SHOT;
    // With -2 the bullet pierces and stays active after a hit; with -1 it burns. The bouncing
    // bullet also has -1, so its skill alone must keep it flying.
    type.hp = c.attack == Attack::Pierce ? -2 : -1;
    // The factor 2.0 turns the shot's 30 into 60, hence the 440 left of 500 in the table.
    if (c.attack == Attack::Crit) set.skill = SkillInfo{4, "Crit", 1, "", 1.0, 2.0};
    if (c.attack == Attack::Bounce) set.skill = SkillInfo{7, "bounce", 1, "", 1.0, std::nullopt};
    Bullet* bullet = nullptr;
    if (c.bulletState != 0) {
        bullet = &pool->createBullet(type, set);
        bullet->position = c.attack == Attack::EnemyBullet || c.attack == Attack::Bomb ? planeAt : enemyAt;
        bullet->tag = 2;
    }

    battle::Collisions rules;
    battle::Events events;
    std::vector<battle::EnemyBeamView> beams;
    // Takes the plane's own box, so the two overlap whatever the guard; the plane's box has to be
    // set before this.
    const battle::EnemyBeamView onPlane{plane.box, true, BEAM};
    // The first cases fall through on purpose: TwoBeams adds a beam and then EnemyBeam's,
    // EnemyBeam adds one, and Ram reaches the same call with none.
    switch (c.attack) {
    case Attack::EnemyBullet:
        rules.enemyBullet(plane, *bullet, bullet->position, false, events);
        break;
    case Attack::TwoBeams:
        beams.push_back(onPlane);
        [[fallthrough]];
    case Attack::EnemyBeam:
        beams.push_back(onPlane);
        [[fallthrough]];
    case Attack::Ram:
        rules.enemy(plane, enemies, 0, beams, false, pool->records(), events);
        break;
    case Attack::Bomb:
        rules.enemy(plane, enemies, 0, {}, true, pool->records(), events);
        // The bullet lies right on the plane, yet with the bomb on it must burn without costing
        // hit points or adding an event.
        rules.enemyBullet(plane, *bullet, bullet->position, true, events);
        break;
    case Attack::PlayerBullet:
    case Attack::Crit:
    case Attack::Bounce:
    case Attack::Pierce:
        rules.playerBullet(plane, enemies, {}, *bullet, bullet->position, events);
        break;
    case Attack::Pickup: {
        auto pickups = RewardLayer::create();
        Reward& r = createReward(*pickups, planeAt.x, planeAt.y, R_STAR1);
        rules.pickup(plane, r, 0, events);
        break;
    }
    }

    std::vector<EventKind> kinds;
    for (const battle::Event& ev : events)
        kinds.push_back(ev.kind);
    // Kinds alone are compared here; the amounts are checked through the sums below.
    EXPECT_EQ(kinds, c.events);
    EXPECT_DOUBLE_EQ(plane.hp, c.planeHpAfter);
    EXPECT_DOUBLE_EQ(e.hp, c.enemyHpAfter);
    EXPECT_EQ(plane.down, c.planeHpAfter <= 0);
    if (bullet) {
        EXPECT_EQ(bullet->state, c.bulletState);
    }
    // The damage each event carries is what the views lost.
    double planeLost = 0, enemyLost = 0;
    for (const battle::Event& ev : events) {
        if (ev.kind == HIT) planeLost += ev.damage;
        if (ev.kind == ENEMY) enemyLost += ev.damage;
    }
    // An event carries the full damage even when less was left: a bullet of 40 against 30 hit
    // points counts as min(40, 30) = 30. The enemy needs no such cap, since its hit points go
    // negative.
    EXPECT_DOUBLE_EQ(std::min(planeLost, c.planeHp), c.planeHp - plane.hp);
    EXPECT_DOUBLE_EQ(enemyLost, c.enemyHp - e.hp);
    // A landed hit leaves the plane invulnerable, or burning, for the rest of the frame.
    if (planeLost > 0) {
        // This is why the second of two beams touches the plane but takes nothing.
        EXPECT_NE(plane.state, P_STATE_ACTIVE);
    }
}

INSTANTIATE_TEST_SUITE_P(Table, Collisions, ::testing::ValuesIn(CASES), [](const auto& info) {
    std::string n;
    // GoogleTest accepts only letters, digits and underscores in these names, and they must be
    // unique, so two rows may not differ in punctuation alone. The cast matters because isalnum is
    // undefined for negative char values.
    for (const char* p = info.param.name; *p; ++p)
        n += std::isalnum(static_cast<unsigned char>(*p)) ? *p : '_';
    return n;
});

// An enemy destroyed in the frame takes no more hits, and one whose bullets vanish with it takes them along
// before they can reach the plane.
TEST(CollisionsFrame, ADestroyedEnemyTakesNoMoreHitsAndItsBulletsVanish) {
    auto pool = BulletLayer::create();
    auto enemyPool = BulletLayer::create();
    BulletType type;
    type.attack = 60;
    type.hp = -2; // piercing: it would hit again
    std::vector<battle::EnemyView> enemies(2);
    for (auto& e : enemies) {
        // Both enemies share one box and have fewer hit points than the shot's 60, so a single
        // piercing pass reaches and destroys both.
        e.box = {300, 300, 80, 80};
        e.hp = 50;
        e.bulletsVanish = true;
    }
    enemies[0].tag = 2;
    enemies[1].tag = 3;
    Bullet& theirs = enemyPool->createBullet(type, {});
    // Matches the first enemy's tag, which marks this bullet as one of its own.
    theirs.tag = 2;
    Bullet& shot = pool->createBullet(type, {});
    battle::PlaneView plane;
    plane.state = P_STATE_ACTIVE;
    plane.hp = 100;
    plane.box = {0, 0, 30, 30};
    battle::Collisions rules;
    battle::Events events;
    rules.playerBullet(plane, enemies, enemyPool->records(), shot, engine::Vec2{340, 340}, events);
    rules.playerBullet(plane, enemies, enemyPool->records(), shot, engine::Vec2{340, 340}, events);
    // The first pass destroys both (it pierces), the second finds nothing left to hit.
    ASSERT_EQ(events.size(), 4u);
    // The damage is the shot's whole 60, not the 50 the enemy had left.
    EXPECT_EQ(events[0], (battle::Event{ENEMY, 0, -1, -1, 60}));
    EXPECT_EQ(events[1], (battle::Event{DOWN, 0}));
    EXPECT_EQ(events[2], (battle::Event{ENEMY, 1, -1, -1, 60}));
    EXPECT_EQ(events[3], (battle::Event{DOWN, 1}));
    EXPECT_EQ(theirs.state, B_STATE_INVISIBLE);
    events.clear();
    // The middle of the plane's box, so only the bullet's state can keep it from hitting.
    theirs.position = {15, 15};
    rules.enemyBullet(plane, theirs, theirs.position, false, events);
    EXPECT_TRUE(events.empty()) << "a vanishing bullet hit the plane";
}

// The player beam: the nearest enemy in its way takes the damage and the beam ends at its bottom edge;
// with nothing in its way it is full length.
TEST(CollisionsFrame, APlayerBeamStopsAtTheNearestEnemy) {
    std::vector<battle::EnemyView> enemies(3);
    // Handed to the rule beside the views, whose own boxes stay unset here; entry i belongs to
    // enemy i. The last two are equal to force a tie.
    const std::vector<engine::Rect> boxes{{300, 600, 80, 80}, {300, 400, 80, 80}, {300, 400, 80, 80}};
    for (auto& e : enemies)
        e.hp = 1000;
    battle::PlaneView plane;
    plane.state = P_STATE_ACTIVE;
    battle::Collisions rules;
    battle::Events events;
    int hit = -1;
    const engine::Rect beam{335, 200, 10, 960};
    // The beam starts at 200 and the nearest bottom edge is at 400, which leaves a length of 200;
    // stopping at the farther enemy would give 400.
    EXPECT_FLOAT_EQ(rules.playerBeam(plane, beam, 12, enemies, boxes, 1140, {}, hit, events), 200);
    EXPECT_EQ(hit, 1) << "the lower one, the first of a tie";
    EXPECT_EQ(events, (battle::Events{{ENEMY, 1, -1, -1, 12}}));
    events.clear();
    const engine::Rect aside{50, 200, 10, 960};
    // At 50 to 60 across, the beam misses the boxes, which begin at 300. The result is the full
    // length passed in, 1140, not the rectangle's height of 960, and hit must go back from 1 to
    // -1.
    EXPECT_FLOAT_EQ(rules.playerBeam(plane, aside, 12, enemies, boxes, 1140, {}, hit, events), 1140);
    EXPECT_EQ(hit, -1);
    EXPECT_TRUE(events.empty());
}

} // namespace
