// The enemies' bullet weapons, keyed by weapon id, in the shared firing row form (no bulletQuantity).
#pragma once
#include "WeaponEntry.h"
#include <map>

extern const std::map<int, WeaponEntry> EBullets;

// Weapon patterns of the ordinary enemies; each tier has its own copy, scaled to the tier.
enum EnemyPattern {
    PAT_AIMED = 1, // aimed pair of shots
    PAT_DOWN = 2,  // short downward bursts of straight flyers
    PAT_RING = 4,  // a ring while standing still
    PAT_ELITE_RING = 30,
    PAT_ELITE_FAN = 31,
    PAT_FAN3 = 22,     // the fighters' triple: a downward fan,
    PAT_AIMED2 = 23,   // an aimed pair,
    PAT_RING8 = 24,    // and a slow ring
    PAT_CANNON_L = 49, // gunships: two cannons, a six-gun sweep, a random disc, an aimed fan, a wobbling line
    PAT_CANNON_R = 50,
    PAT_SWEEP_FIRST = 51, // 51..56
    PAT_DISC = 57,
    PAT_AIMED_FAN = 58,
    PAT_WOBBLE = 59,
};

// Weapon id of a pattern in a tier. Tier 1 keeps the ids its given rows use (622-624, 1749-1759).
int enemyWeaponIdOf(int tier, int pattern);

// First weapon id of boss X's own rows (20 ids each, from 2220 for boss 1).
constexpr int bossWeaponBase(int bossNumber) {
    return 2220 + (bossNumber - 1) * 20;
}
