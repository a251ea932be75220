// The scene between the world map and a battle: holds the loading layer for one level.
#pragma once
#include "engine/Scene.h"

namespace LoadingScene {
engine::ScenePtr create(int levelId, double levelPower);
}
