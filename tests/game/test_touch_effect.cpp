// Touch sparks over the home scene: one animation at a time that follows the finger, never taking the
// touch from what lies below.
#include "app/MyApp.h"
#include "app/layers/TouchEffectLayer.h"
#include "app/layers/guide/GuideProgress.h"
#include "app/scenes/IndexScene.h"
#include "engine/Events.h"
#include "engine/Sprite.h"
#include "support/GameHarness.h"

#include <gtest/gtest.h>

namespace {

engine::Sprite* sparkOf(GameHarness& game) {
    auto* layer = game.findByName("TouchEffectLayer");
    return layer ? dynamic_cast<engine::Sprite*>(layer->getChildren().front().get()) : nullptr;
}

TEST(TouchEffect, OneSparkFollowsTheFingerAndTheTouchStillReachesTheScreenBelow) {
    GameHarness game;
    GuideProgress::store(GuideProgress::DONE); // the home screen's tutorial would take the taps
    MyApp::enterIndexScene();
    game.step(20);
    auto* spark = sparkOf(game);
    ASSERT_NE(spark, nullptr);
    EXPECT_FALSE(spark->isVisible());

    // A control under the sparks that claims and swallows its touches.
    int pressed = 0;
    auto below = engine::Layer::create();
    auto button = engine::EventListenerTouchOneByOne::create();
    button->setSwallowTouches(true);
    button->onTouchBegan = [&](const engine::Touch&) { return true; };
    button->onTouchEnded = [&](const engine::Touch&) { ++pressed; };
    engine::eventDispatcher().addEventListenerWithSceneGraphPriority(button, below.get());
    game.scene()->addChild(below, 0);

    game.tap(100, 200);
    EXPECT_EQ(pressed, 1);
    EXPECT_TRUE(spark->isVisible());
    EXPECT_EQ(spark->getPosition(), (engine::Vec2{100, 200}));
    game.step(20);
    game.tap(400, 600); // within the second: the spark jumps, no second animation starts
    EXPECT_EQ(pressed, 2);
    EXPECT_EQ(spark->getPosition(), (engine::Vec2{400, 600}));
    EXPECT_EQ(spark->getNumberOfRunningActions(), 1u);
    // Seven pictures of 1/7 s, 9 whole frames each: 63 frames, the first in the frame of the touch.
    game.step(62 - 22);
    EXPECT_TRUE(spark->isVisible());
    game.step(1);
    EXPECT_FALSE(spark->isVisible());
    EXPECT_EQ(spark->getNumberOfRunningActions(), 0u);
    game.tap(10, 10);
    EXPECT_TRUE(spark->isVisible());
}

TEST(TouchEffect, ATouchAfterTheSparkIsGoneDoesNothing) {
    GameHarness game;
    MyApp::enterIndexScene();
    game.step(20);
    auto* layer = game.findByName("TouchEffectLayer");
    ASSERT_NE(layer, nullptr);
    std::weak_ptr<engine::Node> spark = layer->getChildren().front();
    layer->removeAllChildren();
    game.step();
    ASSERT_TRUE(spark.expired());
    // The listener outlives the spark: it must not reach for it (the sanitizer build sees any touch).
    game.tap(100, 200);
    game.step(5);
    EXPECT_TRUE(layer->getChildren().empty());
}

} // namespace
