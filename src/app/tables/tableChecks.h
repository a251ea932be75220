// The separate checks that validateBattleTables runs, one file each.
#pragma once
#include "validateTables.h"
#include <string>

namespace tableChecks {

void checkWeaponEntry(const std::string& table, int key, const WeaponEntry& e, bool playerRow,
                      TableErrors& errors);
void checkLaserEntry(const std::string& table, int key, const LaserEntry& e, bool enemyBeam,
                     TableErrors& errors);
void checkLevels(const BattleTables& t, TableErrors& errors);
void checkDrops(const BattleTables& t, TableErrors& errors);
void checkEnemies(const BattleTables& t, TableErrors& errors);
void checkBosses(const BattleTables& t, TableErrors& errors);
void checkPlayer(const BattleTables& t, TableErrors& errors);

// Ids written as one number or as text separated by ";"; a field that is not a number is reported and
// left out.
std::vector<int> idsOf(const std::variant<int, std::string>& ids, const std::string& table,
                       const std::string& row, TableErrors& errors);

} // namespace tableChecks
