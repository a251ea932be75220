// One bullet's life: start delay, dispersal, acceleration, wobble, homing, the screen edge, hits, the hit
// animation and the fade; and the pool that holds, sweeps and draws them.
#include "BulletTestArt.h"
#include "app/sprites/Bullet.h"
#include "app/tables/datas/WeaponSet.h"
#include "engine/Renderer.h"
#include "engine/Services.h"
#include <SDL.h>
#include <SDL_image.h>
#include <cmath>
#include <filesystem>
#include <gtest/gtest.h>
#include <unistd.h>
#include <vector>

namespace {

// The bounds given to each run() call. The edge cases below are built on these numbers; the
// drawing tests use a 640 × 960 renderer instead.
constexpr engine::Size SCREEN{640, 1138};

// Each test gets a new layer, and make() and type() build the bullets it needs. The layer is a
// member initialiser, so it is created before SetUp installs the services and registers the
// pictures; bullets are made only after both. Movement goes through run(), while picture changes
// go through the layer's stepLooks(), so a test can advance one without the other.
class BulletTest : public ::testing::Test {
  protected:
    void SetUp() override {
        engine::installTestServices();
        bullet_test::registerTestFrames();
    }

    // A bullet of `type` at (300, 300), aimed along `angle` with no dispersal turn.
    Bullet& make(const BulletType& type, float angle = 0, const WeaponSet& set = {}) {
        // The bullet belongs to the layer and the reference points to it there. Tests that make a
        // second bullet reach the first one through layer->at() afterwards, and so do not depend
        // on the older reference.
        Bullet& b = layer->createBullet(type, set);
        b.position = {300, 300};
        b.setAngle(angle);
        b.nextAngle = angle;
        return b;
    }

    // What each of `frames` runs moved the bullet by (nothing when it returned no position).
    static std::vector<std::optional<engine::Vec2>> steps(Bullet& b, int frames) {
        // Entry i is the step of frame i + 1 alone, because the position is read again before each
        // run. An empty entry means that run() gave no position, which is different from a step of
        // zero.
        std::vector<std::optional<engine::Vec2>> out;
        for (int i = 0; i < frames; ++i) {
            const engine::Vec2 before = b.position;
            auto p = b.run(SCREEN);
            out.push_back(p ? std::optional(*p - before) : std::nullopt);
        }
        return out;
    }

    // The final speed equals the starting speed, so a bullet flies evenly unless a test changes
    // acc or rate.
    static BulletType type(float initRate = 0) {
        BulletType t;
        t.texture = "test_still";
        t.initRate = initRate;
        t.rate = initRate;
        return t;
    }

