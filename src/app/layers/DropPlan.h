// Which spawned enemy of a battle drops which planned pickups: for each pickup kind a list of
// {spawn number, amount}, spread over the battle's quarters so that drops keep coming to the end.
#pragma once
#include "app/tables/datas/LeaveChild.h"
#include "engine/Random.h"
#include <array>
#include <vector>

struct DropPair {
    int spawn = 0; // 1..T, the order of creation in the battle
    int amount = 0;
    bool operator==(const DropPair&) const = default;
};
using DropList = std::vector<DropPair>;

// One list for each pickup kind 1..7.
struct DropPlan {
    std::array<DropList, 7> kinds;
    DropList& kind(int k) { return kinds.at(std::size_t(k - 1)); }
    const DropList& kind(int k) const { return kinds.at(std::size_t(k - 1)); }
};

// Spreads quota `q` over spawn numbers 1..`entries`: pairs go to the last quarter of the battle, then the
// third, the second, the first, and round again; a quota under 4 goes anywhere. It always ends: a quarter
// with no spawn number left passes its turn to the next one that has, and the spread stops when no number
// is left, or when the quota is used up.
DropList spreadDrops(const DropQuota& q, int entries, engine::Random& random);
