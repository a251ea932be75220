/*
 * Builds a scene whose one child is the loading layer, which gets the level's id and power.
 */
#include "app/scenes/LoadingScene.h"

#include "app/ScreenRegistry.h"
#include "display.h"

namespace LoadingScene {

engine::ScenePtr create(int levelId, double levelPower) {
    auto scene = display::newScene();
    scene->setName("LoadingScene");
    scene->addChild(makeScreen(ScreenId::LoadingLayer, LevelArg{levelId, levelPower}));
    return scene;
}

} // namespace LoadingScene
