// The advance screen: an item at the top of its level band becomes the next item of its line, for a
// duplicate, three materials and coins, or for diamonds and coins at once; with tutorial step 3.
#pragma once
#include "engine/Scene.h"

namespace UpgradeLayer {

inline constexpr const char* NODE_NAME = "UpgradeLayer";
inline constexpr int Z_NOTICE = 1000;
inline constexpr int TAG_ICON = 1, TAG_MISSING = 2;

engine::LayerPtr create(int slot);

} // namespace UpgradeLayer
