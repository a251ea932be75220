#include "app/scenes/MainScene.h"

#include "AudioUtil.h"
#include "app/MyApp.h"
#include "app/ScreenRegistry.h"
#include "configofgame.h"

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
