// Pictures of enemies in a battle stepped the way the battle steps them (fire, beams, move, bullets):
// a formation on each path shape mid-flight, the five bosses in both phases with their turrets, and a
// boss's final destruction. Written to the build folder to be looked at; the checks only make sure the
// picture shows what its name says.
#include "EnemyTestEnv.h"

#include "app/sprites/Bullet.h"
#include "app/sprites/EnemyLaser.h"
#include "app/tables/datas/Enemys.h"
#include "engine/ColorLayer.h"

namespace {

using engine::Vec2;

class EnemyScreens : public EnemyField {
  protected:
    void SetUp() override {
        EnemyField::SetUp();
        display::addSpriteFramesWithFile(GAME_IMAGE.ENEMY_BULLET_FILE, GAME_IMAGE.ENEMY_BULLET_IMAGE);
        display::addSpriteFramesWithFile(GAME_IMAGE.ANIMATION_HIT_FILE, GAME_IMAGE.ANIMATION_HIT_IMAGE);
        BulletLayer::refreshLooks();
        layer->addChild(engine::ColorLayer::create({18, 28, 52, 255}, 640, 960), -10);
        plane = display::newSprite("res/player/plane1.png");
        plane->setPosition(320, 150);
        plane->setScale(0.6f);
        layer->addChild(plane, 5);
        bullets = BulletLayer::create();
        layer->addChild(bullets, 20);
    }

    // One battle frame for the units on the field, then the engine's frame.
    void battleFrame() {
        const Vec2 target = plane->getPosition();
        for (const EnemyPtr& e : units) {
            if (!e->unable && e->state == E_STATE_ACTIVE) {
                for (const auto& beam : e->laser)
                    beam->update();
                e->fire(target.x, target.y, *bullets);
            }
            e->run();
        }
        bullets->runAll({640, 960});
        bullets->stepLooks();
        bullets->sweep();
        game.step(1);
    }

    void add(const EnemyPtr& e) {
        ASSERT_NE(e, nullptr);
        layer->addChild(e);
        units.push_back(e);
    }

    void shoot(const std::string& name) {
        EXPECT_TRUE(game.screenshot((shotFolder() / (name + ".png")).string()));
    }

    engine::SpritePtr plane;
    BulletLayerPtr bullets;
    std::vector<EnemyPtr> units;
};

// Five enemies of one shape, one entering every 45 frames, pictured once the last is in.
struct Formation {
    const char* name;
    int shape;
    double distanceOrAngle;
    int region;
    int positions[5];
};

TEST_F(EnemyScreens, AFormationOnEachPathShape) {
    const Formation formations[] = {
        {"path-1-rectangle", TRACE_RECTANGLE, 70, 17, {12, 12, 12, 12, 12}},
        {"path-2-triangle-up", TRACE_TRIANGLE_UP, 70, 17, {3, 3, 3, 3, 3}},
        {"path-3-triangle-down", TRACE_TRIANGLE_DOWN, 70, 17, {22, 22, 22, 22, 22}},
        {"path-4-bounce", TRACE_BOUNCE, 0, 18, {10, 11, 12, 13, 14}},
        {"path-5-straight", TRACE_STRAIGHT, 150, 4, {9, 10, 11, 12, 13}},
    };
    for (const Formation& f : formations) {
        for (const auto& e : units)
            e->removeFromParent();
        units.clear();
        bullets->clear();
        for (int i = 0; i < 5; ++i) {
            EnemyRecord r = *dataEnemy::getEnemy(enemyIdOf(2, ARCH_RAIDER_M));
            r.trace = TraceRow{99, f.shape, f.shape == TRACE_STRAIGHT ? 0 : f.distanceOrAngle,
                               f.shape == TRACE_STRAIGHT ? f.distanceOrAngle : 0};
            r.regionID = f.region;
            r.rate = 3;
            add(Enemy::newEnemy(r, f.positions[i]));
            for (int frame = 0; frame < 45; ++frame)
                battleFrame();
        }
        for (const auto& e : units)
            EXPECT_TRUE(e->getBox().intersectsRect({0, 0, 640, 960})) << f.name;
        EXPECT_GT(bullets->size(), 0u) << f.name;
        shoot(f.name);
    }
}

TEST_F(EnemyScreens, EachBossInBothPhasesAndAFinalDestruction) {
    for (int x = 1; x <= BOSS_COUNT; ++x) {
        for (const auto& e : units)
            e->removeFromParent();
        units.clear();
        bullets->clear();
        auto boss = Enemy::newBoss(bossIdOf(x, 10001), 12, plane, 1, 1);
        add(boss);
        for (int phase : {Boss::PHASE_1, Boss::PHASE_2}) {
            for (int frame = 0; boss->phase != phase && frame < 600; ++frame)
                battleFrame();
            ASSERT_EQ(boss->phase, phase) << "boss " << x;
            EXPECT_FALSE(boss->turrets.empty());
            for (int frame = 0; frame < 150; ++frame)
                battleFrame();
            EXPECT_GT(bullets->size(), 0u) << "boss " << x;
            shoot("boss" + std::to_string(x) + "-phase" + std::to_string(phase == Boss::PHASE_1 ? 1 : 2));
            if (phase == Boss::PHASE_1) {
                boss->byHit(boss->hp);
                boss->state = E_STATE_ACTIVE;
            }
        }
    }
    // The last boss goes down: blasts spread over it for 5 s, the big one at the end.
    auto boss = std::static_pointer_cast<Boss>(units.front());
    boss->byHit(boss->hp);
    for (int frame = 0; frame < 150; ++frame)
        battleFrame();
    EXPECT_GT(explosions().size(), 5u);
    shoot("boss5-destroyed-2.5s");
    for (int frame = 0; frame < 155; ++frame)
        battleFrame();
    shoot("boss5-destroyed-5s");
}

} // namespace
