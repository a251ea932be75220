// The one list of screens: every screen on it is registered at start-up under its own name, and asking
// for a screen that is not registered, or with arguments it does not take, fails loudly instead of
// showing an empty layer.
#include "app/ScreenRegistry.h"

#include "engine/Log.h"
#include <gtest/gtest.h>
#include <set>
#include <stdexcept>
#include <string>
#include <vector>

namespace {

const std::vector<ScreenId> ALL = {
#define HALVORINTH_SCREEN_LISTED(name, make) ScreenId::name,
    HALVORINTH_SCREENS(HALVORINTH_SCREEN_LISTED)
#undef HALVORINTH_SCREEN_LISTED
};

TEST(ScreenRegistry, EveryListedScreenIsRegisteredUnderItsOwnName) {
    registerScreens();
    std::set<std::string> names;
    for (ScreenId id : ALL) {
        EXPECT_TRUE(isScreenRegistered(id)) << screenName(id);
        EXPECT_TRUE(names.insert(screenName(id)).second) << "two screens named " << screenName(id);
    }
    EXPECT_EQ(names.count("?"), 0u);
}

TEST(ScreenRegistry, AnUnregisteredScreenOneThatBuildsNothingOrWrongArgumentsFailLoudlyByName) {
    std::vector<std::string> logged;
    engine::setLogSink([&](engine::LogLevel level, std::string_view line) {
        if (level == engine::LogLevel::Error) logged.emplace_back(line);
    });
    clearScreens();
    registerScreen(ScreenId::Shop, [](const ScreenArgs&) { return engine::NodePtr(); });
    const std::pair<ScreenId, const char*> cases[] = {{ScreenId::Depot, "Depot is not registered"},
                                                      {ScreenId::Shop, "Shop was not built"}};
    for (const auto& [id, why] : cases) {
        logged.clear();
        try {
            makeScreen(id);
            ADD_FAILURE() << screenName(id) << " built without a complaint";
        } catch (const std::logic_error& e) {
            EXPECT_NE(std::string(e.what()).find(why), std::string::npos) << e.what();
        }
        ASSERT_EQ(logged.size(), 1u);
        EXPECT_NE(logged[0].find(why), std::string::npos) << logged[0];
    }
    // A screen given arguments of another kind than it takes, or none where it needs some.
    registerScreens();
    for (const ScreenArgs& wrong : {ScreenArgs{ExchangeArg{"coins"}}, ScreenArgs{}}) {
        logged.clear();
        EXPECT_THROW(makeScreen(ScreenId::Consolidate, wrong), std::logic_error);
        ASSERT_EQ(logged.size(), 1u);
        EXPECT_NE(logged[0].find("Consolidate was given arguments of another kind"), std::string::npos)
            << logged[0];
    }
    engine::setLogSink({});
}

} // namespace
