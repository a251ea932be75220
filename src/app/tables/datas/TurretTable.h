// The boss id scheme and the turret slots of each boss phase: which bone carries a turret, whether it
// turns to the plane, its enemy id under each boss form, and the bones it hides or switches when lost.
#pragma once
#include <map>
#include <string>
#include <vector>

// Boss ids are X·100000 + variant; from variant 10000 on a boss has two forms and becomes id + 1.
constexpr int BOSS_VARIANTS[6] = {1, 2, 10001, 10002, 10101, 10102};
constexpr int bossIdOf(int bossNumber, int variant) {
    return bossNumber * 100000 + variant;
}
constexpr int bossNumberOf(int bossId) {
    return bossId / 100000;
}
constexpr bool isBossId(int enemyId) {
    return enemyId > 100000;
}
constexpr int BOSS_COUNT = 5;

struct TurretSlot {
    std::string name; // the bone
    int isLock = 0;
    std::map<int, int> id; // boss id -> turret enemy id
    std::vector<std::string> hits;
    std::vector<std::string> changes;
};

// The slots of a boss's phase 1 or 2 in list order; empty outside bosses 1..5 and phases 1..2.
const std::vector<TurretSlot>& turretSlotsOf(int bossNumber, int phase);
