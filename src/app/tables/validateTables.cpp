/*
 * Gathers pointers to the game's tables and a few catalogue lookups into one BattleTables, then
 * passes it through the separate checks. All checks write to one shared error list, so a single
 * run can report problems from several tables.
 */
#include "validateTables.h"
#include "dataProp.h"
#include "dataTask.h"
#include "tableChecks.h"

namespace {

// The first-run plane (body 1, weapon 10, wingman 19, armor 28, all at level 1), with its attack taken
// from the catalogue as the screens and the battle take it (not the values the record stores):
// power = (body + weapon + wingman) × 5 + armor × 0.25.
int newPlayerPower() {
    // An equipment id without a catalogue row counts as 0 attack here.
    auto attack = [](int equipmentId) {
        auto row = dataProp::getPlayerEquip(equipmentId);
        return row ? row->attackAt(1) : 0.0;
    };
    // The cast drops the fraction: an armor attack of 30 would add 7.5, and a total of 107.5
    // becomes 107.
    return static_cast<int>((attack(1) + attack(10) + attack(19)) * 5 + attack(28) * 0.25);
}

} // namespace

BattleTables battleTables() {
    // The braces set every pointer to null, so a field added to the struct also needs its
    // assignment here.
    BattleTables t{};
    t.gameList = &GameList;
    t.levelInfoList = &LevelInfoList;
    t.levelLeave = &LevelLeave;
    t.leaveChild = &LeaveChild;
    t.specialWaves = &dataLevel::specialWaves();
    t.enemys = &Enemys;
    t.eBullets = &EBullets;
    t.eLasers = &ELasers;
    t.eLeaves = &ELeaves;
    t.eTextures = &ETextures;
    t.eTraces = &ETraces;
    t.pBullets = &PBullets;
    t.pLasers = &PLasers;
    t.pEquipWeapon = &PEquipWeapon;
    t.pSkills = &PSkills;
    t.rewardData = &RewardData;
    t.turretSlots = turretSlotsOf;
    t.equipment = [](int equipmentId) -> std::optional<EquipFacts> {
        auto row = dataProp::getPlayerEquip(equipmentId);
        if (!row) return std::nullopt;
        return EquipFacts{row->kind, row->skillId};
    };
    t.itemExists = [](int itemId) {
        // An item id that maps to equipment is judged by the equipment catalogue alone; the item
        // table is asked only for the rest.
        if (auto equipment = equipmentIdOfItem(itemId))
            return dataProp::getPlayerEquip(*equipment).has_value();
        return dataProp::getProp(itemId).has_value();
    };
    t.newPlayerPower = newPlayerPower();
    return t;
}

void validateBattleTables(const BattleTables& tables, TableErrors& errors) {
    tableChecks::checkLevels(tables, errors);
    tableChecks::checkDrops(tables, errors);
    tableChecks::checkEnemies(tables, errors);
    tableChecks::checkBosses(tables, errors);
    tableChecks::checkPlayer(tables, errors);
}

TableErrors validateTables() {
    TableErrors errors;
    validateBattleTables(battleTables(), errors);
    dataProp::validatePropTables(errors);
    dataTask::validateTaskTables(errors);
    return errors;
}
