// The firing machinery: entry timers and bursts, the hold counter, aiming, the five volley shapes and
// what a bullet takes from its weapon set.
#include "app/sprites/Bullet.h"
#include "app/sprites/Fire.h"
#include "engine/Services.h"
#include <cmath>
#include <gtest/gtest.h>
#include <memory>
#include <string>
#include <vector>

namespace {

// Builds an entry that fires single bullets from its owner's position, so a count of bullets is
// also a count of volleys. Starting time at the full frequence makes the first volley come due as
// soon as the first wait is over. With quantity or resume left empty the entry has no bursts, and
// shootWait 1 makes it hold its owner during a burst.
WeaponEntry timedEntry(int firstTime, int frequence, std::optional<int> quantity = {},
                       std::optional<int> resume = {}, int shootWait = 0) {
    WeaponEntry e;
    e.shootFirstTime = firstTime;
    e.shootFrequence = frequence;
    e.time = frequence; // as the rows start it
    e.shootQuantity = quantity;
    e.shootResumeTime = resume;
    e.shootWait = shootWait;
    e.bulletType.texture = "test_still";
    e.bulletQueue = {SHAPE_LINE, 1, 0, 0, 0, 0};
    return e;
}

// Gives each test a new bullet layer and new test services. The layer is a member initialiser, so
// it is created before SetUp installs the services; creating one must not depend on them.
class FireTest : public ::testing::Test {
  protected:
    void SetUp() override { engine::installTestServices(); }
    BulletLayerPtr layer = BulletLayer::create();
};

// The calls (1-based) on which an entry fires within `calls` calls.
std::vector<int> volleyCalls(WeaponSet& set, BulletLayer& layer, int calls) {
    // Goes by what fire returns, not by the layer's size, so bullets left over from earlier cases
    // do not disturb the result. The set keeps its timers between calls, so a set that has already
    // run would give a shifted list.
    std::vector<int> out;
    for (int call = 1; call <= calls; ++call)
        if (fire(set, 0, 0, std::nullopt, layer) > 0) out.push_back(call);
    return out;
}

// The rows fix the timer's arithmetic: the first volley comes on call first wait + 2, volleys are
// frequence + 1 calls apart, and the next burst starts resume + 2 calls after the last volley. For
// the pairs, with frequence 6 and rest 60, that gives 2, 2 + 7 = 9, 9 + 62 = 71 and 78. A quantity
// without a resume time leaves the plain rhythm unbroken.
TEST_F(FireTest, EntryTimerAndBursts) {
    struct Case {
        const char* name;
        WeaponEntry entry;
        int calls;
        std::vector<int> volleys;
    };
    const Case cases[] = {
        {"no wait, every frame", timedEntry(0, 0), 5, {2, 3, 4, 5}},
        {"no wait, every 6th", timedEntry(0, 5), 20, {2, 8, 14, 20}},
        {"first wait 10", timedEntry(10, 3), 24, {12, 16, 20, 24}},
        {"pairs, 7 apart, 62 after", timedEntry(0, 6, 2, 60), 150, {2, 9, 71, 78, 140, 147}},
        {"triples every frame", timedEntry(1, 0, 3, 5), 23, {3, 4, 5, 12, 13, 14, 21, 22, 23}},
        {"one-volley bursts", timedEntry(0, 2, 1, 3), 20, {2, 7, 12, 17}},
        {"quantity without rest: no bursts", timedEntry(0, 1, 2), 9, {2, 4, 6, 8}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        WeaponSet set;
        set.entries = {c.entry};
        EXPECT_EQ(volleyCalls(set, *layer, c.calls), c.volleys);
    }
}

// One fire call moves the timers of both entries, and neither waits for the other. The layer's
// growth per call is their sum: on calls 5 and 8 both are due, so two bullets appear.
TEST_F(FireTest, EachEntryOfASetRunsItsOwnTimer) {
    WeaponSet set;
    set.entries = {timedEntry(0, 2), timedEntry(3, 0)};
    std::vector<std::string> fired;
    for (int call = 1; call <= 8; ++call) {
        const std::size_t before = layer->size();
        fire(set, 0, 0, std::nullopt, *layer);
        fired.push_back(std::to_string(layer->size() - before));
    }
    // Entry 1 on calls 2, 5, 8; entry 2 from call 5 on, every call.
    EXPECT_EQ(fired, (std::vector<std::string>{"0", "1", "0", "0", "2", "1", "1", "2"}));
}

// The set's hold counter after each call, as one digit per call.
std::string holdTrace(WeaponSet& set, BulletLayer& layer, int calls) {
    // Reads the counter after the call, so a change made by a volley shows on that volley's own
    // call. An empty counter would print as -1 and shift the string, so the expected traces also
    // require a value from the first call on.
    std::string out;
    for (int i = 0; i < calls; ++i) {
        fire(set, 0, 0, std::nullopt, layer);
        out += std::to_string(set.shootWait.value_or(-1));
    }
    return out;
}

// The counter goes up by one on the call of a burst's first volley and down by one on the call of
// its last, not when the rest ends. With volleys on calls 2, 5 and 8 it reads 1 on calls 2 to 7
// and is back to 0 on call 8. Two entries add up: bursts on calls 2 to 5 and 3 to 6 overlap,
// giving 1, 2, 2, 1, 0.
TEST_F(FireTest, HoldCounterRisesAtABurstsFirstVolleyAndFallsAtItsLast) {
    struct Case {
        const char* name;
        std::vector<WeaponEntry> entries;
        std::string trace;
    };
    const Case cases[] = {
        // Volleys on calls 2, 5, 8, then a rest; the next burst from call 14.
        {"burst of three", {timedEntry(0, 2, 3, 4, 1)}, "01111110000001111110"},
        // Every volley both opens and closes its burst: the owner is never held.
        {"burst of one", {timedEntry(0, 2, 1, 3, 1)}, "00000000000000000000"},
        {"entry that does not hold", {timedEntry(0, 2, 3, 4, 0)}, "00000000000000000000"},
        {"two holding entries",
         {timedEntry(0, 2, 2, 4, 1), timedEntry(1, 2, 2, 4, 1)},
         "01221000001221000001"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        WeaponSet set;
        set.entries = c.entries;
        EXPECT_EQ(holdTrace(set, *layer, 20), c.trace);
    }
}

// The counter is shared with other holders, so a burst must add and take away its own one and
// never assign a value. Starting from 1, the calls give 1 (waiting), 2 (first volley) and 1 (last
// volley), which leaves the other hold in place.
TEST_F(FireTest, HoldCounterAddsToWhatTheOwnerSetAndNeverGoesBelowZero) {
    WeaponSet set;
    set.entries = {timedEntry(0, 0, 2, 10, 1)};
    set.shootWait = 1; // a beam of the owner holds it already
    EXPECT_EQ(holdTrace(set, *layer, 3), "121");
    set.shootWait = 0;
    // Clearing the state sends the entry back to its first wait, and time 0 equals its frequence,
    // so it runs as a new one: call 1 waits and call 2 opens a burst.
    set.entries[0].state.reset();
    set.entries[0].time = 0;
    EXPECT_EQ(holdTrace(set, *layer, 2), "01");
    // The next call is the burst's closing volley, which takes one away. From 0 that would give
    // -1, so the expected 0 shows the floor.
    set.shootWait = 0; // cleared by someone else while the burst runs
    EXPECT_EQ(holdTrace(set, *layer, 1), "0");
}

// Angles are in degrees with 0 straight up and growing clockwise, so right is 90 and left is -90,
// not 270. The offset muzzle tells it from the owner: a target at (110, 300) is exactly above the
// muzzle but about 3 degrees to the right of the owner. With no direction to take, when the target
// is on the muzzle, the angle is 0.
TEST_F(FireTest, AimingEntriesTurnTowardTheTargetFromTheMuzzle) {
    struct Case {
        const char* name;
        int isLock;
        std::optional<engine::Vec2> target;
        float expected;
    };
    // The owner at (100, 100), the muzzle 10 to its right.
    const Case cases[] = {
        {"right", 1, engine::Vec2{210, 100}, 90},
        {"straight up from the muzzle", 1, engine::Vec2{110, 300}, 0},
        {"below", 1, engine::Vec2{110, 0}, 180},
        {"left", 1, engine::Vec2{0, 100}, -90},
        {"target on the muzzle", 1, engine::Vec2{110, 100}, 0},
        {"no target: own angle", 1, std::nullopt, 150},
        {"not aiming", 0, engine::Vec2{210, 100}, 150},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        WeaponEntry e = timedEntry(0, 0);
        e.x = 10;
        // Differs from every angle the targets would give, so a result of 150 can only be the
        // entry's own angle.
        e.angle = 150;
        e.isLock = c.isLock;
        e.bulletType.initRate = 2;
        WeaponSet set;
        set.entries = {e};
        layer->clear();
        // A fresh entry spends its first call on the first wait, even one of 0, so the volley
        // comes with the second call.
        fire(set, 100, 100, c.target, *layer);
        ASSERT_EQ(fire(set, 100, 100, c.target, *layer), 1u);
        const Bullet& b = layer->at(0);
        EXPECT_NEAR(b.rotation, c.expected, 1e-3);
        // Sine goes with x and cosine with y because angle 0 points up; the length is the bullet's
        // initRate of 2.
        EXPECT_NEAR(b.velocity.x, 2 * std::sin(c.expected * M_PI / 180), 1e-4);
        EXPECT_NEAR(b.velocity.y, 2 * std::cos(c.expected * M_PI / 180), 1e-4);
    }
}

// Where a bullet starts and the heading it is to turn to once its dispersal delay has run out.
struct Shot {
    float x, y, nextAngle;
};

// One volley of `queue` from (300, 500) along `angle`, with dispersal on.
std::vector<Shot> volley(BulletLayer& layer, const BulletQueue& queue, double angle) {
    // Uses a new set each time, so the two fire calls below are the wait and then exactly one
    // volley. The layer is cleared first, which makes the bullets' indexes the order in which the
    // shape placed them.
    WeaponEntry e = timedEntry(0, 0);
    e.angle = angle;
    e.isDisperse = 1;
    e.disperseDelay = 7;
    e.bulletQueue = queue;
    e.bulletType.initRate = 1;
    WeaponSet set;
    set.entries = {e};
    layer.clear();
    fire(set, 300, 500, std::nullopt, layer);
    fire(set, 300, 500, std::nullopt, layer);
    std::vector<Shot> out;
    for (std::size_t i = 0; i < layer.size(); ++i) {
        const Bullet& b = layer.at(i);
        out.push_back({b.position.x, b.position.y, b.nextAngle});
        EXPECT_EQ(b.disperseDelay, 7);
        EXPECT_NEAR(b.rotation, angle, 1e-4) << "every bullet first flies along the firing angle";
    }
    return out;
}

// Order matters as well as position, since shots are compared by index. A line starts at distance
// and goes outward by interval. A row is centred across the firing angle and begins on the
// right-hand side as seen along it: x 310 when firing up, 290 when firing down. A fan repeats its
// spread on arcs at each multiple of interval up to radius: 135, 180 and 225 at 10, then again at
// 20.
TEST_F(FireTest, VolleyShapes) {
    const float s = 7.0710678f; // 10 × sin 45°
    struct Case {
        const char* name;
        BulletQueue queue; // shape, quantity, interval, distance, radius, angle
        double angle;
        std::vector<Shot> shots;
    };
    // A ring's centre lies distance + radius along the firing angle, so with distance 0 the ring
    // touches the muzzle: firing down with radius 50 puts it at (300, 450). The first bullet's
    // bearing is 180 minus the firing angle, and later ones add 360 / quantity without wrapping,
    // which is why the last row ends at 360 and not 0.
    const Case cases[] = {
        {"line up", {SHAPE_LINE, 3, 10, 20, 0, 0}, 0, {{300, 520, 0}, {300, 530, 0}, {300, 540, 0}}},
        {"line right", {SHAPE_LINE, 3, 10, 0, 0, 0}, 90, {{300, 500, 90}, {310, 500, 90}, {320, 500, 90}}},
        {"row up", {SHAPE_ROW, 3, 10, 0, 0, 0}, 0, {{310, 500, 0}, {300, 500, 0}, {290, 500, 0}}},
        {"row down, even count", {SHAPE_ROW, 2, 20, 10, 0, 0}, 180, {{290, 490, 180}, {310, 490, 180}}},
        {"row right", {SHAPE_ROW, 2, 20, 0, 0, 0}, 90, {{300, 490, 90}, {300, 510, 90}}},
        {"fan down, two arcs",
         {SHAPE_FAN, 3, 10, 0, 20, 90},
         180,
         {{300 + s, 500 - s, 135},
          {300, 490, 180},
          {300 - s, 500 - s, 225},
          {300 + 2 * s, 500 - 2 * s, 135},
          {300, 480, 180},
          {300 - 2 * s, 500 - 2 * s, 225}}},
        {"fan of one", {SHAPE_FAN, 1, 10, 5, 10, 60}, 0, {{300, 515, 0}}},
        {"ring down",
         {SHAPE_RING, 4, 0, 0, 50, 0},
         180,
         {{300, 500, 0}, {350, 450, 90}, {300, 400, 180}, {250, 450, 270}}},
        {"ring right",
         {SHAPE_RING, 4, 0, 0, 10, 0},
         90,
         {{320, 500, 90}, {310, 490, 180}, {300, 500, 270}, {310, 510, 360}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const auto shots = volley(*layer, c.queue, c.angle);
        ASSERT_EQ(shots.size(), c.shots.size());
        for (std::size_t i = 0; i < shots.size(); ++i) {
            SCOPED_TRACE(i);
            EXPECT_NEAR(shots[i].x, c.shots[i].x, 1e-3);
            EXPECT_NEAR(shots[i].y, c.shots[i].y, 1e-3);
            EXPECT_NEAR(shots[i].nextAngle, c.shots[i].nextAngle, 1e-3);
        }
    }
}

TEST_F(FireTest, RingBulletsAreEvenlySpacedWhateverTheAngle) {
    for (double angle : {0.0, 33.0, -120.0}) {
        SCOPED_TRACE(angle);
        const auto shots = volley(*layer, {SHAPE_RING, 6, 0, 15, 40, 0}, angle);
        ASSERT_EQ(shots.size(), 6u);
        const double rad = angle * M_PI / 180;
        // Distance 15 plus radius 40 puts the centre 55 along the firing angle.
        const double cx = 300 + 55 * std::sin(rad), cy = 500 + 55 * std::cos(rad);
        for (std::size_t i = 0; i < shots.size(); ++i) {
            // Six bullets stand 60 degrees apart, starting from 180 minus the angle: at 33 the
            // bearings are 147, 207 and so on up to 447.
            const double b = (180 - angle + 60.0 * double(i)) * M_PI / 180;
            EXPECT_NEAR(shots[i].x, cx + 40 * std::sin(b), 1e-3);
            EXPECT_NEAR(shots[i].y, cy + 40 * std::cos(b), 1e-3);
        }
    }
}

// Both the bearing and the distance from the centre are drawn as whole numbers, and the bearing
// becomes the bullet's next heading, so a dispersing disc flies apart outward from its centre.
TEST_F(FireTest, RandomDiscDrawsWholeDegreesAndDistancesFromTheGamesGenerator) {
    const BulletQueue disc{SHAPE_DISC, 40, 0, 10, 30, 0};
    engine::services().random.seed(77);
    const auto first = volley(*layer, disc, 180);
    ASSERT_EQ(first.size(), 40u);
    const float cx = 300, cy = 500 - 10 - 30; // the centre: distance, then radius, along the angle
    std::vector<int> distances;
    for (const Shot& s : first) {
        EXPECT_EQ(s.nextAngle, std::round(s.nextAngle));
        EXPECT_GE(s.nextAngle, 0);
        EXPECT_LE(s.nextAngle, 360);
        const double dx = s.x - cx, dy = s.y - cy, d = std::hypot(dx, dy);
        EXPECT_NEAR(d, std::round(d), 1e-3);
        EXPECT_LE(d, 30 + 1e-3);
        distances.push_back(int(std::lround(d)));
        // A bullet drawn at distance 0 sits on the centre, where its offset shows no bearing.
        if (d > 0.5) {
            EXPECT_NEAR(dx, d * std::sin(s.nextAngle * M_PI / 180), 1e-3);
            EXPECT_NEAR(dy, d * std::cos(s.nextAngle * M_PI / 180), 1e-3);
        }
    }
    // Among 40 draws some must land far out and some near the centre; without this, a disc that
    // put all its bullets at one distance would pass the checks above.
    EXPECT_GT(*std::max_element(distances.begin(), distances.end()), 20);
    EXPECT_LT(*std::min_element(distances.begin(), distances.end()), 10);

    // The same seed must repeat the volley exactly, so positions are compared with == and no
    // tolerance. An extra draw from this generator during a volley would change what follows.
    engine::services().random.seed(77);
    const auto again = volley(*layer, disc, 180);
    ASSERT_EQ(again.size(), first.size());
    for (std::size_t i = 0; i < again.size(); ++i)
        EXPECT_TRUE(again[i].x == first[i].x && again[i].y == first[i].y) << i;
}

// The number of arcs is how many whole intervals fit in the radius, with room for rounding: in
// doubles 0.3 / 0.1 comes out just under 3 and 0.7 / 0.1 just under 7, so plain truncation would
// lose the outermost arc. An interval of zero or less cannot be divided by or stepped with, and
// gives a single arc.
TEST_F(FireTest, FanArcCounts) {
    struct Case {
        const char* name;
        double interval, radius;
        std::size_t bullets; // three per arc
    };
    const Case cases[] = {
        {"radius below interval: none", 10, 9, 0},
        {"radius equal to interval: one arc", 10, 10, 3},
        {"0.3 at 0.1 apart: three arcs", 0.1, 0.3, 9},
        {"0.7 at 0.1 apart: seven arcs", 0.1, 0.7, 21},
        {"interval 0: one arc", 0, 50, 3},
        {"negative interval: one arc", -5, 50, 3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(volley(*layer, {SHAPE_FAN, 3, c.interval, 0, c.radius, 40}, 0).size(), c.bullets);
    }
}

TEST_F(FireTest, AShapeOutsideTheFiveFiresNothingWhileItsTimerRunsOn) {
    WeaponEntry e = timedEntry(0, 3);
    e.bulletQueue.shape = 9;
    WeaponSet set;
    set.entries = {e};
    for (int call = 1; call <= 9; ++call)
        EXPECT_EQ(fire(set, 0, 0, std::nullopt, *layer), 0u);
    // Volleys were due on calls 2 and 6; the counter has run 3 frames since.
    EXPECT_EQ(set.entries[0].state, 1);
    // The volley due on call 6 put the counter back to 0, and calls 7, 8 and 9 raised it to 3, so
    // the next would be due on call 10.
    EXPECT_EQ(set.entries[0].time, 3);
    EXPECT_EQ(layer->size(), 0u);
}

// The left fan's two bullets stand about 7 to either side of x 80, both short of 100, and the
// right entry's single bullet is at 120, so the positions reveal which entry each came from. The
// fan's bullets would head for -45 and 45 if dispersal were on.
TEST_F(FireTest, BulletsComeInSetOrderWithTheOwnersTagAndWithoutDispersalKeepTheirAngle) {
    WeaponEntry left = timedEntry(0, 0), right = timedEntry(0, 0);
    left.x = -20;
    left.bulletQueue = {SHAPE_FAN, 2, 10, 0, 10, 90};
    right.x = 20;
    WeaponSet set;
    set.entries = {left, right};
    fire(set, 100, 100, std::nullopt, *layer, 42);
    ASSERT_EQ(fire(set, 100, 100, std::nullopt, *layer, 42), 3u);
    EXPECT_LT(layer->at(0).position.x, 100);
    EXPECT_LT(layer->at(1).position.x, 100);
    EXPECT_NEAR(layer->at(2).position.x, 120, 1e-4);
    for (std::size_t i = 0; i < 3; ++i) {
        EXPECT_EQ(layer->at(i).tag, 42);
        EXPECT_EQ(layer->at(i).nextAngle, 0) << "no dispersal: the fan flies on parallel";
    }
}

// --- what a bullet takes from its set ---------------------------------------------------------

TEST_F(FireTest, AttackComesFromTheSetThenCritThenTheWaveFactor) {
    BulletType type;
    type.texture = "test_still";
    type.attack = 10;
    struct Case {
        const char* name;
        std::optional<double> setAttack;
        std::optional<SkillInfo> skill;
        std::optional<double> factor;
        double attack;
    };
    const Case cases[] = {
        {"the row's attack", {}, {}, {}, 10},
        {"the set's attack replaces it", 40, {}, {}, 40},
        {"a sure crit", 40, SkillInfo{5, "", 1, "", 1.0, 3.0}, {}, 120},
        {"a crit that never comes", 40, SkillInfo{11, "", 1, "", 0.0, 3.0}, {}, 40},
        {"crit and factor", {}, SkillInfo{17, "", 1, "", 1.0, 2.0}, 0.5, 10},
        {"a bounce skill is no crit", {}, SkillInfo{8, "", 1, "", 1.0, 3.0}, 1.5, 15},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        WeaponSet set;
        set.attack = c.setAttack;
        set.skill = c.skill;
        set.bulletAttackFactor = c.factor;
        EXPECT_DOUBLE_EQ(layer->createBullet(type, set).attack, c.attack);
    }
}

TEST_F(FireTest, CritIsRolledOncePerBulletFromTheGamesGenerator) {
    BulletType type;
    type.texture = "test_still";
    type.attack = 10;
    WeaponSet set;
    set.skill = SkillInfo{4, "", 1, "", 0.3, 2.5};
    engine::services().random.seed(5);
    // A second generator with the same seed predicts each roll. The two stay in step only while
    // createBullet draws exactly one number per bullet, so one draw more or less makes the later
    // attacks differ.
    engine::Random expected(5);
    int crits = 0;
    for (int i = 0; i < 200; ++i) {
        const bool crit = expected.real() < 0.3;
        crits += crit;
        EXPECT_DOUBLE_EQ(layer->createBullet(type, set).attack, crit ? 25 : 10) << i;
    }
    // A chance of 0.3 over 200 bullets averages 60 crits; the wide bounds only make sure that both
    // outcomes were really tried.
    EXPECT_GT(crits, 30);
    EXPECT_LT(crits, 90);

    // Other skills draw nothing at creation, so they leave the battle's numbers as they were.
    set.skill = SkillInfo{8, "", 1, "", 0.5, {}};
    // Draws from a copy, which shows the next number without moving the expected generator on.
    const std::uint64_t next = engine::Random(expected).next();
    layer->createBullet(type, set);
    EXPECT_EQ(engine::services().random.next(), next);
}

// Bullets must carry their own attack, skill and angle2up, because an owner's set can be gone
// while its bullets still fly. Anything read through the set after the reset would be a use of
// freed memory.
TEST_F(FireTest, BulletsOutliveTheSetThatFiredThem) {
    auto set = std::make_unique<WeaponSet>();
    WeaponEntry e = timedEntry(0, 0);
    e.bulletType.attack = 10;
    e.bulletType.initRate = 3;
    e.bulletType.hp = -1;
    e.bulletQueue = {SHAPE_RING, 8, 0, 0, 20, 0};
    set->entries = {e};
    set->attack = 30;
    set->bulletAttackFactor = 2;
    set->skill = SkillInfo{7, "", 1, "", 1.0, {}}; // every hit bounces
    set->angle2up = true;
    fire(*set, 300, 300, std::nullopt, *layer);
    fire(*set, 300, 300, std::nullopt, *layer);
    set.reset();

    ASSERT_EQ(layer->size(), 8u);
    // Each frame runs, hits, steps the looks and sweeps, so the values are checked again after the
    // layer's own upkeep. The attack stays at 30 × 2 = 60, the set's value having replaced the
    // row's 10, and repeated bounces do not change it.
    for (int frame = 0; frame < 5; ++frame) {
        for (std::size_t i = 0; i < layer->size(); ++i) {
            Bullet& b = layer->at(i);
            ASSERT_TRUE(b.run({640, 960}));
            EXPECT_TRUE(b.byHit()) << "the bounce skill came with the bullet";
            EXPECT_DOUBLE_EQ(b.attack, 60);
            EXPECT_EQ(b.rotation, 0) << "angle2up came with it too";
        }
        layer->stepLooks();
        layer->sweep();
    }
}

} // namespace
