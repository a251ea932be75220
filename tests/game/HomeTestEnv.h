// A home scene booted headless with a fresh player record, a settable clock and the home scene's test
// fixtures (the badge particle, the loading armature) found before the generated art.
#pragma once
#include "app/MyApp.h"
#include "app/layers/guide/GuideProgress.h"
#include "app/scenes/IndexScene.h"
#include "app/tables/dataUser.h"
#include "configofgame.h"
#include "engine/Services.h"
#include "support/GameHarness.h"

#include <functional>
#include <gtest/gtest.h>
#include <string>

class HomeTest : public ::testing::Test {
  protected:
    void SetUp() override {
        auto& files = engine::services().files;
        auto paths = files.searchPaths();
        paths.insert(paths.begin(), std::string(TEST_DATA_DIR) + "/topbar/");
        files.setSearchPaths(paths);
        dataUser::load();
    }

    static engine::DateTime at(const std::string& iso) {
        auto t = engine::DateTime::parseIso(iso);
        EXPECT_TRUE(t) << iso;
        return t.value_or(engine::DateTime{});
    }
    static void setClock(const std::string& iso) {
        static_cast<engine::FixedClock&>(*engine::services().clock).set(at(iso));
    }
    // Currencies live in the settings as well as the record; both are set, as the game keeps them.
    static void setCurrencies(int energy, int diamond, int coins) {
        UserData& u = dataUser::user_data();
        u.energy = energy;
        u.diamond = diamond;
        u.coins = coins;
        saveData();
    }

    // A test that has not chosen a tutorial step gets none: the home screen's own tutorial would take
    // every tap meant for what is tested.
    void enterHome() {
        if (!GuideProgress::isSet()) GuideProgress::store(GuideProgress::DONE);
        MyApp::enterIndexScene();
        game.step(20);
        ASSERT_EQ(game.sceneName(), "IndexScene");
    }
    // Taps the middle of a node, in world space.
    void tapNode(engine::Node* node) {
        ASSERT_NE(node, nullptr);
        const engine::Size s = node->getContentSize();
        const engine::Vec2 p = node->convertToWorldSpace({s.width / 2, s.height / 2});
        game.tap(p.x, p.y);
    }

    GameHarness game;
};

// Every text shown under a node (TrueType labels, text widgets and bitmap labels), depth first; whether
// one of them reads `text` once its line breaks are taken for spaces.
std::vector<std::string> textsUnder(const engine::Node* node);
bool showsText(const engine::Node* node, const std::string& text);
