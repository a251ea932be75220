#include "LevelLeave.h"
#include "GameList.h"
#include <algorithm>

namespace {

std::map<int, LevelDropQuota> build() {
    const std::array<int, 7> given[23] = {
        {60, 5, 3, 8, 4, 2, 2},   {65, 5, 3, 8, 3, 2, 2},   {70, 5, 3, 8, 3, 2, 2},
        {85, 15, 1, 8, 2, 2, 2},  {80, 5, 3, 7, 2, 2, 2},   {85, 5, 3, 7, 2, 2, 2},
        {90, 5, 3, 7, 2, 2, 2},   {70, 10, 1, 7, 2, 2, 2},  {100, 5, 3, 7, 2, 2, 2},
        {105, 5, 3, 7, 2, 2, 2},  {150, 20, 1, 7, 2, 2, 2}, {103, 7, 3, 6, 2, 2, 2},
        {105, 7, 3, 6, 2, 2, 2},  {103, 8, 3, 6, 2, 2, 2},  {110, 12, 1, 6, 2, 2, 2},
        {98, 10, 3, 6, 2, 2, 2},  {100, 10, 3, 6, 2, 2, 2}, {110, 15, 1, 6, 2, 2, 2},
        {105, 10, 3, 6, 2, 2, 2}, {108, 10, 3, 6, 2, 2, 2}, {200, 20, 1, 6, 2, 2, 2},
        {113, 18, 1, 6, 2, 2, 2}, {115, 18, 1, 6, 2, 2, 2},
    };
    std::map<int, LevelDropQuota> rows;
    for (int level = 1; level <= 23; ++level)
        rows[level] = {level, given[level - 1]};
    // Later levels: more small stars as the game goes on, big stars left to the bosses' own bursts on
    // boss levels, fewer weapon pickups and more repairs in the last chapters.
    for (int level = 24; level <= 51; ++level) {
        bool boss = bossOfLevel(level) != 0;
        int small = std::min(200, 110 + 2 * (level - 24) + (boss ? 30 : 0));
        int medium = 12 + (level - 24) / 4;
        rows[level] = {level, {small, medium, boss ? 1 : 3, level < 40 ? 6 : 5, 2, 2, level < 40 ? 2 : 3}};
    }
    return rows;
}

} // namespace

const std::map<int, LevelDropQuota> LevelLeave = build();
