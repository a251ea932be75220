#include "LeaveChild.h"

namespace {

// An enemy's share grows with the quota, so large quotas still fit the enemies of a level.
DropQuota quotaOf(int num) {
    if (num == 0) return {0, 0, 0};
    if (num <= 7) return {num, 1, 1};
    if (num <= 10) return {num, 1, 2};
    if (num <= 29) return {num, 1, 3};
    if (num <= 65) return {num, 2, 6};
    if (num <= 119) return {num, 3, 8};
    return {num, 4, 10};
}

std::vector<DropQuota> build() {
    std::vector<DropQuota> rows;
    for (int r = 1; r <= 200; ++r)
        rows.push_back(quotaOf(r - 1));
    return rows;
}

} // namespace

const std::vector<DropQuota> LeaveChild = build();
