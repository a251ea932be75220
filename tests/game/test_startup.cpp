// The road from start-up to the home scene, driven headless through the real game: the splash preload,
// taps before and after it, the fade, the home scene's preload and content, and determinism.
#include "app/MyApp.h"
#include "app/ScreenRegistry.h"
#include "app/layers/SplashLayer.h"
#include "app/layers/guide/GuideProgress.h"
#include "app/scenes/IndexScene.h"
#include "configofgame.h"
#include "engine/Services.h"
#include "engine/SpriteFrameCache.h"
#include "engine/Texture.h"
#include "engine/TextureCache.h"
#include "support/GameHarness.h"

#include <fstream>
#include <gtest/gtest.h>
#include <iterator>

namespace {

std::string readBytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}

// Frame at which the splash's start prompt first shows, stepping one frame at a time.
int stepUntilPromptShows(GameHarness& game, int limit) {
    for (int i = 0; i < limit; ++i) {
        auto* prompt = game.scene()->getChildren().front()->getChildByTag(SplashLayer::TAG_START_PROMPT);
        if (prompt && prompt->isVisible()) return int(game.frame());
        game.step();
    }
    return -1;
}

TEST(Startup, SplashIgnoresTapsUntilItsPreloadIsDoneThenFadesToHome) {
    GameHarness game;
    game.start();
    game.step();
    ASSERT_EQ(game.sceneName(), "SplashScene");

    // A tap in the first half second and one during the preload do nothing.
    game.step(10);
    game.tap(320, 500);
    game.step(25);
    game.tap(320, 500);
    EXPECT_EQ(game.sceneName(), "SplashScene");
    EXPECT_FALSE(engine::Director::instance().isInTransition());

    int shown = stepUntilPromptShows(game, 200);
    ASSERT_GT(shown, 30);
    // Every atlas of the splash is in the frame cache by the time the prompt shows.
    for (auto& pair : SplashLayer::preloadList()) {
        EXPECT_TRUE(engine::services().files.exists(pair.texture)) << pair.texture;
    }
    EXPECT_TRUE(engine::SpriteFrameCache::instance().size() > 0);

    const engine::TexturePtr splash =
        engine::TextureCache::instance().getTextureForKey(GAME_IMAGE.SPLASH_IMAGE);
    ASSERT_NE(splash, nullptr);
    const SDL_Surface* before = splash->surface();
    game.tap(320, 500); // taken in the frame after the prompt showed
    std::uint64_t tapFrame = game.frame();
    EXPECT_EQ(game.sceneName(), "IndexScene");
    EXPECT_TRUE(engine::Director::instance().isInTransition());
    // A second tap during the fade goes nowhere.
    game.tap(320, 500);
    while (engine::Director::instance().isInTransition())
        game.step();
    EXPECT_EQ(game.frame() - tapFrame, 30u);
    EXPECT_EQ(game.sceneName(), "IndexScene");
    // Decoded on the loader's worker when the splash left; the pixels arrive in the next frame.
    game.step();
    EXPECT_NE(splash->surface(), before) << "the splash picture was not read again when the splash left";
}

TEST(Startup, ARunEndingOnTheSplashDecodesNothingOnTheWayOut) {
    GameHarness game;
    game.start();
    game.step(2);
    ASSERT_EQ(game.sceneName(), "SplashScene");
    const engine::TexturePtr splash =
        engine::TextureCache::instance().getTextureForKey(GAME_IMAGE.SPLASH_IMAGE);
    ASSERT_NE(splash, nullptr);
    const SDL_Surface* shown = splash->surface();
    engine::Director::instance().reset();
    EXPECT_EQ(splash->surface(), shown);
}

