// The odds of the equipment lottery: the quality draw (Lottery2) and one item pool per quality 2..5
// (Lottery). The lottery walks a list from its first entry, so the order of the entries matters.
#pragma once
#include <map>
#include <vector>

struct QualityOdds {
    double probability = 0;
    int quality = 0;
};

struct LotteryEntry {
    int id = 0; // an equipment id
    double probability = 0;
    int quality = 0; // the pool's key
};

extern const std::vector<QualityOdds> Lottery2;
extern const std::map<int, std::vector<LotteryEntry>> Lottery;
