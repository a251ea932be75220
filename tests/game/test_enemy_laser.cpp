// The enemy beam: its warn / fire / pause cycle with the owner's hold counter, the cancel by a hit, and
// its box.
#include "app/sprites/EnemyLaser.h"

#include "BattleObjectsEnv.h"
#include <vector>

namespace {

// firstShootTime 720, shootFrequence 420, delay 120.
LaserEntry beamEntry(double scaleX = 1) {
    LaserEntry e;
    e.id = 1;
    e.texture = "l4";
    e.quantity = 2;
    e.scaleX = scaleX;
    e.attack = 5;
    e.firstShootTime = 720;
    e.shootFrequence = 420;
    e.delay = 120;
    return e;
}

struct Sample {
    bool warning, firing;
    int hold;
};

} // namespace

TEST_F(BattleObjectsTest, AnEnemyBeamWarnsFiresAndPausesInItsCycle) {
    auto set = std::make_shared<WeaponSet>();
    auto beam = EnemyLaser::newLaser(beamEntry(), set);
    scene->addChild(beam);
    std::vector<Sample> calls(1); // calls[k]: the state after call k
    for (int k = 1; k <= 1400; ++k) {
        beam->update();
        calls.push_back({beam->warning()->isVisible(), beam->isFiring(), set->shootWait.value_or(0)});
    }
    for (int k = 1; k <= 1400; ++k) {
        SCOPED_TRACE(k);
        const bool firing = k >= 841 && k <= 960;
        const bool warning = (k >= 721 && k <= 960) || k >= 1381;
        EXPECT_EQ(calls[k].firing, firing);
        EXPECT_EQ(calls[k].warning, warning);
        EXPECT_EQ(calls[k].hold, warning ? 1 : 0); // warning and beam hold the owner still
    }
}

TEST_F(BattleObjectsTest, AHitEndsTheBeamOnceAndReleasesItsOwnerAfterAnyNumberOfFramesOfOverlap) {
    auto set = std::make_shared<WeaponSet>();
    set->shootWait = 0;
    auto beam = EnemyLaser::newLaser(beamEntry(), set);
    scene->addChild(beam);
    // The battle's step runs inside the frame, as here: update, and a hit on every frame of overlap.
    int k = 0;
    bool overlap = false;
    scene->scheduleUpdate([&](float) {
        ++k;
        beam->update();
        if (overlap && beam->isFiring()) beam->byHit();
    });
    auto frame = [&](bool touching) {
        overlap = touching;
        game.step();
    };
    while (k < 849)
        frame(false);
    ASSERT_TRUE(beam->isFiring());
    int drawnFiring = 0, minHold = 1;
    while (k < 1300) {
        frame(true);
        drawnFiring += beam->isFiring();
        minHold = std::min(minHold, set->shootWait.value_or(0));
    }
    // First hit on frame 850; the beam is drawn for one more second whatever the overlap, and the owner
    // is free from that first hit on.
    EXPECT_EQ(drawnFiring, EnemyLaser::CANCEL_FRAMES);
    EXPECT_EQ(minHold, 0);
    EXPECT_EQ(set->shootWait.value_or(0), 0);
    // The cycle goes on as if the beam had run its course: the next warning on call 1381.
    while (k < 1380)
        frame(false);
    EXPECT_FALSE(beam->isCharging());
    frame(false);
    EXPECT_TRUE(beam->isCharging());
    EXPECT_EQ(set->shootWait.value_or(0), 1);

    // Enemy fire held while the beam only warns: the warning ends once, the counter stays at 0.
    scene->unscheduleUpdate();
    for (int i = 0; i < 100; ++i) {
        beam->byHit();
        game.step();
    }
    EXPECT_FALSE(beam->isCharging());
    EXPECT_FALSE(beam->warning()->isVisible());
    EXPECT_EQ(set->shootWait.value_or(0), 0);
}

TEST_F(BattleObjectsTest, AnEnemyBeamsBoxHangsFromItsOriginOverHalfTheDrawnWidth) {
    auto set = std::make_shared<WeaponSet>();
    auto beam = EnemyLaser::newLaser(beamEntry(0.5), set);
    beam->setPosition(300, 800);
    scene->addChild(beam);
    const engine::Size art = beam->laser()->getContentSize();
    ASSERT_GT(art.width, 0);
    const engine::Rect box = beam->getBox();
    EXPECT_NEAR(box.size.width, art.width * 0.5f / 2, 1e-3);
    EXPECT_FLOAT_EQ(box.midX(), 300);
    EXPECT_FLOAT_EQ(box.maxY(), 800);
    EXPECT_FLOAT_EQ(box.size.height, art.height);
    // The warning keeps its own width under the beam's scale.
    EXPECT_FLOAT_EQ(beam->warning()->getBoundingBox().size.width * beam->getScaleX(),
                    beam->warning()->getContentSize().width);
}
