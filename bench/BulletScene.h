// A battle's bullets without the rest of the battle, for the bullet benchmarks: 30 enemies as boxes that
// fire their table rows at a plane box, the plane firing its level-5 sets at the nearest enemy, both
// bullet pools stepped, hit-tested and swept as the battle does, and held near a given live count.
#pragma once
#include "app/sprites/Bullet.h"
#include "app/tables/datas/WeaponSet.h"
#include "engine/Types.h"
#include <cstddef>
#include <vector>

namespace bench {

class BulletScene {
  public:
    static constexpr engine::Size VISIBLE{640, 1138};
    static constexpr int ENEMIES = 30;

    // Loads the generated bullet atlases (once per process) and builds the scene; `liveBullets` is split
    // evenly between the player's and the enemies' pools.
    explicit BulletScene(std::size_t liveBullets);

    // One frame: firing, movement, homing, hits, looks, sweep, and the pools held at their counts.
    void step();

    BulletLayer& playerBullets() { return *player_; }
    BulletLayer& enemyBullets() { return *enemy_; }
    std::size_t live() const { return player_->size() + enemy_->size(); }
    std::size_t hits() const { return hits_; }

  private:
    void hold(BulletLayer& layer, WeaponSet& filler, engine::Vec2 from, int ownerTag);

    std::size_t perPool_;
    BulletLayerPtr player_ = BulletLayer::create(), enemy_ = BulletLayer::create();
    std::vector<WeaponSet> enemySets_, planeSets_;
    WeaponSet enemyFiller_, playerFiller_;
    std::vector<engine::Rect> boxes_;
    engine::Vec2 plane_{320, 200};
    engine::Rect planeBox_{305, 185, 30, 30};
    std::size_t hits_ = 0;
    int nextEmitter_ = 0;
};

// Loads the generated bullet and hit atlases into the frame cache, once.
void loadBulletArt();

} // namespace bench
