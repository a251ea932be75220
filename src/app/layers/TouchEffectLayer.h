// Sparks wherever the player touches the home scene, without taking the touch from the screens below.
#pragma once
#include "engine/Scene.h"

namespace TouchEffectLayer {

inline constexpr const char* ANIMATION_NAME = "toucheffect";

// Needs the touch-effect atlas loaded (the splash and the home scene preload it).
engine::LayerPtr create();

} // namespace TouchEffectLayer
