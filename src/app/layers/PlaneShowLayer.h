// The plane showcase: one page per plane with its preview flying through its fire levels, the plane's
// card and its price; the three planes after the first are bought with diamonds into the depot.
#pragma once
#include "engine/Scene.h"

namespace PlaneShowLayer {

inline constexpr const char* NODE_NAME = "PlaneShowLayer";
inline constexpr const char* CLOSE_BUTTON = "close_button";
inline constexpr int TAG_PLANE = 1001, TAG_BULLETS = 1000, Z_NOTICE = 1000;
inline constexpr float LEVEL_SECONDS = 2, POWERFUL_SECONDS = 5, START_DELAY = 0.5f;

// Pages 2 to 5: the catalogue row whose card and price the page shows and which a purchase adds; 0 on the
// empty end pages. The plane flown may be an earlier body of the same line.
int pageRow(int page);

// param 0 opens on page 2, any other value on page 5.
engine::LayerPtr create(int param);

} // namespace PlaneShowLayer
