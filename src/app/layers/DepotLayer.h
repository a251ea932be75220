// The depot: the items kept besides the four equipped ones, in three tabs; ticked equipment and resources
// are sold for diamonds, and ten more places are bought for 20000 diamonds.
#pragma once
#include "engine/Scene.h"

namespace DepotLayer {

inline constexpr const char* NODE_NAME = "DepotLayer";
inline constexpr int Z_DIALOG = 10000, Z_CARD = 1000;

engine::LayerPtr create();

} // namespace DepotLayer
