// An ordinary enemy that went flies again as a new one of its kind: after a life of flying, firing, being
// hit and destroyed, respawn leaves it as newEnemy makes one at the new spawn point, and from there the
// two fly, fire and flash alike.
#include "EnemyTestEnv.h"

#include "app/sprites/Bullet.h"
#include "app/tables/datas/Enemys.h"

#include <optional>
#include <ostream>

namespace {

struct RespawnCase {
    const char* name;
    int shape;
    double distanceOrAngle;
    int firstPosition, againPosition;
    std::optional<double> hpFactor, bulletFactor;
};
std::ostream& operator<<(std::ostream& out, const RespawnCase& c) {
    return out << c.name;
}

const RespawnCase CASES[] = {
    {"loopWithFactors", TRACE_RECTANGLE, 60, 12, 3, 0.8, 1.5},
    {"bounceWithout", TRACE_BOUNCE, 60, 22, 12, std::nullopt, std::nullopt},
    {"straightTurned", TRACE_STRAIGHT, 135, 1, 12, 2.0, std::nullopt},
};

// A raider of the first tier (the triple weapon), given the case's path in region 8.
EnemyRecord recordOf(const RespawnCase& c) {
    EnemyRecord r = *dataEnemy::getEnemy(enemyIdOf(1, ARCH_RAIDER_L));
    r.trace = TraceRow{99, c.shape, c.shape == TRACE_STRAIGHT ? 0 : c.distanceOrAngle,
                       c.shape == TRACE_STRAIGHT ? c.distanceOrAngle : 0};
    r.regionID = 8;
    return r;
}

// Everything a frame of the battle reads or draws of the enemy.
void expectSame(const Enemy& again, const Enemy& fresh, const char* when) {
    SCOPED_TRACE(when);
    EXPECT_EQ(again.getPos(), fresh.getPos());
    EXPECT_FLOAT_EQ(again.getRotation(), fresh.getRotation());
    EXPECT_FLOAT_EQ(again.getScaleX(), fresh.getScaleX());
    EXPECT_FLOAT_EQ(again.getScaleY(), fresh.getScaleY());
    EXPECT_EQ(again.isFlippedX(), fresh.isFlippedX());
    EXPECT_EQ(again.isFlippedY(), fresh.isFlippedY());
    EXPECT_EQ(again.getColor(), fresh.getColor());
    EXPECT_EQ(again.getOpacity(), fresh.getOpacity());
    EXPECT_EQ(again.isVisible(), fresh.isVisible());
    EXPECT_EQ(again.getContentSize().width, fresh.getContentSize().width);
    EXPECT_EQ(again.getBox().size.width, fresh.getBox().size.width);
    EXPECT_EQ(again.state, fresh.state);
    EXPECT_EQ(again.isRemove, fresh.isRemove);
    EXPECT_DOUBLE_EQ(again.hp, fresh.hp);
    EXPECT_DOUBLE_EQ(again.maxHp(), fresh.maxHp());
    EXPECT_EQ(again.leave.size(), fresh.leave.size());
    for (const auto& [a, f] :
         {std::pair<engine::Node*, engine::Node*>{again.hpBar0.get(), fresh.hpBar0.get()},
          {again.hpBar1.get(), fresh.hpBar1.get()}}) {
        EXPECT_EQ(a->isVisible(), f->isVisible());
        EXPECT_FLOAT_EQ(a->getRotation(), f->getRotation());
    }
    EXPECT_FLOAT_EQ(again.hpBar1->getPercent(), fresh.hpBar1->getPercent());
    EXPECT_EQ(again.path().points, fresh.path().points);
    EXPECT_EQ(again.path().target, fresh.path().target);
    EXPECT_EQ(again.path().direction, fresh.path().direction);
    EXPECT_DOUBLE_EQ(again.path().s, fresh.path().s);
    EXPECT_EQ(again.path().ramping, fresh.path().ramping);
    ASSERT_EQ(again.weaponSet->entries.size(), fresh.weaponSet->entries.size());
    EXPECT_EQ(again.weaponSet->shootWait, fresh.weaponSet->shootWait);
    EXPECT_EQ(again.weaponSet->bulletAttackFactor, fresh.weaponSet->bulletAttackFactor);
    for (std::size_t i = 0; i < fresh.weaponSet->entries.size(); ++i) {
        const WeaponEntry &a = again.weaponSet->entries[i], &f = fresh.weaponSet->entries[i];
        EXPECT_EQ(a.state, f.state) << "entry " << i;
        EXPECT_EQ(a.c, f.c) << "entry " << i;
        EXPECT_EQ(a.time, f.time) << "entry " << i;
        EXPECT_EQ(a.shootWait, f.shootWait) << "entry " << i;
    }
    EXPECT_EQ(again.isScheduled("hitFlash"), fresh.isScheduled("hitFlash"));
    EXPECT_EQ(again.getNumberOfRunningActions(), fresh.getNumberOfRunningActions());
}

class EnemyRespawn : public EnemyField, public ::testing::WithParamInterface<RespawnCase> {};

TEST_P(EnemyRespawn, FliesAgainAsANewEnemyOfItsKind) {
    const RespawnCase& c = GetParam();
    const EnemyRecord record = recordOf(c);
    auto bullets = BulletLayer::create();
    layer->addChild(bullets);

    // A life: flown and firing for two seconds, hit (bar shown, flashing), paused, destroyed, removed.
    auto enemy = Enemy::newEnemy(record, c.firstPosition, 1.7, 0.6);
    ASSERT_NE(enemy, nullptr);
    layer->addChild(enemy, 5);
    std::size_t fired = 0;
    for (int f = 0; f < 120; ++f) {
        enemy->run();
        fired += enemy->fire(320, 100, *bullets);
        game.step(1);
    }
    ASSERT_GT(fired, 0u) << "the life fired nothing: the weapons' counters were never moved";
    enemy->byHit(enemy->hp / 2);
    enemy->pause();
    enemy->byHit(enemy->hp * 2);
    ASSERT_EQ(enemy->state, E_STATE_INACTIVE);
    ASSERT_TRUE(enemy->canRespawn());
    layer->removeChild(enemy.get());
    game.step(1);

    enemy->respawn(record, c.againPosition, c.hpFactor, c.bulletFactor);
    auto fresh = Enemy::newEnemy(record, c.againPosition, c.hpFactor, c.bulletFactor);
    layer->addChild(enemy, 6);
    layer->addChild(fresh, 7);
    expectSame(*enemy, *fresh, "respawned");

    // From there they fly and fire alike, and a hit flashes both for as long.
    auto again = BulletLayer::create(), made = BulletLayer::create();
    for (int f = 0; f < 150; ++f) {
        enemy->run();
        fresh->run();
        ASSERT_EQ(enemy->fire(320, 100, *again), fresh->fire(320, 100, *made)) << "frame " << f;
        if (f == 100) {
            enemy->byHit(10);
            fresh->byHit(10);
        }
        game.step(1);
        ASSERT_EQ(enemy->getPos(), fresh->getPos()) << "frame " << f;
        ASSERT_EQ(enemy->getColor(), fresh->getColor()) << "frame " << f;
    }
    EXPECT_GT(made->size(), 0u);
    expectSame(*enemy, *fresh, "after flying");
}

INSTANTIATE_TEST_SUITE_P(Cases, EnemyRespawn, ::testing::ValuesIn(CASES),
                         [](const auto& info) { return std::string(info.param.name); });

// What cannot be made new in place is never offered again: a unit with beams.
TEST_F(EnemyField, AUnitWithBeamsIsNotRespawned) {
    EnemyRecord record = *dataEnemy::getEnemy(enemyIdOf(1, ARCH_RAIDER_L));
    ASSERT_TRUE(Enemy::newEnemy(record, 12)->canRespawn());
    record.laser.push_back(LaserEntry{});
    EXPECT_FALSE(Enemy::newEnemy(record, 12)->canRespawn());
}

} // namespace
