// The splash: title art and the menu music, a preload of the atlases every menu needs, then a tap
// anywhere enters the home scene.
#pragma once
#include "app/scenes/AtlasPreloader.h"
#include "engine/Scene.h"

namespace SplashLayer {

inline constexpr const char* START_IMAGE = "res/bg/splashStart.png";
inline constexpr int TAG_START_PROMPT = 1;

engine::LayerPtr create();

// The nine frame lists loaded before taps count, in order.
const std::vector<AtlasPreloader::Pair>& preloadList();

} // namespace SplashLayer
