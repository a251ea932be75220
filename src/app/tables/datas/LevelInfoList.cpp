#include "LevelInfoList.h"
#include "Difficulty.h"
#include "GameList.h"
#include "TurretTable.h"
#include <cmath>
#include <string>

namespace {

// Chapters of four levels; the last one has three.
const char* const CHAPTERS[13] = {"Dawn Action", "Coastal Strike", "Desert Storm", "Frozen Front",
                                  "Canyon Raid", "Nebula Watch",   "Iron Harbor",  "Thunder Ridge",
                                  "Ash Valley",  "Crimson Sky",    "Polar Night",  "Star Gate",
                                  "Last Light"};

const char* const CHAPTER_BRIEFS[13] = {
    "Enemy scouts cross our border at first light.",   "Raiders strike the coast from the sea fog.",
    "A fleet hides in the sand storms of the south.",  "Gunships hold the frozen passes of the north.",
    "The enemy lines the canyon walls with guns.",     "Their carriers gather behind the nebula.",
    "The harbor of iron builds ship after ship.",      "Storm fleets ride the thunder over the ridge.",
    "Fires burn in the valley and the enemy returns.", "The sky turns red with the enemy's main force.",
    "In the long night the last fleets wait for us.",  "The enemy guards the gate to its home world.",
    "One battle remains between us and peace.",
};

const char* const STEP_LINES[4] = {
    "Break their first line.",
    "Push on and keep the pressure.",
    "Hold the line against heavier ships.",
    "Clear the sector for good.",
};

const char* const BOSS_NAMES[5] = {"Scorpio", "Mantis", "Hydra", "Leviathan", "Tyrant"};

// ItemIds of the advance materials of a tier (quality q): 3q-2, 3q-1, 3q.
std::vector<LevelProp> materials(int quality, double chance) {
    return {{3 * quality - 2, chance}, {3 * quality - 1, chance}, {3 * quality, chance}};
}

// Win drops: the advance materials of the tier the player is working towards at this point of the game,
// strengthen resources that grow with the level, on boss and elite levels a piece of equipment that no
// coin good gives, and from level 22 on the late steps of the lines that no coin good reaches cheaply
// (the win screen keeps equipment first in its four slots). Replaying pays in these items, since a
// repeat win at three stars pays no coins: a dropped step saves the shop's price, the strengthening of a
// spare and the advances that would make it.
std::vector<LevelProp> dropsOf(int level, int boss) {
    std::vector<LevelProp> out;
    auto add = [&](std::vector<LevelProp> more) { out.insert(out.end(), more.begin(), more.end()); };
    if (boss) {
        // The quality the player is working towards; the last bosses carry the rare bodies.
        int equipment = level < 15   ? 13
                        : level < 23 ? 16
                        : level < 30 ? 23
                        : level < 40 ? 17
                        : level < 50 ? 38
                                     : 39;
        out.push_back({equipment + 30, level < 36 ? 0.1 : 0.08});
    }
    // Elite levels: the first steps of the third wingman and armor lines, and late the rarest body.
    if (level == 25 || level == 28 || level == 35 || level == 38) add({{55, 0.25}, {64, 0.25}});
    if (level == 45 || level == 48) add({{69, 0.15}, {55, 0.25}, {64, 0.25}});
    // Late steps, one kind per level in turn: guns and bodies first, as their lines cost most to build.
    if (!boss && level >= 22) {
        const int turn = level % 4;
        if (level < 31) {
            if (turn == 0 || turn == 2) add({{46, 0.12}}); // the third gun line's first step
            if (turn == 1 || turn == 3) add({{34, 0.12}}); // a second body of the free first draw
        } else if (level < 41) {
            if (turn == 0 || turn == 2) add({{47, 0.1}}); // the third gun line's middle step
            if (turn == 1 || turn == 3) add({{35, 0.1}}); // the second body line's middle step
        } else {
            const int late[4] = {47, 36, 56, 65}; // gun, body, wingman and armor of quality 4
            add({{late[turn], 0.1}});
        }
    }
    if (level == 8) add(materials(2, 0.3));
    if (level == 15 || level == 18) add(materials(3, 0.3));
    if (level == 25 || level == 28 || level == 35) add(materials(4, 0.25));
    if (level == 38 || level == 45 || level == 48) add(materials(5, 0.2));
    if (level >= 5 && level <= 14 && level != 8) add(materials(2, 0.25));
    if (level >= 12 && level <= 27 && level != 15 && level != 18 && level != 25) add(materials(3, 0.2));
    if (level >= 24 && level <= 40 && level != 25 && level != 28 && level != 35 && level != 38)
        add(materials(4, 0.2));
    if (level >= 36 && level != 38 && level != 45 && level != 48) add(materials(5, 0.2));
    if (level < 13)
        add({{16, 1}, {17, 1}, {17, 0.6}, {21, 0.3}});
    else if (level < 25)
        add({{17, 1}, {18, 1}, {18, 0.6}, {22, 0.4}});
    else if (level < 37)
        add({{23, 1}, {24, 0.8}, {19, 0.6}, {22, 0.6}});
    else
        add({{25, 1}, {24, 0.8}, {28, 0.4}, {20, 0.6}});
    return out;
}

LevelInfo row(int level) {
    LevelInfo info;
    int chapter = (level - 1) / 4;
    int step = (level - 1) % 4;
    int boss = bossOfLevel(level);
    info.id = level;
    info.name =
        std::string(CHAPTERS[chapter]) + " " + std::to_string(chapter + 1) + "-" + std::to_string(step + 1);
    info.information = std::string(CHAPTER_BRIEFS[chapter]) + " " + STEP_LINES[step];
    if (boss) {
        int x = bossNumberOf(boss);
        info.information = std::string(CHAPTER_BRIEFS[chapter]) + " Their flagship " + BOSS_NAMES[x - 1] +
                           " leads the attack: bring it down.";
        info.bossTexture = "x10" + std::to_string(x);
        info.bossInfo = "Lv" + std::to_string(10 * ((level + 7) / 8)) + " killer - " + BOSS_NAMES[x - 1];
    }
    // About two stars a level unlock the next ones.
    info.condition = level <= 4 ? 0 : static_cast<int>(std::floor((level - 4) * 1.8));
    info.enemyPower = levelPowerOf(level);
    info.engine = boss ? (level < 25 ? 12 : 15) : (level < 25 ? 6 : 8);
    info.timeLimit = boss ? 4 : 10;
    info.leaveLimit = 4;
    info.reward = level % 4 == 0 ? 5000 : 1000;
    info.prop = dropsOf(level, boss);
    return info;
}

std::vector<LevelInfo> build() {
    std::vector<LevelInfo> rows;
    for (int level = 1; level <= 51; ++level)
        rows.push_back(row(level));
    // Levels 1-4 keep their fixed rows.
    rows[0].prop = {{17, 0.5}, {17, 1}, {17, 0.5}, {17, 0.5}, {4, 1}};
    rows[0].engine = 6, rows[0].timeLimit = 10, rows[0].reward = 1000;
    rows[1].prop = {{16, 1}, {17, 1}, {17, 0.6}, {16, 0.6}, {16, 0.6}, {5, 1}};
    rows[1].engine = 6, rows[1].timeLimit = 10, rows[1].reward = 1000;
    rows[2].prop = {{16, 1}, {17, 1}, {17, 0.7}, {16, 0.7}, {16, 0.7}, {6, 1}};
    rows[2].engine = 12, rows[2].timeLimit = 4, rows[2].reward = 1000;
    rows[2].bossTexture = "x101";
    rows[2].bossInfo = "Lv10 killer - Scorpio";
    rows[3].prop = {{31, 0.3}, {40, 0.3}, {49, 0.3}, {58, 0.3}, {22, 1},
                    {18, 1},   {23, 1},   {17, 0.7}, {17, 0.7}};
    rows[3].engine = 6, rows[3].timeLimit = 10, rows[3].reward = 5000;
    return rows;
}

} // namespace

const std::vector<LevelInfo> LevelInfoList = build();
