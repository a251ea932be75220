// Keeps the slot rows of the home and plane screens clear of their demo plane's wingmen, whose place
// follows the visible height while the rows follow the layout.
#pragma once
#include "engine/Node.h"

#include <vector>

class Player;

namespace wingClearance {

constexpr float GAP = 10; // between a wingman and a slot row

// The heights on the screen between which some nodes are drawn.
struct Band {
    float bottom, top;
};
Band band(const std::vector<engine::Node*>& nodes);
// The band the demo plane's wingmen are drawn in; an empty band (bottom above top) without wingmen.
Band wingmen(const Player& plane);
// How far the row over the wingmen must rise, and the row under them must sink (a negative distance),
// to keep GAP clear of them; 0 when it already is.
float riseAbove(const Band& wings, const Band& row);
float sinkBelow(const Band& wings, const Band& row);

} // namespace wingClearance
