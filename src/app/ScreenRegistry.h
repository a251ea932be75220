// One registry of screen constructors, so the navigation code can build every screen by name while each
// screen lives in its own module. Every screen is registered at start-up; asking for one that is not
// (a test that registered only some) is a fault in the code and fails loudly.
#pragma once
#include "app/BattleResult.h"
#include "app/ScreenList.h"
#include "engine/Node.h"
#include <functional>
#include <string>
#include <variant>
#include <vector>

enum class ScreenId {
#define HALVORINTH_SCREEN_ID(name, make) name,
    HALVORINTH_SCREENS(HALVORINTH_SCREEN_ID)
#undef HALVORINTH_SCREEN_ID
};

// What a screen is built from; each screen takes its own kind, or none (std::monostate).
struct SlotArg {
    int slot = 1; // the strengthen and advance screens and the equipment list: the slot 1..4
};
struct PassedValue {
    int value = 0; // the plane screen and the showcase: a value passed on as the caller gives it
};
struct LevelArg {
    int levelId = 0;
    double levelPower = 0; // the level's enemy power (the loading screen and the battle layer read it)
};
struct ExchangeArg {
    std::string kind; // "coins", the only exchange there is
};
struct TaskArg {
    std::function<void()> afterClaim; // the task screen calls it after each claim
};
// The win screen of a battle already settled into the record, with the items it granted in slot order.
struct SettledWin {
    BattleResult result;
    std::vector<int> drops;
    engine::NodePtr built; // the screen already built for them in an earlier frame, if it was
};
using ScreenArgs = std::variant<std::monostate, SlotArg, PassedValue, LevelArg, BattleResult, ExchangeArg, TaskArg,
                                SettledWin>;

using ScreenFactory = std::function<engine::NodePtr(const ScreenArgs&)>;

void registerScreen(ScreenId id, ScreenFactory factory);
bool isScreenRegistered(ScreenId id);
// The registered screen. An unregistered screen, arguments of another kind than the screen takes, or a
// factory that builds nothing, log an error and throw std::logic_error naming the screen.
engine::NodePtr makeScreen(ScreenId id, const ScreenArgs& args = {});
const char* screenName(ScreenId id);

// Forgets every registration.
void clearScreens();
// Registers every screen module of the game (after forgetting any earlier registrations); called at start-up.
void registerScreens();
