/*
 * Runs guns frame by frame: fire() steps the timer of each entry in a weapon set and, when one
 * comes due, lays out its volley as bullets in the pool. The timers live in the entries
 * themselves, so a set should be stepped once a frame by one gun. stepTimer decides when to fire,
 * fireVolley where and at what angle, and Volley::add fills in the bullet. Bursts also raise and
 * lower a count shared by the whole set.
 */
#include "Fire.h"

#include "Bullet.h"
#include "engine/Services.h"
#include <algorithm>
#include <cmath>

namespace {

constexpr double DEG = 3.14159265358979323846 / 180.0;
constexpr double ARC_EPSILON = 1e-9; // so that a radius of 0.3 at 0.1 apart makes 3 arcs, not 2

enum EntryState { FIRING = 1, RESTING = 2 };

// Sine goes to x because 0 degrees points up and angles grow clockwise: 90 degrees and length 10
// give about (10, 0).
engine::Vec2 along(double degrees, double length) {
    return {static_cast<float>(length * std::sin(degrees * DEG)),
            static_cast<float>(length * std::cos(degrees * DEG))};
}

// Degrees clockwise from straight up, from `from` toward `to`; 0 when they meet.
double directionTo(engine::Vec2 from, engine::Vec2 to) {
    const double dx = double(to.x) - from.x, dy = double(to.y) - from.y;
    if (dx == 0 && dy == 0) return 0;
    return std::atan2(dx, dy) / DEG;
}

// One frame of an entry's timer; true when a volley is due now.
bool stepTimer(WeaponEntry& e, int& holdCounter) {
    if (!e.state) {
        // The test is for equality, so time must not start past its goal. From 0, with
        // shootFrequence 10 and shootFirstTime 20, the 31st call only switches to FIRING and the
        // 32nd fires.
        if (e.time == e.shootFrequence + e.shootFirstTime) {
            e.time = e.shootFrequence;
            e.state = FIRING;
            e.c = 0;
        } else {
            ++e.time;
        }
        return false;
    }
    if (*e.state == RESTING) {
        if (e.time == e.shootResumeTime.value_or(0)) {
            e.time = e.shootFrequence;
            e.state = FIRING;
            e.c = 0;
        } else {
            ++e.time;
        }
        return false;
    }
    if (e.time != e.shootFrequence) {
        ++e.time;
        return false;
    }
    if (e.shootQuantity && e.shootResumeTime) {
        ++e.c;
        // A burst of one volley takes the rise and the fall together, so it never holds its owner.
        if (e.shootWait == 1 && e.c == 1) ++holdCounter;
        if (e.c == *e.shootQuantity) {
            e.state = RESTING;
            if (e.shootWait == 1) holdCounter = std::max(0, holdCounter - 1);
        }
    }
    // Both the next volley and a rest count up from here; with shootFrequence 10 the next volley
    // comes 11 calls later.
    e.time = 0;
    return true;
}

struct Volley {
    const WeaponEntry& entry;
    const WeaponSet& set;
    BulletLayer& out;
    int ownerTag;
    double a; // the firing angle

    void add(engine::Vec2 at, double disperseAngle) const {
        Bullet& b = out.createBullet(entry.bulletType, set);
        b.position = at;
        b.setAngle(static_cast<float>(a));
        // The bullet starts at the firing angle either way; the pattern's angle reaches it only
        // through nextAngle.
        b.nextAngle = static_cast<float>(entry.isDisperse == 1 ? disperseAngle : a);
        b.disperseDelay = entry.disperseDelay;
        b.tag = ownerTag;
    }
};

std::size_t fireVolley(const WeaponEntry& e, const WeaponSet& set, engine::Vec2 owner,
                       std::optional<engine::Vec2> target, BulletLayer& out, int ownerTag) {
    const engine::Vec2 muzzle{owner.x + static_cast<float>(e.x), owner.y + static_cast<float>(e.y)};
    // Aimed from the muzzle, not the owner, so an offset gun still points at the target.
    const double a = e.isLock == 1 && target ? directionTo(muzzle, *target) : e.angle;
    const BulletQueue& q = e.bulletQueue;
    const engine::Vec2 base = muzzle + along(a, q.distance);
    const Volley v{e, set, out, ownerTag, a};
    const std::size_t before = out.size();
    switch (q.shape) {
    case SHAPE_LINE:
        for (int i = 1; i <= q.quantity; ++i)
            v.add(base + along(a, (i - 1) * q.interval), a);
        break;
    case SHAPE_ROW: {
        // Across the direction, centred on the base point.
        const engine::Vec2 across{static_cast<float>(-std::cos(a * DEG)),
                                  static_cast<float>(std::sin(a * DEG))};
        // With a at 0, 3 bullets 10 apart get x offsets of 10, 0 and -10, so the first is on the
        // right.
        for (int i = 1; i <= q.quantity; ++i)
            v.add(base + across * static_cast<float>((i - 1 - (q.quantity - 1) / 2.0) * q.interval), a);
        break;
    }
    case SHAPE_FAN: {
        const int arcs =
            q.interval > 0 ? static_cast<int>(std::floor(q.radius / q.interval + ARC_EPSILON)) : 1;
        for (int r = 1; r <= arcs; ++r)
            for (int j = 1; j <= q.quantity; ++j) {
                // A single bullet would divide by zero; 3 bullets over 60 degrees go to a - 30, a
                // and a + 30.
                const double b = q.quantity == 1 ? a : a - q.angle / 2 + (j - 1) * q.angle / (q.quantity - 1);
                v.add(base + along(b, r * q.interval), b);
            }
        break;
    }
    case SHAPE_RING: {
        const engine::Vec2 centre = base + along(a, q.radius);
        for (int i = 1; i <= q.quantity; ++i) {
            // With a at 0, 4 bullets get 180, 270, 360 and 450, the first lying on the base point.
            const double b = 180 - a + (i - 1) * 360.0 / q.quantity;
            v.add(centre + along(b, q.radius), b);
        }
        break;
    }
    case SHAPE_DISC: {
        const engine::Vec2 centre = base + along(a, q.radius);
        engine::Random& random = engine::services().random;
        for (int i = 1; i <= q.quantity; ++i) {
            const int b = random.range(0, 360);
            const int d = random.range(0, static_cast<int>(std::floor(q.radius)));
            v.add(centre + along(b, d), b);
        }
        break;
    }
    default: // not a shape: the timer runs on, nothing comes out
        break;
    }
    return out.size() - before;
}

} // namespace

std::size_t fire(WeaponSet& set, float x, float y, std::optional<engine::Vec2> target, BulletLayer& out,
                 int ownerTag) {
    // stepTimer takes the count by reference, so the optional must hold a value first.
    if (!set.shootWait) set.shootWait = 0;
    std::size_t fired = 0;
    for (WeaponEntry& e : set.entries)
        if (stepTimer(e, *set.shootWait)) fired += fireVolley(e, set, {x, y}, target, out, ownerTag);
    return fired;
}
