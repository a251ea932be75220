// Hits on an ordinary enemy: hit points with the wave's factor, the hp bar from the first hit, the flash,
// and destruction exactly at 0 with one explosion and nothing after it.
#include "EnemyTestEnv.h"

#include "app/tables/datas/Enemys.h"

#include <cmath>
#include <ostream>

namespace {

constexpr int RAIDER = 10104; // 450 hp

struct HitCase {
    const char* name;
    std::optional<double> hpFactor;
    std::vector<double> hits;
    double hp;
    int state;
    bool barShown;
    float barPercent;
    std::size_t explosions;
};
std::ostream& operator<<(std::ostream& out, const HitCase& c) {
    return out << c.name;
}

const HitCase HITS[] = {
    {"untouched", std::nullopt, {}, 450, E_STATE_ACTIVE, false, 100, 0},
    {"withFactor", 0.8, {90}, 270, E_STATE_ACTIVE, true, 75, 0},
    {"exactlyZero", std::nullopt, {200, 250}, 0, E_STATE_INACTIVE, false, 0, 1},
    {"overshoot", 0.8, {400}, -40, E_STATE_INACTIVE, false, 0, 1},
    {"hitAfterDeath", std::nullopt, {450, 100, 100}, 0, E_STATE_INACTIVE, false, 0, 1},
};

class EnemyHits : public EnemyField, public ::testing::WithParamInterface<HitCase> {};

TEST_P(EnemyHits, TakeDamageUntilDestroyed) {
    const HitCase& c = GetParam();
    auto enemy = Enemy::newEnemy(RAIDER, 12, c.hpFactor);
    ASSERT_NE(enemy, nullptr);
    layer->addChild(enemy);
    for (double damage : c.hits)
        enemy->byHit(damage);
    if (c.state == E_STATE_INACTIVE) enemy->burn(); // a destroyed enemy burns no more
    EXPECT_DOUBLE_EQ(enemy->hp, c.hp);
    EXPECT_EQ(enemy->state, c.state);
    EXPECT_EQ(enemy->isRemove, c.state == E_STATE_INACTIVE);
    EXPECT_EQ(enemy->hpBar0->isVisible(), c.barShown);
    EXPECT_EQ(enemy->hpBar1->isVisible(), c.barShown);
    if (c.barShown) {
        EXPECT_FLOAT_EQ(enemy->hpBar1->getPercent(), c.barPercent);
    }
    game.step(1);
    EXPECT_EQ(explosions().size(), c.explosions);
}

INSTANTIATE_TEST_SUITE_P(Cases, EnemyHits, ::testing::ValuesIn(HITS),
                         [](const auto& info) { return std::string(info.param.name); });

// Hit on every frame, as a beam does: the flash starts again with each hit and ends in white six frames
// (0.016 + 0.07 + 0.016 s) after the last; it waits while the enemy is paused.
TEST_F(EnemyField, HitsOnEveryFrameRestartOneFlash) {
    auto enemy = Enemy::newEnemy(RAIDER, 12, 1000.0);
    layer->addChild(enemy);
    for (int frame = 0; frame < 30; ++frame) {
        enemy->byHit(1);
        game.step(1);
        ASSERT_EQ(enemy->getColor(), (engine::Color3B{255, 150, 150})) << frame;
    }
    enemy->pause();
    game.step(20);
    EXPECT_EQ(enemy->getColor(), (engine::Color3B{255, 150, 150})) << "the flash ran on while paused";
    enemy->resume();
    for (int frame = 2; frame <= 6; ++frame) {
        game.step(1);
        EXPECT_EQ(enemy->getColor() == display::COLOR_WHITE, frame == 6) << frame;
    }
    EXPECT_EQ(enemy->getNumberOfRunningActions(), 0u) << "a hit builds no actions";
}

// Boxes come from the art even where nothing is drawn: 0.8 of the picture at the enemy's scale.
TEST_F(EnemyField, TheHitBoxIsFourFifthsOfTheScaledArt) {
    const struct {
        int id;
        float w, h; // the art in pixels
    } cases[] = {
        {RAIDER, 120, 110},                   // a file ("x2"), scale 1
        {enemyIdOf(1, ARCH_GUNSHIP_A), 0, 0}, // an atlas frame ("x16"), scale 1.2
    };
    for (const auto& c : cases) {
        auto enemy = Enemy::newEnemy(c.id, 12);
        const EnemyRecord r = *dataEnemy::getEnemy(c.id);
        const engine::Size art = enemy->getContentSize();
        if (c.w > 0) {
            EXPECT_EQ(art.width, c.w);
            EXPECT_EQ(art.height, c.h);
        }
        ASSERT_GT(art.width, 0) << c.id;
        const engine::Rect box = enemy->getBox();
        EXPECT_FLOAT_EQ(box.size.width, art.width * 0.8f * static_cast<float>(r.scale)) << c.id;
        EXPECT_FLOAT_EQ(box.size.height, art.height * 0.8f * static_cast<float>(r.scale)) << c.id;
        EXPECT_FLOAT_EQ(box.midX(), enemy->getPositionX());
        EXPECT_FLOAT_EQ(box.midY(), enemy->getPositionY());
        // The bar keeps its size whatever the scale.
        EXPECT_FLOAT_EQ(enemy->hpBar0->getScale() * static_cast<float>(r.scale), 1);
    }
}

} // namespace

