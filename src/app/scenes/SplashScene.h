// The first scene of every run: holds only the splash layer.
#pragma once
#include "engine/Scene.h"

namespace SplashScene {
engine::ScenePtr create();
}
