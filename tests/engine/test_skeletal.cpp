// Skeletal animation: movement events on the frames they belong to, keyframe tweening and bone
// composition, displays changed by keyframes and by the game, the game's bone skew, bounding boxes,
// pausing with the node, and files that are refused with a line saying why.
#include "TempDir.h"
#include "engine/Armature.h"
#include "engine/ArmatureDataManager.h"
#include "engine/Renderer.h"
#include "engine/Scheduler.h"
#include "engine/Services.h"
#include "engine/SpriteFrameCache.h"
#include "engine/TextureCache.h"
#include <SDL.h>
#include <cmath>
#include <fstream>
#include <gtest/gtest.h>
#include <sstream>

using namespace engine;

namespace {

// Tolerance for positions and axes that went through float sines and cosines, where exact equality
// would fail on rounding.
constexpr float EPS = 1e-3f;

// One recorded movement event. The defaulted comparison lets a test check the whole list at once,
// so a missing, extra, late or reordered event fails it.
struct Event {
    int step;
    MovementEventType type;
    std::string movement;
    bool operator==(const Event&) const = default;
};

// Lets GoogleTest print readable events when two lists differ. The names are picked by the enum's
// numeric value, so their order here has to follow MovementEventType.
std::ostream& operator<<(std::ostream& os, const Event& e) {
    const char* names[] = {"Start", "Complete", "LoopComplete"};
    return os << "{" << e.step << " " << names[int(e.type)] << " " << e.movement << "}";
}

class SkeletalTest : public ::testing::Test {
  protected:
    // The frame cache, the texture cache and the armature manager are singletons that outlive a
    // test, so each test empties them first. The search path has to be set before the armature
    // file is registered, since the file is found through it. The root enters last, which makes it
    // a running scene for the armatures added later.
    void SetUp() override {
        services().files.setSearchPaths({TEST_DATA_DIR "/"});
        SpriteFrameCache::instance().removeAllSpriteFrames();
        TextureCache::instance().removeAllTextures();
        ArmatureDataManager::instance().removeAll();
        ASSERT_TRUE(ArmatureDataManager::instance().addArmatureFileInfo("skeletal/tester"));
        root->onEnter();
    }
    // Removed nodes wait until releaseRemovedNodes() lets go of them. Doing that here drops them
    // while the fixture's scheduler and event list still exist, because members are destroyed only
    // after TearDown.
    void TearDown() override {
        root->removeAllChildren();
        Node::releaseRemovedNodes();
    }

    // A running armature whose movement events are recorded with the step they came on.
    ArmaturePtr make() {
        ArmaturePtr a = Armature::create("tester");
        EXPECT_TRUE(a);
        // ASSERT_TRUE cannot be used in a function that returns a value, so a failure is noted by
        // the EXPECT above and null goes back; callers assert on the result before using it.
        if (!a) return nullptr;
        root->addChild(a);
        // This callback records and does nothing else. A test that has to react to an event
        // replaces it with its own, which then must push to `events` itself.
        a->getAnimation()->setMovementEventCallFunc(
            [this](Armature*, MovementEventType t, const std::string& id) {
                events.push_back({steps, t, id});
            });
        return a;
    }
    void step(int n = 1) {
        for (int i = 0; i < n; ++i) {
            // Counted before the tick, so events raised during the first tick carry step 1. Nodes
            // removed by a callback during the tick are released after it, not while it is still
            // running.
            ++steps;
            scheduler.tick({root.get()});
            Node::releaseRemovedNodes();
        }
    }
    // Where a bone's origin and its x axis are in the world.
    static Vec2 origin(Bone* b) { return b->getBoneNode()->convertToWorldSpace({0, 0}); }
    // Subtracting the origin takes the bone's position out and leaves direction and scale: a bone
    // that is neither turned nor scaled gives (1, 0), and scaleX 2 gives a vector of length 2.
    static Vec2 xAxis(Bone* b) { return b->getBoneNode()->convertToWorldSpace({1, 0}) - origin(b); }
    static Vec2 yAxis(Bone* b) { return b->getBoneNode()->convertToWorldSpace({0, 1}) - origin(b); }

