// The battle background and the boss warning: the back tiles always meet edge to edge and cover the
// screen, the slow set scrolls at a quarter of the speeds, and the warning leaves after 4 s. Pictures of
// every background set in motion and of the warning go to battle-screens/ in the build folder.
#include "app/MyApp.h"
#include "app/layers/MainBg.h"
#include "app/layers/WarningLayer.h"
#include "app/tables/dataLevel.h"
#include "app/tables/dataUser.h"
#include "configofgame.h"
#include "display.h"
#include "engine/Services.h"
#include "support/GameHarness.h"

#include <algorithm>
#include <filesystem>
#include <gtest/gtest.h>

namespace {

std::filesystem::path shotFolder() {
    auto folder = std::filesystem::path(GAME_BINARY).parent_path() / "battle-screens";
    std::filesystem::create_directories(folder);
    return folder;
}

// The first level of each background set.
int levelOfScene(int sceneID) {
    for (int level = 1; level <= dataLevel::getLevelCnt(); ++level)
        if (dataLevel::getLevel(level)->sceneID == sceneID) return level;
    return 0;
}

// The background on a scene of its own.
engine::Node* showBackground(GameHarness& game, int level) {
    auto scene = display::newScene();
    auto bg = MainBg::create(level);
    engine::Node* out = bg.get();
    scene->addChild(bg);
    auto& director = engine::Director::instance();
    if (director.getRunningScene())
        director.replaceScene(scene);
    else
        director.runWithScene(scene);
    game.step();
    return out;
}

std::vector<float> ys(engine::Node* bg, int tag) {
    std::vector<float> out;
    for (auto& c : bg->getChildByTag(tag)->getChildren())
        out.push_back(c->getPositionY());
    return out;
}

// Steps the background through several wraps of each tile: the copies always follow each other edge to
// edge and cover the visible height. Returns the wraps seen.
int expectTilesCoverTheScreen(GameHarness& game, engine::Node* bg, float speed) {
    const int frames = int(4 * 2 * MainBg::TILE_HEIGHT / speed);
    int wraps = 0;
    float lastLow = 0;
    for (int f = 0; f < frames; ++f) {
        game.step();
        std::vector<float> y = ys(bg, MainBg::TAG_BACK);
        EXPECT_GE(y.size(), 2u);
        if (y.size() < 2) return wraps;
        std::sort(y.begin(), y.end());
        for (std::size_t i = 1; i < y.size(); ++i)
            if (y[i] - y[i - 1] != MainBg::TILE_HEIGHT) {
                ADD_FAILURE() << "copies " << i - 1 << " and " << i << " apart by " << y[i] - y[i - 1]
                              << ", frame " << f;
                return wraps;
            }
        if (y.front() > 0 || y.back() + MainBg::TILE_HEIGHT < display::height) {
            ADD_FAILURE() << "the tiles span " << y.front() << " to " << y.back() + MainBg::TILE_HEIGHT
                          << " of a " << display::height << " high screen, frame " << f;
            return wraps;
        }
        wraps += y.front() > lastLow;
        lastLow = y.front();
    }
    return wraps;
}

class MainBgTest : public ::testing::Test {
  protected:
    void SetUp() override { dataUser::load(); }
    engine::Node* showBackground(int level) { return ::showBackground(game, level); }
    static std::vector<float> ys(engine::Node* bg, int tag) { return ::ys(bg, tag); }

