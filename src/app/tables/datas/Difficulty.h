// The difficulty curve shared by the level, enemy and boss tables: one level power per level, and the
// scale by which enemy hit points and bullet damage of a tier follow it.
#pragma once
#include <algorithm>
#include <cmath>

// The power a level asks of the player; levels 1-4 keep their own values, later ones grow by 5.9 % a level
// up to level LATE_FROM, by LATE_GROWTH up to END_FROM and by END_GROWTH in the last chapters, so that a
// player who never pays reaches each level with the items its drops and the coin goods give (see
// docs/economy.md: strengthening past level 60 is where coins run short).
inline constexpr int LATE_FROM = 30, END_FROM = 40;
inline constexpr double LATE_GROWTH = 1.035, END_GROWTH = 1.04;
inline int levelPowerOf(int level) {
    const int first[4] = {1500, 1650, 1800, 2000};
    if (level <= 4) return first[level < 1 ? 0 : level - 1];
    const int late = std::clamp(level - LATE_FROM, 0, END_FROM - LATE_FROM),
              end = std::max(0, level - END_FROM);
    const double power = 2000 * std::pow(1.059, std::min(level, LATE_FROM) - 4) *
                         std::pow(LATE_GROWTH, late) * std::pow(END_GROWTH, end);
    return static_cast<int>(std::lround(power / 50.0) * 50);
}

// Enemies of tier t are built for level t: their hit points and bullets grow with its power.
inline double tierScale(int tier) {
    return levelPowerOf(tier) / 1500.0;
}

// Tiers 1..ENEMY_TIER_COUNT exist; a level uses tiers around its own number.
constexpr int ENEMY_TIER_COUNT = 55;

// Bosses: the level each boss is built for (it fights there at factor 1), and the share of its
// strength that each of its six forms holds (X00001, X00002, X10001, X10002, X10101, X10102).
constexpr int BOSS_HOME_LEVEL[5] = {24, 31, 21, 41, 51};
constexpr double BOSS_FORM_SHARE[6] = {1.0, 1.1, 0.8, 1.0, 0.9, 1.1};

// Hit points a boss of number x needs to last about twelve seconds against a player of its home level.
inline double bossStrength(int bossNumber) {
    return 3.0 * levelPowerOf(BOSS_HOME_LEVEL[bossNumber - 1]);
}