    NodePtr root = Node::create();
    Scheduler scheduler;
    // Runs on through a whole test and is not reset by a new play() or a second armature, so later
    // expectations count from the steps already taken.
    int steps = 0;
    std::vector<Event> events;
};

// The movement name doubles as the suffix of the test's name, so it may hold only letters, digits
// and underscores and has to be unique in the list.
struct EventCase {
    const char* movement;
    int steps;
    std::vector<Event> expected;
};

class MovementEventTest : public SkeletalTest, public ::testing::WithParamInterface<EventCase> {};

TEST_P(MovementEventTest, EventsComeOnTheFramesTheMovementLasts) {
    const EventCase& c = GetParam();
    ArmaturePtr a = make();
    ASSERT_TRUE(a);
    a->getAnimation()->play(c.movement);
    step(c.steps);
    EXPECT_EQ(events, c.expected);
}

using T = MovementEventType;
// Each case runs a little past its last expected event (14 steps for 10, 13 for 12, 10 for 8), so
// a stray event after the end would show up as an extra entry.
INSTANTIATE_TEST_SUITE_P(
    Movements, MovementEventTest,
    ::testing::Values(
        // Ten frames: Start on the first step after play, Complete on the tenth, then nothing.
        EventCase{"enter", 14, {{1, T::Start, "enter"}, {10, T::Complete, "enter"}}},
        // A loop of four reports every lap and never completes.
        EventCase{"sway",
                  13,
                  {{1, T::Start, "sway"},
                   {4, T::LoopComplete, "sway"},
                   {8, T::LoopComplete, "sway"},
                   {12, T::LoopComplete, "sway"}}},
        // Speed 0.5 plays four frames in eight steps.
        EventCase{"slow", 10, {{1, T::Start, "slow"}, {8, T::Complete, "slow"}}}),
    [](const auto& info) { return std::string(info.param.movement); });

TEST_F(SkeletalTest, MovementsPlayByIndexInFileOrderAndACallbackMayStartTheNext) {
    ArmaturePtr a = make();
    ASSERT_TRUE(a);
    EXPECT_EQ(a->getAnimation()->getMovementCount(), 3);
    // No movement starts by itself: the id stays empty until the first play.
    EXPECT_EQ(a->getAnimation()->getCurrentMovementID(), "");
    // The home scene's chain: when the first movement completes, the callback plays the next.
    a->getAnimation()->setMovementEventCallFunc([&](Armature* arm, T t, const std::string& id) {
        events.push_back({steps, t, id});
        // Starting a movement from inside the Complete callback must take hold and not be undone
        // when the callback returns. Index 2 is "slow", the third movement in the file.
        if (t == T::Complete && id == "enter") arm->getAnimation()->playWithIndex(2);
    });
    a->getAnimation()->playWithIndex(0);
    EXPECT_EQ(a->getAnimation()->getCurrentMovementID(), "enter");
    step(20);
    // "slow" is started during step 10, but its first frame comes with the next tick, so Start is
    // at 11. Its eight steps then run from 11 to 18.
    std::vector<Event> expected{{1, T::Start, "enter"},
                                {10, T::Complete, "enter"},
                                {11, T::Start, "slow"},
                                {18, T::Complete, "slow"}};
    EXPECT_EQ(events, expected);
    // Finishing does not clear the id; it only ends isPlaying(). Code that wants to know whether
    // something is still moving has to ask isPlaying().
    EXPECT_EQ(a->getAnimation()->getCurrentMovementID(), "slow");
    EXPECT_FALSE(a->getAnimation()->isPlaying());

    testing::internal::CaptureStdout();
    // The valid indices are 0 to 2, so 3 is the first one past the end. Both refused calls print a
    // line and leave the current movement as it was.
    a->getAnimation()->playWithIndex(3);
    a->getAnimation()->play("dance");
    std::string out = testing::internal::GetCapturedStdout();
    EXPECT_NE(out.find("Armature tester: no movement 3 (it has 3)"), std::string::npos) << out;
    EXPECT_NE(out.find("Armature tester: no movement \"dance\""), std::string::npos) << out;
    EXPECT_EQ(a->getAnimation()->getCurrentMovementID(), "slow");
}

TEST_F(SkeletalTest, ACallbackMayRemoveTheArmatureOrStopTheMovement) {
    ArmaturePtr a = make();
    ASSERT_TRUE(a);
    a->getAnimation()->setMovementEventCallFunc([&](Armature* arm, T t, const std::string& id) {
        events.push_back({steps, t, id});
        // The armature leaves the tree in the middle of the tick that is stepping it. The local
        // `a` still owns it, so its parent can be checked afterwards, and the lap due at step 8
        // must not be reported.
        if (t == T::LoopComplete) arm->removeFromParent();
    });
    a->getAnimation()->play("sway");
    step(10);
    std::vector<Event> expected{{1, T::Start, "sway"}, {4, T::LoopComplete, "sway"}};
    EXPECT_EQ(events, expected);
    EXPECT_EQ(a->getParent(), nullptr);

    // The step count already stands at 10, which is why this armature's Start is expected at step
    // 11.
    ArmaturePtr b = make();
    ASSERT_TRUE(b);
    events.clear();
    b->getAnimation()->setMovementEventCallFunc([&](Armature* arm, T t, const std::string& id) {
        events.push_back({steps, t, id});
        arm->getAnimation()->stop();
    });
    b->getAnimation()->play("enter");
    step(12);
    // Stopped from its Start callback: no Complete ever comes.
    expected = {{11, T::Start, "enter"}};
    EXPECT_EQ(events, expected);
    // stop() clears the movement id, unlike running to the end, which keeps it.
    EXPECT_EQ(b->getAnimation()->getCurrentMovementID(), "");
}

TEST_F(SkeletalTest, KeyframesTweenLinearlyAndBonesComposeThroughTheirParents) {
    ArmaturePtr a = make();
    ASSERT_TRUE(a);
    Bone* body = a->getBone("body");
    Bone* arm = a->getBone("arm");
    ASSERT_TRUE(body && arm);
    EXPECT_EQ(arm->getParentBone(), body);
    // Before any movement: the setup pose.
    EXPECT_NEAR(origin(arm).x, 120, EPS);
    // The arm is set up at (20, 0) from its parent, and the body stands at (100, 200).
    EXPECT_NEAR(origin(arm).y, 200, EPS);

    a->getAnimation()->play("enter");
    step(5);
    // Halfway through body's 0..10 keyframes: x 100→140, rotation 0→90, opacity 255→55.
    EXPECT_NEAR(body->getAnimatedTransform().x, 120, EPS);
    EXPECT_NEAR(body->getAnimatedTransform().rotation, 45, EPS);
    EXPECT_EQ(body->getBoneNode()->getOpacity(), 155);
    // The arm holds its setup rotation until its keyframe at 4, then turns to 90 by 8 (omitted values
    // are the setup values, not the previous keyframe's).
    EXPECT_NEAR(arm->getAnimatedTransform().rotation, 22.5f, EPS);
    // This reaches frame 10, the end of the movement. The arm's last keyframe is at 8, so its
    // rotation has to hold at 90 for the two frames after it.
    step(5);
    EXPECT_NEAR(arm->getAnimatedTransform().rotation, 90, EPS);
    // Body at (140, 200) turned 90° clockwise carries the arm's (20, 0) to (0, -20), and the arm's own
    // 90° adds up to 180°.
    EXPECT_NEAR(origin(arm).x, 140, EPS);
    EXPECT_NEAR(origin(arm).y, 180, EPS);
    EXPECT_NEAR(xAxis(arm).x, -1, EPS);
    EXPECT_NEAR(xAxis(arm).y, 0, EPS);
    // A completed once movement holds its last frame.
    step(3);
    EXPECT_NEAR(origin(arm).y, 180, EPS);
    // The armature's own transform applies on top.
    a->setPosition(10, 5);
    // No step is taken after the move: world positions follow the armature's own transform at
    // once, (140, 180) plus (10, 5).
    EXPECT_NEAR(origin(arm).x, 150, EPS);
    EXPECT_NEAR(origin(arm).y, 185, EPS);
}

struct AxesCase {
    const char* bone; // set up in the file below
    Vec2 x, y;        // where the bone's unit axes point in the world
};

// Checks the sign and order of each transform by where a bone's unit axes end up. The armature is
// neither added to the scene nor stepped, so the setup pose alone is measured.
TEST_F(SkeletalTest, EveryBoneTransformLandsOnTheBonesNodeAsDocumented) {
    TempDir dir;
    dir.write("axes.json", R"({"name": "axes", "bones": [
        {"name": "turned", "rotation": 90},
        {"name": "mirrored", "scaleX": -1},
        {"name": "leaning", "skewX": 45},
        {"name": "tilted", "skewY": 30},
        {"name": "stretched", "rotation": 90, "scaleX": 2, "scaleY": 0.5},
        {"name": "flat", "scaleX": 0},
        {"name": "child", "parent": "stretched", "x": 10, "rotation": -90}]})");
    services().files.setSearchPaths({dir.path});
    ASSERT_TRUE(ArmatureDataManager::instance().addArmatureFileInfo("axes"));
    ArmaturePtr a = Armature::create("axes");
    ASSERT_TRUE(a);
    // The sine and cosine of 45°, which is where the "leaning" bone's y axis points.
    const float h = std::sqrt(0.5f);
    // Positive angles turn clockwise with y pointing up, so a rotation of 90 takes the x axis from
    // (1, 0) to (0, -1). skewX tilts only the y axis: 45 gives (sin 45°, cos 45°). skewY tilts
    // only the x axis: 30 gives (cos 30°, sin 30°), and 0.5235988 is 30° in radians. Scale works
    // along the bone's own axes before the turn, so "stretched" has an x axis of length 2 pointing
    // down and a y axis of length 0.5 pointing right.
    const AxesCase cases[] = {
        {"turned", {0, -1}, {1, 0}},
        {"mirrored", {-1, 0}, {0, 1}},
        {"leaning", {1, 0}, {h, h}},
        {"tilted", {std::cos(0.5235988f), 0.5f}, {0, 1}},
        {"stretched", {0, -2}, {0.5f, 0}},
        {"flat", {0, 0}, {0, 1}},
        // Its parent's axes carry it: turned back upright but still scaled 2 across and 0.5 up.
        {"child", {0.5f, 0}, {0, 2}},
    };
    for (const AxesCase& c : cases) {
        SCOPED_TRACE(c.bone);
        Bone* b = a->getBone(c.bone);
        ASSERT_TRUE(b);
        EXPECT_NEAR(xAxis(b).x, c.x.x, EPS);
        EXPECT_NEAR(xAxis(b).y, c.x.y, EPS);
        EXPECT_NEAR(yAxis(b).x, c.y.x, EPS);
        EXPECT_NEAR(yAxis(b).y, c.y.y, EPS);
    }
    Bone* child = a->getBone("child");
    EXPECT_NEAR(origin(child).x, 0, EPS);
    EXPECT_NEAR(origin(child).y, -20, EPS); // (10, 0) along the parent's x axis (0, -2)
}

