// Every level's timeline of enemy waves and its background set, keyed by level id.
#pragma once
#include <cstddef>
#include <map>
#include <optional>
#include <vector>

struct WaveEntry {
    int enemyID = 0;    // above 100000: a boss
    int positionID = 0; // spawn point 1..24
    int time = 0;       // frame of the wave at which it spawns
    // Copies of the level's and the wave's fields; nothing reads them.
    int id = 0;
    int wid = 0;
    int sceneID = 0;
    std::optional<double> hpFactor;
    std::optional<double> bulletAttackFactor;
};

struct Wave {
    int wid = 0; // equal to its position
    std::optional<double> hpFactor;
    std::optional<double> bulletAttackFactor;
    std::vector<WaveEntry> entries; // in no particular order
};

struct LevelWaves {
    int sceneID = 1; // background set 1..7
    // waves[0] is wave 1; wave(w) takes the wave's own number.
    std::vector<Wave> waves;
    Wave& wave(int w) { return waves.at(static_cast<std::size_t>(w - 1)); }
    const Wave& wave(int w) const { return waves.at(static_cast<std::size_t>(w - 1)); }
    int waveCount() const { return static_cast<int>(waves.size()); }
};

extern const std::map<int, LevelWaves> GameList;

// Background set of a level: chapters of four levels walk through the seven sets in turn.
constexpr int sceneOfLevel(int level) {
    return (level - 1) / 4 % 7 + 1;
}
// The boss at the end of a boss level, or 0 on a level without one.
int bossOfLevel(int level);
