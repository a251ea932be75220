// The equipment catalogue: one row per equipment id 1..39 (bodies, weapons, wingmen, armor).
#pragma once
#include <map>
#include <string>

// Equipment kinds as the catalogue numbers them (not the slot order of the hangar).
inline constexpr int KIND_BODY = 1;
inline constexpr int KIND_WEAPON = 2;
inline constexpr int KIND_WINGMAN = 3;
inline constexpr int KIND_ARMOR = 4;

struct EquipmentRow {
    int id = 0;
    int kind = 0;     // KIND_BODY .. KIND_ARMOR
    int type = 0;     // the line within the kind; a body's type also picks the plane's art
    int icontype = 0; // index into the kind's icon table
    std::string name;
    std::string describe;
    int quality = 0;
    int minLevel = 0;
    int maxLevel = 0;
    double initAttack = 0; // attack at minLevel; hit points for armor
    double growthAttack = 0;
    int experience = 0; // what the item gives when fed to another one
    int sell = 0;       // diamonds paid by the depot
    int pay = 0;        // diamonds charged by the plane showcase
    int onekeyConsolidateDiamond = 0;
    int onekeyUpdradeDiamond = 0;
    int shootFrequence = 10;
    int skillId = 0; // 0 = no skill

    // Attack of an item of this row at a level: initAttack + (level - minLevel) * growthAttack.
    double attackAt(int level) const { return initAttack + (level - minLevel) * growthAttack; }
};

extern const std::map<int, EquipmentRow> PEquip;
