/*
 * Makes a named scene and gives it a new splash layer as its one child.
 */
#include "app/scenes/SplashScene.h"

#include "app/layers/SplashLayer.h"
#include "display.h"

namespace SplashScene {

engine::ScenePtr create() {
    auto scene = display::newScene();
    scene->setName("SplashScene");
    scene->addChild(SplashLayer::create());
    return scene;
}

} // namespace SplashScene
