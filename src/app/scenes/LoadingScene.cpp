#include "app/scenes/LoadingScene.h"

#include "app/ScreenRegistry.h"
#include "display.h"

namespace LoadingScene {

engine::ScenePtr create(int levelId, double levelPower) {
    auto scene = display::newScene();
    scene->setName("LoadingScene");
    ScreenArgs args;
    args.value = levelId;
    args.hasValue = true;
    args.levelPower = levelPower;
    scene->addChild(makeScreen(ScreenId::LoadingLayer, args));
    return scene;
}

} // namespace LoadingScene
