#include "app/MyApp.h"

#include "app/GameInfo.h"
#include "app/ScreenRegistry.h"
#include "app/layers/SaveNotices.h"
#include "app/scenes/IndexScene.h"
#include "app/scenes/LoadingScene.h"
#include "app/scenes/MainScene.h"
#include "app/scenes/SplashScene.h"
#include "display.h"
#include "engine/Director.h"
#include "engine/Log.h"
#include "engine/Services.h"
#include <cstdio>

namespace MyApp {

bool gIsGuiding = true;

namespace {

// Home-scene screens swapped in by toLayer, and overlays added over the running scene.
void showLayer(ScreenId id, const ScreenArgs& args = {}) {
    toLayer(makeScreen(id, args));
}

} // namespace

void run() {
    enterSplashLayer();
}

void enterSplashLayer() {
    toScene(SplashScene::create());
}

void enterIndexScene(IndexSceneArg arg) {
    // The first entry of a run asks for the advert rule; the game does not wait for the reply.
    GameInfo::requestOnce();
    auto scene = IndexScene::create(arg);
    // A record that cannot be saved is said on the first home screen, where the player starts to play.
    if (auto notice = SaveNotices::takeUnreadableSave()) scene->addChild(notice, SaveNotices::Z_ORDER);
    toScene(scene);
}

void enterIndexLayer() {
    showLayer(ScreenId::Index);
}
void enterMapScene() {
    showLayer(ScreenId::Map);
}

void enterLoadingScene(int levelId, double levelPower) {
    toScene(LoadingScene::create(levelId, levelPower));
}

void enterMainScene(int levelId, double levelPower) {
    engine::logDebug("enterMainScene level %d power %g", levelId, levelPower);
    toScene(MainScene::create(levelId, levelPower));
}

void enterConsolidateScene(int slot) {
    showLayer(ScreenId::Consolidate, SlotArg{slot});
}
void enterUpgradeScene(int slot) {
    showLayer(ScreenId::Upgrade, SlotArg{slot});
}
void enterPlaneScene(int value) {
    showLayer(ScreenId::Plane, PassedValue{value});
}
void enterPlaneShowScene(int value) {
    showLayer(ScreenId::PlaneShow, PassedValue{value});
}
void enterLotteryScene() {
    showLayer(ScreenId::Lottery);
}
void enterEquipmentScene(int slot) {
    showLayer(ScreenId::Equipment, SlotArg{slot});
}

void enterDepotScene() {
    if (auto* scene = engine::Director::instance().getRunningScene())
        scene->addChild(makeScreen(ScreenId::Depot), Z_DEPOT);
}

void toScene(const engine::ScenePtr& scene) {
    auto& director = engine::Director::instance();
    if (director.getRunningScene()) {
        director.replaceScene(scene, 0.5f, display::COLOR_BLACK);
    } else {
        director.runWithScene(scene);
    }
}

void toLayer(const engine::NodePtr& layer) {
    auto* scene = engine::Director::instance().getRunningScene();
    if (!scene) return;
    // Only used while the home scene shows its content, which always holds a content child.
    scene->removeChildByTag(IndexScene::TAG_CONTENT);
    scene->addChild(layer, IndexScene::Z_CONTENT, IndexScene::TAG_CONTENT);
}

void statEvent(const std::string&) {}

engine::NodePtr pay(const std::string& what) {
    engine::logDebug("MyApp:pay called");
    if (what != "payCoins") return nullptr;
    auto* scene = engine::Director::instance().getRunningScene();
    if (!scene) return nullptr;
    auto exchange = makeScreen(ScreenId::BuyDiamond, ExchangeArg{"coins"});
    scene->addChild(exchange, Z_COIN_EXCHANGE);
    return exchange;
}

void resetForTests() {
    gIsGuiding = true;
    GameInfo::reset();
    SaveNotices::reset();
}

} // namespace MyApp

bool IsIOS() {
    auto p = engine::services().platform;
    return p == engine::TargetPlatform::IPhone || p == engine::TargetPlatform::IPad;
}
