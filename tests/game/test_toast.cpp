// Toasts: still at the centre for their seconds, then a second of rising and fading, then gone.
#include "app/layers/Toast.h"

#include "HomeTestEnv.h"
#include "display.h"
#include "engine/Events.h"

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
