// The task screen's rows: two level chains (wins, three-star wins), the equipment-level chain, the daily
// operation tasks and the daily battle tasks.
#pragma once
#include <map>
#include <string>

// Chains 1 and 2: win a level with at least `star` stars.
struct LevelTaskRow {
    int id = 0;
    int type = 1;
    std::string describe;
    int level = 0;
    int star = 0;
    int coins = 0;
    int diamond = 0;
};

// Chain 3: own an item of at least `level`.
struct EquipLevelTaskRow {
    int id = 0;
    int type = 2;
    std::string describe;
    int level = 0;
    int coins = 0;
    int diamond = 0;
};

// Daily strengthen, advance and lottery tasks: `num` operations today.
struct DailyTaskRow {
    int id = 0;
    int type = 0;
    std::string describe;
    int num = 0;
    int coins = 0;
    int diamond = 0;
};

// Daily battle tasks: `num` wins today of one class of level, paid in energy.
struct ChallengeTaskRow {
    int id = 0;
    int type = 0;
    std::string describe;
    int num = 0;
    int energy = 0;
};

extern const std::map<int, LevelTaskRow> Task1Conf;
extern const std::map<int, LevelTaskRow> Task2Conf;
extern const std::map<int, EquipLevelTaskRow> Task3Conf;
extern const std::map<int, DailyTaskRow> Task4Conf;
extern const std::map<int, ChallengeTaskRow> Task5Conf;
