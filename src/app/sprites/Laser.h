// The player's beam: an additive strip straight up from its slot, cut at the nearest enemy in its path,
// growing stronger while a sharp skill stays on one enemy.
#pragma once
#include "app/tables/datas/LaserEntry.h"
#include "app/tables/datas/SkillInfo.h"
#include "engine/Node.h"
#include <memory>
#include <optional>

class Laser : public engine::Node {
  public:
    static std::shared_ptr<Laser> newLaser(const LaserEntry& entry);

    std::optional<SkillInfo> skill;
    double attack = 0; // per frame of contact; starts at the base
    int targetTag1 = -1, targetTag2 = -1;

    void setLength(float length);
    void update();
    engine::Rect getBox() const; // in world space
};

using LaserPtr = std::shared_ptr<Laser>;