TEST_F(SkeletalTest, DisplaysFollowKeyframesUnlessTheGameForcesOne) {
    ArmaturePtr a = make();
    ASSERT_TRUE(a);
    Bone* arm = a->getBone("arm");
    Bone* turret = a->getBone("turret");
    ASSERT_TRUE(arm && turret);
    Sprite* armSprite = arm->getDisplayRenderNode();
    // The arm begins with display 0, the grey frame, before any movement has played.
    EXPECT_EQ(armSprite->getSpriteFrame(), SpriteFrameCache::instance().getSpriteFrameByName("sk_grey.png"));

    a->getAnimation()->play("enter");
    step(3);
    EXPECT_EQ(arm->getDisplayIndex(), 0);
    step(1); // the playhead enters the keyframe at 4
    EXPECT_EQ(arm->getDisplayIndex(), 1);
    EXPECT_EQ(arm->getDisplayRenderNode(), armSprite); // one node for the bone's life
    EXPECT_EQ(armSprite->getSpriteFrame(), SpriteFrameCache::instance().getSpriteFrameByName("sk_wide.png"));

    // "sway" names display 0 for the turret at frame 0 of every lap.
    a->getAnimation()->play("sway");
    // This first step carries the playhead past the keyframe at 0, so the unforced change that
    // follows is not overridden until the lap comes round.
    step(1);
    turret->changeDisplayWithIndex(1, false);
    // The second display is an image path, not a frame.
    EXPECT_EQ(turret->getDisplayRenderNode()->getContentSize(), (Size{48, 16}));
    step(2);
    // Frame 3 of the lap: no keyframe has been crossed since the change, so the game's display
    // still stands.
    EXPECT_EQ(turret->getDisplayIndex(), 1);
    step(1); // the lap wraps: the keyframe at 0 takes the display back
    EXPECT_EQ(turret->getDisplayIndex(), 0);

    // With true the choice is forced. Eight steps are two full laps, so the keyframe at 0 is
    // crossed twice without taking the display back, and playing the movement again does not lift
    // it either.
    turret->changeDisplayWithIndex(1, true);
    step(8);
    EXPECT_EQ(turret->getDisplayIndex(), 1);
    a->getAnimation()->play("sway");
    step(1);
    EXPECT_EQ(turret->getDisplayIndex(), 1);

    // -1 shows nothing; the node stays.
    turret->changeDisplayWithIndex(-1, true);
    EXPECT_EQ(turret->getDisplayIndex(), -1);
    ASSERT_TRUE(turret->getDisplayRenderNode());
    EXPECT_EQ(turret->getDisplayRenderNode()->getContentSize(), (Size{0, 0}));

    testing::internal::CaptureStdout();
    // The turret has two displays, so 0, 1 and the special -1 are accepted. An index outside those
    // prints a line and changes nothing, which is why the bone still reports -1 at the end.
    turret->changeDisplayWithIndex(2, true);
    turret->changeDisplayWithIndex(-2, false);
    std::string out = testing::internal::GetCapturedStdout();
    EXPECT_NE(out.find("Armature tester: bone \"turret\" has no display 2 (it has 2)"), std::string::npos)
        << out;
    EXPECT_NE(out.find("has no display -2"), std::string::npos) << out;
    EXPECT_EQ(turret->getDisplayIndex(), -1);
}