namespace {

// A hit enemy draws its picture and then its bar, the bar's frame and fill from one texture: two draw
// calls, not three (in the window each change of texture costs the graphics driver a state change). The
// renderer sends every quad through SDL here, so that each batch is counted.
TEST_F(EnemyField, AHitEnemysBarIsOneDrawCallAfterItsPicture) {
    auto renderer = engine::Renderer::createHeadless(640, 960);
    ASSERT_TRUE(renderer);
    renderer->setReferenceDrawing(true);
    auto enemy = Enemy::newEnemy(RAIDER, 12);
    ASSERT_NE(enemy, nullptr);
    layer->addChild(enemy);
    enemy->setPosition(320, 480);
    auto calls = [&] {
        const std::uint64_t before = renderer->drawCallCount();
        renderer->beginFrame({0, 0, 0, 255});
        layer->visit(*renderer, {});
        renderer->present();
        return renderer->drawCallCount() - before;
    };
    EXPECT_EQ(calls(), 1u) << "untouched: the picture alone";
    enemy->byHit(90);
    ASSERT_TRUE(enemy->hpBar0->isVisible());
    EXPECT_EQ(calls(), 2u) << "hit: the picture, then the bar's frame and fill";
}

// An enemy flying at an angle turns its picture, not its hp bar: the bar reads level on the screen.
TEST_F(EnemyField, TheHpBarStaysLevelOnAnEnemyFlyingAtAnAngle) {
    int diagonal = 0;
    for (const auto& [id, row] : Enemys) {
        if (id >= 100000) continue; // bosses and turrets show their hp elsewhere
        auto enemy = Enemy::newEnemy(id, 12);
        ASSERT_NE(enemy, nullptr) << id;
        if (std::fmod(std::abs(enemy->getRotation()), 90.f) < 1) continue;
        ++diagonal;
        layer->addChild(enemy);
        enemy->byHit(1);
        for (engine::Node* bar : {static_cast<engine::Node*>(enemy->hpBar0.get()),
                                  static_cast<engine::Node*>(enemy->hpBar1.get())}) {
            const engine::Vec2 a = bar->convertToWorldSpace({0, 0}), b = bar->convertToWorldSpace({10, 0});
            EXPECT_NEAR(b.y, a.y, 0.01f) << id << " turned by " << enemy->getRotation();
            EXPECT_GT(b.x, a.x) << id;
        }
        enemy->removeFromParent();
    }
    EXPECT_GT(diagonal, 0) << "no enemy flies at an angle";
}

} // namespace
