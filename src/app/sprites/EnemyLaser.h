// The enemy beam: a 120-frame warning, a downward beam for `delay` frames, a pause, and again; while it
// warns and fires it counts in the hold counter of the weapon set its owner gave it.
#pragma once
#include "app/tables/datas/LaserEntry.h"
#include "app/tables/datas/WeaponSet.h"
#include "engine/Sprite.h"
#include <cstdint>
#include <memory>

class EnemyLaser : public engine::Node {
  public:
    // `set`: the weapon set whose `shootWait` this beam raises and lowers; held weakly, since the beam's
    // holder owns both and a boss replaces its set when it changes form.
    static std::shared_ptr<EnemyLaser> newLaser(const LaserEntry& entry,
                                                const std::shared_ptr<WeaponSet>& set);

    void update(); // one frame of the cycle
    // The beam hit the plane, or enemy fire is held: end this warning or firing. Only the first call of a
    // cycle acts (later ones, while the beam fades out, change nothing); an idle beam has nothing to end.
    void byHit();
    engine::Rect getBox() const; // in world space
    bool isFiring() const;       // the beam image is shown
    bool isCharging() const { return charging_; }
    double attack = 0;

    engine::Sprite* laser() const { return laser_.get(); }
    engine::Sprite* warning() const { return warning_.get(); }

    // The beams' atlas and its picture.
    static constexpr const char* ATLAS = "res/enemy/laser/e_laser.plist";
    static constexpr const char* PICTURE = "res/enemy/laser/e_laser.png";
    // Frames from a cancelling hit to the beam's end.
    static constexpr int CANCEL_FRAMES = 60;
    static constexpr int WARNING_FRAMES = 120;

  private:
    void raiseHold();
    void lowerHold();
    void endFiring();

    std::shared_ptr<engine::Sprite> laser_, warning_;
    std::weak_ptr<WeaponSet> set_;
    int first_ = 0, frequency_ = 0, delay_ = 0;
    int counter_ = 0;
    bool charging_ = false;
    bool holding_ = false;       // this beam's +1 is in the set's hold counter
    bool cancelled_ = false;     // a hit already ended this cycle
    std::uint64_t cancelAt_ = 0; // the frame on which a cancelled beam goes out; 0: none pending
};

using EnemyLaserPtr = std::shared_ptr<EnemyLaser>;