    GameHarness game;
};

class BackgroundSet : public MainBgTest, public ::testing::WithParamInterface<int> {};

TEST_P(BackgroundSet, BackTilesMeetEdgeToEdgeAndCoverTheScreenEveryFrame) {
    const int sceneID = GetParam();
    const int level = levelOfScene(sceneID);
    ASSERT_GT(level, 0);
    engine::Node* bg = showBackground(level);
    const float speed = sceneID == MainBg::SLOW_SCENE ? 0.5f : 2.f;
    // The window the battle is laid out for takes exactly two copies.
    EXPECT_EQ(ys(bg, MainBg::TAG_BACK).size(), 2u);
    EXPECT_GE(expectTilesCoverTheScreen(game, bg, speed), 4);
    // Mid-scroll with the seam of the back tiles and the other layers' sprites on the screen.
    const int shown = int(MainBg::TILE_HEIGHT / speed * 0.3f);
    game.step(shown);
    EXPECT_TRUE(
        game.screenshot((shotFolder() / ("background-" + std::to_string(sceneID) + ".png")).string()));
}

// A window taller than the 1140 the battle is laid out for (540 x 1170 shows 1387) shows no band above the
// tiles: a third copy follows them, and the full-height sprites of sets 2, 6 and 7 do the same.
TEST(TallWindowBackground, EverySetCoversTheScreenEveryFrame) {
    GameHarness game(540, 1170);
    dataUser::load();
    ASSERT_GT(display::height, MainBg::TILE_HEIGHT);
    for (int sceneID = 1; sceneID <= 7; ++sceneID) {
        SCOPED_TRACE("scene " + std::to_string(sceneID));
        engine::Node* bg = showBackground(game, levelOfScene(sceneID));
        const float speed = sceneID == MainBg::SLOW_SCENE ? 0.5f : 2.f;
        EXPECT_GE(expectTilesCoverTheScreen(game, bg, speed), 4);
        if (sceneID == 2 || sceneID == 6 || sceneID == 7) {
            EXPECT_EQ(ys(bg, MainBg::TAG_MIDDLE).size(), ys(bg, MainBg::TAG_BACK).size());
            EXPECT_EQ(ys(bg, MainBg::TAG_FRONT).size(), ys(bg, MainBg::TAG_BACK).size());
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Sets, BackgroundSet, ::testing::Range(1, 8),
                         [](const auto& info) { return "scene" + std::to_string(info.param); });

TEST_F(MainBgTest, TheSlowSetScrollsAtAQuarterOfTheSpeeds) {
    struct Case {
        int sceneID;
        float back, middle, front;
    };
    // Sets 2 and 6 are built alike, so only the speeds differ.
    for (Case c : {Case{2, 2, 4, 8}, Case{6, 0.5f, 1, 2}}) {
        SCOPED_TRACE("scene " + std::to_string(c.sceneID));
        engine::Node* bg = showBackground(levelOfScene(c.sceneID));
        const auto back = ys(bg, MainBg::TAG_BACK), middle = ys(bg, MainBg::TAG_MIDDLE),
                   front = ys(bg, MainBg::TAG_FRONT);
        ASSERT_EQ(middle.size(), 2u);
        ASSERT_EQ(front.size(), 2u);
        game.step(10);
        for (std::size_t i = 0; i < 2; ++i) {
            EXPECT_FLOAT_EQ(back[i] - ys(bg, MainBg::TAG_BACK)[i], 10 * c.back);
            EXPECT_FLOAT_EQ(middle[i] - ys(bg, MainBg::TAG_MIDDLE)[i], 10 * c.middle);
            EXPECT_FLOAT_EQ(front[i] - ys(bg, MainBg::TAG_FRONT)[i], 10 * c.front);
        }
    }
}

TEST_F(MainBgTest, TheWarningPlaysItsSoundAndLeavesAfterFourSeconds) {
    display::addSpriteFramesWithFile(GAME_IMAGE.WARNING_FILE, GAME_IMAGE.WARNING_IMAGE);
    engine::Node* bg = showBackground(levelOfScene(3));
    auto* audio = dynamic_cast<engine::RecordingAudio*>(engine::services().audio.get());
    ASSERT_NE(audio, nullptr);
    audio->events.clear();
    auto warning = WarningLayer::create();
    bg->getParent()->addChild(warning, 10);
    ASSERT_FALSE(audio->events.empty());
    EXPECT_EQ(audio->events.back().what, "effect");
    EXPECT_TRUE(audio->events.back().path.ends_with("warning_effect.wav")) << audio->events.back().path;

    game.step(120);
    EXPECT_TRUE(game.screenshot((shotFolder() / "boss-warning.png").string()));
    game.step(119);
    EXPECT_NE(warning->getParent(), nullptr);
    game.step();
    EXPECT_EQ(warning->getParent(), nullptr);
}

} // namespace
