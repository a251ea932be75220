/*
 * Turns an enemy record into a flight and moves a position along it frame by frame. reset fixes
 * the shape, waypoints, entry direction and speed ramp. run then follows the waypoints, bounces
 * between the region's edges or flies straight, and afterwards adjusts the speed for the next
 * frame. The ramp rebuilds velocity from direction, so direction has to be set first.
 */
#include "app/sprites/EnemyPath.h"

#include <cmath>
#include <numbers>

namespace {

engine::Vec2 scaled(engine::Vec2 v, double s) {
    return {static_cast<float>(v.x * s), static_cast<float>(v.y * s)};
}

} // namespace

engine::Vec2 EnemyPath::towards(engine::Vec2 from, engine::Vec2 to) const {
    const double dx = to.x - from.x, dy = to.y - from.y;
    const double length = std::hypot(dx, dy);
    // A waypoint exactly where we are has no direction: fly on as before rather than divide by zero.
    if (length == 0) return direction;
    return {static_cast<float>(dx / length), static_cast<float>(dy / length)};
}

EnemyPath EnemyPath::make(const EnemyRecord& record, engine::Vec2 start, const Region& region,
                          float* rotation) {
    EnemyPath p;
    p.reset(record, start, region, rotation);
    return p;
}

void EnemyPath::reset(const EnemyRecord& record, engine::Vec2 start, const Region& region, float* rotation) {
    // A new path in the room of the old one's waypoints.
    std::vector<engine::Vec2> room = std::move(points);
    room.clear();
    *this = EnemyPath{};
    // The assignment above restores the defaults, among them target 0 and ramping true, and would
    // drop the vector's storage had it not been moved out first.
    points = std::move(room);
    EnemyPath& p = *this;
    p.rate = record.rate;
    p.s = record.initRate ? *record.initRate : record.rate;
    // With initRate 8, rate 2 and initTime 30 the step is -0.2. Without initTime it is 0, and run
    // switches to rate after the first move.
    p.step = record.initTime && *record.initTime != 0 ? (p.rate - p.s) / *record.initTime : 0;
    p.region = region;
    const TraceRow trace = record.trace.value_or(TraceRow{});
    p.shape = trace.shape;
    if (rotation) *rotation = 0;

    if (p.shape == TRACE_STRAIGHT) {
        if (rotation) *rotation = static_cast<float>(trace.angle);
        const double a = trace.angle * std::numbers::pi / 180;
        // The angle is measured clockwise from straight up: 0 gives (0, 1), 90 gives (1, 0) and
        // 180 flies down.
        p.direction = {static_cast<float>(std::sin(a)), static_cast<float>(std::cos(a))};
        p.velocity = scaled(p.direction, p.s);
        return;
    }

    const float d = static_cast<float>(trace.distance);
    const float x1 = region.x1, x2 = region.x2, midX = (x1 + x2) / 2, midY = (region.y1 + region.y2) / 2;
    // y1 is the upper edge. With y1 900, y2 700 and d 120, top would be 780 and bottom 820, so
    // both become 800.
    float top = region.y1 - d, bottom = region.y2 + d;
    // An inset larger than half the region would cross the loop over: it runs flat through the middle.
    if (top < bottom) top = bottom = midY;
    p.points.push_back({midX, midY});
    switch (p.shape) {
    case TRACE_RECTANGLE:
        p.points.insert(p.points.end(), {{x1 + d, top}, {x2 - d, top}, {x2 - d, bottom}, {x1 + d, bottom}});
        break;
    case TRACE_TRIANGLE_UP:
        p.points.insert(p.points.end(), {{midX, top}, {x2 - d, bottom}, {x1 + d, bottom}});
        break;
    case TRACE_TRIANGLE_DOWN:
        p.points.insert(p.points.end(), {{x1 + d, top}, {x2 - d, top}, {midX, bottom}});
        break;
    default: // the bounce heads for the centre and then only reflects off the region's edges
        break;
    }
    p.direction = p.towards(start, p.points.front());
    p.velocity = scaled(p.direction, p.s);
}

EnemyPath::Step EnemyPath::run(engine::Vec2& pos, engine::Size visible) {
    switch (shape) {
    case TRACE_RECTANGLE:
    case TRACE_TRIANGLE_UP:
    case TRACE_TRIANGLE_DOWN: {
        const engine::Vec2 goal = points[target];
        // Rounding the distance down widens the arrival range by up to a pixel: at s = 3, being
        // 3.9 px away is close enough.
        if (std::floor(std::hypot(goal.x - pos.x, goal.y - pos.y)) <= s) {
            // Waypoint 1 is visited once; the loop then runs over the others for ever.
            target = target + 1 < points.size() ? target + 1 : 1;
            // Aims from the actual position, which is not snapped to the waypoint, so small misses
            // do not add up. Arrival also ends a ramp still under way.
            direction = towards(pos, points[target]);
            velocity = scaled(direction, rate);
            s = rate;
            ramping = false;
        }
        pos += velocity;
        break;
    }
    case TRACE_BOUNCE: {
        auto bounce = [](float& v, float& speed, float high, float low) {
            // A step that would cross the edge stops on it and turns back: at 598 with speed 5 and
            // high 600, v becomes 600 and the next move gives 595.
            if (v + speed > high) {
                v = high;
                speed = -speed;
            } else if (v + speed < low) {
                v = low;
                speed = -speed;
            } else {
                v += speed;
            }
        };
        bounce(pos.x, velocity.x, region.x2, region.x1);
        bounce(pos.y, velocity.y, region.y1, region.y2);
        break;
    }
    default:
        if (pos.x < -200 || pos.x > visible.width + 200 || pos.y < -200 || pos.y > visible.height + 200)
            return Step::Left;
        pos += velocity;
        break;
    }

    if (ramping) {
        // The ramp goes on only while step leads towards rate; otherwise the else branch sets the
        // exact rate. velocity takes s before step is added, so the entry speed lasts for two
        // moves.
        if ((s > rate && step < 0) || (s < rate && step > 0)) {
            velocity = scaled(direction, s);
            s += step;
        } else {
            s = rate;
            velocity = scaled(direction, rate);
            ramping = false;
        }
    }
    return Step::Moved;
}
