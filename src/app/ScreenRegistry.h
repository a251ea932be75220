// One registry of screen constructors, so the navigation code can build every screen by name while each
// screen lives in its own module. Every screen is registered at start-up; asking for one that is not
// (a test that registered only some) is a fault in the code and fails loudly.
#pragma once
#include "app/BattleResult.h"
#include "app/ScreenList.h"
#include "engine/Node.h"
#include <functional>
#include <optional>
#include <string>

enum class ScreenId {
#define HALVORINTH_SCREEN_ID(name, make) name,
    HALVORINTH_SCREENS(HALVORINTH_SCREEN_ID)
#undef HALVORINTH_SCREEN_ID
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
// The registered screen. An unregistered screen, or a factory that builds nothing, logs an error and
// throws std::logic_error naming the screen.
engine::NodePtr makeScreen(ScreenId id, const ScreenArgs& args = {});
const char* screenName(ScreenId id);

// Forgets every registration.
void clearScreens();
// Registers every screen module of the game (after forgetting any earlier registrations); called at start-up.
void registerScreens();
