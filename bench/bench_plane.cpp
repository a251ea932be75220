// The plane's own share of a battle frame once warm: its four slots firing, its beams cut at an enemy and
// rebuilt on every hit and level change, an enemy beam cycling and cancelled, and 60 pickups rising,
// falling and seeking. Goal: no heap allocation per frame.
#include "AllocCounter.h"
#include "BulletScene.h"
#include "app/sprites/Bullet.h"
#include "app/sprites/EnemyLaser.h"
#include "app/sprites/Player.h"
#include "app/sprites/Reward.h"
#include <benchmark/benchmark.h>
#include <chrono>

namespace {

EquipmentInfo item(int id, int type, double attack) {
    EquipmentInfo e;
    e.id = id;
    e.type = type;
    e.quality = type;
    e.attack = attack;
    return e;
}

class PlaneScene {
  public:
    PlaneScene() {
        bench::loadBulletArt();
        // The beam body 4, the beam wingman 22 and the bullet weapon 13.
        plane_ = createPlayer({item(4, 2, 1500), item(31, 2, 1e9), item(22, 2, 600), item(13, 2, 700)}, 9000);
        plane_->setPosition(320, 200);
        LaserEntry e{1, "l4", 2, 0.8, 0, 0, 5, 0, 100, 200};
        enemyBeam_ = EnemyLaser::newLaser(e, enemySet_);
        enemyBeam_->setPosition(320, 900);
        rewards_ = RewardLayer::create();
    }

    void step() {
        ++frame_;
        const engine::Size visible = bench::BulletScene::VISIBLE;
        // A hit every 61 frames lowers the level and rebuilds the beams; a pickup raises it again.
        if (frame_ % 61 == 0) {
            plane_->byHit(1);
            plane_->getReward(frame_ % 2 ? R_WEAPON_UP1 : R_WEAPON_UP2);
        }
        plane_->fire(engine::Vec2{320, 800}, *bullets_);
        plane_->run();
        for (LaserPtr beam : {plane_->laser.body, plane_->laser.wingmanLeft, plane_->laser.wingmanRight,
                              plane_->laser.weapons})
            if (beam) {
                beam->targetTag1 = 5;
                beam->setLength(600);
                beam->update();
            }
        enemyBeam_->update();
        if (enemyBeam_->isFiring() && frame_ % 3 == 0) enemyBeam_->byHit();
        for (std::size_t i = 0; i < bullets_->size(); ++i)
            bullets_->at(i).run(visible);
        bullets_->stepLooks();
        bullets_->sweep();
        // Pickups near and far, the near ones collected when they arrive.
        while (rewards_->size() < 60) {
            const float x = float(40 + (spawned_ * 97) % 560), y = float(150 + (spawned_ * 53) % 500);
            createReward(*rewards_, x, y, 1 + spawned_ % 7);
            ++spawned_;
        }
        const engine::Vec2 at = plane_->getPosition();
        for (std::size_t i = 0; i < rewards_->size(); ++i) {
            Reward& r = rewards_->at(i);
            r.setTarget(at);
            r.run(visible);
            if (r.getBox().intersectsRect(plane_->getBox())) r.hit();
        }
        rewards_->stepLooks();
        rewards_->sweep();
    }

  private:
    PlayerPtr plane_;
    EnemyLaserPtr enemyBeam_;
    std::shared_ptr<WeaponSet> enemySet_ = std::make_shared<WeaponSet>();
    BulletLayerPtr bullets_ = BulletLayer::create();
    RewardLayerPtr rewards_;
    int frame_ = 0, spawned_ = 0;
};

void BM_PlaneStep(benchmark::State& state) {
    PlaneScene scene;
    for (int f = 0; f < 1200; ++f) // warm: every beam node made, every pool at its size
        scene.step();
    std::uint64_t allocations = 0;
    double seconds = 0;
    for (auto _ : state) {
        const std::uint64_t before = bench::allocationCount();
        const auto start = std::chrono::steady_clock::now();
        scene.step();
        seconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        allocations += bench::allocationCount() - before;
    }
    const double frames = double(state.iterations());
    state.counters["allocs_per_frame"] = double(allocations) / frames;
    state.counters["ms_per_frame"] = 1e3 * seconds / frames;
}
BENCHMARK(BM_PlaneStep)->Iterations(6000);

} // namespace
