// The scene changes of a player's first minutes build their screens from pictures already decoded on
// workers: a picture decoded on the game thread holds the frame that builds the screen for the whole
// decode, the hitch a player sees at the change.
#include "app/BattleResult.h"
#include "app/MyApp.h"
#include "app/layers/guide/GuideProgress.h"
#include "app/tables/dataUser.h"
#include "engine/TextureCache.h"
#include "support/GameHarness.h"

#include <functional>
#include <gtest/gtest.h>
#include <ostream>
#include <string>

namespace {

void tapNode(GameHarness& game, const std::string& name) {
    engine::Node* n = game.findByName(name);
    ASSERT_NE(n, nullptr) << name;
    const engine::Vec2 p = n->getParent()->convertToWorldSpace(n->getPosition());
    game.tap(p.x, p.y);
}

// A returning player on the home screen, its content built.
void returningPlayerAtHome(GameHarness& game) {
    dataUser::load();
    GuideProgress::store(GuideProgress::DONE);
    MyApp::enterIndexScene();
    game.step(90);
}

struct Change {
    const char* name;
    std::function<void(GameHarness&)> before; // to just before the change
    std::function<void(GameHarness&)> act;
    int frames;             // the frames of the change
    const char* sceneAfter; // the scene shown at the end
    const char* nodeAfter;  // a node of the screen the change builds
};

void PrintTo(const Change& c, std::ostream* os) {
    *os << c.name;
}

class SceneChangeDecodes : public testing::TestWithParam<Change> {};

TEST_P(SceneChangeDecodes, BuildFromPicturesDecodedAhead) {
    const Change& c = GetParam();
    GameHarness game;
    c.before(game);
    const std::size_t before = engine::TextureCache::instance().gameThreadDecodes();
    c.act(game);
    for (int i = 0; i < c.frames; ++i) {
        game.step();
        game.draw();
    }
    EXPECT_EQ(game.sceneName(), c.sceneAfter);
    EXPECT_NE(game.findByName(c.nodeAfter), nullptr) << c.nodeAfter;
    EXPECT_EQ(engine::TextureCache::instance().gameThreadDecodes(), before)
        << "pictures decoded on the game thread during " << c.name;
}

INSTANTIATE_TEST_SUITE_P(
    FirstMinutes, SceneChangeDecodes,
    testing::Values(
        // A new player: the splash, then the home screen with its first tutorial box and the demo plane.
        Change{"splash to home",
               [](GameHarness& game) {
                   game.start();
                   game.step(200);
               },
               [](GameHarness& game) { game.tap(320, 400); }, 90, "IndexScene", "TextGuideLayer"},
        Change{"home to map", returningPlayerAtHome, [](GameHarness& game) { tapNode(game, "btn_start"); },
               60, "IndexScene", "MapLayer"},
        Change{"home to hangar", returningPlayerAtHome, [](GameHarness&) { MyApp::enterPlaneScene(); }, 60,
               "IndexScene", "Image_pedestal"},
        // The level's load and the battle scene it leads to, with the player's plane.
        Change{"level info to battle",
               [](GameHarness& game) {
                   returningPlayerAtHome(game);
                   tapNode(game, "btn_start");
                   game.step(60);
                   tapNode(game, "level1");
                   game.step(40);
               },
               [](GameHarness& game) { tapNode(game, "Button_2"); }, 240, "MainScene", "MainLayer"},
        Change{"win screen",
               [](GameHarness&) {
                   dataUser::load();
                   GuideProgress::store(GuideProgress::DONE);
               },
               [](GameHarness&) {
                   MyApp::enterIndexScene(BattleResult{100, 250, 1});
               },
               400, "IndexScene", "Image_banner"}),
    [](const testing::TestParamInfo<Change>& info) {
        std::string name;
        for (const char* p = info.param.name; *p; ++p)
            if (*p != ' ') name += *p;
        return name;
    });

} // namespace
