// The plane screen: the four equipped slots with their items, the power and the demo plane firing on the
// spot; a slot opens the shared slot dialog, and an equip from the list rebuilds the screen.
#pragma once
#include "engine/Scene.h"

namespace PlaneLayer {

inline constexpr const char* NODE_NAME = "PlaneLayer";
inline constexpr int TAG_DEMO = 55, TAG_BULLETS = 1000;
inline constexpr int Z_POINTER = 987653;
inline constexpr float DEMO_SCALE = 1.5f, ADVERT_DELAY = 5;

// `slot` has no effect on what is shown.
engine::LayerPtr create(int slot = 1);

} // namespace PlaneLayer
