// The levels: their wave timelines, bonus waves, names and costs, and the drop quotas of a battle; also
// the diamond-to-coin exchange packs. Every accessor hands out a deep copy.
#pragma once
#include "datas/CoinsConf.h"
#include "datas/GameList.h"
#include "datas/LeaveChild.h"
#include "datas/LevelInfoList.h"
#include "datas/LevelLeave.h"
#include <map>
#include <optional>
#include <vector>

// One spawn of a bonus wave; it takes no wave factors.
struct BonusSpawn {
    int enemyID = 0;
    int positionID = 0;
    int time = 0;
};

// The bonus waves that a battle of a level may insert.
struct SpecialWave {
    double probability = 0.05; // carried by every record; not read
    double probability1 = 1;   // carried by every record; not read
    double probability2 = 0;   // chance that a battle inserts the waves
    std::vector<std::vector<BonusSpawn>> wave;
};

namespace dataLevel {

std::optional<LevelWaves> getLevel(int id);
int getLevelCnt();
std::optional<LevelInfo> getLevelInfo(int id);
std::optional<LevelDropQuota> getLevelLeave(int id);
std::optional<DropQuota> getLeaveChild(int row);
// Nothing for a level without bonus waves.
std::optional<SpecialWave> getSpecialWave(int id);
std::vector<CoinsPack> getCoinsConf();

// The level table itself, not a copy.
extern const std::map<int, LevelWaves>& level;

// The bonus-wave records by level id, for the table checks.
const std::map<int, SpecialWave>& specialWaves();

} // namespace dataLevel
