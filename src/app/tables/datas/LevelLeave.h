// Per level, which LeaveChild row holds the battle's quota of each pickup kind (RewardKind 1..7).
#pragma once
#include <array>
#include <cstddef>
#include <map>

struct LevelDropQuota {
    int id = 0;
    std::array<int, 7> props{}; // prop_1 .. prop_7
    int prop(int kind) const { return props.at(static_cast<std::size_t>(kind - 1)); }
};

extern const std::map<int, LevelDropQuota> LevelLeave;
