// The sprite factory's rules for its sources, with the exact console lines, and the screen metrics.
#include "config.h"
#include "display.h"
#include "engine/SpriteFrameCache.h"
#include "support/GameHarness.h"

#include <gtest/gtest.h>

namespace {

// One row of the table: a source and optional coordinates go in, and the exact console text, the
// position and the presence of a picture come out. Placement and picture are separate flags
// because the rows need every combination: a number as source yields a placed sprite with no
// picture, while a file given only x yields a picture left at the origin.
struct SpriteCase {
    const char* name;
    display::SpriteSource source;
    // A row with expectPlaced must set both, since the test dereferences them.
    std::optional<float> x, y;
    // Compared whole, line breaks included; an empty string means that nothing may be printed.
    std::string expectedOutput;
    bool expectPlaced;
    bool expectFrame; // shows a picture
};

// Names the case in test listings instead of dumping its bytes.
void PrintTo(const SpriteCase& c, std::ostream* os) {
    *os << c.name;
}

class NewSprite : public ::testing::TestWithParam<SpriteCase> {};

TEST_P(NewSprite, Rules) {
    GameHarness game;
    // Loaded before the capture starts, so that anything printed while loading stays out of the
    // compared text. The frame_found row depends on this atlas.
    ASSERT_TRUE(engine::SpriteFrameCache::instance().addSpriteFramesWithFile("res/player/bullet.plist"));
    const auto& c = GetParam();
    testing::internal::CaptureStdout();
    auto sprite = display::newSprite(c.source, c.x, c.y);
    std::string out = testing::internal::GetCapturedStdout();
    // Failing sources must still give a sprite, and the checks below dereference it, so a null
    // ends the case here.
    ASSERT_NE(sprite, nullptr);
    EXPECT_EQ(out, c.expectedOutput);
    if (c.expectPlaced) {
        EXPECT_EQ(sprite->getPosition(), (engine::Vec2{*c.x, *c.y}));
    } else {
        EXPECT_EQ(sprite->getPosition(), (engine::Vec2{0, 0}));
    }
    // A sprite without a picture has zero width, so the width tells whether one was found.
    EXPECT_EQ(sprite->getContentSize().width > 0, c.expectFrame);
}

INSTANTIATE_TEST_SUITE_P(
    Table, NewSprite,
    ::testing::Values(SpriteCase{"missing_frame", std::string("#no_such_frame.png"), 10.f, 20.f,
                                 "display.newSpriteFrame() - invalid frameName no_such_frame.png\n"
                                 "display.newSprite() - create sprite failure, filename #no_such_frame.png\n",
                                 false, false},
                      SpriteCase{"number_source", 42.0, 10.f, 20.f,
                                 "display.newSprite() - invalid filename value type\n", true, false},
                      SpriteCase{"only_x_given", std::string("res/bg/splashStart.png"), 10.f, std::nullopt,
                                 "", false, true},
                      SpriteCase{"file_placed", std::string("res/bg/splashStart.png"), 10.f, 20.f, "", true,
                                 true},
                      SpriteCase{"missing_file", std::string("res/bg/none.png"), 10.f, 20.f,
                                 "TextureCache: image not found: res/bg/none.png\n"
                                 "display.newSprite() - create sprite failure, filename res/bg/none.png\n",
                                 false, false},
                      SpriteCase{"nothing", std::monostate{}, 5.f, 6.f, "", true, false},
                      SpriteCase{"frame_found", std::string("#z101.png"), 7.f, 8.f, "", true, true}),
    [](const auto& info) { return std::string(info.param.name); });

// The width stays 640 and the height follows the window's ratio: 900x1600 gives 640 * 1600 / 900,
// about 1137.8, and 1000x1500 gives 960.
TEST(DisplayMetrics, FixedWidthScaling) {
    struct Case {
        int w, h;
        float height;
    };
    for (auto c : {Case{900, 1600, 640.f * 16 / 9}, Case{640, 960, 960}, Case{1000, 1500, 960},
                   Case{540, 960, 640.f * 960 / 540}}) {
        VisibleSize vs = applyDesignResolution(c.w, c.h);
        display::setVisibleSize(vs.width, vs.height);
        EXPECT_FLOAT_EQ(display::width, 640);
        EXPECT_FLOAT_EQ(display::height, c.height);
        EXPECT_FLOAT_EQ(display::cx, 320);
        EXPECT_FLOAT_EQ(display::cy, c.height / 2);
    }
}

// The expected scale is the largest of 1, 640 / picture width and visible height / picture height.
// For the 320x1140 picture at height 960 these are 1, 2 and about 0.84, hence 2.
TEST(DisplayMetrics, BackgroundsGrowToCoverWindowsTallerThanThemselves) {
    const struct {
        float visibleHeight;
        engine::Size picture;
        float scale;
    } CASES[] = {
        {1138, {640, 1140}, 1},             // 16:9: the picture already covers the screen
        {960, {640, 1140}, 1},              // shorter screens crop, never shrink
        {1387, {640, 1140}, 1387.f / 1140}, // 19.5:9 phones: taller, so the picture grows
        {1600, {640, 1140}, 1600.f / 1140}, // 2.5:1
        {960, {320, 1140}, 2},              // a narrow picture grows to the width
        {1387, {0, 0}, 1},                  // no picture: left as it is
    };
    for (const auto& c : CASES) {
        display::setVisibleSize(640, c.visibleHeight);
        EXPECT_FLOAT_EQ(display::coverScale(c.picture), c.scale) << c.visibleHeight;
    }
    // The metrics are shared state that outlives the test, so the last row's height of 1387 is
    // replaced.
    display::setVisibleSize(640, 960);
}

} // namespace
