// The table check run at start-up and by the tests: every cross-reference between the game's tables
// resolves and every rule of the level, weapon, enemy and boss tables holds. Each error names the
// table, the row and the rule.
#pragma once
#include "TableCheck.h"
#include "dataLevel.h"
#include "datas/EBullets.h"
#include "datas/ELasers.h"
#include "datas/ELeaves.h"
#include "datas/ETextures.h"
#include "datas/ETraces.h"
#include "datas/Enemys.h"
#include "datas/PBullets.h"
#include "datas/PEquipWeapon.h"
#include "datas/PLasers.h"
#include "datas/PSkills.h"
#include "datas/RewardData.h"
#include "datas/TurretTable.h"
#include <functional>
#include <optional>

// What the checks need to know of a catalogue row.
struct EquipFacts {
    int kind = 0; // 1 body, 2 weapon, 3 wingman, 4 armor
    int skillId = 0;
};

// The tables one check run reads. battleTables() points at the game's own; a test points a field at a
// broken copy to see its rule fail.
struct BattleTables {
    const std::map<int, LevelWaves>* gameList;
    const std::vector<LevelInfo>* levelInfoList;
    const std::map<int, LevelDropQuota>* levelLeave;
    const std::vector<DropQuota>* leaveChild;
    const std::map<int, SpecialWave>* specialWaves;
    const std::map<int, EnemyRow>* enemys;
    const std::map<int, WeaponEntry>* eBullets;
    const std::map<int, LaserEntry>* eLasers;
    const std::map<int, std::vector<DropEntry>>* eLeaves;
    const std::map<int, TextureRow>* eTextures;
    const std::map<int, TraceRow>* eTraces;
    const std::map<int, WeaponEntry>* pBullets;
    const std::map<int, LaserEntry>* pLasers;
    const std::map<int, EquipWeaponRow>* pEquipWeapon;
    const std::map<int, SkillInfo>* pSkills;
    const std::map<int, std::array<int, 3>>* rewardData;
    std::function<const std::vector<TurretSlot>&(int bossNumber, int phase)> turretSlots;
    // The catalogue's side: an equipment row by equipment id, and whether an ItemId has a row.
    std::function<std::optional<EquipFacts>(int equipmentId)> equipment;
    std::function<bool(int itemId)> itemExists;
    // The power of a new player's first-run equipment.
    int newPlayerPower = 0;
};

BattleTables battleTables();

// Checks of levels, weapons, enemies and bosses.
void validateBattleTables(const BattleTables& tables, TableErrors& errors);

// Every table of the game: the battle tables above and the catalogue and task tables.
TableErrors validateTables();
