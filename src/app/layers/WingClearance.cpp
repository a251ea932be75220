/*
 * Measures the screen heights that nodes cover and works out how far a row must move to clear the
 * wingmen. Callers build one band for the wingmen and one for a row, then pass both to riseAbove
 * or sinkBelow.
 */
#include "app/layers/WingClearance.h"

#include "app/sprites/Player.h"

#include <algorithm>
#include <limits>

namespace wingClearance {

namespace {

void extend(Band& b, const engine::Node& n) {
    const engine::Size s = n.getContentSize();
    for (float y : {0.f, s.height}) {
        const float at = n.convertToWorldSpace({0, y}).y;
        b.bottom = std::min(b.bottom, at);
        b.top = std::max(b.top, at);
    }
}

// The inverted limits let the first node set both ends.
Band empty() {
    return {std::numeric_limits<float>::max(), std::numeric_limits<float>::lowest()};
}

} // namespace

Band band(const std::vector<engine::Node*>& nodes) {
    Band b = empty();
    for (const engine::Node* n : nodes)
        if (n) extend(b, *n);
    return b;
}

Band wingmen(const Player& plane) {
    Band b = empty();
    for (int side : {-1, 1})
        // The wingman's picture is its first child; its beams, added later, are not the wingman.
        if (const engine::Node* wing = plane.wingman(side); wing && !wing->getChildren().empty())
            extend(b, *wing->getChildren().front());
    return b;
}

float riseAbove(const Band& wings, const Band& row) {
    if (wings.bottom > wings.top || row.bottom > row.top) return 0;
    // Wings up to 500 and a row from 480 give 500 + 10 - 480 = 30; a row from 520 gives 0.
    return std::max(0.f, wings.top + GAP - row.bottom);
}

float sinkBelow(const Band& wings, const Band& row) {
    if (wings.bottom > wings.top || row.bottom > row.top) return 0;
    return std::min(0.f, wings.bottom - GAP - row.top);
}

} // namespace wingClearance
