/*
 * Builds the map of player firing rows once, at static initialization, and computes the nominal
 * rate stored in them. Each line function turns small per-level arrays into calls of row(), which
 * joins a bullet and a queue and derives bulletQuantity through nominalBulletsPerSecond(); put()
 * then files the result under its id. build() runs the line functions over adjoining id ranges
 * that together fill 1 to 174, and fixedRows() last. PEquipWeapon refers to these rows by number,
 * so the id arithmetic in the loops has to stay in step with it.
 */
#include "PBullets.h"
#include <cmath>
#include <string>

double nominalBulletsPerSecond(const WeaponEntry& e) {
    const BulletQueue& q = e.bulletQueue;
    double perVolley = q.quantity;
    // A fan's radius divided by its interval, rounded down, is the number of arcs, and each arc
    // carries quantity bullets: radius 24 and interval 12 make two arcs, so a quantity of 5 gives
    // 10 a volley. An interval of zero or less cannot be divided by and yields a rate of 0.
    if (q.shape == SHAPE_FAN) perVolley = q.interval > 0 ? q.quantity * std::floor(q.radius / q.interval) : 0;
    double framesPerCycle = e.shootFrequence + 1;
    double volleysPerCycle = 1;
    // Both burst fields must be present, otherwise the entry counts as continuous fire.
    if (e.shootQuantity && e.shootResumeTime) {
        volleysPerCycle = *e.shootQuantity;
        // A burst of n volleys has n - 1 gaps, then the rest: 3 volleys, shootFrequence 7 and
        // resume time 12 take 2 * 8 + 14 = 30 frames, so a one-arc fan of 4 reaches 4 * 3 * 60 /
        // 30 = 24 bullets per second.
        framesPerCycle = (*e.shootQuantity - 1) * (e.shootFrequence + 1) + *e.shootResumeTime + 2;
    }
    return perVolley * volleysPerCycle * 60.0 / framesPerCycle;
}

