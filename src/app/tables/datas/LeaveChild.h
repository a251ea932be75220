// Drop quotas: row r says that r - 1 pickups of one kind drop over a battle, min..max per enemy.
#pragma once
#include <vector>

struct DropQuota {
    int num = 0;
    int min = 0;
    int max = 0;
};

// Row r at index r - 1; rows reach as far as the levels' quotas do.
extern const std::vector<DropQuota> LeaveChild;
