/*
 * Builds the path table through two helpers, one per kind of path, each zeroing the column its
 * shape does not use.
 */
#include "ETraces.h"

namespace {

TraceRow inRegion(int id, int shape, double distance) {
    return TraceRow{id, shape, distance, 0};
}
// With angles counted clockwise from straight up, 180 dives straight down, 120 heads down and to
// the right, and 240 down and to the left.
TraceRow straight(int id, double angle) {
    return TraceRow{id, TRACE_STRAIGHT, 0, angle};
}

} // namespace

const std::map<int, TraceRow> ETraces = {
    {1, inRegion(1, TRACE_TRIANGLE_UP, 105)},
    {2, inRegion(2, TRACE_RECTANGLE, 200)},
    {3, inRegion(3, TRACE_RECTANGLE, 220)},
    {4, inRegion(4, TRACE_RECTANGLE, 300)},
    {5, straight(5, 120)},
    {6, straight(6, 155)},
    {7, straight(7, 245)},
    {8, straight(8, 210)},
    {9, straight(9, 130)},
    {10, straight(10, 220)},
    {11, straight(11, 240)},
    {12, straight(12, 140)},
    {13, straight(13, 230)},
    {14, straight(14, 180)},
    {15, straight(15, 145)},
    {16, straight(16, 235)},
    {17, straight(17, 135)},
    {18, straight(18, 125)},
    {19, straight(19, 215)},
    {20, straight(20, 260)},
    {21, straight(21, 225)},
    {22, straight(22, 150)},
    {23, inRegion(23, TRACE_RECTANGLE, 105)},
};
