// One registry of screen constructors, so the navigation code can build every screen by name while each
// screen lives in its own module. A screen that no module has registered yet builds an empty layer.
#pragma once
#include "app/BattleResult.h"
#include "engine/Node.h"
#include <functional>
#include <optional>
#include <string>

enum class ScreenId {
    Index,        // home screen (tag 2 of the home scene)
    TopLayer,     // top bar of the home scene
    TouchEffect,  // touch sparks over the home scene
    WinLayer,     // after a won battle
    LoseLayer,    // after a lost battle
    Map,          // world map
    Plane,        // plane screen
    PlaneShow,    // plane showcase
    Consolidate,  // strengthen screen
    Upgrade,      // advance screen
    Lottery,      // lottery screen
    Equipment,    // equipment list of a slot
    Depot,        // depot overlay
    BuyDiamond,   // coin exchange overlay
    LoadingLayer, // loading screen before a battle
    MainBg,       // battle background
    MainLayer,    // battle layer
    MainLayerUI,  // battle HUD
    PauseDialog,  // battle pause dialog
    Task,         // task screen overlay
    Shop,         // shop overlay
};

struct ScreenArgs {
    int value = 0;         // a slot, a level id or a plain number, as the screen reads it
    double levelPower = 0; // enemy power of a level
    std::optional<BattleResult> result;
    bool hasValue = false;
    std::string text;              // a kind named by text, e.g. "coins" for the coin exchange
    std::function<void()> handler; // a continuation some overlays call (the task screen after a claim)
};

using ScreenFactory = std::function<engine::NodePtr(const ScreenArgs&)>;

void registerScreen(ScreenId id, ScreenFactory factory);
bool isScreenRegistered(ScreenId id);
// The registered screen, or an empty layer (with a console line) for one not built yet.
engine::NodePtr makeScreen(ScreenId id, const ScreenArgs& args = {});
const char* screenName(ScreenId id);

// Forgets every registration.
void clearScreens();
// Registers every screen module of the game (after forgetting any earlier registrations); called at start-up.
void registerScreens();
