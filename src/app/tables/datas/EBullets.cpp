#include "EBullets.h"
#include "Difficulty.h"
#include <cmath>
#include <string>
#include <vector>

int enemyWeaponIdOf(int tier, int pattern) {
    if (tier == 1) {
        if (pattern >= PAT_FAN3 && pattern <= PAT_RING8) return 600 + pattern;
        if (pattern >= PAT_CANNON_L && pattern <= PAT_WOBBLE) return 1700 + pattern;
    }
    return 20000 + tier * 100 + pattern;
}

namespace {

struct Burst {
    int quantity;
    int resume;
};

struct Shot {
    double x = 0, y = 0, angle = 180;
    int isLock = 0;
    int firstTime = 0, frequence = 10;
    Burst burst{2, 120};
    int shootWait = 0, isDisperse = 0, disperseDelay = 0;
    const char* texture = "z1";
    double scaleX = 0.8, scaleY = 0.8;
    double attack = 100;
    double initRate = 6, rate = 6, acc = 0;
    int delay = 0;
    BulletQueue queue{SHAPE_LINE, 1, 0, 0, 0, 0};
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
    e.bulletType.attack = std::round(s.attack * attackScale);
    e.bulletType.hp = -1;
    e.bulletType.initRate = s.initRate;
    e.bulletType.rate = s.rate;
    e.bulletType.acc = s.acc;
    e.bulletType.delay = s.delay;
    if (s.wobble != 0) e.bulletType.bulletTrace = BulletTrace{s.wobble, 0};
    e.bulletQueue = s.queue;
    return e;
}

using Rows = std::map<int, WeaponEntry>;

std::vector<std::pair<int, Shot>> tierPatterns() {
    std::vector<std::pair<int, Shot>> p;
    Shot aimed;
    aimed.isLock = 1, aimed.firstTime = 60, aimed.frequence = 6, aimed.burst = {2, 120}, aimed.initRate = 7,
    aimed.rate = 7;
    p.push_back({PAT_AIMED, aimed});

    Shot down;
    down.firstTime = 20, down.frequence = 8, down.burst = {2, 90}, down.texture = "z2", down.initRate = 8,
    down.rate = 8;
    p.push_back({PAT_DOWN, down});

    Shot ring;
    ring.firstTime = 90, ring.frequence = 20, ring.burst = {2, 180}, ring.shootWait = 1, ring.texture = "z3",
    ring.attack = 120, ring.initRate = 5, ring.rate = 5;
    ring.queue = {SHAPE_RING, 8, 0, 0, 20, 0};
    p.push_back({PAT_RING, ring});

    Shot fan3;
    fan3.firstTime = 30, fan3.frequence = 20, fan3.burst = {3, 120}, fan3.isDisperse = 1, fan3.texture = "z4";
    fan3.queue = {SHAPE_FAN, 3, 10, 0, 10, 30};
    p.push_back({PAT_FAN3, fan3});

    Shot aimed2 = aimed;
    aimed2.frequence = 10, aimed2.burst = {2, 150}, aimed2.initRate = 8, aimed2.rate = 8;
    aimed2.queue = {SHAPE_LINE, 2, 20, 0, 0, 0};
    p.push_back({PAT_AIMED2, aimed2});

    Shot ring8 = ring;
    ring8.firstTime = 120, ring8.frequence = 30, ring8.burst = {2, 240}, ring8.isDisperse = 1,
    ring8.disperseDelay = 10;
    p.push_back({PAT_RING8, ring8});

    Shot cannon;
    cannon.x = -40, cannon.firstTime = 40, cannon.frequence = 8, cannon.burst = {4, 90},
    cannon.texture = "z5", cannon.attack = 110, cannon.initRate = 9, cannon.rate = 9;
    p.push_back({PAT_CANNON_L, cannon});
    cannon.x = 40;
    p.push_back({PAT_CANNON_R, cannon});

    // Six guns fired a few frames apart sweep the screen from lower right to lower left.
    for (int i = 0; i < 6; ++i) {
        Shot sweep;
        sweep.angle = 120 + 24 * i, sweep.firstTime = 200 + 6 * i, sweep.frequence = 30,
        sweep.burst = {3, 200}, sweep.texture = "z6", sweep.attack = 120, sweep.initRate = 5, sweep.rate = 5;
        p.push_back({PAT_SWEEP_FIRST + i, sweep});
    }

    Shot disc;
    disc.firstTime = 300, disc.frequence = 40, disc.burst = {2, 200}, disc.isDisperse = 1,
    disc.disperseDelay = 20, disc.texture = "z7", disc.initRate = 4, disc.rate = 4;
    disc.queue = {SHAPE_DISC, 6, 0, 0, 40, 0};
    p.push_back({PAT_DISC, disc});

    Shot aimedFan = aimed;
    aimedFan.firstTime = 160, aimedFan.frequence = 14, aimedFan.burst = {3, 260}, aimedFan.isDisperse = 1,
    aimedFan.shootWait = 1, aimedFan.texture = "z8", aimedFan.attack = 110;
    aimedFan.queue = {SHAPE_FAN, 5, 10, 0, 10, 40};
    p.push_back({PAT_AIMED_FAN, aimedFan});

    Shot wobble;
    wobble.firstTime = 100, wobble.frequence = 60, wobble.burst = {2, 180}, wobble.texture = "z9",
    wobble.initRate = 4, wobble.rate = 4, wobble.wobble = 2;
    wobble.queue = {SHAPE_LINE, 3, 30, 0, 0, 0};
    p.push_back({PAT_WOBBLE, wobble});

    Shot eliteRing = ring;
    eliteRing.firstTime = 60, eliteRing.frequence = 12, eliteRing.burst = {4, 200}, eliteRing.isDisperse = 1,
    eliteRing.texture = "z10", eliteRing.attack = 130;
    eliteRing.queue = {SHAPE_RING, 12, 0, 0, 30, 0};
    p.push_back({PAT_ELITE_RING, eliteRing});

    Shot eliteFan = aimed;
    eliteFan.firstTime = 30, eliteFan.frequence = 16, eliteFan.burst = {3, 120}, eliteFan.isDisperse = 1,
    eliteFan.texture = "z11", eliteFan.attack = 120, eliteFan.initRate = 8, eliteFan.rate = 8;
    eliteFan.queue = {SHAPE_FAN, 3, 10, 0, 10, 20};
    p.push_back({PAT_ELITE_FAN, eliteFan});
    return p;
}

// Bosses fire heavier and denser patterns, sized for the level each boss is built for.
std::vector<Shot> bossPatterns() {
    std::vector<Shot> p;
    Shot spread;
    spread.firstTime = 60, spread.frequence = 10, spread.burst = {5, 120}, spread.isDisperse = 1,
    spread.texture = "z12", spread.initRate = 7, spread.rate = 7;
    spread.queue = {SHAPE_FAN, 7, 12, 0, 12, 90};
    p.push_back(spread);
    Shot aimed;
    aimed.isLock = 1, aimed.firstTime = 90, aimed.frequence = 6, aimed.burst = {6, 100},
    aimed.texture = "z13", aimed.initRate = 10, aimed.rate = 10;
    aimed.queue = {SHAPE_ROW, 3, 24, 0, 0, 0};
    p.push_back(aimed);
    Shot ring;
    ring.firstTime = 180, ring.frequence = 18, ring.burst = {3, 200}, ring.shootWait = 1, ring.isDisperse = 1,
    ring.texture = "z14", ring.initRate = 3, ring.rate = 7, ring.acc = 0.1;
    ring.queue = {SHAPE_RING, 16, 0, 0, 40, 0};
    p.push_back(ring);
    Shot cannons;
    cannons.x = -90, cannons.firstTime = 30, cannons.frequence = 8, cannons.burst = {4, 80},
    cannons.texture = "z5", cannons.initRate = 10, cannons.rate = 10;
    p.push_back(cannons);
    cannons.x = 90;
    p.push_back(cannons);
    Shot disc;
    disc.firstTime = 240, disc.frequence = 30, disc.burst = {3, 240}, disc.isDisperse = 1,
    disc.disperseDelay = 24, disc.texture = "z7", disc.initRate = 4, disc.rate = 4, disc.delay = 12;
    disc.queue = {SHAPE_DISC, 10, 0, 0, 60, 0};
    p.push_back(disc);
    Shot wobble;
    wobble.firstTime = 120, wobble.frequence = 40, wobble.burst = {3, 160}, wobble.texture = "z9",
    wobble.initRate = 5, wobble.rate = 5, wobble.wobble = 3;
    wobble.queue = {SHAPE_ROW, 5, 40, 0, 0, 0};
    p.push_back(wobble);
    return p;
}

// The five heavy rows that the fifth boss adds to its own.
void fixedRows(Rows& rows) {
    Shot base;
    base.firstTime = 480, base.frequence = 27, base.burst = {3, 480}, base.shootWait = 1, base.isDisperse = 1,
    base.disperseDelay = 30, base.texture = "z6", base.attack = 2160, base.initRate = 12, base.rate = 8,
    base.acc = -0.166666666667;
    base.queue = {SHAPE_FAN, 2, 0.1, 0, 0.1, 45};
    rows[344] = make(344, base, 1);
    base.angle = 230, base.firstTime = 491;
    rows[345] = make(345, base, 1);
    base.angle = 240, base.firstTime = 489;
    rows[346] = make(346, base, 1);

    Shot lance;
    lance.x = -80, lance.firstTime = 132, lance.frequence = 24, lance.burst = {3, 528}, lance.shootWait = 1,
    lance.texture = "z8", lance.scaleX = 1, lance.scaleY = 1.3, lance.attack = 2520, lance.initRate = 16,
    lance.rate = 9, lance.acc = -0.291666666667, lance.delay = 24;
    lance.queue = {SHAPE_LINE, 1, 64, 120, 0, 0};
    rows[347] = make(347, lance, 1);

    Shot locked;
    locked.x = -150, locked.angle = 150, locked.isLock = 1, locked.firstTime = 312, locked.frequence = 30,
    locked.burst = {2, 540}, locked.isDisperse = 1, locked.disperseDelay = 36, locked.texture = "z5",
    locked.scaleX = 1, locked.scaleY = 1.5, locked.attack = 1980, locked.initRate = 24, locked.rate = 6,
    locked.acc = -1, locked.delay = 24;
    locked.queue = {SHAPE_FAN, 3, 0.1, 0, 0.1, 30};
    rows[340] = make(340, locked, 1);
}

Rows build() {
    Rows rows;
    const auto patterns = tierPatterns();
    for (int tier = 1; tier <= ENEMY_TIER_COUNT; ++tier)
        for (const auto& [pattern, shot] : patterns) {
            int id = enemyWeaponIdOf(tier, pattern);
            rows[id] = make(id, shot, tierScale(tier));
        }
    // Boss X's rows are sized for its home level; the wave factors fit them to other levels.
    const auto boss = bossPatterns();
    for (int x = 1; x <= 5; ++x)
        for (size_t k = 0; k < boss.size(); ++k) {
            int id = bossWeaponBase(x) + static_cast<int>(k);
            Shot s = boss[k];
            s.attack = 100;
            rows[id] = make(id, s, tierScale(BOSS_HOME_LEVEL[x - 1]));
        }
    // Boss 1's sweeping ring, shared by its forms.
    Shot sweep = boss[2];
    sweep.queue.quantity = 12;
    rows[2235] = make(2235, sweep, tierScale(BOSS_HOME_LEVEL[0]));
    fixedRows(rows);
    return rows;
}

} // namespace

const std::map<int, WeaponEntry> EBullets = build();
