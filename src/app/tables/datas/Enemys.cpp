/*
 * Fills one map with the enemy rows at start-up, in five passes that run in a fixed order. The
 * ordinary enemies come from crossing a list of archetypes with the tiers, so hit points and
 * weapon ids change with the tier while movement, art and speed do not. Carriers and bosses
 * follow, then the turrets, which take their hit points from the finished boss rows. The last pass
 * replaces six tier-1 rows outright. The passes share nothing but the map, where a later write to
 * the same id wins, except that turrets leave an existing id alone.
 */
#include "Enemys.h"
#include "Difficulty.h"
#include "EBullets.h"
#include "TurretTable.h"
#include <cmath>
#include <string>
#include <vector>

namespace {

using Rows = std::map<int, EnemyRow>;

// The values of one archetype that hold in every tier. The rows of ARCHETYPES are filled by
// position, so a field added or moved here must be added or moved in each of them.
struct Archetype {
    int archetype;
    double hp; // at tier 1
    double scale, rate;
    // Left empty together with initTime for the straight flyers, which start at cruising speed.
    std::optional<double> initRate;
    std::optional<int> initTime;
    int regionID, traceid, textureid;
    // EnemyPattern values, not weapon ids; they become ids once the tier is known.
    std::vector<int> patterns;
    int isDisappear;
};

// Stands above ARCHETYPES because that list copies it while being built, and objects in one file
// are initialized from top to bottom.
const std::vector<int> GUNSHIP_GUNS = {PAT_CANNON_L,        PAT_CANNON_R,        PAT_FAN3,
                                       PAT_AIMED2,          PAT_SWEEP_FIRST,     PAT_SWEEP_FIRST + 1,
                                       PAT_SWEEP_FIRST + 2, PAT_SWEEP_FIRST + 3, PAT_SWEEP_FIRST + 4,
                                       PAT_SWEEP_FIRST + 5, PAT_RING8,           PAT_DISC,
                                       PAT_AIMED_FAN,       PAT_WOBBLE};

const std::vector<Archetype> ARCHETYPES = {
    {ARCH_FIGHTER_L, 300, 0.9, 1.2, 16, 30, 1, 23, 15, {PAT_AIMED}, 0},
    {ARCH_FIGHTER_M, 300, 0.9, 1.2, 16, 30, 2, 23, 16, {PAT_AIMED}, 0},
    {ARCH_FIGHTER_R, 300, 0.9, 1.2, 16, 30, 3, 23, 14, {PAT_AIMED}, 0},
    {ARCH_RAIDER_L, 450, 1, 1, 18, 36, 5, 1, 16, {PAT_FAN3, PAT_AIMED2, PAT_RING8}, 0},
    {ARCH_RAIDER_M, 450, 1, 1, 18, 36, 6, 1, 16, {PAT_FAN3, PAT_AIMED2, PAT_RING8}, 0},
    {ARCH_RAIDER_R, 450, 1, 1, 18, 36, 7, 1, 16, {PAT_FAN3, PAT_AIMED2, PAT_RING8}, 0},
    {ARCH_GUNSHIP_A, 900, 1.2, 0.5, 18, 18, 4, 3, 10, GUNSHIP_GUNS, 1},
    {ARCH_GUNSHIP_B, 900, 1.2, 0.5, 18, 36, 8, 3, 10, GUNSHIP_GUNS, 1},
    {ARCH_GUNSHIP_C, 900, 1.2, 0.5, 18, 18, 13, 3, 10, GUNSHIP_GUNS, 1},
    {ARCH_DART_L, 200, 0.8, 4, std::nullopt, std::nullopt, 4, 12, 4, {PAT_DOWN}, 1},
    {ARCH_DART_R, 200, 0.8, 4, std::nullopt, std::nullopt, 4, 13, 17, {PAT_DOWN}, 1},
    {ARCH_DIVER, 250, 0.8, 3, std::nullopt, std::nullopt, 4, 14, 18, {PAT_DOWN}, 1},
    {ARCH_SKIM_L, 220, 0.8, 3.5, std::nullopt, std::nullopt, 4, 18, 1, {PAT_AIMED}, 1},
    {ARCH_SKIM_R, 220, 0.8, 3.5, std::nullopt, std::nullopt, 4, 16, 3, {PAT_AIMED}, 1},
    {ARCH_ELITE, 1500, 1.4, 0.6, 16, 40, 17, 2, 2, {PAT_ELITE_RING, PAT_ELITE_FAN}, 0},
    {ARCH_WARDEN, 700, 1.1, 0.8, 14, 30, 18, 23, 8, {PAT_RING, PAT_AIMED}, 0},
};

// What ramming costs, as a share of the enemy's hit points, per four tiers. In tiers 29-40 the late
// guns clear most waves before they fire while the plane's shell stays near the top of its band:
// ramming is what threatens it there. From tier 41 on a ram at the full share takes nearly all of a
// plane's hit points at once, which makes the last levels a matter of luck; there it costs three
// quarters, and the waves' guns carry the difficulty (GameList).
constexpr double RAM_SHARE[14] = {1.0, 1.0, 1.0, 1.0, 1.0, 1.0, 1.0, 1.3, 1.35, 1.45, 0.75, 0.75, 0.75, 0.75};

void ordinaryEnemies(Rows& rows) {
    for (int tier = 1; tier <= ENEMY_TIER_COUNT; ++tier)
        for (const Archetype& a : ARCHETYPES) {
            EnemyRow r;
            r.id = enemyIdOf(tier, a.archetype);
            r.hp = std::round(a.hp * tierScale(tier));
            // Integer division picks the band: tier 28 gives 27 / 4 = 6 and share 1.0, tier 29
            // gives 7 and share 1.3. The 14 shares reach tier 56, so more tiers than that need a
            // longer array.
            r.attack = std::round(r.hp * RAM_SHARE[(tier - 1) / 4]);
            r.scale = a.scale;
            r.rate = a.rate;
            r.initRate = a.initRate;
            r.initTime = a.initTime;
            r.regionID = a.regionID;
            r.traceid = a.traceid;
            r.textureid = a.textureid;
            std::vector<int> ids;
            for (int p : a.patterns)
                ids.push_back(enemyWeaponIdOf(tier, p));
            // A single weapon is stored as a number and several as text, the two forms that IdList
            // can hold.
            if (ids.size() == 1)
                r.weaponids = ids.front();
            else {
                std::string text;
                for (int id : ids)
                    text += (text.empty() ? "" : ";") + std::to_string(id);
                r.weaponids = text;
            }
            r.leaveid = 1;
            r.isDisappear = a.isDisappear;
            rows[r.id] = r;
        }
}

// Carriers keep the row defaults for whatever is not set here: region 4, scale 1 and no entry
// speed, so they start at cruising speed. Ramming one costs its full hit points.
void bonusCarriers(Rows& rows) {
    struct Carrier {
        int id;
        double hp;
        int traceid, textureid, leaveid;
        double rate;
    };
    const Carrier carriers[] = {
        {BONUS_DIVER, 300, 14, 12, 5, 3},          {BONUS_DIVER_MID, 1500, 14, 12, 5, 3},
        {BONUS_DIVER_STRONG, 6000, 14, 12, 5, 3},  {BONUS_LEFT, 300, 18, 9, 5, 3.5},
        {BONUS_LEFT_MID, 1500, 18, 9, 5, 3.5},     {BONUS_LEFT_STRONG, 6000, 18, 9, 5, 3.5},
        {BONUS_RIGHT, 300, 16, 9, 5, 3.5},         {BONUS_RIGHT_MID, 1500, 16, 9, 5, 3.5},
        {BONUS_RIGHT_STRONG, 6000, 16, 9, 5, 3.5}, {BONUS_TREASURE, 3000, 14, 7, 2, 1.2},
    };
    for (const Carrier& c : carriers) {
        EnemyRow r;
        r.id = c.id;
        r.hp = c.hp;
        r.attack = c.hp;
        r.rate = c.rate;
        r.traceid = c.traceid;
        r.textureid = c.textureid;
        r.leaveid = c.leaveid;
        r.isDisappear = 1;
        rows[r.id] = r; // carriers do not fire
    }
}

// Boss X in its six forms; the hit points are sized for the boss's home level, where it fights at
// factor 1, and the wave factors fit it to other levels.
void bosses(Rows& rows) {
    const int textureOf[5] = {5, 20, 19, 5, 20};
    const int lasers[5][6] = {{2, 3, 12, 14, 5, 13},
                              {1, 4, 6, 9, 11, 16},
                              {3, 6, 7, 10, 8, 15},
                              {4, 9, 11, 16, 7, 10},
                              {9, 16, 1, 4, 8, 15}};
    for (int x = 1; x <= 5; ++x) {
        const double strength = bossStrength(x);
        const int w = bossWeaponBase(x);
        for (int v = 0; v < 6; ++v) {
            EnemyRow r;
            r.id = bossIdOf(x, BOSS_VARIANTS[v]);
            // Rounded to whole thousands, so 12400 would become 12000 and anything under 500 would
            // become 0.
            r.hp = std::round(strength * BOSS_FORM_SHARE[v] / 1000) * 1000;
            r.attack = r.hp;
            r.scale = 1;
            r.rate = 0.5;
            r.initRate = 20;
            r.initTime = 18;
            r.regionID = 17;
            r.traceid = 4;
            r.textureid = textureOf[x - 1];
            // Second forms fire the first form's guns and one more.
            bool second = v == 1 || v == 3 || v == 5;
            // v / 2 pairs the forms up, so both forms of a pair share their first gun. For boss 1,
            // v = 2 gives 2221, 2223 and 2224; v = 3 gives the same three, then 2222 and 2226.
            std::vector<int> guns = {w + (v / 2) % 3, w + 3, w + 4};
            if (second) guns.insert(guns.end(), {w + 2, w + 5 + (v / 2) % 2});
            // These ids lie outside boss 5's own block, which runs from 2300 to 2319.
            if (x == 5 && second) guns.insert(guns.end(), {344, 345, 346, 347, 340});
            std::string text;
            for (int id : guns)
                text += (text.empty() ? "" : ";") + std::to_string(id);
            r.weaponids = text;
            r.laserids = lasers[x - 1][v];
            r.leaveid = 4;
            r.isDisappear = 1;
            rows[r.id] = r;
        }
    }
    // Boss 1's two-form variant keeps its fixed values.
    EnemyRow first = rows.at(110001);
    // The copy keeps the loop's speed, region, path and drop table. It has to be taken after the
    // loop, since at() throws when the row does not exist yet.
    first.hp = 20000;
    first.attack = 20000;
    first.weaponids = std::string("2220;2221;2235");
    first.laserids = 12;
    first.textureid = 5;
    rows[110001] = first;
    // Copied from the fixed first form, so the two share guns and art and differ in hit points,
    // ram damage and beam.
    EnemyRow second = first;
    second.id = 110002;
    second.hp = 25000;
    second.attack = 25000;
    second.laserids = 14;
    rows[110002] = second;
}

// Turrets ride on the boss's bones; they take no part in the fight beyond turning to the plane.
void turrets(Rows& rows) {
    for (int x = 1; x <= 5; ++x)
        for (int phase = 1; phase <= 2; ++phase)
            for (const TurretSlot& slot : turretSlotsOf(x, phase))
                for (const auto& [bossId, turretId] : slot.id) {
                    // When several boss forms name the same turret, the first one met sets its hit
                    // points and later ones change nothing.
                    if (rows.count(turretId)) continue;
                    EnemyRow r;
                    r.id = turretId;
                    // The boss row must exist already, or at() throws. A form with 20000 hit
                    // points gives its turret 2000. Attack stays 0, and no weapon or drop table is
                    // set.
                    r.hp = std::round(rows.at(bossId).hp / 10);
                    r.rate = 0.5;
                    r.regionID = 17;
                    r.traceid = 4;
                    r.isDisappear = 1;
                    rows[r.id] = r;
                }
}

// The tier-1 rows with fixed values: three raiders and three gunships.
void fixedRows(Rows& rows) {
    // The ids 10104 to 10109 equal enemyIdOf(1, 4) to enemyIdOf(1, 9), which ordinaryEnemies has
    // already filled; assigning whole rows leaves nothing of the computed values.
    const int raiderRegions[3] = {5, 6, 7};
    for (int k = 0; k < 3; ++k)
        rows[10104 + k] = EnemyRow{.id = 10104 + k,
                                   .hp = 450,
                                   .attack = 450,
                                   .scale = 1,
                                   .rate = 1,
                                   .initRate = 18,
                                   .initTime = 36,
                                   .regionID = raiderRegions[k],
                                   .traceid = 1,
                                   .textureid = 16,
                                   .weaponids = std::string("622;623;624"),
                                   .laserids = std::nullopt,
                                   .leaveid = 1,
                                   .isDisappear = 0};
    // Lists the tier-1 ids in the same pattern order as GUNSHIP_GUNS.
    const std::string guns = "1749;1750;622;623;1751;1752;1753;1754;1755;1756;624;1757;1758;1759";
    const int gunshipRegions[3] = {4, 8, 13};
    const int ramps[3] = {18, 36, 18};
    for (int k = 0; k < 3; ++k)
        rows[10107 + k] = EnemyRow{.id = 10107 + k,
                                   .hp = 900,
                                   .attack = 900,
                                   .scale = 1.2,
                                   .rate = 0.5,
                                   .initRate = 18,
                                   .initTime = ramps[k],
                                   .regionID = gunshipRegions[k],
                                   .traceid = 3,
                                   .textureid = 10,
                                   .weaponids = guns,
                                   .laserids = std::nullopt,
                                   .leaveid = 1,
                                   .isDisappear = 1};
}

// With fixedRows ahead of ordinaryEnemies, the computed tier-1 rows would overwrite the fixed
// ones.
Rows build() {
    Rows rows;
    ordinaryEnemies(rows);
    bonusCarriers(rows);
    bosses(rows);
    turrets(rows);
    fixedRows(rows);
    return rows;
}

} // namespace

// Must stay below ARCHETYPES, which build reads while the program starts.
const std::map<int, EnemyRow> Enemys = build();
