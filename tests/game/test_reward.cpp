// Pickups: the rise, the star's fall, the item's bounce, seeking the plane, a held pickup, and the boss
// burst's jump.
#include "app/sprites/Reward.h"

#include "BattleObjectsEnv.h"
#include <cmath>

namespace {

const engine::Size SCREEN{640, 1138};

} // namespace

TEST_F(BattleObjectsTest, APickupRisesThirtyFramesThenAStarFallsFasterEachFrameAndLeavesTheScreen) {
    auto layer = RewardLayer::create();
    Reward& star = createReward(*layer, 300, 500, R_STAR2);
    EXPECT_EQ(star.state, R_STATE_WAIT);
    EXPECT_FLOAT_EQ(star.scale, 1.3f);
    for (int f = 1; f <= 30; ++f)
        star.run(SCREEN);
    EXPECT_FLOAT_EQ(star.position.y, 530);
    star.run(SCREEN); // the 31st frame frees it, without a move
    EXPECT_EQ(star.state, R_STATE_FREE);
    EXPECT_FLOAT_EQ(star.position.y, 530);
    star.run(SCREEN);
    EXPECT_NEAR(star.position.y, 530 - 8.15, 1e-4);

    // Set free by a burning plane: from -10 a frame, 0.15 faster each frame, never sideways.
    star.setTarget(std::nullopt);
    float y = star.position.y, v = -10;
    while (star.state == R_STATE_FREE) {
        const engine::Vec2 before = star.position;
        star.run(SCREEN);
        if (before.y < 0) {
            EXPECT_EQ(star.state, R_STATE_INACTIVE); // gone on that frame, without a move
            EXPECT_EQ(star.position, before);
            break;
        }
        v -= 0.15f, y += v;
        ASSERT_NEAR(star.position.y, y, 1e-3);
        ASSERT_FLOAT_EQ(star.position.x, 300);
    }
    EXPECT_EQ(star.state, R_STATE_INACTIVE);
    layer->sweep();
    EXPECT_EQ(layer->size(), 0u);
}

TEST_F(BattleObjectsTest, AnItemBouncesOffTheScreenEdgesAtTheSameSpeed) {
    auto layer = RewardLayer::create();
    int right = 0, left = 0;
    for (int i = 0; i < 60; ++i) {
        Reward& item = createReward(*layer, 320, 500, R_HP_UP);
        item.setTarget(std::nullopt);
        EXPECT_FLOAT_EQ(std::abs(item.velocity.x), 1);
        EXPECT_FLOAT_EQ(item.velocity.y, -2);
        (item.velocity.x > 0 ? right : left) += 1;
    }
    EXPECT_GT(right, 0);
    EXPECT_GT(left, right); // left twice as often

    Reward& item = createReward(*layer, SCREEN.width - 0.5f, 1.0f, R_PROTECT);
    item.state = R_STATE_FREE;
    item.velocity = {1, -2};
    item.run(SCREEN);
    EXPECT_EQ(item.position, (engine::Vec2{SCREEN.width, 0})); // put on both edges
    EXPECT_EQ(item.velocity, (engine::Vec2{-1, 2}));
    item.run(SCREEN);
    EXPECT_EQ(item.position, (engine::Vec2{SCREEN.width - 1, 2}));
    EXPECT_EQ(item.state, R_STATE_FREE); // items never leave by themselves
}

TEST_F(BattleObjectsTest, APickupNearThePlaneSeeksItClosingATenthOfTheGapEachFrame) {
    auto layer = RewardLayer::create();
    const engine::Vec2 plane{320, 300};
    Reward& r = createReward(*layer, 320, 400, R_WEAPON_UP1);
    r.setTarget(plane); // 100 px away: seeking at once, before its rise ends
    EXPECT_EQ(r.state, R_STATE_SEEK);
    r.run(SCREEN);
    EXPECT_FLOAT_EQ(r.position.y, 400); // its speed is set on the next call
    const float moves[] = {10, 9, 8.1f};
    for (float m : moves) {
        const float before = r.position.y;
        r.setTarget(plane);
        r.run(SCREEN);
        EXPECT_NEAR(before - r.position.y, m, 1e-3);
    }
    // Far from the plane it keeps rising.
    Reward& far = createReward(*layer, 320, 700, R_STAR1);
    far.setTarget(plane);
    far.run(SCREEN);
    EXPECT_EQ(far.state, R_STATE_WAIT);
    EXPECT_FLOAT_EQ(far.position.y, 701);
}

TEST_F(BattleObjectsTest, AHeldPickupStaysWhileFreeAndTheBossBurstJumpsAndGrowsThenLetsItGo) {
    auto layer = RewardLayer::create();
    scene->addChild(layer);
    Reward& held = createReward(*layer, 200, 600, R_STAR3);
    held.isRun = false;
    for (int f = 0; f < 31; ++f)
        held.run(SCREEN);
    EXPECT_EQ(held.state, R_STATE_FREE);
    EXPECT_FLOAT_EQ(held.position.y, 630); // a rising pickup still rises
    held.run(SCREEN);
    EXPECT_FLOAT_EQ(held.position.y, 630); // a free one stays

    // The boss's star: held at scale 0 until its delay, then 0.5 and one jump to its own scale.
    Reward& star = createReward(*layer, 300, 600, R_STAR3);
    star.scale = 0;
    star.burst(0.5f, {100, 0}, 100, 2);
    EXPECT_FALSE(star.isRun);
    game.step(30);
    EXPECT_FLOAT_EQ(star.scale, 0);
    EXPECT_EQ(star.position, (engine::Vec2{300, 600}));
    game.step(15); // half way: at the top of the jump
    EXPECT_NEAR(star.position.x, 350, 1e-3);
    EXPECT_NEAR(star.position.y, 700, 1e-3);
    EXPECT_NEAR(star.scale, 1.25f, 1e-4);
    EXPECT_FALSE(star.isRun);
    game.step(15);
    EXPECT_NEAR(star.position.x, 400, 1e-3);
    EXPECT_NEAR(star.position.y, 600, 1e-3);
    EXPECT_FLOAT_EQ(star.scale, 2);
    EXPECT_TRUE(star.isRun);
    // Its box follows its scale.
    const engine::Rect box = star.getBox();
    EXPECT_NEAR(box.midX(), 400, 1e-3);
    EXPECT_GE(box.size.width, 40 * 2 - 1e-3);
}
