// The boss warning: arrows and bands sweep across a flashing panel for 4 s, then the layer removes itself.
#pragma once
#include "engine/Scene.h"

namespace WarningLayer {

inline constexpr float LIFETIME_SECONDS = 4;

// Needs the warning atlas loaded; plays the warning sound when built.
engine::LayerPtr create();

} // namespace WarningLayer
