// The home scene after a battle: the loading armature's intro, its 2 s loop, its last movement over the
// preload, and the content once the preload is done.
#include "HomeTestEnv.h"

#include "engine/Armature.h"

namespace {

TEST_F(HomeTest, AfterABattleTheLoadingAnimationRunsBeforeThePreload) {
    MyApp::enterIndexScene(10);
    game.step();
    auto* loading = dynamic_cast<engine::Armature*>(game.scene()->getChildByTag(IndexScene::TAG_LOADING));
    ASSERT_NE(loading, nullptr);
    EXPECT_EQ(loading->getLocalZOrder(), IndexScene::Z_LOADING);
    EXPECT_EQ(loading->getPosition(), (engine::Vec2{320, 480}));
    EXPECT_EQ(loading->getAnimation()->getCurrentMovementID(), "loading1");

    // The intro lasts 30 frames in the fixture; then the loop plays for 2 s with nothing loaded.
    int frames = 1;
    while (loading->getAnimation()->getCurrentMovementID() == "loading1" && frames < 100) {
        game.step();
        ++frames;
    }
    EXPECT_EQ(loading->getAnimation()->getCurrentMovementID(), "loading2");
    EXPECT_LE(frames, 32);
    game.step(119);
    EXPECT_EQ(loading->getAnimation()->getCurrentMovementID(), "loading2");
    EXPECT_EQ(game.scene()->getChildByTag(IndexScene::TAG_TOP_BAR), nullptr);
    game.step(1);
    EXPECT_EQ(loading->getAnimation()->getCurrentMovementID(), "loading3");

    // The preload ends: the animation goes and the content comes.
    game.step(20);
    EXPECT_EQ(game.scene()->getChildByTag(IndexScene::TAG_LOADING), nullptr);
    EXPECT_NE(game.scene()->getChildByTag(IndexScene::TAG_TOP_BAR), nullptr);
    EXPECT_NE(game.scene()->getChildByTag(IndexScene::TAG_CONTENT), nullptr);
}

// A broken animation file is reported and skipped: the player still reaches the home screen.
TEST_F(HomeTest, ABrokenLoadingAnimationStillLeadsHome) {
    auto& files = engine::services().files;
    auto paths = files.searchPaths();
    paths.insert(paths.begin(), std::string(TEST_DATA_DIR) + "/topbar-broken/");
    files.setSearchPaths(paths);
    MyApp::enterIndexScene(10);
    game.step();
    EXPECT_EQ(game.scene()->getChildByTag(IndexScene::TAG_LOADING), nullptr);
    game.step(19);
    EXPECT_NE(game.scene()->getChildByTag(IndexScene::TAG_CONTENT), nullptr);
}

TEST_F(HomeTest, WithoutAnArgumentThereIsNoLoadingAnimation) {
    MyApp::enterIndexScene();
    game.step();
    EXPECT_EQ(game.scene()->getChildByTag(IndexScene::TAG_LOADING), nullptr);
    game.step(19);
    EXPECT_NE(game.scene()->getChildByTag(IndexScene::TAG_TOP_BAR), nullptr);
}

} // namespace
