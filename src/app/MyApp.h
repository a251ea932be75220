// The application object: the one place that moves the game between scenes and between the screens of the
// home scene, plus the few global operations the whole game shares.
#pragma once
#include "app/BattleResult.h"
#include "app/TextUtil.h"
#include "engine/Scene.h"
#include <string>
#include <variant>

// The argument of the home scene: nothing (from the splash or a back key), 10 (quit from the pause
// dialog) or the result of a finished battle.
using IndexSceneArg = std::variant<std::monostate, int, BattleResult>;

namespace MyApp {

// Where the overlays this module adds sit in the running scene.
inline constexpr int Z_DEPOT = 1000, Z_COIN_EXCHANGE = 9999;

void run();
void enterSplashLayer();
void enterIndexScene(IndexSceneArg arg = {});
void enterIndexLayer();
void enterMapScene();
void enterLoadingScene(int levelId, double levelPower);
void enterMainScene(int levelId, double levelPower);
void enterConsolidateScene(int slot);
void enterUpgradeScene(int slot);
void enterPlaneScene(int value = 0);
void enterPlaneShowScene(int value = 0);
void enterLotteryScene();
void enterDepotScene();
void enterEquipmentScene(int slot);

// Replaces the running scene through a 0.5 s fade via black, or runs the first scene.
void toScene(const engine::ScenePtr& scene);
// Swaps the running scene's content (the child tagged 2) without a transition.
void toLayer(const engine::NodePtr& layer);

// Analytics hook; has no effect.
void statEvent(const std::string& id);
// "payCoins" opens the coin exchange over the running scene and returns it; anything else does nothing.
engine::NodePtr pay(const std::string& what);

// Set false by the battle layer when the plane is destroyed; nothing reads it.
extern bool gIsGuiding;

// Forgets the run's state (tests, a new run in the same process).
void resetForTests();

} // namespace MyApp

// True when the target platform is an iPhone or iPad.
bool IsIOS();
