// Actions and timers stepped in whole frames: the frame each ends on, the order of callbacks, pause.
#include "engine/Actions.h"
#include "engine/Node.h"
#include "engine/Scene.h"
#include "engine/Scheduler.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

using namespace engine;

namespace {

// Runs actions and timers on nodes of a live scene, one scheduler tick at a time, and checks on
// which frame each callback lands. World enters the scene, ticks it and collects log entries; the
// ActionEnds table builds one action per case, while the other tests set up their nodes by hand. A
// second is 60 frames, so 0.5 s ends on frame 30. The frame counter is already raised when
// callbacks run, so the first tick reads as 1.
struct World {
    ScenePtr scene = Scene::create();
    Scheduler scheduler;
    std::vector<std::string> log;
    World() { scene->onEnter(); }
    // Clears the scene's work while log and scheduler still exist. Both are declared after scene
    // and so are destroyed before it, yet callbacks held by its nodes refer to them.
    ~World() {
        scene->onExit();
        scene->cleanup();
        Node::releaseRemovedNodes();
    }
    void step(int n = 1) {
        for (int i = 0; i < n; ++i) {
            scheduler.tick({scene.get()});
            // Lets go of nodes removed during the tick once it has finished, so a callback may
            // remove its own node and the node is still gone when step returns.
            Node::releaseRemovedNodes();
        }
    }
    // Frame on which `mark` was logged, counted from 1.
    std::function<void()> mark(const std::string& what) {
        // The frame is read when the callback runs, not when mark is called. The closure holds a
        // bare this, so it must not outlive the World.
        return [this, what] { log.push_back(what + "@" + std::to_string(scheduler.frames())); };
    }
};

// The action is made by a function because its callbacks need the World of the running test, which
// does not exist yet when the table is built.
struct EndCase {
    const char* name;
    std::function<ActionPtr(World&)> make;
    std::vector<std::string> expected;
};

// GoogleTest picks this up when it prints a parameter; without it a failure would show the raw
// bytes of the struct.
void PrintTo(const EndCase& c, std::ostream* os) {
    *os << c.name;
}

class ActionEnds : public ::testing::TestWithParam<EndCase> {};

TEST_P(ActionEnds, CallbacksLandOnTheirFrames) {
    World w;
    auto node = Node::create();
    w.scene->addChild(node);
    node->runAction(GetParam().make(w));
    // Far past frame 30, where the longest case ends, so a callback that ran late or once too
    // often would show in the log as well.
    w.step(200);
    EXPECT_EQ(w.log, GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(
    Table, ActionEnds,
    ::testing::Values(
        EndCase{"delay_then_call",
                [](World& w) {
                    return Sequence({DelayTime(0.5f), CallFunc(w.mark("a"))});
                },
                {"a@30"}},
        EndCase{"call_first_runs_next_frame",
                [](World& w) {
                    // The call takes no time: the delay begins in the same tick and its 6 frames
                    // end on frame 6, not 7.
                    return Sequence({CallFunc(w.mark("a")), DelayTime(0.1f), CallFunc(w.mark("b"))});
                },
                {"a@1", "b@6"}},
        EndCase{"sequence_hands_on_time",
                [](World& w) {
                    return Sequence({MoveBy(0.25f, {10, 0}), CallFunc(w.mark("a")), ScaleTo(0.25f, 2),
                                     CallFunc(w.mark("b"))});
                },
                {"a@15", "b@30"}},
        EndCase{"repeat_three_times",
                [](World& w) {
                    // Each round takes 6 frames, and "end" shares frame 18 with the third "r"
                    // because a finished repeat hands on within the tick.
                    return Sequence({Repeat(Sequence({DelayTime(0.1f), CallFunc(w.mark("r"))}), 3),
                                     CallFunc(w.mark("end"))});
                },
                {"r@6", "r@12", "r@18", "end@18"}},
        EndCase{"spawn_waits_for_longest",
                [](World& w) {
                    // The branches last 12 and 30 frames, so the spawn ends on 30. The inner
                    // callback belongs to the spawn and is logged before the one that follows it.
                    return Sequence(
                        {Spawn({DelayTime(0.2f), Sequence({DelayTime(0.5f), CallFunc(w.mark("in"))})}),
                         CallFunc(w.mark("after"))});
                },
                {"in@30", "after@30"}},
        EndCase{"rounding_to_whole_frames",
                [](World& w) {
                    // 0.26 s is 15.6 frames and becomes 16; 1/120 s is half a frame and becomes 1,
                    // which gives 16 + 1 = 17.
                    return Sequence({DelayTime(0.26f), CallFunc(w.mark("a")), DelayTime(1.0f / 120),
                                     CallFunc(w.mark("b"))});
                },
                {"a@16", "b@17"}},
        EndCase{"zero_delay_same_frame",
                [](World& w) {
                    // Unlike the half frame above, a delay of exactly zero takes no frame, so both
                    // calls land on frame 3.
                    return Sequence(
                        {DelayTime(0.05f), CallFunc(w.mark("a")), DelayTime(0), CallFunc(w.mark("b"))});
                },
                {"a@3", "b@3"}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(Actions, IntervalValuesAtFrames) {
    World w;
    auto n = Node::create();
    w.scene->addChild(n);
    n->setPosition(0, 0);
    n->runAction(MoveTo(0.5f, {300, 60}));
    w.step(15);
    // 15 of 30 frames is half the way from (0, 0) to (300, 60).
    EXPECT_FLOAT_EQ(n->getPositionX(), 150);
    EXPECT_FLOAT_EQ(n->getPositionY(), 30);
    w.step(15);
    EXPECT_FLOAT_EQ(n->getPositionX(), 300);
    EXPECT_EQ(n->getNumberOfRunningActions(), 0u);

    n->setOpacity(255);
    n->runAction(FadeOut(0.1f));
    w.step(6);
    EXPECT_EQ(n->getOpacity(), 0);

    n->runAction(RepeatForever(Sequence({ScaleTo(0.4f, 1.1f), ScaleTo(0.4f, 1.0f)})));
    w.step(24);
    EXPECT_FLOAT_EQ(n->getScaleX(), 1.1f);
    // One cycle is 24 frames up and 24 down. With the 24 already stepped this makes 192 frames,
    // four whole cycles, so the scale is back at 1 and the action still counts as running.
    w.step(24 + 48 * 3);
    EXPECT_FLOAT_EQ(n->getScaleX(), 1.0f);
    EXPECT_EQ(n->getNumberOfRunningActions(), 1u);
}

TEST(Actions, BlinkRestoresVisibilityAndRotateTakesShortWay) {
    World w;
    auto n = Node::create();
    w.scene->addChild(n);
    n->runAction(Blink(1.0f, 4));
    int hiddenFrames = 0;
    for (int i = 0; i < 60; ++i) {
        w.step();
        if (!n->isVisible()) ++hiddenFrames;
    }
    EXPECT_TRUE(n->isVisible());
    // Four blinks hide the node for about half of the 60 frames; the tolerance leaves one frame of
    // rounding per blink.
    EXPECT_NEAR(hiddenFrames, 30, 4);

    n->setRotation(350);
    n->runAction(RotateTo(0.1f, 10));
    // The short way from 350 to 10 is +20 degrees, so 3 of 6 frames give 360, not wrapped to 0.
    // The long way, -340, would stand at 180 here.
    w.step(3);
    EXPECT_NEAR(n->getRotation(), 360, 0.01);
}

TEST(Actions, OneActionRunOnTwoNodesMovesEachAndOutlivesEither) {
    World w;
    auto a = Node::create(), b = Node::create();
    w.scene->addChild(a);
    w.scene->addChild(b);
    const ActionPtr move = MoveBy(1.0f, {60, 0});
    a->runAction(move);
    b->runAction(move);
    w.step(30);
    EXPECT_FLOAT_EQ(a->getPositionX(), 30);
    EXPECT_FLOAT_EQ(b->getPositionX(), 30);
    // With one shared action, the node left behind would keep stepping the freed one.
    b->removeFromParent();
    // Drops the test's own reference, so that the removed node can be freed while the other one is
    // still moving.
    b.reset();
    w.step(30);
    EXPECT_FLOAT_EQ(a->getPositionX(), 60);
    // Finished, the same action may run again, and on another node.
    auto c = Node::create();
    w.scene->addChild(c);
    c->runAction(move);
    w.step(60);
    EXPECT_FLOAT_EQ(c->getPositionX(), 60);
}

TEST(Timers, DelayedCallsUpdatesAndReplacement) {
    World w;
    auto n = Node::create();
    w.scene->addChild(n);
    int updates = 0;
    n->scheduleUpdate([&](float dt) {
        EXPECT_FLOAT_EQ(dt, 1.0f / 60);
        ++updates;
    });
    n->scheduleOnce([&](float) { w.log.push_back("once@" + std::to_string(w.scheduler.frames())); }, 2.0f,
                    "k");
    // The last argument counts repeats after the first call: 1 means two calls, on frames 30 and
    // 60, and none in the 150 frames after.
    n->schedule([&](float) { w.log.push_back("tick@" + std::to_string(w.scheduler.frames())); }, 0.5f, "t",
                1);
    w.step(10);
    // Scheduling a key again replaces the old entry.
    n->scheduleOnce([&](float) { w.log.push_back("zero@" + std::to_string(w.scheduler.frames())); }, 0, "k");
    w.step(200);
    EXPECT_EQ(updates, 210);
    // The replacement has no delay and runs on the first tick after frame 10. The call it replaced
    // was due on frame 120, well within the 210 stepped, and must not appear.
    EXPECT_EQ(w.log, (std::vector<std::string>{"zero@11", "tick@30", "tick@60"}));
}

TEST(Timers, PauseAndResumeOneNode) {
    World w;
    auto a = Node::create(), b = Node::create();
    w.scene->addChild(a);
    a->addChild(b);
    int ua = 0, ub = 0;
    a->scheduleUpdate([&](float) { ++ua; });
    b->scheduleUpdate([&](float) { ++ub; });
    a->runAction(MoveBy(1.0f, {60, 0}));
    w.step(10);
    a->pause();
    w.step(20);
    EXPECT_EQ(ua, 10);
    EXPECT_EQ(ub, 30); // a child runs on: pause is per node
    EXPECT_FLOAT_EQ(a->getPositionX(), 10);
    a->resume();
    // The 10 frames before the pause and these 50 make up the full second of the move; the 20
    // paused frames are not caught up.
    w.step(50);
    EXPECT_EQ(ua, 60);
    EXPECT_FLOAT_EQ(a->getPositionX(), 60);
}

TEST(Timers, NodeRemovedFromItsOwnCallbackStopsItsWork) {
    World w;
    int calls = 0;
    {
        // The block ends the test's own hold on the node, which leaves the scene and the closures
        // holding it.
        auto n = Node::create();
        w.scene->addChild(n);
        // The closures capture the node itself: cleanup on removal must break that cycle.
        n->scheduleUpdate([&calls, n](float) {
            ++calls;
            if (calls == 3) n->removeFromParent();
        });
        n->runAction(
            RepeatForever(Sequence({DelayTime(0.1f), CallFunc([n] { n->setTag(n->getTag() + 1); })})));
    }
    // A weak reference shows whether the node is gone without keeping it alive.
    std::weak_ptr<Node> watch = w.scene->getChildren().front();
    w.step(3);
    EXPECT_EQ(calls, 3);
    EXPECT_TRUE(watch.expired());
    w.step(10);
    EXPECT_EQ(calls, 3);
    EXPECT_EQ(w.scene->getChildrenCount(), 0u);
}

// Timers of removed nodes are kept for later schedules: what they captured goes at the removal, and a
// schedule that takes one starts afresh, with its own interval, repeats and delay.
TEST(Timers, WorkScheduledAfterARemovalStartsAfresh) {
    World w;
    auto held = std::make_shared<int>(0);
    std::weak_ptr<int> watch = held;
    for (int i = 0; i < 3; ++i) {
        auto gone = Node::create();
        w.scene->addChild(gone);
        gone->scheduleUpdate([held](float) { ++*held; }, "u" + std::to_string(i));
        gone->schedule([held](float) { ++*held; }, 0.1f, "t", 0);
        // Two ticks are fewer than the 6 frames the "t" timer waits, so each node is removed with
        // that timer still pending.
        w.step(2);
        gone->removeFromParent();
    }
    held.reset();
    // The last node was removed after its final step, so one more tick is needed to release it.
    w.step(1);
    EXPECT_TRUE(watch.expired()) << "a kept timer still holds what its work captured";

    auto n = Node::create();
    w.scene->addChild(n);
    n->schedule([tick = w.mark("tick")](float) { tick(); }, 0.5f, "t", 1);
    n->scheduleOnce([&](float) { w.log.push_back("once@" + std::to_string(w.scheduler.frames())); }, 0.2f,
                    "k");
    int updates = 0;
    n->scheduleUpdate([&](float) { ++updates; });
    w.step(100);
    EXPECT_EQ(updates, 100);
    // Seven ticks came before these schedules, so delays of 12, 30 and 60 frames land on 19, 37
    // and 67.
    EXPECT_EQ(w.log, (std::vector<std::string>{"once@19", "tick@37", "tick@67"}));
}

TEST(Timers, NodesOffStageDoNotStep) {
    World w;
    auto n = Node::create();
    int calls = 0;
    n->scheduleUpdate([&](float) { ++calls; });
    w.step(5);
    EXPECT_EQ(calls, 0);
    w.scene->addChild(n);
    w.step(5);
    // The five ticks spent off stage are not made up for: 5 calls, not 10.
    EXPECT_EQ(calls, 5);
}

TEST(Timers, GlobalEntries) {
    World w;
    std::vector<std::uint64_t> at;
    w.scheduler.schedule([&](float) { at.push_back(w.scheduler.frames()); }, 0.25f, 2);
    // An interval of 0 runs on every tick. The added 1000 tells this entry's calls from those of
    // the first, which come at 15, 30 and 45: one call and two repeats.
    auto id = w.scheduler.schedule([&](float) { at.push_back(1000 + w.scheduler.frames()); }, 0);
    w.step(2);
    w.scheduler.unschedule(id);
    // Runs on to frame 62, past frame 60, where a surplus fourth call of the first entry would
    // show.
    w.step(60);
    EXPECT_EQ(at, (std::vector<std::uint64_t>{1001, 1002, 15, 30, 45}));
}

} // namespace
