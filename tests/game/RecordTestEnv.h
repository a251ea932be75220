// A fresh set of test services and an empty writable folder for each player-record test.
#pragma once
#include "app/tables/dataUser.h"
#include "configofgame.h"
#include "engine/Services.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

class RecordTest : public ::testing::Test {
  protected:
    void SetUp() override {
        // The services come first, since the folder belongs to them. The path is kept so that
        // TearDown removes this same folder.
        engine::installTestServices();
        dir_ = engine::services().files.writablePath();
    }
    void TearDown() override {
        // With an error code, a failed removal does not throw out of TearDown.
        std::error_code ec;
        std::filesystem::remove_all(dir_, ec);
    }

    // The cast is unchecked: it holds only while the installed settings are a MemoryUserSettings.
    engine::MemoryUserSettings& settings() {
        return static_cast<engine::MemoryUserSettings&>(*engine::services().settings);
    }
    // Joined without a separator, so the folder's path must end in one.
    std::string savePath() const { return dir_ + SAVE_FILE_NAME; }
    bool saveExists() const { return std::filesystem::exists(savePath()); }

    // Copies a fixture of tests/data/save over the save file.
    void placeSave(const std::string& fixture) {
        std::filesystem::copy_file(std::string(TEST_DATA_DIR) + "/save/" + fixture, savePath(),
                                   std::filesystem::copy_options::overwrite_existing);
    }
    // A missing save reads as empty text, on which parse throws.
    nlohmann::json savedJson() const {
        std::ifstream in(savePath());
        std::stringstream text;
        text << in.rdbuf();
        return nlohmann::json::parse(text.str());
    }
    // Writes the settings only and leaves the player record alone.
    void setCurrencies(int energy, int diamond, int coins) {
        settings().setInt(GAME_KEY.ENERGY_NUM, energy);
        settings().setInt(GAME_KEY.DIAMOND_NUM, diamond);
        settings().setInt(GAME_KEY.COINS_NUM, coins);
    }

    std::string dir_;
};
