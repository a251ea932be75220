#include "GameList.h"
#include "Difficulty.h"
#include "Enemys.h"
#include "TurretTable.h"
#include <algorithm>
#include <cmath>
#include <string>

namespace {

struct Spawn {
    int archetype;
    int positionID;
    int time;
};

// The formations that waves are built from; one letter each in the level plans below.
const std::map<char, std::vector<Spawn>>& formations() {
    static const std::map<char, std::vector<Spawn>> table = {
        // fighter trio on the top band
        {'A', {{ARCH_FIGHTER_L, 9, 60}, {ARCH_FIGHTER_M, 12, 90}, {ARCH_FIGHTER_R, 16, 60}}},
        // raiders across the middle, a fighter behind them
        {'B',
         {{ARCH_RAIDER_L, 10, 60},
          {ARCH_RAIDER_M, 12, 100},
          {ARCH_RAIDER_R, 15, 60},
          {ARCH_FIGHTER_M, 13, 140}}},
        // darts from the upper left, one after another
        {'C', {{ARCH_DART_L, 5, 60}, {ARCH_DART_L, 6, 75}, {ARCH_DART_L, 7, 90}, {ARCH_DART_L, 8, 105}}},
        // darts from the upper right
        {'D', {{ARCH_DART_R, 17, 60}, {ARCH_DART_R, 18, 75}, {ARCH_DART_R, 19, 90}, {ARCH_DART_R, 20, 105}}},
        // two rows of divers
        {'E',
         {{ARCH_DIVER, 10, 60},
          {ARCH_DIVER, 12, 60},
          {ARCH_DIVER, 14, 60},
          {ARCH_DIVER, 11, 100},
          {ARCH_DIVER, 13, 100},
          {ARCH_DIVER, 15, 100}}},
        // skimmers crossing from both sides
        {'F', {{ARCH_SKIM_L, 6, 60}, {ARCH_SKIM_R, 19, 60}, {ARCH_SKIM_L, 5, 90}, {ARCH_SKIM_R, 20, 90}}},
        // a gunship with two fighters
        {'G', {{ARCH_FIGHTER_L, 9, 60}, {ARCH_FIGHTER_R, 16, 60}, {ARCH_GUNSHIP_B, 13, 120}}},
        // two gunships and a raider
        {'H', {{ARCH_GUNSHIP_A, 10, 60}, {ARCH_RAIDER_M, 12, 100}, {ARCH_GUNSHIP_C, 15, 150}}},
        // an elite escorted by darts
        {'I',
         {{ARCH_ELITE, 12, 60},
          {ARCH_DART_L, 6, 100},
          {ARCH_DART_R, 19, 100},
          {ARCH_DART_L, 7, 130},
          {ARCH_DART_R, 18, 130}}},
        // two wardens low on the field, divers over them
        {'J', {{ARCH_WARDEN, 11, 60}, {ARCH_WARDEN, 14, 60}, {ARCH_DIVER, 12, 120}, {ARCH_DIVER, 13, 120}}},
        // crossfire from both upper corners, a diver through the middle
        {'K',
         {{ARCH_DART_L, 7, 60},
          {ARCH_DART_L, 8, 80},
          {ARCH_DART_R, 18, 60},
          {ARCH_DART_R, 17, 80},
          {ARCH_DIVER, 12, 120}}},
    };
    return table;
}

// The waves of each level as formation letters, in play order; a boss level adds its boss wave last.
// Levels grow from simple fighters and darts to gunships, wardens and elites, and from about 30 to
// 55 enemies (the drop quotas of a level need enough of them); the mix is chosen so that the hit points
// per enemy rise steadily. Level 24's plan fills its waves 4-9.
const char* const LEVEL_PLANS[51] = {
    "EFACDBCF",    "EAFCBDFE",     "EAFCBD",         "EAFCBDAE",     "EAFBKCGD",    "AEFBCDGK",
    "AEFBCDGKJ",   "AEBCFGIK",     "AEBFCGDKJ",      "AEBFCGDJKA",   "AEBFGKCJDAB", "AEBFGCDJKB",
    "AEBFGCJDKI",  "AEBFGCJDIK",   "ABFEGCJDIK",     "ABFGEJCDI",    "ABFGEJCID",   "ABFGEJCIDK",
    "ABFGEJCIDH",  "ABFGEJCIDH",   "ABFGEIJCDHKBAG", "ABFJGEACDCK",  "BAIFGEJCHKD", "BIGJHE",
    "BAIFGEJCHD",  "BAIFGJCEHDK",  "BAIFGJCHEDK",    "BAIFJGCHDEK",  "BAIJFGCHDEK", "BAIJFGCHD",
    "BAIJFGCHDEK", "BIAJFGHCDEK",  "BIAJGFHCDE",     "BIAJGFHCDE",   "BIAJGFHCDE",  "BIAGJFHCDE",
    "BIJAGFHCDE",  "BIJAGFHCDE",   "IBJAGHFCHDE",    "IBJGAHFCHDEK", "IBJGAHFCHDE", "IJBGAHFCHDE",
    "IJBGAHFCHDE", "IJGBAHFCDEK",  "JIGBHAFHCDE",    "JIGBAFACDEK",  "JGIBHAFHCDE", "JGIBHAFHCDEKI",
    "GJIBHAFHCDE", "GJIHABFHCDEK", "GJIHBAFHCDEKI",
};

struct BossLevel {
    int level;
    int bossId;
};

// Levels 3 and 24 keep their bosses; the others stand on the levels that the win screen counts as boss
// levels (its list also names level 4, whose fixed row has no boss).
constexpr BossLevel BOSS_LEVELS[] = {{3, 100001},  {11, 200001}, {21, 300002}, {24, 100001},
                                     {31, 210101}, {41, 410001}, {51, 510101}};

WaveEntry spawnAt(int enemyID, int positionID, int time) {
    WaveEntry e;
    e.enemyID = enemyID;
    e.positionID = positionID;
    e.time = time;
    return e;
}

double roundTo(double value, double step, double lo, double hi) {
    return std::clamp(std::round(value / step) * step, lo, hi);
}

// Boss factors fit a boss to a level other than its home: hit points to about three times the level's
// power (half as much again for a two-form boss, whose forms are fought in turn), bullets to the level.
Wave bossWave(int level, int bossId, int wid) {
    int x = bossNumberOf(bossId);
    int variant = bossId - x * 100000;
    int form = static_cast<int>(std::find(std::begin(BOSS_VARIANTS), std::end(BOSS_VARIANTS), variant) -
                                std::begin(BOSS_VARIANTS));
    bool twoForms = variant >= 10000;
    double total = bossStrength(x) * (BOSS_FORM_SHARE[form] + (twoForms ? BOSS_FORM_SHARE[form + 1] : 0));
    double wanted = 3.0 * levelPowerOf(level) * (twoForms ? 1.5 : 1.0);
    Wave w;
    w.wid = wid;
    w.hpFactor = roundTo(wanted / total, 0.05, 0.1, 1.5);
    w.bulletAttackFactor = roundTo(tierScale(level) / tierScale(BOSS_HOME_LEVEL[x - 1]), 0.05, 0.1, 1.5);
    w.entries.push_back(spawnAt(bossId, 12, 60));
    return w;
}

// Waves of one level walk through tiers around the level's own number.
Wave formationWave(int level, char letter, int wid, int waveCount) {
    const int tierSteps[5] = {-2, -1, 0, 1, 2};
    int tier = std::clamp(level + tierSteps[(wid - 1) % 5], 1, ENEMY_TIER_COUNT);
    Wave w;
    w.wid = wid;
    // Chapters 3 to 5 are met with far more power than they ask (a new player's first strengthening
    // carries far): their enemies carry up to half as many hit points again, to live long enough to fire.
    const double tough = level >= 12 && level <= 20 ? 1 + 0.5 * std::min(1.0, (level - 11) / 5.0) : 1.0;
    w.hpFactor = (wid * 2 <= waveCount ? 0.8 : 0.9) * tough;
    // Late planes carry far more armour than the shots of the tiers grow by; the later chapters' guns
    // catch up, so that the levels keep getting harder (by less a level after 40, where one hit already
    // costs a fifth of a plane).
    w.bulletAttackFactor =
        *w.hpFactor * (1 + std::clamp(level - 30, 0, 10) * 0.04 + std::max(0, level - 40) * 0.02);
    for (const Spawn& s : formations().at(letter))
        w.entries.push_back(spawnAt(enemyIdOf(tier, s.archetype), s.positionID, s.time));
    return w;
}

// A wave written out entry by entry: {enemy id, spawn point, frame}.
struct Given {
    int enemyID;
    int positionID;
    int time;
};

Wave literalWave(int wid, double factor, std::initializer_list<Given> spawns) {
    Wave w;
    w.wid = wid;
    w.hpFactor = factor;
    w.bulletAttackFactor = factor;
    for (const Given& s : spawns)
        w.entries.push_back(spawnAt(s.enemyID, s.positionID, s.time));
    return w;
}

// Level 24 keeps its fixed waves (1-3, 10 and the boss wave 11); its plan fills 4-9.
void level24(LevelWaves& lv) {
    const std::string plan = LEVEL_PLANS[23];
    lv.waves.push_back(literalWave(1, 0.8, {{12601, 9, 60}, {12203, 16, 60}}));
    lv.waves.push_back(literalWave(2, 0.8, {{12601, 9, 60}, {12602, 12, 120}, {12603, 16, 60}}));
    lv.waves.push_back(
        literalWave(3, 0.8, {{12601, 9, 60}, {12602, 12, 60}, {12603, 16, 60}, {12605, 13, 120}}));
    for (size_t k = 0; k < plan.size(); ++k) {
        Wave w = formationWave(24, plan[k], static_cast<int>(k) + 4, 11);
        w.hpFactor = w.bulletAttackFactor = 0.8;
        lv.waves.push_back(w);
    }
    lv.waves.push_back(
        literalWave(10, 0.8, {{12301, 9, 60}, {12402, 12, 60}, {12503, 16, 60}, {12508, 13, 180}}));
    lv.waves.push_back(literalWave(11, 1, {{100001, 12, 60}}));
}

std::map<int, LevelWaves> build() {
    std::map<int, LevelWaves> table;
    for (int level = 1; level <= 51; ++level) {
        LevelWaves lv;
        lv.sceneID = sceneOfLevel(level);
        if (level == 24) {
            level24(lv);
        } else {
            const std::string plan = LEVEL_PLANS[level - 1];
            int boss = bossOfLevel(level);
            int waveCount = static_cast<int>(plan.size()) + (boss ? 1 : 0);
            for (size_t k = 0; k < plan.size(); ++k)
                lv.waves.push_back(formationWave(level, plan[k], static_cast<int>(k) + 1, waveCount));
            if (boss) lv.waves.push_back(bossWave(level, boss, waveCount));
        }
        // Each entry carries copies of its level's and wave's fields.
        for (Wave& w : lv.waves)
            for (WaveEntry& e : w.entries) {
                e.id = level;
                e.wid = w.wid;
                e.sceneID = lv.sceneID;
                e.hpFactor = w.hpFactor;
                e.bulletAttackFactor = w.bulletAttackFactor;
            }
        table[level] = std::move(lv);
    }
    return table;
}

} // namespace

int bossOfLevel(int level) {
    for (const BossLevel& b : BOSS_LEVELS)
        if (b.level == level) return b.bossId;
    return 0;
}

const std::map<int, LevelWaves> GameList = build();
