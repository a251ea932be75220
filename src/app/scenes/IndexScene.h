// The home scene: preloads the menu atlases one pair per frame, then shows the background, the top bar,
// the content (home screen, or the win or lose screen after a battle) and the touch sparks.
#pragma once
#include "app/MyApp.h"
#include "app/scenes/AtlasPreloader.h"

namespace IndexScene {

// Tags and z orders of the home scene's children.
inline constexpr int TAG_CONTENT = 2, TAG_TOP_BAR = 3, TAG_LOADING = 10001;
inline constexpr int Z_BACKGROUND = -2, Z_CONTENT = -1, Z_TOP_BAR = 0, Z_LOADING = 1, Z_TOUCH_EFFECT = 1000;

engine::ScenePtr create(IndexSceneArg arg = {});

// The frame lists loaded before the content is built, in order, with their textures.
const std::vector<AtlasPreloader::Pair>& preloadList();

} // namespace IndexScene