// The game's skew and the movement's are kept apart: the getters return what the game set, while
// the bone's node shows the sum of both.
TEST_F(SkeletalTest, TheGamesBoneSkewAddsToTheMovementAndReadsBackAsSet) {
    ArmaturePtr a = make();
    ASSERT_TRUE(a);
    Bone* turret = a->getBone("turret");
    ASSERT_TRUE(turret);
    a->getAnimation()->play("sway");
    turret->setSkewX(30);
    turret->setSkewY(-30);
    // Six steps go past the end of the four-frame lap. At step 3 the bone is turned by 30 + 15 =
    // 45°, at step 4 it is back at 30°, so the game's part neither piles up from frame to frame
    // nor is lost at the wrap.
    for (int s = 1; s <= 6; ++s) {
        step(1);
        SCOPED_TRACE("step " + std::to_string(s));
        EXPECT_FLOAT_EQ(turret->getSkewX(), 30);
        EXPECT_FLOAT_EQ(turret->getSkewY(), -30);
        // skewX = -skewY turns the bone clockwise without stretching it: 30° from the game plus the
        // movement's 5° a frame.
        float deg = 30 + 5.f * float(s % 4);
        float rad = deg * 3.14159265f / 180;
        Vec2 x = xAxis(turret), y = yAxis(turret);
        EXPECT_NEAR(x.x, std::cos(rad), EPS);
        EXPECT_NEAR(x.y, -std::sin(rad), EPS);
        EXPECT_NEAR(y.x, std::sin(rad), EPS);
        EXPECT_NEAR(y.y, std::cos(rad), EPS);
        // The skew works around the bone's own origin, so the turret must turn without moving.
        EXPECT_NEAR(origin(turret).x, 100, EPS);
        EXPECT_NEAR(origin(turret).y, 190, EPS);
    }
    // A change shows at once, before the next step.
    turret->setSkewX(0);
    turret->setSkewY(0);
    float rad = 10 * 3.14159265f / 180; // the movement alone, at frame 2
    EXPECT_NEAR(xAxis(turret).x, std::cos(rad), EPS);
    EXPECT_NEAR(xAxis(turret).y, -std::sin(rad), EPS);
}

