// The strengthen screen: depot items ticked in a grid feed their experience to one item for coins, or the
// item goes straight to its maximum for diamonds; with the bar animation, the effect and tutorial step 2.
#pragma once
#include "engine/Scene.h"

namespace ConsolidateLayer {

inline constexpr const char* NODE_NAME = "ConsolidateLayer";
inline constexpr const char* CELL_NAME = "feed_cell";
inline constexpr const char* FULL_TEXT = "full_text";
inline constexpr int Z_NOTICE = 1000;
// Grid geometry, from the top-left corner of the scrollable content.
inline constexpr float CELL_W = 113.6f, CELL_H = 115.2f, GAP_X = 30, GAP_Y = 26, LEFT = 27.8f, TOP = 12;

engine::LayerPtr create(int slot);

} // namespace ConsolidateLayer
