#include "app/scenes/MainScene.h"

#include "AudioUtil.h"
#include "app/MyApp.h"
#include "app/ScreenRegistry.h"
#include "app/layers/LoadingLayer.h"
#include "configofgame.h"
#include "engine/Director.h"
#include "engine/FreePages.h"

std::shared_ptr<MainScene> MainScene::create(int levelId, double levelPower) {
    MyApp::statEvent(std::string(STAT_EVENT_ID.EVENT_LEVEL) + std::to_string(levelId));
    auto scene = std::make_shared<MainScene>();
    scene->setName("MainScene");
    scene->levelId_ = levelId;
    scene->levelPower_ = levelPower;
    const LevelArg level{levelId, levelPower};
    scene->addChild(makeScreen(ScreenId::MainBg, level), Z_BACKGROUND);
    scene->addChild(makeScreen(ScreenId::MainLayer, level), Z_BATTLE);
    scene->addChild(makeScreen(ScreenId::MainLayerUI, level), Z_HUD, TAG_HUD);
    // The loading screen's animation is not seen again before the battle ends: once the loading screen
    // has faded out, its pictures make room for the battle's.
    scene->schedule(
        [self = scene.get()](float) {
            if (engine::Director::instance().isInTransition()) return;
            self->unschedule("releaseLoading");
            LoadingLayer::releaseAnimation();
            // The loading screen's decodes and purge left holes in the heap that the battle's pictures,
            // made while it loaded, do not fill: handed back once the battle's first busy frames are past
            // (the hand-back holds the heap's lock a millisecond or two).
            self->scheduleOnce([](float) { engine::freePages::handBack(); }, 1.0f, "loadingPagesBack");
        },
        0, "releaseLoading");
    return scene;
}

void MainScene::showPauseDialog() {
    addChild(makeScreen(ScreenId::PauseDialog), Z_PAUSE_DIALOG);
}

void MainScene::onEnter() {
    engine::Scene::onEnter();
    AudioUtil::playBGMusic(GAME_SOUND.GAME_BG_0, true);
}

void MainScene::onExit() {
    AudioUtil::playBGMusic(GAME_SOUND.MENU_BG, true);
    engine::Scene::onExit();
}
