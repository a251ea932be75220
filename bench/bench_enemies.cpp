// The enemies' share of a battle frame: thirty enemies on their loops and a boss in its first phase, all
// firing at the plane, with their beams, the bullet pool's movement and sweep, and the engine's frame
// (the boss's art, its turrets, actions). Budget: 0.25 ms a frame with 2,500 bullets alive; a warm frame
// should allocate nothing.
#include "AllocCounter.h"

#include "app/GameStart.h"
#include "app/sprites/Boss.h"
#include "app/sprites/Bullet.h"
#include "app/sprites/Enemy.h"
#include "app/sprites/EnemyLaser.h"
#include "app/sprites/Turret.h"
#include "app/tables/datas/Enemys.h"
#include "configofgame.h"
#include "display.h"
#include "engine/Director.h"
#include "engine/Scene.h"
#include "engine/Services.h"

#include <SDL.h>
#include <SDL_image.h>
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>
#include <vector>

namespace {

constexpr double BUDGET_MS = 0.25;
constexpr int FRAMES = 600;
constexpr std::size_t LIVE_BULLETS = 2500;

struct Battle {
    engine::ScenePtr scene;
    engine::NodePtr plane;
    BulletLayerPtr bullets;
    std::vector<EnemyPtr> enemies;
    BossPtr boss;

    std::uint64_t engineAllocations = 0;

    // One frame as the battle steps its enemies: beams, fire, move; then the bullets and the engine.
    void frame() {
        const engine::Vec2 target = plane->getPosition();
        for (const EnemyPtr& e : enemies) {
            if (e->unable || e->state != E_STATE_ACTIVE) continue;
            for (const auto& beam : e->laser)
                beam->update();
            e->fire(target.x, target.y, *bullets);
            e->run();
        }
        for (const auto& t : boss->turrets)
            t->fire(target.x, target.y, *bullets);
        bullets->runAll({640, 960});
        bullets->stepLooks();
        bullets->sweep();
        const std::uint64_t before = bench::allocationCount();
        engine::Director::instance().stepFrame();
        engineAllocations += bench::allocationCount() - before;
    }
};

Battle& battle() {
    static Battle b = [] {
        SDL_Init(0);
        IMG_Init(IMG_INIT_PNG | IMG_INIT_JPG);
        engine::Director::instance().reset();
        engine::installTestServices();
        prepareGame(640, 960, {std::string(HALVORINTH_SOURCE_DIR) + "/", std::string(HALVORINTH_GEN_DIR) + "/"});
        display::addSpriteFramesWithFile(GAME_IMAGE.ENEMY_PLANE_FILE, GAME_IMAGE.ENEMY_PLANE_IMAGE);
        display::addSpriteFramesWithFile(GAME_IMAGE.ENEMY_BULLET_FILE, GAME_IMAGE.ENEMY_BULLET_IMAGE);
        BulletLayer::refreshLooks();

        Battle out;
        out.scene = engine::Scene::create();
        out.plane = engine::Node::create();
        out.plane->setPosition(320, 150);
        out.scene->addChild(out.plane);
        out.bullets = BulletLayer::create();
        out.scene->addChild(out.bullets, 10);
        // The patrolling kinds of the late tiers, spread over the top spawn points.
        const int kinds[] = {ARCH_FIGHTER_L, ARCH_FIGHTER_M, ARCH_FIGHTER_R, ARCH_RAIDER_L, ARCH_RAIDER_M,
                             ARCH_RAIDER_R,  ARCH_GUNSHIP_A, ARCH_GUNSHIP_B, ARCH_ELITE,    ARCH_WARDEN};
        for (int i = 0; i < 30; ++i) {
            auto e = Enemy::newEnemy(enemyIdOf(3 + i % 3, kinds[i % 10]), 9 + i % 8);
            e->setTag(i + 1);
            out.scene->addChild(e);
            out.enemies.push_back(e);
        }
        out.boss = Enemy::newBoss(bossIdOf(1, 10001), 12, out.plane, 1, 1);
        out.boss->setTag(31);
        out.scene->addChild(out.boss);
        out.enemies.push_back(out.boss);
        engine::Director::instance().runWithScene(out.scene);
        // Into the boss's first phase with its turrets, and the bullets to their steady count.
        for (int f = 0; f < 900 || out.boss->phase != Boss::PHASE_1; ++f)
            out.frame();
        return out;
    }();
    return b;
}

// allocations: all of the frames'; the engine's own frame (scheduler, HTTP poll) is also shown apart.
void report(benchmark::State& state, std::chrono::nanoseconds elapsed, std::uint64_t allocations,
            std::uint64_t engineAllocations, std::size_t bulletFrames) {
    const double frames = static_cast<double>(state.iterations());
    state.counters["engine_allocs_per_frame"] = static_cast<double>(engineAllocations) / frames;
    const double ms = std::chrono::duration<double, std::milli>(elapsed).count() / frames;
    state.counters["ms_per_frame"] = ms;
    state.counters["of_budget"] = ms / BUDGET_MS;
    state.counters["allocs_per_frame"] = static_cast<double>(allocations) / frames;
    state.counters["live_bullets"] = static_cast<double>(bulletFrames) / frames;
}

// The field as the enemies leave it: whatever their patterns put in the air.
void BM_EnemiesAndBoss(benchmark::State& state) {
    Battle& b = battle();
    std::size_t bulletFrames = 0;
    std::chrono::nanoseconds elapsed{0};
    const std::uint64_t before = bench::allocationCount(), engineBefore = b.engineAllocations;
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        b.frame();
        elapsed += std::chrono::steady_clock::now() - start;
        bulletFrames += b.bullets->size();
    }
    report(state, elapsed, bench::allocationCount() - before, b.engineAllocations - engineBefore,
           bulletFrames);
}

// The same with the pool topped up to 2,500 live bullets on every frame (slow ones that stay on the
// screen), the crowded end of a boss fight.
void BM_EnemiesAndBossWith2500Bullets(benchmark::State& state) {
    Battle& b = battle();
    BulletType slow;
    slow.texture = "z1";
    slow.rate = 0.2;
    slow.initRate = 0.2;
    WeaponSet set;
    engine::Random& random = engine::services().random;
    auto topUp = [&] {
        while (b.bullets->size() < LIVE_BULLETS) {
            Bullet& bullet = b.bullets->createBullet(slow, set);
            bullet.position = {static_cast<float>(random.range(20, 620)),
                               static_cast<float>(random.range(300, 940))};
            bullet.setAngle(static_cast<float>(random.range(0, 359)));
        }
    };
    topUp();
    b.frame();
    topUp();
    std::size_t bulletFrames = 0;
    std::chrono::nanoseconds elapsed{0};
    const std::uint64_t before = bench::allocationCount(), engineBefore = b.engineAllocations;
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        b.frame();
        elapsed += std::chrono::steady_clock::now() - start;
        bulletFrames += b.bullets->size();
        state.PauseTiming();
        topUp();
        state.ResumeTiming();
    }
    report(state, elapsed, bench::allocationCount() - before, b.engineAllocations - engineBefore,
           bulletFrames);
}

BENCHMARK(BM_EnemiesAndBoss)->Iterations(FRAMES)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_EnemiesAndBossWith2500Bullets)->Iterations(FRAMES)->Unit(benchmark::kMicrosecond);

} // namespace