namespace {

struct Burst {
    int quantity;
    int resume;
};

// initRate and rate come out equal; the missile lines then lower initRate and set acc on the copy
// returned here.
BulletType bullet(const std::string& texture, double scaleX, double scaleY, double speed) {
    BulletType t;
    t.texture = texture;
    t.scaleX = scaleX;
    t.scaleY = scaleY;
    t.attack = 50; // the plane replaces it; only the menu previews show it
    t.hp = -1;
    t.initRate = speed;
    t.rate = speed;
    return t;
}

// The initializer is positional, so the values must follow the order of BulletQueue's members; the
// literal 0 fills the one between interval and radius.
BulletQueue queue(int shape, int quantity, double interval, double radius = 0, double angle = 0) {
    return BulletQueue{shape, quantity, interval, 0, radius, angle};
}

// A player row: time starts at shootFrequence and bulletQuantity is the entry's nominal rate.
WeaponEntry row(int id, double x, double y, double angle, int frequence, std::optional<Burst> burst,
                BulletType type, BulletQueue q, int isDisperse = 0, int disperseDelay = 0) {
    WeaponEntry e;
    e.id = id;
    e.x = x;
    e.y = y;
    e.angle = angle;
    e.shootFrequence = frequence;
    e.time = frequence;
    if (burst) {
        e.shootQuantity = burst->quantity;
        e.shootResumeTime = burst->resume;
    }
    e.isDisperse = isDisperse;
    e.disperseDelay = disperseDelay;
    e.bulletType = std::move(type);
    e.bulletQueue = q;
    // Has to follow the assignments of frequency, burst and queue, since the rate is computed from
    // the entry itself.
    e.bulletQuantity = nominalBulletsPerSecond(e);
    return e;
}

using Rows = std::map<int, WeaponEntry>;

// An id already present is replaced without notice; fixedRows() depends on that.
void put(Rows& rows, WeaponEntry e) {
    rows[e.id] = std::move(e);
}

// Bodies 1-3: a straight row that widens with the level.
void bodyLine1(Rows& rows) {
    const int widths[5] = {2, 3, 4, 5, 7};
    for (int k = 0; k < 3; ++k)
        for (int level = 0; level < 5; ++level) {
            // Five ids per body, so k = 2 and level 4 give 15. That top level also fires every 5
            // frames instead of 6: 7 bullets a volley make 84 per second.
            int id = k * 5 + level + 1;
            std::string tex = "z10" + std::to_string(k + 1);
            put(rows, row(id, 0, 30, 0, level == 4 ? 4 : 5, std::nullopt, bullet(tex, 0.7, 0.7, 22),
                          queue(SHAPE_ROW, widths[level], 18)));
        }
}

// Bodies 7-9 and 37-39: one row on levels 1-4; in powerful mode a centre row and four angled guns.
void bodyFiveGuns(Rows& rows, int firstRow, const std::string& texture, double scaleX, double scaleY,
                  double speed) {
    const int widths[4] = {2, 3, 4, 5};
    for (int level = 0; level < 4; ++level)
        put(rows, row(firstRow + level, 0, 30, 0, 5, std::nullopt, bullet(texture, scaleX, scaleY, speed),
                      queue(SHAPE_ROW, widths[level], 20)));
    // Each call fills nine ids: four for levels 1-4, this one for the centre row and the next four
    // for the angled guns. With firstRow 16 the centre is 20 and the guns are 21 to 24, the list
    // that item 7 has for its top level.
    int id = firstRow + 4;
    put(rows,
        row(id, 0, 30, 0, 4, std::nullopt, bullet(texture, scaleX, scaleY, speed), queue(SHAPE_ROW, 5, 20)));
    const double guns[4][2] = {{-30, -10}, {-15, -5}, {15, 5}, {30, 10}};
    for (int g = 0; g < 4; ++g)
        put(rows, row(id + 1 + g, guns[g][0], 0, guns[g][1], 6, std::nullopt,
                      bullet(texture, scaleX, scaleY, speed), queue(SHAPE_ROW, 1, 0)));
}

// Weapons 10-12: two launchers of missiles that fan out, then turn straight up (the plane marks these
// sets angle2up).
void weaponLine1(Rows& rows) {
    const int counts[5] = {1, 2, 2, 3, 4};
    const double spreads[5] = {0, 20, 30, 40, 60};
    for (int k = 0; k < 3; ++k)
        for (int level = 0; level < 5; ++level) {
            // Two ids a level, left launcher first: k = 1 and level 3 give 59 and 60.
            int id = 43 + k * 10 + level * 2;
            std::string tex = "m10" + std::to_string(k + 1);
            for (int side = 0; side < 2; ++side) {
                BulletType t = bullet(tex, 0.6, 0.6, 18);
                t.initRate = 6;
                t.acc = 0.5;
                double x = side == 0 ? -25 : 25;
                double angle = side == 0 ? -15 : 15;
                // Radius equals interval, so the fan has a single arc and counts[level] is the
                // launcher's whole volley.
                put(rows, row(id + side, x, 10, angle, 8, Burst{2, 40}, t,
                              queue(SHAPE_FAN, counts[level], 10, 10, spreads[level]), 1, 6));
            }
        }
}

// Weapons 13-15: homing missiles in a row.
void weaponLine2(Rows& rows) {
    const int counts[5] = {2, 2, 3, 3, 4};
    // Volleys come faster as they grow: level 1 fires 2 missiles every 15 frames, 8 a second, and
    // level 5 fires 4 every 9 frames, about 26.7.
    const int frequences[5] = {14, 12, 12, 10, 8};
    for (int k = 0; k < 3; ++k)
        for (int level = 0; level < 5; ++level) {
            int id = 73 + k * 5 + level;
            BulletType t = bullet("m20" + std::to_string(k + 1), 0.7, 0.7, 12);
            t.initRate = 4;
            t.acc = 0.4;
            t.isSeek = 1;
            put(rows,
                row(id, 0, 20, 0, frequences[level], std::nullopt, t, queue(SHAPE_ROW, counts[level], 30)));
        }
}

// Weapons 16-18: two side guns firing two-arc fans that spread at once.
void weaponLine3(Rows& rows) {
    const int counts[5] = {2, 3, 3, 4, 5};
    const double spreads[5] = {10, 14, 18, 22, 30};
    for (int k = 0; k < 3; ++k)
        for (int level = 0; level < 5; ++level) {
            int id = 88 + k * 10 + level * 2;
            for (int side = 0; side < 2; ++side) {
                double x = side == 0 ? -35 : 35;
                double angle = side == 0 ? -5 : 5;
                put(rows, row(id + side, x, 0, angle, 9, std::nullopt,
                              bullet("m30" + std::to_string(k + 1), 0.5, 0.5, 20),
                              queue(SHAPE_FAN, counts[level], 12, 24, spreads[level]), 1, 0));
            }
        }
}

// Wingmen 19-21: bursts of small fans; powerful mode fires without rest.
void wingmanLine1(Rows& rows) {
    // Levels 3 and 4 share a count, so their template rows differ only in id; level 5 is built
    // after the loop.
    const int counts[4] = {2, 3, 4, 4};
    for (int k = 0; k < 3; ++k) {
        int first = 118 + k * 5;
        std::string tex = "z20" + std::to_string(k + 1);
        for (int level = 0; level < 4; ++level)
            put(rows, row(first + level, 0, 0, 0, 7, Burst{3, 12}, bullet(tex, 0.4, 0.4, 20),
                          queue(SHAPE_FAN, counts[level], 10, 10, 12), 1, 0));
        put(rows,
            row(first + 4, 0, 0, 0, 6, std::nullopt, bullet("zb20" + std::to_string(k + 1), 0.3, 0.4, 25),
                queue(SHAPE_FAN, 4, 10, 10, 12), 1, 0));
    }
}

// Wingmen 25-27: homing shots from behind the wingman.
void wingmanLine3(Rows& rows) {
    struct Step {
        int frequence;
        std::optional<Burst> burst;
        int count;
    };
    // The last step swaps bursts for steady fire: 2 shots every 21 frames are about 5.71 a second,
    // just above the 2 * 3 * 60 / 64 = 5.625 of the step before.
    const Step steps[5] = {{6, Burst{2, 60}, 1},
                           {6, Burst{2, 60}, 2},
                           {6, Burst{3, 60}, 2},
                           {6, Burst{3, 48}, 2},
                           {20, std::nullopt, 2}};
    for (int k = 0; k < 3; ++k)
        for (int level = 0; level < 5; ++level) {
            int id = 133 + k * 5 + level;
            BulletType t = bullet("z40" + std::to_string(k + 1), 1, 1, 15);
            t.quantity = 3;
            t.isSeek = 1;
            put(rows, row(id, 0, -50, 0, steps[level].frequence, steps[level].burst, t,
                          queue(SHAPE_LINE, steps[level].count, 10)));
        }
}

// Rows other screens and tests rely on exactly; the line templates above do not produce them.
void fixedRows(Rows& rows) {
    // The five rows here repeat the firing values the templates give the same ids and differ only
    // in bulletQuantity, set after row() has computed its own: row 130 goes from 24 to
    // 27.27272727. Changing the templates alone therefore leaves rows 130 to 133 and 165 as they
    // are here.
    BulletType fan = bullet("z203", 0.4, 0.4, 20);
    WeaponEntry r130 = row(130, 0, 0, 0, 7, Burst{3, 12}, fan, queue(SHAPE_FAN, 4, 10, 10, 12), 1, 0);
    r130.bulletQuantity = 27.27272727;
    WeaponEntry r131 = r130;
    r131.id = 131;
    put(rows, r130);
    put(rows, r131);

    WeaponEntry r132 = row(132, 0, 0, 0, 6, std::nullopt, bullet("zb203", 0.3, 0.4, 25),
                           queue(SHAPE_FAN, 4, 10, 10, 12), 1, 0);
    r132.bulletQuantity = 40;
    put(rows, r132);

    BulletType seek = bullet("z401", 1, 1, 15);
    seek.quantity = 3;
    seek.isSeek = 1;
    WeaponEntry r133 = row(133, 0, -50, 0, 6, Burst{2, 60}, seek, queue(SHAPE_LINE, 1, 10));
    r133.bulletQuantity = 1.818181818;
    put(rows, r133);

    WeaponEntry r165 =
        row(165, 30, 0, 10, 6, std::nullopt, bullet("jt45", 0.6, 0.8, 30), queue(SHAPE_ROW, 1, 0));
    r165.bulletQuantity = 10;
    put(rows, r165);
}

Rows build() {
    Rows rows;
    bodyLine1(rows);
    bodyFiveGuns(rows, 16, "z301", 0.7, 0.9, 24);
    bodyFiveGuns(rows, 25, "z302", 0.7, 0.9, 24);
    bodyFiveGuns(rows, 34, "z303", 0.7, 0.9, 24);
    weaponLine1(rows);
    weaponLine2(rows);
    weaponLine3(rows);
    wingmanLine1(rows);
    wingmanLine3(rows);
    bodyFiveGuns(rows, 148, "jt44", 0.6, 0.8, 30);
    bodyFiveGuns(rows, 157, "jt45", 0.6, 0.8, 30);
    bodyFiveGuns(rows, 166, "jt46", 0.6, 0.8, 30);
    // Must stay last, because put() keeps the later of two rows with one id.
    fixedRows(rows);
    return rows;
}

} // namespace

const std::map<int, WeaponEntry> PBullets = build();
