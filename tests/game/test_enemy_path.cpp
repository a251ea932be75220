// How enemies fly: the five path shapes from a spawn point, the region that collapses to a line, the
// straight flyer that leaves unseen, the entry speed ramp and its pause while a burst holds the enemy.
#include "EnemyTestEnv.h"

#include "app/sprites/Bullet.h"
#include "app/sprites/EnemyLaser.h"
#include "app/tables/datas/Enemys.h"

#include <cmath>
#include <ostream>

namespace {

using engine::Vec2;

// A raider of the first tier, given another path for the case.
EnemyRecord recordWith(int shape, double distanceOrAngle, int region) {
    EnemyRecord r = *dataEnemy::getEnemy(enemyIdOf(1, ARCH_RAIDER_L));
    r.trace = TraceRow{99, shape, shape == TRACE_STRAIGHT ? 0 : distanceOrAngle,
                       shape == TRACE_STRAIGHT ? distanceOrAngle : 0};
    r.regionID = region;
    r.initRate = 12;
    r.initTime = 20;
    r.rate = 3;
    return r;
}

struct PathCase {
    const char* name;
    int shape;
    double distanceOrAngle;
    int positionId;
    std::vector<Vec2> waypoints;
};
std::ostream& operator<<(std::ostream& out, const PathCase& c) {
    return out << c.name;
}

// Region 8 on a 960-high screen: x 0..640, y 672 (top) .. 480 (bottom); inset 60.
const PathCase PATHS[] = {
    {"rectangle", TRACE_RECTANGLE, 60, 12, {{320, 576}, {60, 612}, {580, 612}, {580, 540}, {60, 540}}},
    {"triangleUp", TRACE_TRIANGLE_UP, 60, 3, {{320, 576}, {320, 612}, {580, 540}, {60, 540}}},
    {"triangleDown", TRACE_TRIANGLE_DOWN, 60, 22, {{320, 576}, {60, 612}, {580, 612}, {320, 540}}},
    {"bounce", TRACE_BOUNCE, 60, 12, {{320, 576}}},
    {"straight", TRACE_STRAIGHT, 135, 1, {}},
};

class EnemyPaths : public EnemyField, public ::testing::WithParamInterface<PathCase> {};

TEST_P(EnemyPaths, FollowTheirShapeFromTheSpawnPoint) {
    const PathCase& c = GetParam();
    auto enemy = Enemy::newEnemy(recordWith(c.shape, c.distanceOrAngle, 8), c.positionId);
    ASSERT_NE(enemy, nullptr);
    layer->addChild(enemy);
    const SpawnPoint point = *dataEnemy::getPosition(c.positionId);
    const Vec2 spawn{point.x, point.y};
    EXPECT_EQ(enemy->getPos(), spawn);
    EXPECT_EQ(enemy->path().points, c.waypoints);

    if (c.shape == TRACE_STRAIGHT) {
        // Nose first along (sin a, cos a): 12 px on the first two frames, then slowing by 9 / 20 a frame.
        EXPECT_FLOAT_EQ(enemy->getRotation(), 135);
        EXPECT_TRUE(enemy->isFlippedY()) << "the downward-facing art flies nose first";
        const double speeds[] = {12, 12, 12 - 0.45, 12 - 0.9};
        Vec2 at = spawn;
        for (double s : speeds) {
            enemy->run();
            const Vec2 moved = enemy->getPos() - at;
            EXPECT_NEAR(moved.x, s * std::sqrt(0.5), 1e-3);
            EXPECT_NEAR(moved.y, -s * std::sqrt(0.5), 1e-3);
            at = enemy->getPos();
        }
        return;
    }

    if (c.shape == TRACE_BOUNCE) {
        // Put on the region's top edge at once, then kept inside it, reflecting off every edge.
        enemy->run();
        EXPECT_FLOAT_EQ(enemy->getPos().y, 672);
        bool flippedX = false, flippedY = false;
        Vec2 last = enemy->path().velocity;
        for (int frame = 0; frame < 3000; ++frame) {
            enemy->run();
            const Vec2 p = enemy->getPos(), v = enemy->path().velocity;
            ASSERT_GE(p.x, 0) << frame;
            ASSERT_LE(p.x, 640) << frame;
            ASSERT_GE(p.y, 480) << frame;
            ASSERT_LE(p.y, 672) << frame;
            flippedX = flippedX || (v.x * last.x < 0);
            flippedY = flippedY || (v.y * last.y < 0);
            last = v;
        }
        EXPECT_TRUE(flippedX);
        EXPECT_TRUE(flippedY);
        return;
    }

    // The loops: the centre once, then the other waypoints in order for ever, each reached (within the
    // speed of the moment) before the next is taken.
    std::vector<std::size_t> visited;
    std::size_t target = enemy->path().target;
    for (int frame = 0; frame < 3000; ++frame) {
        const double speed = enemy->path().s;
        const Vec2 before = enemy->getPos();
        enemy->run();
        if (enemy->path().target != target) {
            const Vec2 reached = c.waypoints[target];
            EXPECT_LE(std::hypot(before.x - reached.x, before.y - reached.y), speed + 1) << frame;
            target = enemy->path().target;
            visited.push_back(target);
        }
    }
    const std::size_t n = c.waypoints.size();
    ASSERT_GE(visited.size(), 2 * n);
    for (std::size_t i = 0; i < visited.size(); ++i)
        ASSERT_EQ(visited[i], 1 + i % (n - 1)) << "switch " << i;
    EXPECT_EQ(enemy->state, E_STATE_ACTIVE);
}

INSTANTIATE_TEST_SUITE_P(Shapes, EnemyPaths, ::testing::ValuesIn(PATHS),
                         [](const auto& info) { return std::string(info.param.name); });

// Region 17 is 288 high: an inset of 300 crosses top (564) below bottom (876), so both become 720.
// The first boss enters towards the centre and then sways on that line between x 300 and 340.
TEST_F(EnemyField, ARegionTooSmallForItsInsetCollapsesToItsMiddleLine) {
    auto boss = Enemy::create(bossIdOf(1, 10001), 12);
    ASSERT_NE(boss, nullptr);
    const std::vector<Vec2> line = {{320, 720}, {300, 720}, {340, 720}, {340, 720}, {300, 720}};
    EXPECT_EQ(boss->path().points, line);
    Vec2 at = boss->getPos();
    boss->run();
    EXPECT_NEAR((boss->getPos() - at).length(), 20, 1e-3);
    for (int frame = 0; frame < 200; ++frame)
        boss->run();
    float lowX = 1e9f, highX = -1e9f;
    for (int frame = 0; frame < 400; ++frame) {
        at = boss->getPos();
        boss->run();
        EXPECT_NEAR((boss->getPos() - at).length(), 0.5, 1e-3) << frame;
        // Never snapped onto a waypoint: within the arrival distance of the line.
        EXPECT_NEAR(boss->getPos().y, 720, 1) << frame;
        lowX = std::min(lowX, boss->getPos().x);
        highX = std::max(highX, boss->getPos().x);
    }
    EXPECT_NEAR(lowX, 300, 1);
    EXPECT_NEAR(highX, 340, 1);
}

// A waypoint exactly where the enemy stands has no direction: the enemy flies on as it did.
TEST_F(EnemyField, AWaypointUnderTheEnemyKeepsItsDirection) {
    // Inset 320 in region 17 puts every waypoint on the centre; the enemy comes straight down onto it.
    EnemyRecord r = recordWith(TRACE_RECTANGLE, 320, 17);
    r.initRate.reset();
    r.rate = 2;
    Vec2 p{320, 960};
    EnemyPath path = EnemyPath::make(r, p, *dataEnemy::getRegion(17), nullptr);
    for (int frame = 0; frame < 300; ++frame) {
        path.run(p, {640, 960});
        ASSERT_TRUE(std::isfinite(p.x) && std::isfinite(p.y)) << frame;
    }
    // Landing exactly on the centre, it passes through it and the next waypoints, all in one place.
    EXPECT_FLOAT_EQ(p.x, 320);
    EXPECT_NEAR(p.y, 720, 2);
    EXPECT_EQ(path.direction, (Vec2{0, -1}));
}

// Entering at x = −200 and flying left, an enemy is gone on its second frame: never on the screen,
// no explosion, no hit points lost.
TEST_F(EnemyField, AStraightFlyerThatLeavesAtOnceIsRemovedUnseen) {
    auto enemy = Enemy::newEnemy(recordWith(TRACE_STRAIGHT, 270, 4), 1);
    layer->addChild(enemy);
    const double hp = enemy->hp;
    const engine::Rect screen{0, 0, 640, 960};
    enemy->run();
    EXPECT_EQ(enemy->state, E_STATE_ACTIVE);
    EXPECT_FALSE(enemy->getBox().intersectsRect(screen));
    const Vec2 at = enemy->getPos();
    enemy->run();
    EXPECT_EQ(enemy->state, E_STATE_INACTIVE);
    EXPECT_TRUE(enemy->isRemove);
    EXPECT_EQ(enemy->getPos(), at);
    EXPECT_EQ(enemy->hp, hp);
    game.step(1);
    EXPECT_TRUE(explosions().empty());
}

// A burst whose entry holds its owner: the enemy stands still from the burst's first volley to its last,
// and its entry ramp picks up where it paused.
TEST_F(EnemyField, AnEnemyStandsStillThroughEachHoldingBurst) {
    EnemyRecord r = recordWith(TRACE_STRAIGHT, 180, 4);
    WeaponEntry gun = r.weapon.front();
    gun.shootFirstTime = 3;
    gun.shootFrequence = 4;
    gun.time = gun.shootFrequence;
    gun.shootQuantity = 3;
    gun.shootResumeTime = 20;
    gun.shootWait = 1;
    r.weapon = {gun};
    auto enemy = Enemy::newEnemy(r, 12);
    layer->addChild(enemy);
    auto bullets = BulletLayer::create();

    std::vector<int> volleys;
    std::vector<bool> moved;
    std::vector<float> steps; // the length of each move
    for (int frame = 0; frame < 90; ++frame) {
        if (enemy->fire(320, 100, *bullets) > 0) volleys.push_back(frame);
        const Vec2 before = enemy->getPos();
        enemy->run();
        const float step = (enemy->getPos() - before).length();
        moved.push_back(step > 0);
        if (step > 0) steps.push_back(step);
    }
    ASSERT_GE(volleys.size(), 9u);
    // Still from each burst's first volley up to (not including) the frame of its last.
    std::vector<bool> expected(moved.size(), true);
    for (std::size_t b = 0; b < volleys.size(); b += 3) {
        const int first = volleys[b];
        const int last = b + 2 < volleys.size() ? volleys[b + 2] : static_cast<int>(moved.size());
        for (int frame = first; frame < last; ++frame)
            expected[static_cast<std::size_t>(frame)] = false;
    }
    EXPECT_EQ(moved, expected);
    // Moves of 12, 12, then 0.45 less each, down to the cruising 3, holds or not.
    for (std::size_t k = 0; k < steps.size(); ++k) {
        const double expected = k < 2 ? 12 : std::max(3.0, 12 - 0.45 * static_cast<double>(k - 1));
        ASSERT_NEAR(steps[k], expected, 1e-3) << "move " << k;
    }
}

// An ordinary enemy's beams count on a weapon set it never consults: it flies on while they warn and
// fire, and they go with it.
TEST_F(EnemyField, AnEnemyFliesOnWhileItsBeamWarnsAndFires) {
    EnemyRecord r = recordWith(TRACE_RECTANGLE, 60, 8);
    LaserEntry beam = dataEnemy::getEnemy(bossIdOf(1, 10001))->laser.front();
    beam.firstShootTime = 0;
    r.laser = {beam};
    auto enemy = Enemy::newEnemy(r, 12);
    layer->addChild(enemy);
    ASSERT_EQ(enemy->laser.size(), 1u);
    const engine::Vec2 offset = enemy->laser[0]->convertToWorldSpace({0, 0}) - enemy->getPos();
    bool warned = false, fired = false;
    for (int frame = 0; frame < 400; ++frame) {
        enemy->laser[0]->update();
        warned = warned || enemy->laser[0]->isCharging();
        fired = fired || enemy->laser[0]->isFiring();
        const Vec2 before = enemy->getPos();
        enemy->run();
        ASSERT_NE(enemy->getPos(), before) << frame;
        const engine::Vec2 now = enemy->laser[0]->convertToWorldSpace({0, 0}) - enemy->getPos();
        ASSERT_NEAR(now.x, offset.x, 1e-3);
        ASSERT_NEAR(now.y, offset.y, 1e-3);
    }
    EXPECT_TRUE(warned);
    EXPECT_TRUE(fired);
}

} // namespace
