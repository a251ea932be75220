// The battle's scrolling background: three layers of the level's scene set sliding down at their own
// speeds, the back one as two tiles that follow each other edge to edge.
#pragma once
#include "engine/Scene.h"

namespace MainBg {

inline constexpr float TILE_HEIGHT = 1140;
// Speeds in pixels a frame of the back, middle and front layers; the slow set moves at a quarter of them.
inline constexpr float BACK_SPEED = 2, MIDDLE_SPEED = 4, FRONT_SPEED = 8;
inline constexpr int SLOW_SCENE = 6;
inline constexpr int TAG_BACK = 1, TAG_MIDDLE = 2, TAG_FRONT = 3; // the three layers, by z -3, -2, -1

// Already scrolling; needs the level's "res/scenes/fg<sceneID>" atlas (it loads it again itself).
engine::LayerPtr create(int levelId);

} // namespace MainBg
