#include "validateTables.h"
#include "dataProp.h"
#include "dataTask.h"
#include "tableChecks.h"

namespace {

// The first-run plane: body 1, weapon 10 and wingman 19 at attack 240 each, armor 28 at 1600; power is
// (body + weapon + wingman) × 5 + armor × 0.25.
constexpr int NEW_PLAYER_POWER = (240 * 3) * 5 + 1600 / 4;

} // namespace

BattleTables battleTables() {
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
        if (auto equipment = equipmentIdOfItem(itemId))
            return dataProp::getPlayerEquip(*equipment).has_value();
        return dataProp::getProp(itemId).has_value();
    };
    t.newPlayerPower = NEW_PLAYER_POWER;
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