// The box is the union of the shown pictures, each centred on its bone: body x 92..108 and y
// 192..208, arm x 116..124 and y 196..204, turret x 96..104 and y 186..194. Together they span x
// 92..124 and y 186..208, which is 32 by 22 with its corner at (92, 186) before the move.
TEST_F(SkeletalTest, TheBoundingBoxCoversTheShownDisplays) {
    ArmaturePtr a = make();
    ASSERT_TRUE(a);
    a->setPosition(10, 0);
    // body 16×16 at (100, 200), arm 8×8 at (120, 200), turret 8×8 at (100, 190), moved 10 right.
    EXPECT_EQ(a->getBoundingBox(), Rect(102, 186, 32, 22));
    // Only the turret reached below 192, so hiding its display raises the bottom edge from 186 to
    // 192 and the height falls from 22 to 16.
    a->getBone("turret")->changeDisplayWithIndex(-1, true);
    EXPECT_EQ(a->getBoundingBox(), Rect(102, 192, 32, 16));
    // Hiding the display node itself counts as well. Without the arm the right edge drops from 124
    // to 108, which leaves the body's own 16 by 16.
    a->getBone("arm")->getDisplayRenderNode()->setVisible(false);
    EXPECT_EQ(a->getBoundingBox(), Rect(102, 192, 16, 16));
}

TEST_F(SkeletalTest, DisplaysDrawInBoneZOrderWithTheBonesOpacity) {
    ArmaturePtr a = make();
    ASSERT_TRUE(a);
    auto renderer = Renderer::createHeadless(640, 960);
    ASSERT_TRUE(renderer);
    // Draws the scene afresh and reads one pixel in world coordinates. World y points up and
    // surface rows run down, so y 188 is read from row 960 - 188 = 772. y has to be at least 1, as
    // 0 would give row 960, one past the last. Rows are `pitch` bytes apart and a pixel takes four
    // bytes.
    auto pixel = [&](float x, float y) {
        renderer->beginFrame({0, 0, 0, 255});
        root->visit(*renderer, VisitState{});
        SurfacePtr s = renderer->readPixels();
        auto* p = static_cast<std::uint8_t*>(s->pixels) + std::ptrdiff_t(960 - int(y)) * s->pitch +
                  std::ptrdiff_t(x) * 4;
        // Alpha is filled in as 255, so comparisons are about the three colour channels alone.
        return Color4B{p[0], p[1], p[2], 255};
    };
    const Color4B red{255, 0, 0, 255};
    // At y 188 the point is inside the turret (186..194) and below the body, whose lower edge is
    // 192. The sample has to differ from both red and the background, or the overlap checks below
    // would prove nothing.
    Color4B turretOnly = pixel(100, 188);
    EXPECT_NE(turretOnly, red);
    EXPECT_NE(turretOnly, (Color4B{0, 0, 0, 255}));
    EXPECT_EQ(pixel(100, 205), red);
    // The turret (z 1) covers the lower edge of the body (z 0).
    EXPECT_EQ(pixel(100, 193), turretOnly);
    // The arm (z 2) shows the same grey frame at (120, 200).
    EXPECT_EQ(pixel(120, 200), turretOnly);
    // Four frames into "enter" the body stands at (116, 200) turned 36°, at opacity 175: red at 175 / 255
    // over black just above its centre.
    a->getAnimation()->play("enter");
    step(4);
    Color4B faded = pixel(116, 205);
    // Blending rounds to whole channel values, so red may be off by a step or two.
    EXPECT_NEAR(faded.r, 175, 2);
    EXPECT_EQ(faded.g, 0);
}

