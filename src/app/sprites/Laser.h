// The player's beam: an additive strip straight up from its slot, cut at the nearest enemy in its path,
// growing stronger while a sharp skill stays on one enemy.
#pragma once
#include "app/tables/datas/LaserEntry.h"
#include "app/tables/datas/SkillInfo.h"
#include "engine/Node.h"
#include "engine/Sprite.h"
#include <memory>
#include <optional>

class Laser : public engine::Node {
  public:
    static std::shared_ptr<Laser> newLaser(const LaserEntry& entry);
    // Makes this node the beam of `entry`, unlocked at its base, as a new one would be; the plane keeps one
    // node per slot and re-initialises it on every level change and hit instead of allocating.
    void reset(const LaserEntry& entry);

    std::optional<SkillInfo> skill;
    double attack = 0; // per frame of contact; starts at the base
    int targetTag1 = -1, targetTag2 = -1;

    // Clamped to [0, MAX_LENGTH]: an enemy overlapping the slot gives 0, nothing hit gives MAX_LENGTH.
    void setLength(float length);
    void update();
    engine::Rect getBox() const; // in world space

    static constexpr float MAX_LENGTH = 1140; // the battle's full height: nothing hit
    float length() const { return length_; }
    float drawnLength() const { return drawn_; }
    double base() const { return base_; }
    bool isLocked() const { return locked_; }
    engine::Sprite* image() const { return image_.get(); }
    engine::Sprite* spark() const {
        return hasSpark_ ? spark_.get() : nullptr;
    } // null for beams without a tip spark

  private:
    bool isSharp() const;
    void showFrame();
    // Lets the pictures of a level the beam left go, unless another beam still shows them.
    void release(std::shared_ptr<const struct BeamArt> left);

    std::shared_ptr<engine::Sprite> image_, spark_;
    std::shared_ptr<const struct BeamArt> art_; // shared by the beams that show it
    double base_ = 0;
    float length_ = 0, drawn_ = 0;
    engine::Vec2 origin_;
    int frame_ = 1, quantity_ = 1;
    int cadence_ = 0, ramp_ = 0, sparkTick_ = 0;
    bool locked_ = false;
    bool hasSpark_ = false;
};

using LaserPtr = std::shared_ptr<Laser>;
