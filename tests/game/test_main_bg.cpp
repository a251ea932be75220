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

class MainBgTest : public ::testing::Test {
  protected:
    void SetUp() override { dataUser::load(); }

    // The background on a scene of its own.
    engine::Node* showBackground(int level) {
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
    static std::vector<float> ys(engine::Node* bg, int tag) {
        std::vector<float> out;
        for (auto& c : bg->getChildByTag(tag)->getChildren())
            out.push_back(c->getPositionY());
        return out;
    }

    GameHarness game;
};

class BackgroundSet : public MainBgTest, public ::testing::WithParamInterface<int> {};

TEST_P(BackgroundSet, BackTilesMeetEdgeToEdgeAndCoverTheScreenEveryFrame) {
    const int sceneID = GetParam();
    const int level = levelOfScene(sceneID);
    ASSERT_GT(level, 0);
    engine::Node* bg = showBackground(level);
    const float speed = sceneID == MainBg::SLOW_SCENE ? 0.5f : 2.f;
    // Long enough for several wraps of each tile, even at the slow speed.
    const int frames = int(4 * 2 * MainBg::TILE_HEIGHT / speed);
    int wraps = 0;
    float lastLow = 0;
    for (int f = 0; f < frames; ++f) {
        game.step();
        std::vector<float> y = ys(bg, MainBg::TAG_BACK);
        ASSERT_EQ(y.size(), 2u);
        std::sort(y.begin(), y.end());
        ASSERT_FLOAT_EQ(y[1] - y[0], MainBg::TILE_HEIGHT) << "frame " << f;
        ASSERT_LE(y[0], 0) << "frame " << f;
        ASSERT_GE(y[1] + MainBg::TILE_HEIGHT, display::height) << "frame " << f;
        wraps += y[0] > lastLow;
        lastLow = y[0];
    }
    EXPECT_GE(wraps, 4);
    // Mid-scroll with the seam of the back tiles and the other layers' sprites on the screen.
    const int shown = int(MainBg::TILE_HEIGHT / speed * 0.3f);
    game.step(shown);
    EXPECT_TRUE(
        game.screenshot((shotFolder() / ("background-" + std::to_string(sceneID) + ".png")).string()));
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
