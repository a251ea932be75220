// The world map's pieces on the main-interface atlas: level nodes, star plate, lock, boss mark, path dots.
#pragma once

#include <cairo.h>

namespace artgen {

enum LevelNodeLook {
    NODE_CLEARED_NORMAL, // blue, lit
    NODE_CLEARED_BOSS,   // red, lit
    NODE_LOCKED,         // dark base under the lock
    NODE_DIM_BOSS,       // not yet reached, large
    NODE_DIM_NORMAL,     // not yet reached, small
};

void paintLevelNode(cairo_t* cr, double w, double h, int look);
void paintStarPlate(cairo_t* cr, double w, double h, int variant);
// variant 0 bright, 1 grey.
void paintPathDot(cairo_t* cr, double w, double h, int variant);
// The bobbing marker over the current level.
void paintCurrentMarker(cairo_t* cr, double w, double h, int variant);

} // namespace artgen
