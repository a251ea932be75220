/*
 * Maps each screen id to the factory that builds it. Registration fills the map, and makeScreen
 * looks an id up, runs its factory and either returns a node or logs and throws, so callers never
 * receive null.
 */
#include "app/ScreenRegistry.h"

#include "engine/Log.h"
#include <map>
#include <stdexcept>
#include <string>
#include <variant>

namespace {
std::map<ScreenId, ScreenFactory>& registry() {
    static std::map<ScreenId, ScreenFactory> r;
    return r;
}
} // namespace

void registerScreen(ScreenId id, ScreenFactory factory) {
    // Registering an id again replaces its factory.
    registry()[id] = std::move(factory);
}

void clearScreens() {
    registry().clear();
}

bool isScreenRegistered(ScreenId id) {
    return registry().count(id) != 0;
}

const char* screenName(ScreenId id) {
    switch (id) {
// Cases come from the same list as the enum, so a new screen gets its name without an edit here.
#define HALVORINTH_SCREEN_NAME(name, make)                                                                   \
    case ScreenId::name:                                                                                     \
        return #name;
        HALVORINTH_SCREENS(HALVORINTH_SCREEN_NAME)
#undef HALVORINTH_SCREEN_NAME
    }
    return "?";
}

engine::NodePtr makeScreen(ScreenId id, const ScreenArgs& args) {
    auto it = registry().find(id);
    std::string fault = it == registry().end() ? " is not registered" : " was not built";
    engine::NodePtr node;
    try {
        // An empty factory is skipped rather than called, and ends as "was not built".
        if (it != registry().end() && it->second) node = it->second(args);
    } catch (const std::bad_variant_access&) {
        fault = " was given arguments of another kind";
    }
    if (node) return node;
    const std::string why = std::string("screen ") + screenName(id) + fault;
    engine::logError("%s", why.c_str());
    throw std::logic_error(why);
}
