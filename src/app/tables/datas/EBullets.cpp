/*
 * Builds the table of weapon rows that enemies and bosses fire from. Each firing pattern is
 * written once as a Shot that names only what differs from the defaults; make turns it into a
 * WeaponEntry and scales its attack. build runs the enemy patterns over all tiers and the boss
 * patterns over the five bosses, then adds a few rows with fixed values. Rows are assigned by id,
 * so if two ids ever met, the later row would replace the earlier one.
 */
#include "EBullets.h"
#include "Difficulty.h"
#include <cmath>
#include <string>
#include <vector>

// Two ranges of tier 1 patterns have ids of their own, 600 + pattern and 1700 + pattern;
// everything else follows the general formula, so tier 3 with pattern 5 gives 20305. Tiers are 100
// ids apart, so a pattern number must stay below 100 or it would run into the next tier. The table
// is keyed by this result, and a change here moves the rows.
int enemyWeaponIdOf(int tier, int pattern) {
    if (tier == 1) {
        if (pattern >= PAT_FAN3 && pattern <= PAT_RING8) return 600 + pattern;
        if (pattern >= PAT_CANNON_L && pattern <= PAT_WOBBLE) return 1700 + pattern;
    }
    return 20000 + tier * 100 + pattern;
}

namespace {

// Written as a pair in the patterns: {3, 120} means three shots, then a resume time of 120.
struct Burst {
    int quantity;
    int resume;
};

// The patterns fill this with designated initialisers, which must follow the order of declaration,
// so moving a member breaks them. It has to stay an aggregate as well: a constructor would rule
// that syntax out.
struct Shot {
    double x = 0, y = 0, angle = 180;
    int isLock = 0;
    int firstTime = 0, frequence = 10;
    Burst burst{2, 120};
    int shootWait = 0, isDisperse = 0, disperseDelay = 0;
    const char* texture = "z1";
    double scaleX = 0.8, scaleY = 0.8;
    // The strength before scaling; a pattern that should hit harder than the plain ones raises it,
    // as the rings do with 120.
    double attack = 100;
    double initRate = 6, rate = 6, acc = 0;
    int delay = 0;
    BulletQueue queue = {SHAPE_LINE, 1, 0, 0, 0, 0};
    double wobble = 0;
};

// Every enemy row fires bursts, starts its timer at shootFrequence and kills its bullet on the first hit.
WeaponEntry make(int id, const Shot& s, double attackScale) {
    WeaponEntry e;
    e.id = id;
    e.x = s.x;
    e.y = s.y;
    e.angle = s.angle;
    e.isLock = s.isLock;
    e.shootFirstTime = s.firstTime;
    e.shootFrequence = s.frequence;
    e.time = s.frequence;
    e.shootQuantity = s.burst.quantity;
    e.shootResumeTime = s.burst.resume;
    e.shootWait = s.shootWait;
    e.isDisperse = s.isDisperse;
    e.disperseDelay = s.disperseDelay;
    e.bulletType.texture = s.texture;
    e.bulletType.scaleX = s.scaleX;
    e.bulletType.scaleY = s.scaleY;
    // Rounded to keep attacks whole. Tier 5 has power 2100 and scale 1.4, so a base of 100 becomes
    // 140 and 120 becomes 168; tier 4 has scale 1.333, and 100 becomes 133.
    e.bulletType.attack = std::round(s.attack * attackScale);
    e.bulletType.hp = -1;
    e.bulletType.initRate = s.initRate;
    e.bulletType.rate = s.rate;
    e.bulletType.acc = s.acc;
    e.bulletType.delay = s.delay;
    // Only wobbling patterns get a trace; for the others the entry keeps its default.
    if (s.wobble != 0) e.bulletType.bulletTrace = BulletTrace{s.wobble, 0};
    e.bulletQueue = s.queue;
    return e;
}

using Rows = std::map<int, WeaponEntry>;

// Volley shapes below read {shape, quantity, interval, distance, radius, angle}.
std::vector<std::pair<int, Shot>> tierPatterns() {
    // No attack here depends on the tier, since build applies the scale. As an example of a
    // volley, {SHAPE_FAN, 3, 10, 0, 10, 30} is a fan of three bullets with interval 10, distance
    // 0, radius 10 and angle 30.
    std::vector<std::pair<int, Shot>> p = {
        {PAT_AIMED,
         {.isLock = 1,
          .firstTime = 60,
          .frequence = 6,
          .burst = {2, 120},
          .texture = "z1",
          .initRate = 7,
          .rate = 7}},
        {PAT_DOWN,
         {.firstTime = 20, .frequence = 8, .burst = {2, 90}, .texture = "z2", .initRate = 8, .rate = 8}},
        {PAT_RING,
         {.firstTime = 90,
          .frequence = 20,
          .burst = {2, 180},
          .shootWait = 1,
          .texture = "z3",
          .attack = 120,
          .initRate = 5,
          .rate = 5,
          .queue = {SHAPE_RING, 8, 0, 0, 20, 0}}},
        {PAT_FAN3,
         {.firstTime = 30,
          .frequence = 20,
          .burst = {3, 120},
          .isDisperse = 1,
          .texture = "z4",
          .queue = {SHAPE_FAN, 3, 10, 0, 10, 30}}},
        {PAT_AIMED2,
         {.isLock = 1,
          .firstTime = 60,
          .frequence = 10,
          .burst = {2, 150},
          .texture = "z1",
          .initRate = 8,
          .rate = 8,
          .queue = {SHAPE_LINE, 2, 20, 0, 0, 0}}},
        {PAT_RING8,
         {.firstTime = 120,
          .frequence = 30,
          .burst = {2, 240},
          .shootWait = 1,
          .isDisperse = 1,
          .disperseDelay = 10,
          .texture = "z3",
          .attack = 120,
          .initRate = 5,
          .rate = 5,
          .queue = {SHAPE_RING, 8, 0, 0, 20, 0}}},
        {PAT_CANNON_L,
         {.x = -40,
          .firstTime = 40,
          .frequence = 8,
          .burst = {4, 90},
          .texture = "z5",
          .attack = 110,
          .initRate = 9,
          .rate = 9}},
        {PAT_CANNON_R,
         {.x = 40,
          .firstTime = 40,
          .frequence = 8,
          .burst = {4, 90},
          .texture = "z5",
          .attack = 110,
          .initRate = 9,
          .rate = 9}},
        {PAT_DISC,
         {.firstTime = 300,
          .frequence = 40,
          .burst = {2, 200},
          .isDisperse = 1,
          .disperseDelay = 20,
          .texture = "z7",
          .initRate = 4,
          .rate = 4,
          .queue = {SHAPE_DISC, 6, 0, 0, 40, 0}}},
        {PAT_AIMED_FAN,
         {.isLock = 1,
          .firstTime = 160,
          .frequence = 14,
          .burst = {3, 260},
          .shootWait = 1,
          .isDisperse = 1,
          .texture = "z8",
          .attack = 110,
          .initRate = 7,
          .rate = 7,
          .queue = {SHAPE_FAN, 5, 10, 0, 10, 40}}},
        {PAT_WOBBLE,
         {.firstTime = 100,
          .frequence = 60,
          .burst = {2, 180},
          .texture = "z9",
          .initRate = 4,
          .rate = 4,
          .queue = {SHAPE_LINE, 3, 30, 0, 0, 0},
          .wobble = 2}},
        {PAT_ELITE_RING,
         {.firstTime = 60,
          .frequence = 12,
          .burst = {4, 200},
          .shootWait = 1,
          .isDisperse = 1,
          .texture = "z10",
          .attack = 130,
          .initRate = 5,
          .rate = 5,
          .queue = {SHAPE_RING, 12, 0, 0, 30, 0}}},
        {PAT_ELITE_FAN,
         {.isLock = 1,
          .firstTime = 30,
          .frequence = 16,
          .burst = {3, 120},
          .isDisperse = 1,
          .texture = "z11",
          .attack = 120,
          .initRate = 8,
          .rate = 8,
          .queue = {SHAPE_FAN, 3, 10, 0, 10, 20}}},
    };
    // Six guns fired a few frames apart sweep the screen from lower right to lower left.
    for (int i = 0; i < 6; ++i)
        p.push_back({PAT_SWEEP_FIRST + i,
                     {.angle = 120.0 + 24 * i,
                      .firstTime = 200 + 6 * i,
                      .frequence = 30,
                      .burst = {3, 200},
                      .texture = "z6",
                      .attack = 120,
                      .initRate = 5,
                      .rate = 5}});
    // The six sweep guns now stand at angles 120, 144, 168, 192, 216 and 240, with first shots at
    // 200, 206 and so on up to 230.
    return p;
}

// Bosses fire heavier and denser patterns, sized for the level each boss is built for.
std::vector<Shot> bossPatterns() {
    // The position in this list is part of the row's id, as build adds it to the boss's base, and
    // build also picks entry 2, the ring, by its index. New patterns therefore belong at the end;
    // one put in between would shift the ids after it.
    return {
        {.firstTime = 60,
         .frequence = 10,
         .burst = {5, 120},
         .isDisperse = 1,
         .texture = "z12",
         .initRate = 7,
         .rate = 7,
         .queue = {SHAPE_FAN, 7, 12, 0, 12, 90}},
        {.isLock = 1,
         .firstTime = 90,
         .frequence = 6,
         .burst = {6, 100},
         .texture = "z13",
         .initRate = 10,
         .rate = 10,
         .queue = {SHAPE_ROW, 3, 24, 0, 0, 0}},
        {.firstTime = 180,
         .frequence = 18,
         .burst = {3, 200},
         .shootWait = 1,
         .isDisperse = 1,
         .texture = "z14",
         .initRate = 3,
         .rate = 7,
         .acc = 0.1,
         .queue = {SHAPE_RING, 16, 0, 0, 40, 0}},
        {.x = -90,
         .firstTime = 30,
         .frequence = 8,
         .burst = {4, 80},
         .texture = "z5",
         .initRate = 10,
         .rate = 10},
        {.x = 90,
         .firstTime = 30,
         .frequence = 8,
         .burst = {4, 80},
         .texture = "z5",
         .initRate = 10,
         .rate = 10},
        {.firstTime = 240,
         .frequence = 30,
         .burst = {3, 240},
         .isDisperse = 1,
         .disperseDelay = 24,
         .texture = "z7",
         .initRate = 4,
         .rate = 4,
         .delay = 12,
         .queue = {SHAPE_DISC, 10, 0, 0, 60, 0}},
        {.firstTime = 120,
         .frequence = 40,
         .burst = {3, 160},
         .texture = "z9",
         .initRate = 5,
         .rate = 5,
         .queue = {SHAPE_ROW, 5, 40, 0, 0, 0},
         .wobble = 3},
    };
}

// The five heavy rows that the fifth boss's second forms add to their own; their values are fixed.
void fixedRows(Rows& rows) {
    // These attacks are final values, passed through make with a scale of 1, so they don't follow
    // the difficulty curve. In all three shots of this function that set acc, the rate lies below
    // initRate, hence the negative sign.
    const Shot fan = {.firstTime = 480,
                      .frequence = 27,
                      .burst = {3, 480},
                      .shootWait = 1,
                      .isDisperse = 1,
                      .disperseDelay = 30,
                      .texture = "z6",
                      .attack = 2160,
                      .initRate = 12,
                      .rate = 8,
                      .acc = -0.166666666667,
                      .queue = {SHAPE_FAN, 2, 0.1, 0, 0.1, 45}};
    rows[344] = make(344, fan, 1);
    // A copy of the fan in which only angle and first time change. It is reused for row 346, so
    // both must be set again there. The three fans point at 180, 230 and 240 and start at 480, 491
    // and 489.
    Shot turned = fan;
    turned.angle = 230;
    turned.firstTime = 491;
    rows[345] = make(345, turned, 1);
    turned.angle = 240;
    turned.firstTime = 489;
    rows[346] = make(346, turned, 1);
    // Given in full because it shares little with the fans: a single bullet from the left side, at
    // the default angle of 180.
    rows[347] = make(347,
                     {.x = -80,
                      .firstTime = 132,
                      .frequence = 24,
                      .burst = {3, 528},
                      .shootWait = 1,
                      .texture = "z8",
                      .scaleX = 1,
                      .scaleY = 1.3,
                      .attack = 2520,
                      .initRate = 16,
                      .rate = 9,
                      .acc = -0.291666666667,
                      .delay = 24,
                      .queue = {SHAPE_LINE, 1, 64, 120, 0, 0}},
                     1);
    // The only one of the five rows that locks on, with three bullets to a volley.
    rows[340] = make(340,
                     {.x = -150,
                      .angle = 150,
                      .isLock = 1,
                      .firstTime = 312,
                      .frequence = 30,
                      .burst = {2, 540},
                      .isDisperse = 1,
                      .disperseDelay = 36,
                      .texture = "z5",
                      .scaleX = 1,
                      .scaleY = 1.5,
                      .attack = 1980,
                      .initRate = 24,
                      .rate = 6,
                      .acc = -1,
                      .delay = 24,
                      .queue = {SHAPE_FAN, 3, 0.1, 0, 0.1, 30}},
                     1);
}

// Runs once, to fill EBullets. The pattern lists are made a single time and then read for every
// tier and boss.
Rows build() {
    Rows rows;
    const auto patterns = tierPatterns();
    for (int tier = 1; tier <= ENEMY_TIER_COUNT; ++tier)
        for (const auto& [pattern, shot] : patterns) {
            // Goes through enemyWeaponIdOf so that the special ids of tier 1 are kept.
            int id = enemyWeaponIdOf(tier, pattern);
            rows[id] = make(id, shot, tierScale(tier));
        }
    // Boss X's rows are sized for its home level; the wave factors fit them to other levels.
    const auto boss = bossPatterns();
    for (int x = 1; x <= 5; ++x)
        for (size_t k = 0; k < boss.size(); ++k) {
            // The seven patterns take seven ids in a row from the boss's base.
            int id = bossWeaponBase(x) + static_cast<int>(k);
            // Works on a copy, because the same list serves the next boss.
            Shot s = boss[k];
            // Puts every boss pattern on the same base, so the home level alone sets the attack.
            // Boss 3 at level 21 has power 5300 and scale 3.533, which makes 353.
            s.attack = 100;
            rows[id] = make(id, s, tierScale(BOSS_HOME_LEVEL[x - 1]));
        }
    // Boss 1's sweeping ring, shared by its forms.
    Shot sweep = boss[2];
    // Differs from the ring in the list by having 12 bullets instead of 16. Its attack is the
    // default 100, which the scale of level 24 (6300 / 1500 = 4.2) turns into 420.
    sweep.queue.quantity = 12;
    rows[2235] = make(2235, sweep, tierScale(BOSS_HOME_LEVEL[0]));
    // Comes last, so these five rows would win over a generated row with the same id.
    fixedRows(rows);
    return rows;
}

} // namespace

// Filled during static initialisation, before main. The order between source files is not fixed by
// the language, so an initialiser of another global must not read this table.
const std::map<int, WeaponEntry> EBullets = build();
