// The splash: title art and the menu music, a preload of the atlases every menu needs, then a tap
// anywhere enters the home scene.
#pragma once
#include "engine/Scene.h"

namespace SplashLayer {

inline constexpr const char* START_IMAGE = "res/bg/splashStart.png";
inline constexpr int TAG_START_PROMPT = 1;

engine::LayerPtr create();

struct AtlasPair {
    const char* plist;
    const char* texture;
};
// The nine frame lists loaded before taps count, in order.
const std::vector<AtlasPair>& preloadList();

} // namespace SplashLayer
