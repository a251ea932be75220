// An empty running scene for the battle's objects (plane, beams, pickups): the game's search paths and
// screen metrics, a fixed seed, and frames stepped by the test.
#pragma once
#include "display.h"
#include "engine/Director.h"
#include "support/GameHarness.h"

#include <filesystem>
#include <gtest/gtest.h>
#include <string>

class BattleObjectsTest : public ::testing::Test {
  protected:
    void SetUp() override {
        scene = display::newScene();
        engine::Director::instance().runWithScene(scene);
        game.step();
    }
    // Where pictures of a test go: the build folder, never the source tree.
    static std::string shotPath(const std::string& name) {
        const auto folder = std::filesystem::path(GAME_BINARY).parent_path() / "battle-objects";
        std::filesystem::create_directories(folder);
        return (folder / (name + ".png")).string();
    }

    GameHarness game;
    engine::ScenePtr scene;
};
