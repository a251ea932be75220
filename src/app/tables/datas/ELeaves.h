// The five enemy drop tables: every entry is rolled on its own when the enemy is destroyed.
#pragma once
#include <map>
#include <vector>

struct DropEntry {
    int id = 0;       // the table's own number
    int rewardID = 0; // RewardKind 1..7
    double rewardProbability = 0;
};

extern const std::map<int, std::vector<DropEntry>> ELeaves;
