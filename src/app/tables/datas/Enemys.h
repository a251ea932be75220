// Every enemy id: the ordinary enemies of each tier, the bonus-wave carriers, the five bosses in all
// their forms and the bosses' turrets.
#pragma once
#include <map>
#include <optional>
#include <string>
#include <variant>

// One id as a number, or several as text separated by ";".
using IdList = std::variant<int, std::string>;

struct EnemyRow {
    int id = 0;
    double hp = 0;
    double attack = 0; // damage dealt to the plane on collision
    int hpBar = 0;
    double scale = 1;
    double rate = 1;                // cruising speed, px per frame
    std::optional<double> initRate; // entry speed; none: starts at rate
    std::optional<int> initTime;    // frames of the ramp from initRate to rate
    int regionID = 4;
    int traceid = 0;
    std::optional<int> textureid;
    std::optional<IdList> weaponids;
    std::optional<IdList> laserids;
    std::optional<int> leaveid;
    int isDisappear = 0; // 0: its bullets in flight vanish with it
};

extern const std::map<int, EnemyRow> Enemys;

// Ordinary enemies: id 1TTAA for tier TT and archetype AA.
enum EnemyArchetype {
    ARCH_FIGHTER_L = 1, // patrol the top band: left, middle, right
    ARCH_FIGHTER_M = 2,
    ARCH_FIGHTER_R = 3,
    ARCH_RAIDER_L = 4, // patrol the middle band with the triple weapon
    ARCH_RAIDER_M = 5,
    ARCH_RAIDER_R = 6,
    ARCH_GUNSHIP_A = 7, // slow gunships with fourteen guns
    ARCH_GUNSHIP_B = 8,
    ARCH_GUNSHIP_C = 9,
    ARCH_DART_L = 10, // straight flyers: from the left, from the right, diving from the top
    ARCH_DART_R = 11,
    ARCH_DIVER = 12,
    ARCH_SKIM_L = 13, // flat straight flyers from the sides
    ARCH_SKIM_R = 14,
    ARCH_ELITE = 15,  // a wide, tough patroller
    ARCH_WARDEN = 16, // patrols the lower band and fires rings
};
constexpr int ARCHETYPE_COUNT = 16;

constexpr int enemyIdOf(int tier, int archetype) {
    return 10000 + tier * 100 + archetype;
}

// Bonus-wave carriers: straight flyers with star drops, at three strengths (weak, mid, strong).
enum BonusCarrier {
    BONUS_DIVER = 20001,
    BONUS_DIVER_MID = 20002,
    BONUS_DIVER_STRONG = 20003,
    BONUS_LEFT = 20013,
    BONUS_LEFT_MID = 20014,
    BONUS_LEFT_STRONG = 20015,
    BONUS_RIGHT = 20021,
    BONUS_RIGHT_MID = 20022,
    BONUS_RIGHT_STRONG = 20023,
    BONUS_TREASURE = 20031, // a slow diver that always drops a handful of stars
};