TEST_F(SkeletalTest, TheArmatureStopsWithItsNodeAndWithItsAnimation) {
    ArmaturePtr a = make();
    ASSERT_TRUE(a);
    a->getAnimation()->play("enter");
    // Pausing the node holds back the movement's Start too: twenty steps go by without one event.
    a->pause();
    step(20);
    EXPECT_TRUE(events.empty());
    a->resume();
    step(4);
    // Pausing the animation alone leaves the node running but freezes the playhead at frame 4.
    a->getAnimation()->pause();
    step(20);
    EXPECT_FLOAT_EQ(a->getAnimation()->getCurrentFrame(), 4);
    a->getAnimation()->resume();
    step(6);
    // Steps count on through both pauses. Start comes at 20 + 1 = 21, four frames are done at 24,
    // the second pause lasts until 44, and the six frames left end at 50.
    std::vector<Event> expected{{21, T::Start, "enter"}, {50, T::Complete, "enter"}};
    EXPECT_EQ(events, expected);

    // Taken out of the scene and put back, it steps again.
    a->getAnimation()->play("sway");
    a->removeFromParent();
    Node::releaseRemovedNodes();
    // Outside the scene the movement does not advance, although play() was called before the
    // removal. Its Start is still to come and arrives at step 56, the first one after the armature
    // is added back.
    step(5);
    root->addChild(a);
    events.clear();
    step(4);
    expected = {{56, T::Start, "sway"}, {59, T::LoopComplete, "sway"}};
    EXPECT_EQ(events, expected);
}

TEST_F(SkeletalTest, UnknownNamesGiveALineAndNothing) {
    testing::internal::CaptureStdout();
    EXPECT_EQ(Armature::create("nobody"), nullptr);
    // Created but not added to the scene: looking up bones does not need a running armature.
    ArmaturePtr a = Armature::create("tester");
    ASSERT_TRUE(a);
    EXPECT_EQ(a->getBone("leg"), nullptr);
    std::string out = testing::internal::GetCapturedStdout();
    EXPECT_NE(out.find("no registered file holds an armature \"nobody\""), std::string::npos) << out;
    EXPECT_NE(out.find("Armature tester: no bone \"leg\""), std::string::npos) << out;
}

TEST_F(SkeletalTest, UnregisteringForgetsTheArmatureAndItsAtlasButNotBuiltOnes) {
    ArmaturePtr a = make();
    ASSERT_TRUE(a);
    // Takes the same path that was registered, without the extension, and not the armature's name.
    ArmatureDataManager::instance().removeArmatureFileInfo("skeletal/tester");
    // The atlas frames leave the shared cache along with the file, so later lookups by frame name
    // fail.
    EXPECT_EQ(SpriteFrameCache::instance().getSpriteFrameByName("sk_red.png"), nullptr);
    testing::internal::CaptureStdout();
    EXPECT_EQ(Armature::create("tester"), nullptr);
    testing::internal::GetCapturedStdout();
    // The built armature keeps its data and pictures.
    a->getAnimation()->play("enter");
    step(10);
    EXPECT_EQ(events.back(), (Event{10, T::Complete, "enter"}));
    // The sprite still holds its frame although the cache has let go of it.
    EXPECT_TRUE(a->getBone("body")->getDisplayRenderNode()->getSpriteFrame());
    // And it can be registered again.
    ASSERT_TRUE(ArmatureDataManager::instance().addArmatureFileInfo("skeletal/tester"));
    EXPECT_TRUE(Armature::create("tester"));
}