    BulletLayerPtr layer = BulletLayer::create();
};

// A failed ASSERT leaves only this helper, before the empty step is read; the calling test goes on
// with its next check.
void expectStep(const std::optional<engine::Vec2>& step, float dx, float dy) {
    ASSERT_TRUE(step.has_value());
    EXPECT_NEAR(step->x, dx, 1e-4);
    EXPECT_NEAR(step->y, dy, 1e-4);
}

// With a delay of 24, entries 0 to 23 are empty and the 25th frame makes the first full step.
// Angle 0 points up, so a speed of 2 shows as +2 in y.
TEST_F(BulletTest, StartDelayKeepsItStillAndWithoutAPosition) {
    BulletType t = type(2);
    t.delay = 24;
    Bullet& b = make(t);
    const auto s = steps(b, 26);
    for (int i = 0; i < 24; ++i)
        EXPECT_FALSE(s[std::size_t(i)]) << "frame " << i + 1;
    expectStep(s[24], 0, 2);
    expectStep(s[25], 0, 2);
}

// A delay of 2 leaves frames 1 and 2 empty. The next 5 frames still fly along the first angle, and
// frame 8 is the first along nextAngle. Angles run clockwise from up, so 90 moves the bullet to
// +x.
TEST_F(BulletTest, DispersalTurnComesAfterTheDelayPlusTheDispersalFrames) {
    BulletType t = type(4);
    t.delay = 2;
    Bullet& b = make(t, 0);
    b.nextAngle = 90;
    b.disperseDelay = 5;
    const auto s = steps(b, 9);
    EXPECT_FALSE(s[0]);
    EXPECT_FALSE(s[1]);
    for (std::size_t i = 2; i < 7; ++i)
        expectStep(s[i], 0, 4);
    expectStep(s[7], 4, 0);
    expectStep(s[8], 4, 0);
    // Without angle2up the picture turns together with the flight direction.
    EXPECT_NEAR(b.rotation, 90, 1e-4);
}

// Speed changes before the bullet moves, so 1 with 0.4 a frame gives 1.4 on the first step. The
// change stops once the rate is passed and the speed is not pulled back to it: 2.2 stays 2.2 for a
// rate of 2, and 5, 3, 1 stays 1. A bullet that starts at 2 with a rate of 1 and a positive
// acceleration is already past it and never changes.
TEST_F(BulletTest, AccelerationStopsAfterTheStepThatCrossesTheRate) {
    struct Case {
        const char* name;
        float initRate, acc, rate;
        std::vector<float> speeds;
    };
    const Case cases[] = {
        {"speeding up past the rate", 1, 0.4f, 2, {1.4f, 1.8f, 2.2f, 2.2f, 2.2f}},
        {"slowing down past the rate", 5, -2, 2, {3, 1, 1, 1, 1}},
        {"already at the rate", 2, 0.5f, 1, {2, 2, 2, 2, 2}},
        {"no acceleration", 3, 0, 10, {3, 3, 3, 3, 3}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        BulletType t = type(c.initRate);
        t.acc = c.acc;
        t.rate = c.rate;
        Bullet& b = make(t, 90); // sideways, so the step is the speed in x
        const auto s = steps(b, 5);
        for (std::size_t i = 0; i < s.size(); ++i)
            expectStep(s[i], c.speeds[i], 0);
    }
}

TEST_F(BulletTest, Angle2upBulletsStayUprightAndTurnUpTenFramesAfterDispersing) {
    WeaponSet set;
    set.angle2up = true;
    BulletType t = type(6);
    t.acc = 0.5;
    // From 6 to 18 at 0.5 a frame takes 24 frames, so this bullet is still gaining speed during
    // all 20 frames checked.
    t.rate = 18;
    Bullet& accelerating = make(t, 15, set);
    accelerating.nextAngle = 30;
    accelerating.disperseDelay = 6;
    t.acc = 0;
    Bullet& steady = make(t, 15, set);
    steady.nextAngle = 30;
    steady.disperseDelay = 6;

    // The arguments are x, then y, the reverse of the usual order, because game angles are
    // measured clockwise from up. A step of (0, 6) gives 0 and a step of (6, 0) gives 90.
    auto heading = [](const std::optional<engine::Vec2>& s) { return std::atan2(s->x, s->y) * 180 / M_PI; };
    for (int frame = 1; frame <= 20; ++frame) {
        SCOPED_TRACE(frame);
        // One run for each bullet per pass keeps both at the same frame number.
        const auto a = steps(layer->at(0), 1)[0], s = steps(layer->at(1), 1)[0];
        ASSERT_TRUE(a && s);
        // Before the dispersal moment along 15; from it along 30; accelerating ones straight up from the
        // 17th frame (the dispersal at the 7th, plus 10).
        EXPECT_NEAR(heading(a), frame < 7 ? 15 : frame < 17 ? 30 : 0, 1e-3);
        EXPECT_NEAR(heading(s), frame < 7 ? 15 : 30, 1e-3);
        // The flight direction changes but the picture's rotation must not: that is the effect of
        // angle2up.
        EXPECT_EQ(layer->at(0).rotation, 0);
        EXPECT_EQ(layer->at(1).rotation, 0);
    }
}

// The trace {2, 1} swings 2 sideways and 1 lengthwise. One period in 72 frames is 5 degrees a
// frame, so entry 18 is at 90 degrees, where the sine is 1 and the cosine 0.
TEST_F(BulletTest, WobbleAddsASineSidewaysAndACosineLengthwiseWithOnePeriodIn72Frames) {
    BulletType t = type(1);
    t.bulletTrace = BulletTrace{2, 1};
    Bullet& b = make(t, 0);
    const engine::Vec2 start = b.position;
    const auto s = steps(b, 72);
    expectStep(s[0], 0, 1 + 1);   // phase 0
    expectStep(s[18], 2, 1 + 0);  // phase 90
    expectStep(s[36], 0, 1 - 1);  // phase 180
    expectStep(s[54], -2, 1 + 0); // phase 270
    // Over a whole period the sines and cosines add up to nothing, which leaves 72 frames at speed
    // 1: straight up by 72, with no sideways drift.
    EXPECT_NEAR(b.position.x, start.x, 1e-3);
    EXPECT_NEAR(b.position.y, start.y + 72, 1e-3);
}

// The frames (1-based) on which a homing bullet turned, fed a target that flips sides every frame.
std::vector<int> turns(Bullet& b, int frames, int blindFrame = 0) {
    // The target is level with the bullet, to its right on odd frames and to its left on even
    // ones. Turns are 21 frames apart, an odd number, so successive turns face opposite sides and
    // each one changes the rotation. With a target on a fixed side a repeated turn could leave the
    // rotation as it was and go unnoticed.
    std::vector<int> out;
    for (int f = 1; f <= frames; ++f) {
        const float before = b.rotation;
        const engine::Vec2 target{f % 2 ? 600.f : 0.f, b.position.y};
        // On the blind frame setTarget is still called, with no target, because the calls
        // themselves are what is counted. The default of 0 matches no frame, as frames start at 1.
        b.setTarget(f == blindFrame ? std::nullopt : std::optional(target));
        b.run(SCREEN);
        if (b.rotation != before) out.push_back(f);
    }
    return out;
}

// The first turn comes at call 29, and then one every 21. A delay of 3 and a dispersal of 2 push
// the whole series back by 5, to 34. Without a target at call 29 the turn is lost, not postponed:
// the next one is at 50, not at 30.
TEST_F(BulletTest, HomingTurnsOnEvery21stCallAfterItsGracePeriod) {
    struct Case {
        const char* name;
        int delay, disperseDelay, blindFrame;
        std::vector<int> turns;
    };
    const Case cases[] = {
        {"from the start", 0, 0, 0, {29, 50, 71}},
        {"after delay and dispersal", 3, 2, 0, {34, 55, 76}},
        {"a call without a target counts but does not turn", 0, 0, 29, {50, 71}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // At 0.5 a frame, 80 frames cover 40 units at most, so a bullet starting at (300, 300)
        // cannot reach an edge and be removed during the count.
        BulletType t = type(0.5f);
        t.isSeek = 1;
        t.delay = c.delay;
        Bullet& b = make(t, 0);
        b.disperseDelay = c.disperseDelay;
        EXPECT_EQ(turns(b, 80, c.blindFrame), c.turns);
    }
}

// The check looks at the position before the step, and the edge itself counts as inside. A bullet
// at y = 0 therefore moves to -3 and is still active, while one at -1 is removed without moving.
TEST_F(BulletTest, TheScreenEdgeRemovesABeforeItMovesAndOnTheEdgeItFliesOn) {
    struct Case {
        const char* name;
        engine::Vec2 at;
        bool fliesOn;
    };
    const Case cases[] = {
        {"on the left edge", {0, 500}, true},    {"just beyond the left edge", {-0.01f, 500}, false},
        {"on the right edge", {640, 500}, true}, {"just beyond the right edge", {640.01f, 500}, false},
        {"on the bottom", {300, 0}, true},       {"below", {300, -1}, false},
        {"on the top", {300, 1138}, true},       {"above", {300, 1138.5f}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Bullet& b = make(type(3), 180);
        b.position = c.at;
        const auto p = b.run(SCREEN);
        ASSERT_TRUE(p) << "the frame of removal still reports where it is";
        EXPECT_EQ(b.state, c.fliesOn ? B_STATE_ACTIVE : B_STATE_INACTIVE);
        EXPECT_NEAR(p->y, c.fliesOn ? c.at.y - 3 : c.at.y, 1e-4);
        // After the frame of removal, run() reports no position any more.
        if (!c.fliesOn) {
            EXPECT_FALSE(b.run(SCREEN));
        }
    }
    // One that flies over the edge is removed on the frame after.
    Bullet& b = make(type(3), 0);
    b.position = {300, 1137};
    // This step goes from 1137 to 1140, beyond the top at 1138, but the check came before it, so
    // the bullet is still active until the next run.
    b.run(SCREEN);
    EXPECT_EQ(b.state, B_STATE_ACTIVE);
    b.run(SCREEN);
    EXPECT_EQ(b.state, B_STATE_INACTIVE);
}

// byHit() returns true only for a bounce; a bullet that passes through also survives but returns
// false. Chances of 1 and 0 make the outcome certain, so these cases do not depend on the random
// generator's seed.
TEST_F(BulletTest, HitRules) {
    struct Case {
        const char* name;
        int hp;
        int skill;
        double chance;
        bool bounced;
        int state;
    };
    const Case cases[] = {
        {"ends at its first hit", -1, 0, 0, false, B_STATE_BURN},
        {"passes through", -2, 0, 0, false, B_STATE_ACTIVE},
        {"any other rule passes through", 3, 0, 0, false, B_STATE_ACTIVE},
        {"a sure bounce survives", -1, 7, 1, true, B_STATE_ACTIVE},
        {"a bounce that never comes", -1, 9, 0, false, B_STATE_BURN},
        {"a crit skill does not bounce", -1, 4, 1, false, B_STATE_BURN},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        BulletType t = type(1);
        t.hp = c.hp;
        // A scale other than 1 makes it visible that burning resets it, which is checked below.
        t.scaleX = 2;
        WeaponSet set;
        // Skill 0 in the table means that the weapon set carries no skill at all.
        if (c.skill) set.skill = SkillInfo{c.skill, "", 1, "", c.chance, 2.0};
        Bullet& b = make(t, 0, set);
        EXPECT_EQ(b.byHit(), c.bounced);
        EXPECT_EQ(b.state, c.state);
        if (c.state == B_STATE_BURN) {
            EXPECT_EQ(b.scaleX, 1);
            EXPECT_FALSE(b.run(SCREEN)) << "a burning bullet is harmless and still";
            EXPECT_FALSE(b.byHit());
        }
    }
}

TEST_F(BulletTest, BounceIsRolledOnEveryHitFromTheGamesGenerator) {
    BulletType t = type(1);
    WeaponSet set;
    set.skill = SkillInfo{8, "", 1, "", 0.5, {}};
    // The game's generator and a second one start from the same seed, so they give the same
    // numbers as long as the game draws exactly one per hit. An extra draw, in byHit() or while a
    // bullet is made, would shift the sequences against each other and fail the comparison.
    engine::services().random.seed(11);
    engine::Random expected(11);
    int bounced = 0;
    for (int i = 0; i < 100; ++i) {
        Bullet& b = make(t, 0, set);
        // A bullet keeps bouncing for as long as its rolls allow, then burns.
        bool survives = true;
        while (survives) {
            survives = expected.real() < 0.5;
            bounced += survives;
            ASSERT_EQ(b.byHit(), survives) << i;
        }
        EXPECT_EQ(b.state, B_STATE_BURN);
    }
    // With a chance of one half a bullet bounces once on average before it burns, so 100 bullets
    // give about 100 bounces. The wide limits only show that both outcomes really occurred.
    EXPECT_GT(bounced, 60);
    EXPECT_LT(bounced, 140);
}

// Five pictures of 0.025 s: the spark lasts 0.125 s, 8 frames, not 5 pictures rounded up to 2 frames each.
TEST_F(BulletTest, HitAnimationPlaysFivePicturesInAnEighthOfASecondThenTheBulletIsFinished) {
    Bullet& b = make(type(1));
    b.burn();
    std::vector<const engine::SpriteFrame*> shown;
    // 0.125 s is 7.5 frames at 60 a second, rounded up to 8. The picture is read before
    // stepLooks(), so tick 0 sees the first one, and the eighth stepLooks() finishes the bullet.
    for (int tick = 0; tick < 8; ++tick) {
        shown.push_back(b.currentFrame());
        EXPECT_EQ(b.state, B_STATE_BURN) << tick;
        layer->stepLooks();
    }
    // Frame t shows picture t * 5 / 8: 1 1 2 2 3 4 4 5.
    const int picture[] = {1, 1, 2, 2, 3, 4, 4, 5};
    for (int tick = 0; tick < 8; ++tick)
        EXPECT_EQ(shown[std::size_t(tick)],
                  bullet_test::frameNamed("hit" + std::to_string(picture[tick]) + ".png"))
            << tick;
    EXPECT_EQ(b.state, B_STATE_INACTIVE);
    EXPECT_EQ(b.currentFrame(), nullptr);
    // INACTIVE is final: neither order may bring the bullet back into an animation or a fade.
    b.burn();
    b.invisible();
    EXPECT_EQ(b.state, B_STATE_INACTIVE) << "a finished bullet stays finished";
}

// The fade belongs to the bullet's movement: the looks, which run on while the battle is paused, leave it.
TEST_F(BulletTest, InvisibleBulletsFadeInTwelveMovesAndFinishOnTheThirteenth) {
    Bullet& b = make(type(2));
    b.invisible();
    // Each move takes 20 from the opacity, so twelve moves lead from 255 down to 15. One more
    // would go below zero, and the thirteenth move ends the bullet instead.
    for (int frame = 1; frame <= 12; ++frame) {
        layer->stepLooks();
        EXPECT_EQ(b.opacity, 255 - 20 * (frame - 1)) << "the looks alone fade nothing";
        // A fading bullet gives no position, although run() is what drives its fade.
        EXPECT_FALSE(b.run(SCREEN));
        EXPECT_EQ(b.opacity, 255 - 20 * frame);
        EXPECT_EQ(b.state, B_STATE_INVISIBLE);
    }
    // A target, a burn and a hit are all tried in the middle of the fade, and the state must stay
    // INVISIBLE after them.
    b.setTarget(engine::Vec2{0, 0});
    b.burn();
    EXPECT_FALSE(b.byHit());
    EXPECT_EQ(b.state, B_STATE_INVISIBLE) << "a fading bullet takes no more orders";
    layer->stepLooks();
    EXPECT_EQ(b.state, B_STATE_INVISIBLE);
    EXPECT_FALSE(b.run(SCREEN));
    EXPECT_EQ(b.state, B_STATE_INACTIVE);
    // The type has a speed of 2, so an unchanged position shows that a fading bullet stands still.
    EXPECT_EQ(b.position, (engine::Vec2{300, 300}));
}

TEST_F(BulletTest, AnimatedBulletsShowEachPictureForATenthOfASecond) {
    BulletType t = type(1);
    t.texture = "test_anim";
    t.quantity = 3;
    Bullet& b = make(t);
    // A tenth of a second is 6 ticks and three pictures make a cycle of 18. 40 ticks cover two
    // full cycles and the start of a third, so the return to the first picture is checked twice.
    for (int tick = 0; tick < 40; ++tick) {
        EXPECT_EQ(b.currentFrame(),
                  bullet_test::frameNamed("test_anim_" + std::to_string(tick / 6 % 3 + 1) + ".png"))
            << tick;
        layer->stepLooks();
    }
}

TEST_F(BulletTest, LooksAreResolvedOncePerTextureName) {
    Bullet& first = make(type(1));
    const BulletLook* look = first.look;
    ASSERT_NE(look, nullptr);
    // With the frame cache emptied, a second lookup would find nothing. The next bullet can only
    // get its look from what was kept for the first.
    engine::SpriteFrameCache::instance().removeAllSpriteFrames();
    Bullet& second = make(type(1));
    EXPECT_EQ(second.look, look) << "no frame lookup per bullet";
    EXPECT_EQ(layer->at(0).currentFrame(), layer->at(1).currentFrame());

    // A texture without pictures flies unseen, and is looked for again at its next bullet.
    static int runs = 0; // a name of its own on every run, as found looks stay for the process
    BulletType missing = type(1);
    missing.texture = "test_late" + std::to_string(++runs);
    // A bullet can exist without a look. The failed search must not be remembered, or the frame
    // added next would never be found.
    EXPECT_EQ(make(missing).look, nullptr);
    engine::SpriteFrameCache::instance().addSpriteFrame(bullet_test::solidFrame(4, 4, {1, 2, 3, 255}),
                                                        missing.texture + ".png");
    EXPECT_NE(make(missing).look, nullptr);
}

TEST_F(BulletTest, ShadowTexturesComeFromTheirOwnImageFiles) {
    // The process id in the name keeps test runs at the same time out of each other's directory.
    const auto dir = std::filesystem::temp_directory_path() / ("bullet-yy-" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir / "res/player/bullets");
    // The size tells the two sources apart: the file holds 10 × 30 pixels and the atlas frame of
    // the same name 4 × 4.
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, 10, 30, 32, SDL_PIXELFORMAT_RGBA32);
    SDL_FillRect(s, nullptr, SDL_MapRGBA(s->format, 0, 0, 255, 255));
    ASSERT_EQ(IMG_SavePNG(s, (dir / "res/player/bullets/yy_test.png").c_str()), 0);
    SDL_FreeSurface(s);
    engine::services().files.addSearchPath(dir.string() + "/");
    // An atlas frame of the same name must not be taken instead.
    engine::SpriteFrameCache::instance().addSpriteFrame(bullet_test::solidFrame(4, 4, {1, 2, 3, 255}),
                                                        "yy_test.png");
    BulletType t = type(1);
    t.texture = "yy_test";
    Bullet& b = make(t);
    ASSERT_NE(b.look, nullptr);
    EXPECT_EQ(b.look->size, (engine::Size{10, 30}));
    std::filesystem::remove_all(dir);
}

TEST_F(BulletTest, BoxIsHalfTheScaledPictureAroundTheBullet) {
    BulletType t = type(1);
    t.scaleX = 2;
    t.scaleY = 0.5;
    Bullet& b = make(t); // the 8 × 32 picture: scaled 16 × 16, box 8 × 8
    // Half of 16 is 8, centred on (300, 300), so the box starts 4 units before it in both
    // directions, at 296. It is smaller than the picture, so bullets that only brush something
    // with their edge do not touch it.
    EXPECT_EQ(b.getBox(), engine::Rect(296, 296, 8, 8));
}

TEST_F(BulletTest, SweepDropsFinishedBulletsAndKeepsTheOrderOfTheRest) {
    for (int i = 0; i < 7; ++i)
        make(type(1)).tag = i;
    // Before the sweep a bullet's index equals its tag. The finished ones are a single bullet, two
    // neighbours and the last one. Filling gaps with bullets from the end would also remove them
    // but break the order expected below.
    for (std::size_t i : {1u, 3u, 4u, 6u})
        layer->at(i).state = B_STATE_INACTIVE;
    layer->sweep();
    std::vector<int> tags;
    for (std::size_t i = 0; i < layer->size(); ++i)
        tags.push_back(layer->at(i).tag);
    EXPECT_EQ(tags, (std::vector<int>{0, 2, 5}));
}

// The picture is 8 × 32, so an upright bullet at (100, 100) covers a point 12 above its centre but
// not one 12 to its side; a quarter turn swaps the two. For 30 degrees the inside point is 12
// units along the turned axis, (6, 10.4) from the centre, and the outside point is its mirror
// image, which a turn the wrong way would cover. On the layer turned by 90 at (0, 300), the
// bullet's (100, 100) lands at (100, 200) and its long side lies along x.
TEST_F(BulletTest, DrawShowsEachLiveBulletTurnedScaledAndMovedWithItsLayer) {
    auto renderer = engine::Renderer::createHeadless(640, 960);
    ASSERT_TRUE(renderer);
    struct Case {
        const char* name;
        float rotation, scale;
        engine::Vec2 layerAt;
        float layerRotation;
        int state;
        std::uint8_t opacity;
        engine::Vec2 inside, outside; // design points that must and must not show the red picture
        int red;                      // the red seen inside
    };
    const Case cases[] = {
        {"upright", 0, 1, {0, 0}, 0, B_STATE_ACTIVE, 255, {100, 112}, {112, 100}, 255},
        {"turned a quarter", 90, 1, {0, 0}, 0, B_STATE_ACTIVE, 255, {112, 100}, {100, 112}, 255},
        {"turned 30 degrees", 30, 1, {0, 0}, 0, B_STATE_ACTIVE, 255, {106, 110.4f}, {94, 110.4f}, 255},
        {"scaled up", 0, 2, {0, 0}, 0, B_STATE_ACTIVE, 255, {100, 128}, {109, 100}, 255},
        {"on a moved layer", 0, 1, {50, 0}, 0, B_STATE_ACTIVE, 255, {150, 112}, {100, 112}, 255},
        {"on a turned layer", 0, 1, {0, 300}, 90, B_STATE_ACTIVE, 255, {112, 200}, {100, 212}, 255},
        {"fading", 0, 1, {0, 0}, 0, B_STATE_INVISIBLE, 100, {100, 112}, {112, 100}, 100},
        {"finished", 0, 1, {0, 0}, 0, B_STATE_INACTIVE, 255, {100, 112}, {100, 112}, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // One layer serves all cases, so the bullets of the case before must go first.
        layer->clear();
        layer->setPosition(c.layerAt);
        layer->setRotation(c.layerRotation);
        Bullet& b = make(type(0));
        b.position = {100, 100};
        b.rotation = c.rotation;
        b.scaleX = b.scaleY = c.scale;
        b.state = c.state;
        b.opacity = c.opacity;
        // A bullet far off screen is skipped whole.
        make(type(0)).position = {2000, 100};
        // On opaque black the red that is read equals the bullet's opacity, hence 100 for the
        // fading case.
        renderer->beginFrame({0, 0, 0, 255});
        layer->visit(*renderer, {});
        auto pixels = renderer->readPixels();
        ASSERT_TRUE(pixels);
        // Pixel rows count from the top and design heights from the bottom, so the row is 960 - y.
        // Each pixel has four bytes, red first.
        auto at = [&](engine::Vec2 p) {
            auto* px =
                static_cast<std::uint8_t*>(pixels->pixels) + int(960 - p.y) * pixels->pitch + int(p.x) * 4;
            return px[0];
        };
        EXPECT_EQ(at(c.inside), c.red);
        EXPECT_EQ(at(c.outside), 0);
    }
}

} // namespace

namespace {

TEST_F(BulletTest, ALayerThatKeepsChangingScaleIsStillDrawnWithoutPicturesPilingUp) {
    auto renderer = engine::Renderer::createHeadless(640, 960);
    ASSERT_TRUE(renderer);
    Bullet& b = make(type(0));
    b.position = {100, 100};
    const BulletLook* look = b.look;
    ASSERT_NE(look, nullptr);
    // The scale goes from 1.0 to 1.7 and is different in each of the eight steps, so pictures made
    // for one step do not fit the next.
    for (int step = 0; step < 8; ++step) {
        SCOPED_TRACE(step);
        const float scale = 1 + 0.1f * float(step);
        layer->setScale(scale);
        renderer->beginFrame({0, 0, 0, 255});
        layer->visit(*renderer, {});
        auto pixels = renderer->readPixels();
        ASSERT_TRUE(pixels);
        // The picture's top end, 14 units above the bullet, scaled with the layer.
        const int x = int(100 * scale), y = int(960 - (100 + 14) * scale);
        EXPECT_EQ(static_cast<std::uint8_t*>(pixels->pixels)[y * pixels->pitch + x * 4], 255);
    }
    // Eight scales were drawn but at most four may still have pictures. A look is shared by all
    // bullets of its texture and outlives the layer, so without a limit a layer that zooms would
    // make it grow with each new scale.
    EXPECT_LE(look->pixelScaled.size(), 4u);
}

} // namespace

namespace {

// A picture with an empty margin: an 8 × 12 block of rising alpha and colours inside 24 × 24 pixels whose
// other pixels have alpha 0 (and a colour, which must not show).
engine::SpriteFramePtr marginFrame(std::uint8_t blue) {
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, 24, 24, 32, SDL_PIXELFORMAT_RGBA32);
    for (int y = 0; y < 24; ++y)
        for (int x = 0; x < 24; ++x) {
            auto* p = static_cast<std::uint8_t*>(s->pixels) + y * s->pitch + x * 4;
            // The block covers x 5 to 12 and y 9 to 20, off the middle of the 24 × 24 picture. If
            // the cut picture were centred on its own size instead of the whole one, it would
            // appear in the wrong place.
            const bool inside = x >= 5 && x < 13 && y >= 9 && y < 21;
            // Red reaches 240 at the block's last column and wraps around only further right,
            // where alpha is 0.
            p[0] = std::uint8_t(20 * x);
            p[1] = std::uint8_t(10 * y);
            p[2] = blue;
            // Alpha rises by 15 a row and by 1 a column, from 40 to 212. A row has 8 columns, so
            // no two pixels of the block share an alpha and a shift by one pixel changes the
            // result.
            p[3] = inside ? std::uint8_t(40 + 15 * (y - 9) + (x - 5)) : 0;
        }
    auto texture = engine::Texture::createFromSurface(s);
    return engine::SpriteFrame::create(texture, engine::Rect(0, 0, 24, 24), false, {}, {24, 24});
}

// The pixels are copied into a vector, so a frame can still be compared after the renderer has
// drawn the next one. readPixels() must succeed, as its result is used unchecked.
std::vector<std::uint8_t> framePixels(engine::Renderer& r) {
    auto frame = r.readPixels();
    return {static_cast<std::uint8_t*>(frame->pixels),
            static_cast<std::uint8_t*>(frame->pixels) + frame->pitch * frame->h};
}

// Upright at scale 1 a bullet's turned picture is its picture, cut to what shows: it must cover the
// frame's pixels exactly as the whole picture copied plainly at its place does.
TEST_F(BulletTest, AnUprightBulletCutToItsVisiblePixelsShowsWhatItsWholePictureShows) {
    engine::SpriteFrameCache::instance().addSpriteFrame(marginFrame(200), "test_margin_a.png");
    engine::SpriteFrameCache::instance().addSpriteFrame(marginFrame(90), "test_margin_b.png");
    auto renderer = engine::Renderer::createHeadless(640, 960);
    ASSERT_TRUE(renderer);
    struct Case {
        const char* name;
        engine::Vec2 a, b; // where the two looks' bullets are (b off the screen: not drawn)
        std::uint8_t opacity;
    };
    const Case cases[] = {
        {"inside", {100, 100}, {2000, 0}, 255},
        {"two looks side by side", {100, 100}, {130, 100}, 255},
        {"crossing the right edge", {634, 300}, {2000, 0}, 255},
        {"crossing the bottom edge", {300, 5}, {2000, 0}, 255},
        {"fading", {100, 100}, {130, 110}, 100},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        layer->clear();
        BulletType t = type(0);
        const engine::Vec2 at[2] = {c.a, c.b};
        for (int i = 0; i < 2; ++i) {
            t.texture = i == 0 ? "test_margin_a" : "test_margin_b";
            Bullet& b = make(t);
            b.position = at[i];
            b.opacity = c.opacity;
        }
        // A background that is neither black nor grey shows blending differences in each colour
        // channel. Both frames must start from the same one.
        renderer->beginFrame({40, 60, 80, 255});
        layer->visit(*renderer, {});
        const std::vector<std::uint8_t> drawn = framePixels(*renderer);

        renderer->beginFrame({40, 60, 80, 255});
        // The reference draws in the order in which the bullets were made. Each quad reaches 12
        // units from the bullet's position, half of the whole 24 × 24 picture with its empty
        // margin, at the same opacity.
        for (int i = 0; i < 2; ++i) {
            const engine::SpriteFrame& f =
                *bullet_test::frameNamed(i == 0 ? "test_margin_a.png" : "test_margin_b.png");
            const float x = at[i].x, y = at[i].y;
            const engine::Vec2 corners[4] = {
                {x - 12, y - 12}, {x + 12, y - 12}, {x + 12, y + 12}, {x - 12, y + 12}};
            renderer->drawTexturedQuad(*f.getTexture(), f.getRect(), false, corners,
                                       {255, 255, 255, c.opacity}, engine::BlendMode::Normal);
        }
        EXPECT_TRUE(drawn == framePixels(*renderer));
    }
}

// Every whole degree of a look makes one picture, kept in pages every look shares: drawing them all again
// adds nothing, and all of them fit in one page.
TEST_F(BulletTest, TurnedPicturesOfEveryDegreeShareOnePageAndAreMadeOnce) {
    auto renderer = engine::Renderer::createHeadless(640, 960);
    ASSERT_TRUE(renderer);
    BulletType t = type(0);
    t.texture = "test_anim";
    t.quantity = 3;
    // Pages are shared by all looks and may already hold pictures from other tests, so growth is
    // measured against this value and not against zero.
    const std::size_t before = BulletLayer::turnedPageBytes();
    auto drawAll = [&] {
        layer->clear();
        // 18 columns and 20 rows, 32 units apart, reach from (40, 100) to (584, 708), so all 360
        // bullets lie on the 640 × 960 screen and none is skipped as out of sight.
        for (int d = 0; d < 360; ++d) {
            Bullet& b = make(t);
            b.position = {float(40 + d % 18 * 32), float(100 + d / 18 * 32)};
            b.rotation = float(d);
        }
        renderer->beginFrame({0, 0, 0, 255});
        layer->visit(*renderer, {});
        return framePixels(*renderer);
    };
    const std::vector<std::uint8_t> first = drawAll();
    const std::size_t made = BulletLayer::turnedPageBytes();
    EXPECT_GT(made, before);
    const BulletLook* look = layer->at(0).look;
    ASSERT_NE(look, nullptr);
    // The layer keeps its scale of 1, so one set of pictures is enough. stepLooks() is never
    // called, so all bullets show the first of their three pictures, and entry d of the set is
    // that picture turned by d degrees.
    ASSERT_EQ(look->pixelScaled.size(), 1u);
    const int page = look->pixelScaled[0].pictures[0].page;
    EXPECT_GE(page, 0);
    for (int d = 0; d < 360; ++d)
        EXPECT_EQ(look->pixelScaled[0].pictures[std::size_t(d)].page, page) << d;
    // The second drawing must give the same frame from the pictures already made, and the byte
    // count after it shows that no page was added.
    EXPECT_TRUE(drawAll() == first);
    EXPECT_EQ(BulletLayer::turnedPageBytes(), made);
}

// A page's pixels live in the renderer's copy: they are taken back when it goes, so pictures made for one
// renderer show the same in the next, beside pictures that one adds to the page.
TEST_F(BulletTest, TurnedPicturesOutliveTheRendererTheyWereMadeFor) {
    // The layer is emptied first, so each frame holds a single bullet and two frames can differ
    // only by its angle.
    auto bulletAt = [&](float degrees) {
        layer->clear();
        Bullet& b = make(type(0));
        b.position = {200, 300};
        b.rotation = degrees;
    };
    auto drawn = [&](engine::Renderer& r) {
        r.beginFrame({0, 0, 0, 255});
        layer->visit(r, {});
        return framePixels(r);
    };
    auto first = engine::Renderer::createHeadless(640, 960);
    ASSERT_TRUE(first);
    bulletAt(217);
    const std::vector<std::uint8_t> made = drawn(*first);
    // The first renderer must be gone before the second is created: the test is about pictures
    // whose renderer no longer exists.
    first.reset();
    auto next = engine::Renderer::createHeadless(640, 960);
    ASSERT_TRUE(next);
    // 218 is drawn before 217 so that the new renderer first adds a picture to the page. The old
    // picture beside it must survive that as well as the change of renderer.
    bulletAt(218);
    const std::vector<std::uint8_t> added = drawn(*next);
    // Two neighbouring degrees must look different, or the equality below would prove nothing.
    EXPECT_FALSE(added == made);
    bulletAt(217);
    EXPECT_TRUE(drawn(*next) == made);
}

} // namespace
