// A boss's turret: the picture of one bone of the boss's art, turned towards the plane by the bone's skew
// within its turn rate. It carries its own weapon set, beams and hit points.
#pragma once
#include "app/sprites/Enemy.h"
#include "engine/Armature.h"
#include "engine/Bone.h"
#include <memory>
#include <string>
#include <vector>

class Turret {
  public:
    // The most a turret turns in one frame, in radians.
    static constexpr double TURN_RATE = 0.4 * 3.14159265358979323846 / 180;

    int id = 0;
    int state = E_STATE_ACTIVE;
    bool unable = false;
    bool isRemove = false;
    std::vector<DropEntry> leave;
    std::shared_ptr<WeaponSet> weaponSet;
    std::vector<std::shared_ptr<EnemyLaser>> laser;
    int isLock = 0; // 1: turns towards the plane
    double hp = 0;

    // Turns a locking turret one step towards the plane at (px, py).
    void run(float px, float py);
    // The bone's position in the world.
    engine::Vec2 getPos() const;
    // The turret's angle: its bone's horizontal skew, in radians.
    double angle() const;
    // Shown while its bone's picture is (the art folds some away).
    bool isVisible() const;

    std::size_t fire(float tx, float ty, BulletLayer& out);
    void byHit(double damage);
    // Shot away: the parts it covered disappear, the plates it sat on show their damaged look.
    void burn();
    engine::Rect getBox() const;

  private:
    friend class Enemy;
    // Null once the boss's art is gone.
    engine::Bone* bone() const;

    std::weak_ptr<engine::Armature> armature_;
    engine::Bone* bone_ = nullptr; // owned by the armature
    std::vector<std::string> hits_, changes_;
};

using TurretPtr = std::shared_ptr<Turret>;
