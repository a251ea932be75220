// Toasts: still at the centre for their seconds, then a second of rising and fading, then gone.
#include "app/layers/Toast.h"

#include "HomeTestEnv.h"
#include "display.h"
#include "engine/Events.h"
#include "engine/Label.h"

#include <algorithm>

namespace {

std::vector<engine::Node*> toasts(GameHarness& game) {
    std::vector<engine::Node*> out;
    for (auto& c : game.scene()->getChildren())
        if (c->getName() == Toast::NODE_NAME) out.push_back(c.get());
    return out;
}

TEST_F(HomeTest, AToastWaitsItsSecondsThenRisesFadesAndGoes) {
    enterHome();
    Toast::show("Reward: 500 coins");
    auto shown = toasts(game);
    ASSERT_EQ(shown.size(), 1u);
    engine::Node* box = shown[0];
    EXPECT_EQ(box->getLocalZOrder(), Toast::Z_ORDER);
    EXPECT_TRUE(showsText(box, "Reward: 500 coins"));
    const engine::Vec2 centre{display::cx, display::cy};
    EXPECT_EQ(box->getPosition(), centre);

    game.step(90); // 1.5 s: still in place and opaque
    EXPECT_EQ(box->getPosition(), centre);
    EXPECT_EQ(box->getOpacity(), 255);
    game.step(30); // half way through the float
    EXPECT_NEAR(box->getPositionY(), centre.y + 30, 1.5);
    EXPECT_NEAR(box->getOpacity(), 128, 6);
    game.step(29);
    EXPECT_EQ(toasts(game).size(), 1u);
    game.step(2); // 2.5 s in all
    EXPECT_TRUE(toasts(game).empty());
}

TEST_F(HomeTest, ToastsShownOneAfterAnotherKeepTheirOwnTimersAndTakeNoTouch) {
    enterHome();
    Toast::show("first", 1);
    game.step(30);
    Toast::show("second", 1);
    ASSERT_EQ(toasts(game).size(), 2u);
    game.step(91); // the first is gone after 2 s, the second has 0.5 s left
    auto left = toasts(game);
    ASSERT_EQ(left.size(), 1u);
    EXPECT_TRUE(showsText(left[0], "second"));

    // A button under the toast still takes its tap.
    int taps = 0;
    auto listener = engine::EventListenerTouchOneByOne::create();
    listener->onTouchBegan = [&](const engine::Touch&) { return ++taps > 0; };
    auto below = engine::Layer::create();
    engine::eventDispatcher().addEventListenerWithSceneGraphPriority(listener, below.get());
    game.scene()->addChild(below, -1);
    game.tap(display::cx, display::cy);
    EXPECT_EQ(taps, 1);
}

} // namespace

namespace {

// The box is translucent: a toast over another would show both texts at once. Only the newest shows; an
// older one that outlives it shows again.
TEST_F(HomeTest, StackedToastsShowOnlyTheNewestAndTheOlderReturnsWhenItGoes) {
    enterHome();
    Toast::show("long", 3);
    game.step(30);
    Toast::show("short", 0.5f);
    game.step();
    auto both = toasts(game);
    ASSERT_EQ(both.size(), 2u);
    EXPECT_FALSE(both[0]->isVisible());
    EXPECT_TRUE(both[1]->isVisible());
    game.step(92); // the short one has gone; the long one has a second and a half left
    auto left = toasts(game);
    ASSERT_EQ(left.size(), 1u);
    EXPECT_TRUE(showsText(left[0], "long"));
    EXPECT_TRUE(left[0]->isVisible());
}

} // namespace

namespace {

TEST_F(HomeTest, AToastBoxHugsItsBoldOutlinedTextAndWrapsLongOnes) {
    enterHome();
    const struct {
        const char* text;
        bool wraps;
    } CASES[] = {{"OK", false},
                 {"Reward: 500 coins", false},
                 {"Not enough energy for this level: wait for it to refill or buy more in the shop", true}};
    for (const auto& c : CASES) {
        SCOPED_TRACE(c.text);
        Toast::show(c.text);
        engine::Node* box = toasts(game).back();
        ASSERT_EQ(box->getChildren().size(), 1u);
        auto* label = dynamic_cast<engine::Label*>(box->getChildren().front().get());
        ASSERT_NE(label, nullptr);
        EXPECT_NE(engine::Label::resolveFont(label->getFontName()).find("Bold"), std::string::npos);
        const engine::Size text = label->getContentSize(), outer = box->getContentSize();
        // Room round the text on every side, but not a screen-wide slab.
        EXPECT_GE(outer.width, text.width + 40);
        EXPECT_GE(outer.height, text.height + 24);
        EXPECT_LE(outer.height, text.height + 60);
        if (c.wraps) {
            EXPECT_LE(outer.width, 620);
            EXPECT_GT(text.height, 50) << "a long message wraps onto several lines";
        } else {
            EXPECT_LE(outer.width, std::max(text.width + 80, 200.0f));
        }
        EXPECT_NEAR(label->getPositionX(), outer.width / 2, 0.5);
        EXPECT_NEAR(label->getPositionY(), outer.height / 2, 0.5);
    }
}

} // namespace
