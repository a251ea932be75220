// Names and values of the seven battle pickup kinds; kept for reference, the pickups' own rules apply.
#pragma once
#include <map>
#include <string>

struct RewardRow {
    int id = 0; // the pickup kind 1..7
    std::string name;
    double value = 0; // star points, fire-power levels, shield frames or the share of hit points
};

extern const std::map<int, RewardRow> RewardConf;
