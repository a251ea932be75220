// Every level's name, briefing, unlock condition, power, costs, limits and win drops; row r is level r.
#pragma once
#include <optional>
#include <string>
#include <vector>

struct LevelProp {
    int propID = 0; // ItemId 1..69
    double propProbability = 0;
};

struct LevelInfo {
    int id = 0;
    std::string name;
    std::string information;
    std::optional<std::string> bossInfo;
    std::optional<std::string> bossTexture; // present on boss levels
    int condition = 0;                      // best stars needed on the world map
    int enemyPower = 0;
    int engine = 0; // energy cost
    int timeLimit = 0;
    int leaveLimit = 4;
    int reward = 0;
    std::vector<LevelProp> prop;
};

extern const std::vector<LevelInfo> LevelInfoList;
