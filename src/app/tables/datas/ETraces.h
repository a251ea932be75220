// The 23 enemy movement paths: shapes 1-4 move inside the enemy's region, shape 5 flies straight.
#pragma once
#include <map>

enum TraceShape {
    TRACE_RECTANGLE = 1,
    TRACE_TRIANGLE_UP = 2,
    TRACE_TRIANGLE_DOWN = 3,
    TRACE_BOUNCE = 4,
    TRACE_STRAIGHT = 5
};

struct TraceRow {
    int id = 0;
    int shape = TRACE_STRAIGHT;
    double distance = 0; // shapes 1-4: inset from the region's edges, px
    double angle = 0;    // shape 5: degrees clockwise from straight up
};

extern const std::map<int, TraceRow> ETraces;
