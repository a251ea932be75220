// A new player's way through the game over the real tables, without battles: levels in order, a replay
// only when the next level asks more power than the plane can reach; wins paid as the win screen pays
// them, the tasks claimed as they come due, experience and coins spent on strengthening and advancing,
// energy regenerated day by day. Shared by the economy tool and its test.
#pragma once
#include <array>
#include <cstdint>
#include <vector>

struct EconomyOptions {
    bool spendDiamonds = false; // changes the diamonds the game gives into coins
    unsigned seed = 1;          // the win drops are rolled as the win screen rolls them
    int maxDays = 365;          // a player still stuck after this many days is stuck for good
};

// One slot of a player-built plane: equipment id and level.
struct EconomyItem {
    int id = 0;
    int level = 0;
};

struct LevelEconomy {
    int level = 0;
    int asked = 0;        // the level's power
    double reachable = 0; // the plane's power when the player stands before the level
    bool won = false;     // won within the run
    int day = 0;          // day of the first win (1 = the first day)
    int replays = 0;      // wins of earlier levels played while this one was out of reach
    double energy = 0;    // energy spent from arriving at this level until its first win
    std::int64_t coinsEarned = 0, coinsSpent = 0;
    std::int64_t experienceEarned = 0, experienceSpent = 0;
    std::array<EconomyItem, 4> plane{}; // body, armor, wingman, weapon on the first win (or when stuck)
};

struct EconomyRun {
    std::vector<LevelEconomy> levels; // one per level, in order
    bool finished = false;            // every level won
    int days = 0;                     // days played (to the last first win, or to maxDays)
    double energy = 0;                // energy spent on all wins
    std::int64_t diamondsEarned = 0, diamondsSpent = 0;
    std::int64_t experienceUnused = 0; // experience held at the end and never fed
};

EconomyRun simulateEconomy(const EconomyOptions& options = {});

// The bands of levels that the economy and the difficulty curve are reported by.
inline constexpr int LEVEL_BANDS[5][2] = {{1, 10}, {11, 20}, {21, 30}, {31, 40}, {41, 51}};

// Replays a level over the levels first..last of a run.
inline double replaysPerLevel(const EconomyRun& run, int first, int last) {
    int replays = 0;
    for (int l = first; l <= last && l <= int(run.levels.size()); ++l)
        replays += run.levels[std::size_t(l - 1)].replays;
    return double(replays) / (last - first + 1);
}

// Energy regenerated in a day when the player comes back often enough that the bar never fills.
inline constexpr int ENERGY_PER_DAY = 24 * 60 / 5;
