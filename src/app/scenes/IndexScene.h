// The home scene: preloads the menu atlases one pair per frame, then shows the background, the top bar,
// the content (home screen, or the win or lose screen after a battle) and the touch sparks.
#pragma once
#include "app/MyApp.h"
#include "app/scenes/AtlasPreloader.h"

namespace IndexScene {

// Tags and z orders of the home scene's children.
inline constexpr int TAG_CONTENT = 2, TAG_TOP_BAR = 3, TAG_LOADING = 10001;
inline constexpr int Z_BACKGROUND = -2, Z_CONTENT = -1, Z_TOP_BAR = 0, Z_LOADING = 1, Z_TOUCH_EFFECT = 1000;

// The loading animation shown after a battle: its file, armature, first movement and how long its second
// movement plays before the preload starts.
inline constexpr const char* LOADING_ANIMATION_FILE = "res/animation/loading";
inline constexpr const char* LOADING_ARMATURE = "loading";
inline constexpr const char* LOADING_INTRO = "loading1";
inline constexpr const char* LOADING_PICTURE = "res/animation/loading.png"; // the armature's atlas
inline constexpr float LOADING_HOLD_SECONDS = 2;

engine::ScenePtr create(IndexSceneArg arg = {});

// The frame lists loaded before the content is built, in order, with their textures.
const std::vector<AtlasPreloader::Pair>& preloadList();
// The pictures decoded on workers from the moment the scene is made: the preload list's, the screens'
// bitmap font pictures, the world map's, the loading animation's and those the content shows beside them.
std::vector<std::string> scenePictures();
inline constexpr const char* FONT_PICTURE = "res/fonts/shishang.png";
// The buttons' font of the hangar, the cards and the tasks.
inline constexpr const char* BUTTON_FONT_PICTURE = "res/cui/newui/font2.png";

} // namespace IndexScene