TEST(Startup, HomeScenePreloadsElevenPairsOnePerTickThenBuildsItsContent) {
    GameHarness game;
    GuideProgress::store(GuideProgress::DONE); // no tutorial overlay among the children
    MyApp::enterIndexScene();
    game.step();
    auto* scene = game.scene();
    ASSERT_EQ(scene->getName(), "IndexScene");
    EXPECT_EQ(scene->getChildByTag(IndexScene::TAG_CONTENT), nullptr);
    int frames = 1;
    while (!scene->getChildByTag(IndexScene::TAG_CONTENT) && frames < 100) {
        game.step();
        ++frames;
    }
    // Frame 1: the 0 s delay ends; frames 2..12 each start one load, which reports in the next frame;
    // frame 13 finds the eleventh done and builds.
    EXPECT_EQ(frames, 13);
    for (auto& pair : IndexScene::preloadList())
        EXPECT_TRUE(engine::services().files.exists(pair.texture)) << pair.texture;
    auto* top = scene->getChildByTag(IndexScene::TAG_TOP_BAR);
    auto* content = scene->getChildByTag(IndexScene::TAG_CONTENT);
    ASSERT_TRUE(top && content);
    EXPECT_EQ(top->getLocalZOrder(), IndexScene::Z_TOP_BAR);
    EXPECT_EQ(content->getLocalZOrder(), IndexScene::Z_CONTENT);
    EXPECT_EQ(scene->getChildrenCount(), 4u); // background, top bar, content, touch sparks
}

TEST(Startup, TheHomeBackdropIsDecodedByThePreloadBeforeTheBuild) {
    GameHarness game;
    GuideProgress::store(GuideProgress::DONE);
    MyApp::enterIndexScene();
    auto& textures = engine::TextureCache::instance();
    ASSERT_EQ(textures.getTextureForKey(GAME_IMAGE.INDEX_BG_IMAGE), nullptr);
    game.step();
    auto* scene = game.scene();
    bool cachedBeforeBuild = false;
    for (int frames = 1; !scene->getChildByTag(IndexScene::TAG_CONTENT) && frames < 100; ++frames) {
        cachedBeforeBuild = textures.getTextureForKey(GAME_IMAGE.INDEX_BG_IMAGE) != nullptr;
        game.step();
    }
    // The frame that builds the screen finds the picture decoded rather than decoding it itself.
    EXPECT_TRUE(cachedBeforeBuild);
}

TEST(Startup, BattleResultChoosesWinOrLoseAndToLayerSwapsTheContent) {
    struct Case {
        IndexSceneArg arg;
        const char* content;
    };
    const Case cases[] = {
        {BattleResult{0.4, 3, 1}, "win"}, // any hit points left count as a win
        {BattleResult{0.0, 3, 1}, "lose"},
        {IndexSceneArg{10}, "home"},
        {IndexSceneArg{}, "home"},
    };
    for (const auto& c : cases) {
        GameHarness game;
        auto named = [](const char* n) {
            return [n](const ScreenArgs&) {
                auto l = engine::Layer::create();
                l->setName(n);
                return l;
            };
        };
        registerScreen(ScreenId::WinLayer, named("win"));
        registerScreen(ScreenId::LoseLayer, named("lose"));
        registerScreen(ScreenId::Index, named("home"));
        registerScreen(ScreenId::Map, named("map"));
        MyApp::enterIndexScene(c.arg);
        // With an argument the loading animation plays first; step until the content is built.
        for (int i = 0; i < 1200 && !game.scene()->getChildByTag(IndexScene::TAG_CONTENT); ++i)
            game.step();
        auto* content = game.scene()->getChildByTag(IndexScene::TAG_CONTENT);
        ASSERT_NE(content, nullptr);
        EXPECT_EQ(content->getName(), c.content);

        MyApp::enterMapScene();
        content = game.scene()->getChildByTag(IndexScene::TAG_CONTENT);
        EXPECT_EQ(content->getName(), "map");
        EXPECT_EQ(content->getLocalZOrder(), -1);
        MyApp::enterIndexLayer();
        EXPECT_EQ(game.scene()->getChildByTag(IndexScene::TAG_CONTENT)->getName(), "home");
        registerScreens();
    }
}

TEST(Startup, TwoIdenticalRunsDrawIdenticalScreens) {
    auto run = [](const std::string& path) {
        GameHarness game;
        game.start();
        game.step(70);
        game.tap(320, 500);
        game.step(14); // mid-fade
        EXPECT_TRUE(game.screenshot(path + "-fade.png"));
        game.step(60);
        EXPECT_TRUE(game.screenshot(path + "-home.png"));
    };
    const std::string dir = testing::TempDir();
    run(dir + "run1");
    run(dir + "run2");
    for (const char* s : {"-fade.png", "-home.png"}) {
        std::string a = readBytes(dir + "run1" + s), b = readBytes(dir + "run2" + s);
        EXPECT_GT(a.size(), 1000u);
        EXPECT_EQ(a, b) << s;
    }
}

} // namespace
