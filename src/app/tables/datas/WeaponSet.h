// A gun: the firing entries of one fire-power level (or one enemy) plus the set-wide fields that the
// tables, the plane and the enemies fill in.
#pragma once
#include "LaserEntry.h"
#include "SkillInfo.h"
#include "WeaponEntry.h"
#include <optional>
#include <vector>

struct WeaponSet {
    std::vector<WeaponEntry> entries;
    std::optional<double> bulletQuantity; // nominal rate of the level; 60 on a beam level
    std::optional<LaserEntry> laser;      // a beam level holds its beam and no entries
    // Written by the owners of the set in battle and in the menus.
    std::optional<int> shootWait; // hold counter of bursts and beams in progress
    std::optional<double> bulletAttackFactor;
    std::optional<double> attack;
    std::optional<SkillInfo> skill;
    bool angle2up = false;
};
