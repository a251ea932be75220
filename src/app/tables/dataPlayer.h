// The player's weapons: the five fire-power levels of every body, weapon and wingman, and the skills.
// Every call hands out a fresh copy, so firing timers and attack values never reach the tables.
#pragma once
#include "datas/SkillInfo.h"
#include "datas/WeaponSet.h"
#include <array>
#include <cstddef>
#include <optional>

namespace dataPlayer {

// Fire-power levels 1..5; level 5 is the powerful mode.
class WeaponLevels {
  public:
    static constexpr int LEVEL_COUNT = 5;
    WeaponSet& level(int i) { return sets_.at(static_cast<std::size_t>(i - 1)); }
    const WeaponSet& level(int i) const { return sets_.at(static_cast<std::size_t>(i - 1)); }

  private:
    std::array<WeaponSet, LEVEL_COUNT> sets_;
};

// The five levels of an equipment id; nothing for an id without a weapon row (armor, unknown ids).
std::optional<WeaponLevels> getWeapon(int equipmentId);
// The plane asks for each slot by its own name; all three give the same result as getWeapon.
std::optional<WeaponLevels> getBody(int equipmentId);
std::optional<WeaponLevels> getWingman(int equipmentId);
std::optional<WeaponLevels> getWeapons(int equipmentId);

// A skill row by id 1..27; nothing for 0 (no skill) or an unknown id.
std::optional<SkillInfo> getSkill(int skillId);

} // namespace dataPlayer