TEST_F(SkeletalTest, AMissingPictureIsReportedAndTheArmatureStillWorks) {
    TempDir dir;
    dir.write("lost.json", R"({"name": "lost", "bones": [{"name": "b", "displays": ["gone.png"]}],
                               "movements": [{"name": "m", "duration": 2}]})");
    // The temporary folder comes first, and the usual test data stays reachable behind it.
    services().files.setSearchPaths({dir.path, TEST_DATA_DIR "/"});
    ASSERT_TRUE(ArmatureDataManager::instance().addArmatureFileInfo("lost"));
    // Capturing starts only after the file was registered: a missing picture does not stop
    // registration and is reported when an armature is built.
    testing::internal::CaptureStdout();
    ArmaturePtr a = Armature::create("lost");
    std::string out = testing::internal::GetCapturedStdout();
    ASSERT_TRUE(a);
    EXPECT_NE(
        out.find("Armature lost: bone \"b\" display 0 \"gone.png\" is neither a loaded frame nor an image"),
        std::string::npos)
        << out;
    // A display without a picture has no size, so the bone adds nothing to the box.
    EXPECT_EQ(a->getBoundingBox().size, (Size{0, 0}));
}

// Ties the documentation to the loader: the example is cut out of the page itself, so an edit
// there that no longer loads, or that changes the timings, fails here.
TEST_F(SkeletalTest, TheDocumentedExampleLoadsAndPlaysTheLoadingChain) {
    std::ifstream doc(TEST_DATA_DIR "/../../docs/skeletal.md");
    ASSERT_TRUE(doc);
    std::stringstream text;
    text << doc.rdbuf();
    std::string md = text.str();
    // The first JSON block on the page is the one used, so another one placed before the example
    // would be tested in its stead.
    auto start = md.find("```json\n");
    ASSERT_NE(start, std::string::npos);
    // Skips the opening fence: three backticks, "json" and the line break make 8 characters. The
    // text then runs up to the next fence.
    start += 8;
    std::string json = md.substr(start, md.find("```", start) - start);
    TempDir dir;
    dir.write("res/animation/loading.json", json);
    services().files.setSearchPaths({dir.path, TEST_DATA_DIR "/"});
    testing::internal::CaptureStdout();
    ASSERT_TRUE(ArmatureDataManager::instance().addArmatureFileInfo("res/animation/loading"));
    ArmaturePtr a = Armature::create("loading");
    std::string out = testing::internal::GetCapturedStdout();
    ASSERT_TRUE(a) << out;
    root->addChild(a);
    // The home scene's use: movement 0; when "loading1" completes, movement 1 and 120 frames later 2.
    int loopedFrom = 0;
    a->getAnimation()->setMovementEventCallFunc([&](Armature* arm, T t, const std::string& id) {
        events.push_back({steps, t, id});
        if (t == T::Complete && id == "loading1") {
            arm->getAnimation()->playWithIndex(1);
            // Set to 30, the step on which "loading1" completes. Zero stands for "not reached
            // yet", which works because steps are counted from 1.
            loopedFrom = steps;
        }
    });
    a->getAnimation()->playWithIndex(0);
    while (steps < 300) {
        step();
        // Checked after the tick, so at step 30 + 120 = 150 the second lap of "loading2" has
        // already been reported before "loading3" takes over; its Start follows at 151. Stepping
        // on to 300 shows that nothing comes after its Complete at 160.
        if (loopedFrom && steps == loopedFrom + 120) a->getAnimation()->playWithIndex(2);
    }
    std::vector<Event> expected{{1, T::Start, "loading1"},          {30, T::Complete, "loading1"},
                                {31, T::Start, "loading2"},         {90, T::LoopComplete, "loading2"},
                                {150, T::LoopComplete, "loading2"}, {151, T::Start, "loading3"},
                                {160, T::Complete, "loading3"}};
    EXPECT_EQ(events, expected);
}

// `name` is the file's name without extension and also the test's suffix, so only letters, digits
// and underscores fit. A null `json` means that no file is written. `message` has to appear
// somewhere in the printed line.
struct BadFile {
    const char* name;
    const char* json;
    const char* message;
};

class BadArmatureFileTest : public ::testing::TestWithParam<BadFile> {
  protected:
    // Only the temporary folder is searched, so the file under test cannot be found elsewhere, and
    // the emptied manager holds no "x" from an earlier test.
    void SetUp() override {
        services().files.setSearchPaths({dir.path});
        ArmatureDataManager::instance().removeAll();
    }
    TempDir dir;
};

TEST_P(BadArmatureFileTest, IsRefusedWithALineNamingTheFileAndTheFault) {
    const BadFile& c = GetParam();
    if (c.json) dir.write(std::string(c.name) + ".json", c.json);
    testing::internal::CaptureStdout();
    // The name is passed without an extension, while the message checked below has to show it with
    // ".json".
    EXPECT_FALSE(ArmatureDataManager::instance().addArmatureFileInfo(c.name));
    // The complete cases all call their armature "x", so this fails if a refused file left a
    // half-read armature behind.
    EXPECT_EQ(Armature::create("x"), nullptr);
    std::string out = testing::internal::GetCapturedStdout();
    EXPECT_NE(out.find(std::string(c.name) + ".json: "), std::string::npos) << out;
    EXPECT_NE(out.find(c.message), std::string::npos) << out;
    EXPECT_NE(out.find("nothing registered"), std::string::npos) << out;
}

