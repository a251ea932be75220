// The real screens that cost the most to draw (a dialog over the home scene, the tutorial's highlight over
// the first menus) come out pixel for pixel as SDL alone draws them.
#include "app/layers/guide/GuidLayer.h"
#include "engine/Renderer.h"
#include "support/GameHarness.h"
#include "support/ScreenTour.h"

#include <SDL.h>
#include <cstring>
#include <gtest/gtest.h>

namespace {

engine::Vec2 worldCentre(engine::Node* n) {
    return n->getParent()->convertToWorldSpace(n->getPosition());
}

int differingPixels(SDL_Surface* a, SDL_Surface* b) {
    if (a->w != b->w || a->h != b->h) return -1;
    int n = 0;
    for (int y = 0; y < a->h; ++y)
        n += std::memcmp(static_cast<const Uint8*>(a->pixels) + y * a->pitch,
                         static_cast<const Uint8*>(b->pixels) + y * b->pitch, std::size_t(a->w) * 4) != 0;
    return n;
}

enum class Road { HomeDialog, HomeHighlight, MapHighlight, LevelInfoHighlight };

struct ScreenCase {
    const char* name;
    Road road;
    int width, height;
};

class FastDrawScreens : public ::testing::TestWithParam<ScreenCase> {};

TEST_P(FastDrawScreens, DrawnAsSdlAloneDrawsThem) {
    const ScreenCase& c = GetParam();
    GameHarness game(c.width, c.height);
    if (c.road == Road::HomeDialog) {
        ASSERT_TRUE(screenTour::openHomeUnderADialog(game));
    } else {
        // A new player's road from the splash.
        game.start();
        game.step(200);
        game.tap(320, 400);
        game.step(60);
        game.tap(320, 300); // the home screen's text box
        game.step(2);
        if (c.road != Road::HomeHighlight) {
            engine::Node* start = game.findByName("btn_start");
            ASSERT_NE(start, nullptr);
            game.tap(worldCentre(start).x, worldCentre(start).y);
            game.step(30);
        }
        if (c.road == Road::LevelInfoHighlight) {
            engine::Node* level = game.findByName("level1");
            ASSERT_NE(level, nullptr);
            game.tap(worldCentre(level).x, worldCentre(level).y);
            game.step(30);
        }
        ASSERT_NE(game.scene()->getChildByTag(GuidLayer::TAG_SCREEN_POINTER), nullptr);
    }
    game.step(45); // the dialog's pop and the arrow's bob under way
    engine::Renderer& r = game.renderer();
    // Three points of the arrow's bob (it moves each frame, and the cut around it with it).
    for (int shot = 0; shot < 3; ++shot) {
        if (shot > 0) game.step(7);
        r.setReferenceDrawing(true);
        game.draw();
        engine::SurfacePtr slow = r.readPixels();
        r.setReferenceDrawing(false);
        // A scaled picture's first frame stretches it into the scratch copy, the second keeps a copy of its
        // own, the third draws from that.
        game.draw();
        game.draw();
        game.draw();
        engine::SurfacePtr fast = r.readPixels();
        ASSERT_TRUE(slow && fast);
        EXPECT_EQ(differingPixels(fast.get(), slow.get()), 0) << "rows that differ at shot " << shot;
    }
}

INSTANTIATE_TEST_SUITE_P(Cases, FastDrawScreens,
                         ::testing::Values(ScreenCase{"homeDialog", Road::HomeDialog, 540, 960},
                                           ScreenCase{"homeDialogTall", Road::HomeDialog, 540, 1170},
                                           ScreenCase{"homeHighlight", Road::HomeHighlight, 540, 960},
                                           ScreenCase{"homeHighlightTall", Road::HomeHighlight, 540, 1170},
                                           ScreenCase{"homeHighlightWide", Road::HomeHighlight, 768, 1024},
                                           ScreenCase{"mapHighlight", Road::MapHighlight, 540, 960},
                                           ScreenCase{"mapHighlightTall", Road::MapHighlight, 540, 1170},
                                           ScreenCase{"mapHighlightWide", Road::MapHighlight, 768, 1024},
                                           ScreenCase{"levelInfoHighlight", Road::LevelInfoHighlight, 540, 960},
                                           ScreenCase{"levelInfoHighlightTall", Road::LevelInfoHighlight, 540,
                                                      1170},
                                           ScreenCase{"levelInfoHighlightWide", Road::LevelInfoHighlight, 768,
                                                      1024}),
                         [](const auto& info) { return std::string(info.param.name); });

} // namespace
