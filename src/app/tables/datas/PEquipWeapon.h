// Which bullet rows or beam fire on each of the five levels of a body, weapon or wingman.
#pragma once
#include <array>
#include <map>
#include <optional>
#include <string>
#include <variant>

// One level of a row: a single bullet row id, or several as text ("20;21;22").
using BulletIds = std::variant<int, std::string>;

struct EquipWeaponRow {
    int id = 0;
    // Exactly one of the two is filled; armor ids have no row at all.
    std::optional<std::array<BulletIds, 5>> bulletids; // bulletids1..5
    std::optional<std::array<int, 5>> laserid;         // laserid1..5
};

extern const std::map<int, EquipWeaponRow> PEquipWeapon;
