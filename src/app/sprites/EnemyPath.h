// How an enemy flies: the waypoint loops and the bounce inside its region, the straight flight, and the
// entry speed ramp from initRate down (or up) to the cruising rate. Plain state, stepped once per frame.
#pragma once
#include "app/tables/dataEnemy.h"
#include "engine/Types.h"
#include <vector>

struct EnemyPath {
    int shape = TRACE_STRAIGHT;
    Region region;                    // shape 4 bounces inside it
    std::vector<engine::Vec2> points; // shapes 1-3: waypoint 1 (the region's centre) first
    std::size_t target = 0;           // index into points
    engine::Vec2 velocity;            // px per frame
    engine::Vec2 direction;           // unit vector of the entry (shapes 1-3: towards the current waypoint)
    double s = 0;                     // current speed
    double rate = 0;                  // cruising speed
    double step = 0;                  // speed change per frame while ramping
    bool ramping = true;

    // The path of `record` from `start`, inside `region` (shapes 1-4). `rotation` receives the unit's
    // turn in degrees (shape 5 flies nose first; others stay upright).
    static EnemyPath make(const EnemyRecord& record, engine::Vec2 start, const Region& region,
                          float* rotation);
    // The same in place, keeping the room of the waypoints: a reused enemy's new path.
    void reset(const EnemyRecord& record, engine::Vec2 start, const Region& region, float* rotation);

    enum class Step { Moved, Left };
    // One frame: moves `pos`; Left (and no move) once a straight flyer is more than 200 px off the
    // `visible` screen.
    Step run(engine::Vec2& pos, engine::Size visible);

  private:
    // A unit vector towards `to`, or the last direction when `to` is where we are.
    engine::Vec2 towards(engine::Vec2 from, engine::Vec2 to) const;
};
