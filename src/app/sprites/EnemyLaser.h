// The enemy beam: a 120-frame warning, a downward beam for `delay` frames, a pause, and again; while it
// warns and fires it counts in the hold counter of the weapon set its owner gave it.
#pragma once
#include "app/tables/datas/LaserEntry.h"
#include "app/tables/datas/WeaponSet.h"
#include "engine/Sprite.h"
#include <memory>

class EnemyLaser : public engine::Node {
  public:
    // `set`: the weapon set whose `shootWait` this beam raises and lowers; held weakly, since the beam's
    // holder owns both and a boss replaces its set when it changes form.
    static std::shared_ptr<EnemyLaser> newLaser(const LaserEntry& entry, const std::shared_ptr<WeaponSet>& set);

    void update();      // one frame of the cycle
    void byHit();       // the beam hit the plane, or enemy fire is held: end this firing
    engine::Rect getBox() const; // in world space
    bool isFiring() const;       // the beam image is shown
    double attack = 0;

    engine::Sprite* laser() const { return laser_.get(); }

  private:
    std::shared_ptr<engine::Sprite> laser_, warning_;
};

using EnemyLaserPtr = std::shared_ptr<EnemyLaser>;