// Valid JSON nested far deeper than any armature.
const std::string TOO_DEEP =
    R"({"name": "x", "bones": )" + std::string(100000, '[') + std::string(100000, ']') + "}";

// A BadFile stores bare pointers, so the text behind TOO_DEEP.c_str() has to outlive the tests;
// being a constant at namespace scope, it does. Most messages also carry the path to the fault
// inside the file, such as bones[0].x, and indices there count from 0.
INSTANTIATE_TEST_SUITE_P(
    Files, BadArmatureFileTest,
    ::testing::Values(
        BadFile{"missing", nullptr, "file not found"},
        BadFile{"not_json", "{\"name\": \"x\", ", "not valid JSON"},
        BadFile{"too_deep", TOO_DEEP.c_str(), "nested deeper than 64 levels"},
        BadFile{"no_bones", R"({"name": "x", "bones": []})", "bones: needs a list of bones"},
        BadFile{"late_parent", R"({"name": "x", "bones": [{"name": "a", "parent": "b"}, {"name": "b"}]})",
                "bones[0].parent: \"b\" is not a bone listed before it"},
        BadFile{"twice", R"({"name": "x", "bones": [{"name": "a"}, {"name": "a"}]})",
                "bones[1].name: bone \"a\" is named twice"},
        BadFile{"misspelt", R"({"name": "x", "bones": [{"name": "a", "scalex": 2}]})",
                "bones[0]: unknown key \"scalex\""},
        BadFile{"bad_display",
                R"({"name": "x", "bones": [{"name": "a", "displays": ["p.png"], "display": 1}]})",
                "bones[0].display: display 1 is not -1 or an index of bone \"a\"'s 1 displays"},
        BadFile{"text_number", R"({"name": "x", "bones": [{"name": "a", "x": "3"}]})",
                "bones[0].x: is not a number"},
        BadFile{"no_duration", R"({"name": "x", "bones": [{"name": "a"}], "movements": [{"name": "m"}]})",
                "movements[0]: needs a \"duration\" in frames"},
        BadFile{"late_key",
                R"({"name": "x", "bones": [{"name": "a"}],
                    "movements": [{"name": "m", "duration": 10, "bones": {"a": [{"frame": 0}, {"frame": 11}]}}]})",
                "movements[0].bones.a[1].frame: 11 lies outside 0..10"},
        BadFile{"falling_keys",
                R"({"name": "x", "bones": [{"name": "a"}],
                    "movements": [{"name": "m", "duration": 10, "bones": {"a": [{"frame": 5}, {"frame": 5}]}}]})",
                "movements[0].bones.a[1].frame: frames must rise: 5 after 5"},
        BadFile{"stranger",
                R"({"name": "x", "bones": [{"name": "a"}],
                    "movements": [{"name": "m", "duration": 10, "bones": {"leg": [{"frame": 0}]}}]})",
                "movements[0].bones: \"leg\" is not a bone of the armature"},
        BadFile{"key_display",
                R"({"name": "x", "bones": [{"name": "a"}],
                    "movements": [{"name": "m", "duration": 2, "bones": {"a": [{"frame": 0, "display": 0}]}}]})",
                "movements[0].bones.a[0].display: display 0 is not -1"},
        BadFile{
            "zero_speed",
            R"({"name": "x", "bones": [{"name": "a"}], "movements": [{"name": "m", "duration": 2, "speed": 0}]})",
            "movements[0].speed: must be greater than 0"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(ArmatureRegistration, ABadFileLeavesTheEarlierRegistrationOfItsPath) {
    TempDir dir;
    services().files.setSearchPaths({dir.path});
    ArmatureDataManager::instance().removeAll();
    dir.write("a.json", R"({"name": "x", "bones": [{"name": "a"}]})");
    ASSERT_TRUE(ArmatureDataManager::instance().addArmatureFileInfo("a"));
    // The same path now holds a file whose bones are fine and whose movements are a number, so the
    // fault lies after a part that could be read.
    dir.write("a.json", R"({"name": "x", "bones": [{"name": "a"}], "movements": 3})");
    testing::internal::CaptureStdout();
    EXPECT_FALSE(ArmatureDataManager::instance().addArmatureFileInfo("a"));
    std::string out = testing::internal::GetCapturedStdout();
    EXPECT_NE(out.find("a.json: movements: is not a list"), std::string::npos) << out;
    // A replacement is taken only as a whole: after the refusal, "x" from the first version of the
    // file must still be there.
    EXPECT_TRUE(ArmatureDataManager::instance().getArmatureData("x"));
}

} // namespace
