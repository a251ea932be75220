// Event dispatch: who hears a touch, a key or a custom event, in which order, and what survives a
// callback that changes the listeners or the tree under the dispatcher's feet.
#include "engine/Events.h"
#include "engine/Node.h"
#include "engine/Scene.h"

#include <algorithm>
#include <gtest/gtest.h>
#include <memory>
#include <string>
#include <vector>

using namespace engine;

namespace {

using Log = std::vector<std::string>;

// Members are destroyed in reverse order, so the dispatcher, declared first, outlives the scene.
// Nodes that die with the scene can then still take their listeners out of it.
struct Events : ::testing::Test {
    EventDispatcher d;
    ScenePtr scene = Scene::create();
    Log log;

    // The scene must be running before a test dispatches, because listeners on nodes that are not
    // running hear nothing.
    Events() { scene->onEnter(); }
    // Leaving and cleaning up come first. Nodes taken out of the tree are held until
    // releaseRemovedNodes, and that store is static, so without the last call they would stay on
    // into the next test.
    ~Events() override {
        scene->onExit();
        scene->cleanup();
        Node::releaseRemovedNodes();
    }

    // The tree keeps the node as well, so a test may drop the returned pointer and the node lives
    // on until it is removed.
    NodePtr child(Node* parent, int z = 0) {
        auto n = Node::create();
        parent->addChild(n, z);
        return n;
    }

    // A one-by-one listener that logs every phase as "name:phase".
    std::shared_ptr<EventListenerTouchOneByOne> tapper(const std::string& name, bool claim = true,
                                                       bool swallow = false) {
        auto l = EventListenerTouchOneByOne::create();
        l->setSwallowTouches(swallow);
        // What this returns is the claim: a listener that answers false here hears no later phase
        // of that touch. The closures write to the fixture's log through this, so they may only
        // run while the fixture lives.
        l->onTouchBegan = [this, name, claim](const Touch&) {
            log.push_back(name + ":began");
            return claim;
        };
        l->onTouchMoved = [this, name](const Touch&) { log.push_back(name + ":moved"); };
        l->onTouchEnded = [this, name](const Touch&) { log.push_back(name + ":ended"); };
        l->onTouchCancelled = [this, name](const Touch&) { log.push_back(name + ":cancelled"); };
        return l;
    }

    std::shared_ptr<EventListenerTouchAllAtOnce> watcher(const std::string& name) {
        auto l = EventListenerTouchAllAtOnce::create();
        auto logAs = [this, name](const char* phase) {
            // The number after # is the size of the batch, so "map:began#1" is one touch
            // beginning. The phase is kept as a bare pointer, which is fine for the string
            // literals passed below.
            return [this, name, phase](const std::vector<Touch>& ts) {
                log.push_back(name + ":" + phase + "#" + std::to_string(ts.size()));
            };
        };
        l->onTouchesBegan = logAs("began");
        l->onTouchesMoved = logAs("moved");
        l->onTouchesEnded = logAs("ended");
        l->onTouchesCancelled = logAs("cancelled");
        return l;
    }

    // The scene is passed as the root of the dispatch. With the default id, successive calls are
    // phases of one and the same touch 0.
    void touch(TouchPhase phase, Vec2 at = {10, 10}, int id = 0) {
        d.dispatchTouch(phase, id, at, scene.get());
    }
    // One full touch from beginning to end, with a different point for each phase.
    void drag(int id = 0) {
        touch(TouchPhase::Began, {10, 10}, id);
        touch(TouchPhase::Moved, {20, 10}, id);
        touch(TouchPhase::Ended, {30, 10}, id);
    }
};

// --- swallow, claim, pass ----------------------------------------------------------------------------

struct SwallowCase {
    const char* name;
    bool topClaims, topSwallows;
    // The whole log in order, so a call too many fails the case just as a missing one does.
    Log expected;
};

void PrintTo(const SwallowCase& c, std::ostream* os) {
    *os << c.name;
}

// Events already derives from testing::Test, so only the parameter interface is added.
// TestWithParam would bring in a second Test base.
class SwallowOrPass : public Events, public ::testing::WithParamInterface<SwallowCase> {};

TEST_P(SwallowOrPass, OnlyAClaimingSwallowerHidesTheTouchFromWhatLiesBelow) {
    const auto& c = GetParam();
    // The higher z lies in front, so the touch is offered to top, then below, then map. The last
    // is an all-at-once listener, so the table covers both kinds.
    auto top = child(scene.get(), 2);
    auto below = child(scene.get(), 1);
    auto map = child(scene.get(), 0);
    d.addEventListenerWithSceneGraphPriority(tapper("top", c.topClaims, c.topSwallows), top.get());
    d.addEventListenerWithSceneGraphPriority(tapper("below"), below.get());
    d.addEventListenerWithSceneGraphPriority(watcher("map"), map.get());
    drag();
    EXPECT_EQ(log, c.expected);
    // The touch must be forgotten once it has ended, even when the top listener declined it.
    EXPECT_EQ(d.activeTouchCount(), 0u);
}

// A listener that never heard the beginning hears nothing later either, which is why the first
// case holds only top's three entries. Where top declines, it logs its beginning and then drops
// out while the others go on.
INSTANTIATE_TEST_SUITE_P(
    Table, SwallowOrPass,
    ::testing::Values(SwallowCase{"claims_and_swallows", true, true, {"top:began", "top:moved", "top:ended"}},
                      SwallowCase{"claims_and_passes",
                                  true,
                                  false,
                                  {"top:began", "below:began", "map:began#1", "top:moved", "below:moved",
                                   "map:moved#1", "top:ended", "below:ended", "map:ended#1"}},
                      // Swallowing takes a claim: a swallower that declines lets the touch through.
                      SwallowCase{"declines_though_swallowing",
                                  false,
                                  true,
                                  {"top:began", "below:began", "map:began#1", "below:moved", "map:moved#1",
                                   "below:ended", "map:ended#1"}},
                      SwallowCase{"declines",
                                  false,
                                  false,
                                  {"top:began", "below:began", "map:began#1", "below:moved", "map:moved#1",
                                   "below:ended", "map:ended#1"}}),
    [](const auto& info) { return std::string(info.param.name); });

// The guide overlay's hole: a tap inside reaches the control below, a tap outside is swallowed.
TEST_F(Events, OverlayWithAHoleLetsOnlyTheHoleThrough) {
    // The hole spans 100 to 150 on both axes and the button 90 to 170, so a rim of the button lies
    // under the closed part of the overlay.
    const Rect hole{100, 100, 50, 50};
    auto button = child(scene.get(), 0);
    auto overlay = child(scene.get(), 987654);
    auto buttonListener = EventListenerTouchOneByOne::create();
    buttonListener->setSwallowTouches(true);
    // The button claims only touches inside its own rectangle; the listener itself is offered any
    // touch that gets this far.
    buttonListener->onTouchBegan = [&](const Touch& t) {
        return Rect(90, 90, 80, 80).containsPoint(t.getLocation());
    };
    buttonListener->onTouchEnded = [&](const Touch&) { log.push_back("button pressed"); };
    auto overlayListener = EventListenerTouchOneByOne::create();
    overlayListener->setSwallowTouches(true);
    // The overlay claims, and so swallows, whatever is outside the hole. Inside it declines, and
    // its swallow flag then has no effect.
    overlayListener->onTouchBegan = [&](const Touch& t) { return !hole.containsPoint(t.getLocation()); };
    d.addEventListenerWithSceneGraphPriority(buttonListener, button.get());
    d.addEventListenerWithSceneGraphPriority(overlayListener, overlay.get());

    touch(TouchPhase::Began, {95, 95}); // on the button but outside the hole
    touch(TouchPhase::Ended, {95, 95});
    // The button logs only at the end of a touch it claimed. The overlay took the beginning, so
    // the end at the same point does not reach the button.
    EXPECT_TRUE(log.empty());
    touch(TouchPhase::Began, {120, 120}); // inside the hole
    touch(TouchPhase::Ended, {120, 120});
    EXPECT_EQ(log, Log{"button pressed"});
}

TEST_F(Events, LaterPhasesGoOnlyToTheClaimersOfThatTouch) {
    auto left = child(scene.get());
    auto right = child(scene.get());
    // Replaces the beginning handler of a tapper and keeps its logging of later phases. At x = 100
    // the comparison 100 < 320 is true, so the listener with leftHalf true claims and the other
    // declines; at x = 500 it is the other way round.
    auto claimLeftHalf = [&](const std::string& name, bool leftHalf) {
        auto l = tapper(name);
        l->onTouchBegan = [this, name, leftHalf](const Touch& t) {
            log.push_back(name + ":began");
            return (t.getLocation().x < 320) == leftHalf;
        };
        return l;
    };
    d.addEventListenerWithSceneGraphPriority(claimLeftHalf("left", true), left.get());
    d.addEventListenerWithSceneGraphPriority(claimLeftHalf("right", false), right.get());

    // Both touches are down at once under different ids, and neither listener swallows, so both
    // hear both beginnings. The log is cleared because only the later phases matter here.
    touch(TouchPhase::Began, {100, 10}, 1);
    touch(TouchPhase::Began, {500, 10}, 2);
    log.clear();
    touch(TouchPhase::Moved, {110, 10}, 1);
    touch(TouchPhase::Moved, {510, 10}, 2);
    // Touch 2 ends while touch 1 is still down, and touch 1 is then cancelled. Each must reach its
    // own claimer, and a cancel must forget the touch just as an end does.
    touch(TouchPhase::Ended, {520, 10}, 2);
    touch(TouchPhase::Cancelled, {120, 10}, 1);
    EXPECT_EQ(log, (Log{"left:moved", "right:moved", "right:ended", "left:cancelled"}));
    EXPECT_EQ(d.activeTouchCount(), 0u);

    // An end without a beginning (it began while nobody listened) reaches nobody.
    log.clear();
    touch(TouchPhase::Ended, {0, 0}, 7);
    EXPECT_TRUE(log.empty());
}

TEST_F(Events, TouchCarriesStartPreviousAndCurrentPoints) {
    auto node = child(scene.get());
    std::vector<Touch> seen;
    auto l = EventListenerTouchOneByOne::create();
    l->onTouchBegan = [&](const Touch& t) {
        // Stores a copy of the touch, so each entry keeps the points as they were in that phase.
        seen.push_back(t);
        return true;
    };
    l->onTouchMoved = [&](const Touch& t) { seen.push_back(t); };
    l->onTouchEnded = [&](const Touch& t) { seen.push_back(t); };
    d.addEventListenerWithSceneGraphPriority(l, node.get());
    touch(TouchPhase::Began, {10, 20}, 3);
    touch(TouchPhase::Moved, {15, 30}, 3);
    touch(TouchPhase::Ended, {40, 35}, 3);
    ASSERT_EQ(seen.size(), 3u);
    EXPECT_EQ(seen[0].getId(), 3);
    // At the beginning there is no earlier point, so the delta is zero.
    EXPECT_EQ(seen[0].getDelta(), Vec2(0, 0));
    EXPECT_EQ(seen[1].getPreviousLocation(), Vec2(10, 20));
    EXPECT_EQ(seen[1].getLocation(), Vec2(15, 30));
    // The delta runs from the last point to the current one, (40, 35) minus (15, 30), and not from
    // the start, which stays at (10, 20).
    EXPECT_EQ(seen[2].getDelta(), Vec2(25, 5));
    EXPECT_EQ(seen[2].getStartLocation(), Vec2(10, 20));
}

TEST_F(Events, ATouchThatBeginsTwiceCancelsTheFirstForItsClaimers) {
    auto node = child(scene.get());
    d.addEventListenerWithSceneGraphPriority(tapper("a"), node.get());
    touch(TouchPhase::Began);
    // Id 0 is still down, so the claimer is first told that the old touch was cancelled and then
    // offered the new one. Without the cancel it would hear two beginnings and one end.
    touch(TouchPhase::Began);
    touch(TouchPhase::Ended);
    EXPECT_EQ(log, (Log{"a:began", "a:cancelled", "a:began", "a:ended"}));
    EXPECT_EQ(d.activeTouchCount(), 0u);
}

// --- order -------------------------------------------------------------------------------------------

TEST_F(Events, SceneGraphListenersHearFrontToBackInDrawOrder) {
    // Equal z keeps the order of creation, not of adding: `b` is made before `a`, so `a` lies in front.
    auto b = Node::create();
    auto a = Node::create();
    // The order of adding is the reverse of the order of creation, so the test can tell which of
    // the two decides between equal z.
    scene->addChild(a, 0);
    scene->addChild(b, 0);
    auto behind = child(scene.get(), -1);
    auto front = child(scene.get(), 2);
    auto bUnder = child(b.get(), -1); // drawn before its parent b
    auto bOver = child(b.get(), 1);
    auto named = [&](const std::string& name, Node* n) {
        // These tappers decline, so the touch travels on and the log shows the complete order.
        d.addEventListenerWithSceneGraphPriority(tapper(name, false), n);
    };
    named("scene", scene.get());
    named("a", a.get());
    named("b", b.get());
    named("behind", behind.get());
    named("front", front.get());
    named("bUnder", bUnder.get());
    named("bOver", bOver.get());
    named("b-second", b.get()); // added last on b: heard first on b

    // Drawing goes behind, scene, bUnder, b, bOver, a, front, and touches are offered in exactly
    // the reverse order. The scene itself comes before "behind" because children with a negative z
    // are drawn before their parent.
    touch(TouchPhase::Began);
    EXPECT_EQ(log, (Log{"front:began", "a:began", "bOver:began", "b-second:began", "b:began", "bUnder:began",
                        "scene:began", "behind:began"}));
}

TEST_F(Events, FixedPrioritiesWrapTheSceneGraphLowestFirst) {
    auto node = child(scene.get());
    // Negative priorities are heard before the scene graph and positive ones after it, the lowest
    // number first. The listeners are added out of order on purpose, and the two with priority 1
    // keep the order in which they were added.
    d.addEventListenerWithFixedPriority(tapper("+5", false), 5);
    d.addEventListenerWithFixedPriority(tapper("-1", false), -1);
    d.addEventListenerWithSceneGraphPriority(tapper("node", false), node.get());
    d.addEventListenerWithFixedPriority(tapper("+1 first", false), 1);
    d.addEventListenerWithFixedPriority(tapper("-9", false), -9);
    d.addEventListenerWithFixedPriority(tapper("+1 second", false), 1);
    touch(TouchPhase::Began);
    EXPECT_EQ(log,
              (Log{"-9:began", "-1:began", "node:began", "+1 first:began", "+1 second:began", "+5:began"}));

    // A fixed-priority swallower in front stops the scene graph too.
    log.clear();
    d.addEventListenerWithFixedPriority(tapper("-20", true, true), -20);
    // Touch 0 never ended, so this one takes an id of its own.
    touch(TouchPhase::Began, {1, 1}, 1);
    EXPECT_EQ(log, Log{"-20:began"});
}

// --- who is listening --------------------------------------------------------------------------------

struct SilenceCase {
    const char* name;
    // Each case uses only the arguments it needs. The restore has to undo its silence completely,
    // because the second half of the test expects the listener to hear everything again.
    std::function<void(EventDispatcher&, EventListener&, Node&node, Node&parent)> silence, restore;
};

void PrintTo(const SilenceCase& c, std::ostream* os) {
    *os << c.name;
}

class Silenced : public Events, public ::testing::WithParamInterface<SilenceCase> {};

TEST_P(Silenced, TakesNothingAndTheTouchGoesBelow) {
    const auto& c = GetParam();
    auto parent = child(scene.get(), 1);
    auto node = child(parent.get());
    auto below = child(scene.get(), 0);
    // Claims and swallows, so "below" hears the touch only if this listener was passed over
    // altogether. That makes the two halves of the test exact opposites.
    auto listener = tapper("it", true, true);
    d.addEventListenerWithSceneGraphPriority(listener, node.get());
    d.addEventListenerWithSceneGraphPriority(tapper("below"), below.get());
    auto keys = EventListenerKeyboard::create();
    keys->onKeyReleased = [&](KeyCode) { log.push_back("it:key"); };
    d.addEventListenerWithSceneGraphPriority(keys, node.get());

    c.silence(d, *listener, *node, *parent);
    // Most cases act on the node or its parent and so reach both listeners, but disabling acts on
    // the touch listener alone. For the other cases this line leaves the key listener enabled.
    keys->setEnabled(listener->isEnabled()); // the disabled case silences both listeners alike
    touch(TouchPhase::Began);
    touch(TouchPhase::Ended);
    // The false means a release, which is the only key phase this listener handles.
    d.dispatchKey(KeyCode::Back, false, scene.get());
    EXPECT_EQ(log, (Log{"below:began", "below:ended"}));

    c.restore(d, *listener, *node, *parent);
    keys->setEnabled(true);
    log.clear();
    touch(TouchPhase::Began);
    touch(TouchPhase::Ended);
    d.dispatchKey(KeyCode::Back, false, scene.get());
    // Now "below" is missing from the log, since the listener claims and swallows again.
    EXPECT_EQ(log, (Log{"it:began", "it:ended", "it:key"}));
}

INSTANTIATE_TEST_SUITE_P(
    Table, Silenced,
    ::testing::Values(
        SilenceCase{"hidden", [](auto&, auto&, Node& n, Node&) { n.setVisible(false); },
                    [](auto&, auto&, Node& n, Node&) { n.setVisible(true); }},
        SilenceCase{"parent_hidden", [](auto&, auto&, Node&, Node& p) { p.setVisible(false); },
                    [](auto&, auto&, Node&, Node& p) { p.setVisible(true); }},
        SilenceCase{"node_paused", [](auto&, auto&, Node& n, Node&) { n.pause(); },
                    [](auto&, auto&, Node& n, Node&) { n.resume(); }},
        SilenceCase{"listeners_paused",
                    [](EventDispatcher& d, auto&, Node& n, Node&) { d.pauseEventListenersForTarget(&n); },
                    [](EventDispatcher& d, auto&, Node& n, Node&) { d.resumeEventListenersForTarget(&n); }},
        SilenceCase{"disabled", [](auto&, EventListener& l, Node&, Node&) { l.setEnabled(false); },
                    [](auto&, EventListener& l, Node&, Node&) { l.setEnabled(true); }},
        // Out of the running scene: the parent's subtree leaves (onExit) and comes back (onEnter).
        SilenceCase{"not_running", [](auto&, auto&, Node&, Node& p) { p.onExit(); },
                    [](auto&, auto&, Node&, Node& p) { p.onEnter(); }}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(Events, AClaimerHiddenMidTouchHearsNoMore) {
    auto node = child(scene.get());
    d.addEventListenerWithSceneGraphPriority(tapper("a"), node.get());
    touch(TouchPhase::Began);
    // The touch was already claimed, but a claim does not outweigh visibility: each phase checks
    // anew whether the node can hear it.
    node->setVisible(false);
    touch(TouchPhase::Moved);
    touch(TouchPhase::Ended);
    EXPECT_EQ(log, Log{"a:began"});
}

TEST_F(Events, ListenersOnANodeOutsideTheSceneRootTakeNothing) {
    auto other = Scene::create();
    other->onEnter(); // running, but not the scene being dispatched to
    // The node is running and visible, so the only thing that keeps it silent is that it does not
    // lie under the root passed to the dispatch.
    d.addEventListenerWithSceneGraphPriority(tapper("elsewhere"), other.get());
    touch(TouchPhase::Began);
    EXPECT_TRUE(log.empty());
    // The fixture takes down only its own scene, so this one has to leave and be cleaned up by
    // hand.
    other->onExit();
    other->cleanup();
}

TEST_F(Events, DisabledDispatcherDropsTouchesAndKeysButNotCustomEvents) {
    auto node = child(scene.get());
    d.addEventListenerWithSceneGraphPriority(tapper("a"), node.get());
    auto keys = EventListenerKeyboard::create();
    keys->onKeyReleased = [&](KeyCode) { log.push_back("key"); };
    d.addEventListenerWithSceneGraphPriority(keys, node.get());
    d.addEventListenerWithFixedPriority(
        EventListenerCustom::create("c", [&](EventCustom&) { log.push_back("custom"); }), 1);

    touch(TouchPhase::Began);
    d.setEnabled(false);
    // Touch 0 was claimed before the dispatcher was disabled, and its end is dropped like any
    // other input.
    touch(TouchPhase::Ended);
    touch(TouchPhase::Began, {1, 1}, 1);
    d.dispatchKey(KeyCode::Back, false, scene.get());
    EventCustom e("c");
    d.dispatchCustomEvent(e);
    EXPECT_EQ(log, (Log{"a:began", "custom"}));
    // No touch may stay behind as active, though the end of touch 0 was never delivered and touch
    // 1 began while the dispatcher was off.
    EXPECT_EQ(d.activeTouchCount(), 0u);

    // Back on: the touch that began before is forgotten, new ones are heard.
    d.setEnabled(true);
    log.clear();
    // Neither end finds a claimer: touch 0 was forgotten and touch 1 never properly began. Only
    // the new touch 2 is logged.
    touch(TouchPhase::Ended);
    touch(TouchPhase::Ended, {1, 1}, 1);
    touch(TouchPhase::Began, {1, 1}, 2);
    EXPECT_EQ(log, Log{"a:began"});
}

// --- changes during dispatch -------------------------------------------------------------------------

TEST_F(Events, AListenerRemovingItselfAndAnotherMidDispatch) {
    auto top = child(scene.get(), 3);
    auto mid = child(scene.get(), 2);
    auto low = child(scene.get(), 1);
    auto victim = tapper("low", false);
    // Declared outside the callback, which creates and registers the listener while the dispatch
    // is running.
    std::shared_ptr<EventListenerTouchOneByOne> late;
    auto self = EventListenerTouchOneByOne::create();
    // The callback uses a raw pointer to its own listener. A shared pointer captured by value
    // would make the listener own itself and never be freed.
    self->onTouchBegan = [&, raw = self.get()](const Touch&) {
        log.push_back("top:began");
        d.removeEventListener(raw);
        // The victim lies further back and has not been reached, so it must be skipped within this
        // very event and not just from the next one.
        d.removeEventListener(victim);
        late = tapper("late", false);
        d.addEventListenerWithFixedPriority(late, -1); // would be first, but only from the next event
        return false;
    };
    d.addEventListenerWithSceneGraphPriority(self, top.get());
    d.addEventListenerWithSceneGraphPriority(tapper("mid", false), mid.get());
    d.addEventListenerWithSceneGraphPriority(victim, low.get());

    touch(TouchPhase::Began);
    // "mid" must still be heard: the removals and the addition happen before its turn and must not
    // make the dispatch skip or repeat a listener.
    EXPECT_EQ(log, (Log{"top:began", "mid:began"}));
    EXPECT_FALSE(self->isRegistered());
    EXPECT_FALSE(victim->isRegistered());

    log.clear();
    // In the second event the late listener comes first because of its negative priority, and the
    // two removed ones stay silent.
    touch(TouchPhase::Began, {1, 1}, 1);
    EXPECT_EQ(log, (Log{"late:began", "mid:began"}));
}

TEST_F(Events, AClaimerRemovedBeforeTheEndHearsNoEnd) {
    auto node = child(scene.get());
    auto a = tapper("a");
    d.addEventListenerWithSceneGraphPriority(a, node.get());
    touch(TouchPhase::Began);
    // The touch is still down here. Removal drops the claim, so the end finds nobody, even though
    // the same listener object is registered again by then.
    d.removeEventListener(a);
    d.addEventListenerWithSceneGraphPriority(a, node.get()); // added again: a new listener, no old claims
    touch(TouchPhase::Ended);
    EXPECT_EQ(log, Log{"a:began"});
}

TEST_F(Events, ANodeRemovedInItsOwnCallbackLivesToTheEndOfTheDispatch) {
    auto below = child(scene.get(), 0);
    d.addEventListenerWithSceneGraphPriority(tapper("below"), below.get());
    // Watches the node without keeping it alive, so the test can tell when it is really gone.
    std::weak_ptr<Node> gone;
    {
        // The inner scope drops the test's own pointer to the button, which leaves the tree as its
        // owner by the time the touch is dispatched.
        auto button = child(scene.get(), 1);
        gone = button;
        // On one node the listener added last is heard first, so this one is still waiting when
        // the other removes the node. It must then never be called.
        d.addEventListenerWithSceneGraphPriority(tapper("button-second"), button.get());
        auto l = EventListenerTouchOneByOne::create();
        // Only a raw pointer to the node is captured. A shared one would keep the node alive by
        // itself, and the test would no longer show that the dispatch does so.
        l->onTouchBegan = [this, raw = button.get()](const Touch&) {
            log.push_back("button:began");
            raw->removeFromParent();
            Node::releaseRemovedNodes(); // as if the frame ended: only the dispatch keeps it now
            raw->setPosition(1, 2);      // still a live node (the sanitizer build checks)
            return false;
        };
        d.addEventListenerWithSceneGraphPriority(l, button.get());
    }
    touch(TouchPhase::Began);
    touch(TouchPhase::Ended);
    // The node's other listener went with it; the touch fell through to the node below.
    EXPECT_EQ(log, (Log{"button:began", "below:began", "below:ended"}));
    // The dispatch held the node only for its own duration. Once it has returned nothing owns the
    // button any more.
    EXPECT_TRUE(gone.expired());
    EXPECT_EQ(d.listenerCount(), 1u);
}

TEST_F(Events, ListenersDieWithTheirNode) {
    auto keep = child(scene.get());
    d.addEventListenerWithSceneGraphPriority(tapper("keep"), keep.get());

    // Never added to the tree: destroyed without a cleanup.
    auto listener = tapper("loose");
    {
        auto loose = Node::create();
        d.addEventListenerWithSceneGraphPriority(listener, loose.get());
        EXPECT_EQ(d.listenerCount(), 2u);
    }
    // The node's end alone takes the listener out of the dispatcher, and its target is cleared, so
    // no pointer to the dead node remains.
    EXPECT_EQ(d.listenerCount(), 1u);
    EXPECT_FALSE(listener->isRegistered());
    EXPECT_EQ(listener->getTarget(), nullptr);

    // A listener that holds its own node: removing the node from the tree breaks the cycle.
    std::weak_ptr<Node> gone;
    {
        auto layer = child(scene.get());
        gone = layer;
        auto keys = EventListenerKeyboard::create();
        // The closure owns the layer, so for as long as the dispatcher holds the listener the
        // layer cannot die. Waiting for the node's destruction would therefore never free it;
        // taking it out of the tree has to drop the listener.
        keys->onKeyReleased = [layer](KeyCode) { layer->setVisible(false); };
        d.addEventListenerWithSceneGraphPriority(keys, layer.get());
        layer->removeFromParent();
    }
    // A removed node is held until this call, so the check for expiry has to come after it.
    Node::releaseRemovedNodes();
    EXPECT_TRUE(gone.expired());
    EXPECT_EQ(d.listenerCount(), 1u);

    // Here the node stays alive in the tree and only its listeners go.
    d.removeEventListenersForTarget(keep.get());
    EXPECT_EQ(d.listenerCount(), 0u);
}

// Programmer errors: refused with a message (and an assertion in debug builds), nothing registered.
struct RefusalCase {
    const char* name;
    // Receives a listener that is already registered, for the case that adds it a second time; the
    // other cases ignore it.
    std::function<void(EventDispatcher&, const EventListenerPtr& registered, Node& node)> add;
};

void PrintTo(const RefusalCase& c, std::ostream* os) {
    *os << c.name;
}

class Refused : public Events, public ::testing::WithParamInterface<RefusalCase> {};

TEST_P(Refused, LeavesTheListenersAsTheyWere) {
    auto node = child(scene.get());
    auto registered = tapper("kept");
    d.addEventListenerWithSceneGraphPriority(registered, node.get());
    // The refusal's reason goes to the console log; the assertion that stops a debug build names it.
    EXPECT_DEBUG_DEATH(GetParam().add(d, registered, *node), "event listener refused");
    // In a debug build the refused call runs in a child process that dies, so these checks see an
    // untouched dispatcher. In a release build the call runs right here, and they then prove that
    // nothing was registered or moved.
    EXPECT_EQ(d.listenerCount(), 1u);
    EXPECT_EQ(registered->getTarget(), node.get());
}

INSTANTIATE_TEST_SUITE_P(
    Table, Refused,
    ::testing::Values(RefusalCase{"fixed_priority_zero",
                                  [](EventDispatcher& d, auto&, Node&) {
                                      // Negative priorities run before the scene graph and
                                      // positive ones after it, so zero would have no place of its
                                      // own.
                                      d.addEventListenerWithFixedPriority(EventListenerKeyboard::create(), 0);
                                  }},
                      RefusalCase{"added_twice", [](EventDispatcher& d, const EventListenerPtr& l,
                                                    Node&) { d.addEventListenerWithFixedPriority(l, 1); }},
                      RefusalCase{"no_touch_began",
                                  [](EventDispatcher& d, auto&, Node& n) {
                                      // A one-by-one listener claims a touch through its beginning
                                      // callback, so without that callback it could never hear a
                                      // later phase.
                                      d.addEventListenerWithSceneGraphPriority(
                                          EventListenerTouchOneByOne::create(), &n);
                                  }},
                      RefusalCase{"custom_without_channel",
                                  [](EventDispatcher& d, auto&, Node&) {
                                      d.addEventListenerWithFixedPriority(
                                          EventListenerCustom::create("", [](EventCustom&) {}), 1);
                                  }},
                      RefusalCase{"node_not_shared",
                                  [](EventDispatcher& d, auto&, Node&) {
                                      // No shared pointer owns a node on the stack, so the
                                      // dispatcher could not hold it alive during a callback.
                                      Node onStack;
                                      auto keys = EventListenerKeyboard::create();
                                      // With a callback set, the node is the only thing left to
                                      // refuse in this case.
                                      keys->onKeyReleased = [](KeyCode) {};
                                      d.addEventListenerWithSceneGraphPriority(keys, &onStack);
                                  }}),
    [](const auto& info) { return std::string(info.param.name); });

// --- keys --------------------------------------------------------------------------------------------

TEST_F(Events, BackKeyReleaseReachesEveryActiveKeyListener) {
    // The number is pinned because the logs below print it: "map:6" is the back key. Escape must
    // be the same value, so a handler that tests for one also catches the other.
    EXPECT_EQ(static_cast<int>(KeyCode::Back), 6);
    EXPECT_EQ(KeyCode::Escape, KeyCode::Back);
    auto map = child(scene.get(), 0);
    auto dialog = child(scene.get(), 10);
    auto mapKeys = EventListenerKeyboard::create();
    // The map listens only for releases and the dialog only for presses, so each logs one of the
    // two dispatches below. Neither claims keys, so the dialog in front does not keep the release
    // from the map.
    mapKeys->onKeyReleased = [&](KeyCode k) { log.push_back("map:" + std::to_string(int(k))); };
    auto dialogKeys = EventListenerKeyboard::create();
    dialogKeys->onKeyPressed = [&](KeyCode k) { log.push_back("dialog pressed:" + std::to_string(int(k))); };
    d.addEventListenerWithSceneGraphPriority(mapKeys, map.get());
    d.addEventListenerWithSceneGraphPriority(dialogKeys, dialog.get());
    d.dispatchKey(KeyCode::Back, true, scene.get());
    d.dispatchKey(KeyCode::Back, false, scene.get());
    EXPECT_EQ(log, (Log{"dialog pressed:6", "map:6"}));
}

// The topmost listener that claims keys keeps them: a dialog over a screen takes the back key, a
// hidden dialog takes nothing, and a claiming wall without callbacks keeps it from what lies beneath.
TEST_F(Events, AClaimingKeyListenerKeepsTheKeyFromEverythingBeneathIt) {
    enum class Wall { None, Shown, Hidden };
    struct Case {
        const char* name;
        bool dialogClaims;
        bool dialogHidden;
        Wall wall; // a claiming listener without callbacks between the dialog and the map
        Log heard;
    };
    const Case cases[] = {
        {"ClaimingDialogOnTop", true, false, Wall::None, {"dialog:6"}},
        {"PassingDialogOnTop", false, false, Wall::None, {"dialog:6", "map:6"}},
        {"HiddenClaimingDialog", true, true, Wall::None, {"map:6"}},
        {"WallBeneathAPassingDialog", false, false, Wall::Shown, {"dialog:6"}},
        {"HiddenWall", false, false, Wall::Hidden, {"dialog:6", "map:6"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        log.clear();
        // Each case gets a scene of its own. At the end of the round the listeners go with its
        // nodes, so nothing is left to answer in the next case.
        auto root = Scene::create();
        root->onEnter();
        auto map = child(root.get(), 0);
        auto wall = child(root.get(), 5);
        auto dialog = child(root.get(), 10);
        auto listen = [&](const NodePtr& node, const std::string& who, bool claims) {
            auto keys = EventListenerKeyboard::create();
            keys->setClaimKeys(claims);
            keys->onKeyReleased = [this, who](KeyCode k) {
                log.push_back(who + ":" + std::to_string(int(k)));
            };
            d.addEventListenerWithSceneGraphPriority(keys, node.get());
        };
        // The map claims in every case, which changes nothing as it is the last to be asked. What
        // the log shows depends on the dialog and the wall.
        listen(map, "map", true);
        listen(dialog, "dialog", c.dialogClaims);
        if (c.wall != Wall::None) {
            // The wall handles no key at all; its claim alone stops the key. In the
            // WallBeneathAPassingDialog case the dialog at z 10 hears the key and passes it on,
            // the wall at z 5 keeps it, and the map at z 0 hears nothing.
            auto keys = EventListenerKeyboard::create();
            keys->setClaimKeys(true);
            d.addEventListenerWithSceneGraphPriority(keys, wall.get());
            wall->setVisible(c.wall == Wall::Shown);
        }
        dialog->setVisible(!c.dialogHidden);
        // These listeners have no handler for a press, so it logs nothing. It also shows that a
        // claimed press does not use up the release that follows.
        d.dispatchKey(KeyCode::Back, true, root.get());
        d.dispatchKey(KeyCode::Back, false, root.get());
        EXPECT_EQ(log, c.heard);
        root->onExit();
        root->cleanup();
    }
}

// --- custom events -----------------------------------------------------------------------------------

TEST_F(Events, CustomEventsCarryTheirTypeAndDataToTheirChannelOnly) {
    struct Heard {
        std::string channel, type;
        nlohmann::json data;
    };
    std::vector<Heard> heard;
    // Copies name, type and data out of the event, so the checks do not depend on the event
    // objects or on what later handlers do.
    auto keep = [&](EventCustom& e) { heard.push_back({e.getEventName(), e.type, e.data}); };
    d.addEventListenerWithFixedPriority(EventListenerCustom::create("MainLayerUI", keep), 1);
    d.addEventListenerWithFixedPriority(EventListenerCustom::create("MainLayer", keep), 1);

    EventCustom hp("MainLayerUI", "playerHP", 62.5);
    d.dispatchCustomEvent(hp);
    EventCustom stars("MainLayerUI", "diamond", 12);
    d.dispatchCustomEvent(stars);
    EventCustom pause("", "pause");
    // Here the channel is given to the dispatch call instead of the event. The third entry below
    // checks that the handler sees that channel as the event's name.
    d.dispatchCustomEvent("MainLayer", pause);
    EventCustom nobody("RefreshDiamond");
    // Sending on a channel without listeners is allowed and does nothing, so the count below stays
    // at three.
    d.dispatchCustomEvent(nobody);

    ASSERT_EQ(heard.size(), 3u);
    EXPECT_EQ(heard[0].type, "playerHP");
    EXPECT_DOUBLE_EQ(heard[0].data.get<double>(), 62.5);
    EXPECT_EQ(heard[1].channel, "MainLayerUI");
    EXPECT_DOUBLE_EQ(heard[1].data.get<double>(), 12.0); // an integer reads back as a real too
    EXPECT_EQ(heard[2].channel, "MainLayer");
    EXPECT_EQ(heard[2].type, "pause");
    EXPECT_TRUE(heard[2].data.is_null());
}

// A handler that replaces itself on its own listener keeps what it captured until it returns.
TEST_F(Events, HandlersThatRewireTheirOwnListenerFinishWithWhatTheyHold) {
    auto n = child(scene.get());
    n->setContentSize({100, 100});
    std::vector<std::string> survived;
    auto l = EventListenerTouchOneByOne::create();
    auto all = EventListenerTouchAllAtOnce::create();
    // Created without a handler, which is filled in further down once the raw pointer it needs
    // exists.
    auto custom = EventListenerCustom::create("MainLayer", nullptr);
    // Each handler holds the only owner of a probe; rewiring destroys the original closure.
    auto rewiring = [&survived](const char* name, auto rewire) {
        // This local pointer is gone once the function returns, so the closure handed back is the
        // probe's only owner, and the probe lives exactly as long as the closure.
        auto probe = std::make_shared<std::string>(name);
        return [&survived, probe, rewire](auto&&...) {
            // The weak pointer is a local of the call and so outlives the closure. If rewiring
            // destroyed the running closure, the watch has expired and the probe is not read.
            std::weak_ptr<std::string> watch = probe;
            rewire();
            if (!watch.expired()) survived.push_back(*probe);
        };
    };
    EventListenerTouchOneByOne* one = l.get();
    // Written out in full because this handler has to return a claim, which the shared helper does
    // not. Returning true is also what lets the moved and ended handlers run later.
    l->onTouchBegan = [&survived, one, probe = std::make_shared<std::string>("began")](const Touch&) {
        std::weak_ptr<std::string> watch = probe;
        one->onTouchBegan = [](const Touch&) { return true; };
        if (!watch.expired()) survived.push_back(*probe);
        return true;
    };
    l->onTouchMoved = rewiring("moved", [one] { one->onTouchMoved = [](const Touch&) {}; });
    l->onTouchEnded = rewiring("ended", [one] { one->onTouchEnded = [](const Touch&) {}; });
    EventListenerTouchAllAtOnce* many = all.get();
    all->onTouchesBegan =
        rewiring("all began", [many] { many->onTouchesBegan = [](const std::vector<Touch>&) {}; });
    all->onTouchesEnded =
        rewiring("all ended", [many] { many->onTouchesEnded = [](const std::vector<Touch>&) {}; });
    EventListenerCustom* ch = custom.get();
    custom->onEvent = rewiring("custom", [ch] { ch->onEvent = [](EventCustom&) {}; });
    auto keys = EventListenerKeyboard::create();
    EventListenerKeyboard* k = keys.get();
    keys->onKeyPressed = rewiring("key pressed", [k] { k->onKeyPressed = [](KeyCode) {}; });
    keys->onKeyReleased = rewiring("key released", [k] { k->onKeyReleased = [](KeyCode) {}; });
    d.addEventListenerWithSceneGraphPriority(l, n.get());
    d.addEventListenerWithSceneGraphPriority(all, n.get());
    d.addEventListenerWithFixedPriority(custom, 1);
    d.addEventListenerWithSceneGraphPriority(keys, n.get());

    // One drag reaches the beginning, move and end handlers of both touch listeners, since the
    // claiming one does not swallow. Each rewired handler therefore runs exactly once.
    drag();
    EventCustom e("MainLayer", "pause");
    d.dispatchCustomEvent(e);
    d.dispatchKey(KeyCode::Back, true, scene.get());
    d.dispatchKey(KeyCode::Back, false, scene.get());
    // Sorted because only the set of survivors matters here, not the order in which the handlers
    // ran. All eight names must be there.
    std::sort(survived.begin(), survived.end());
    EXPECT_EQ(survived, (std::vector<std::string>{"all began", "all ended", "began", "custom", "ended",
                                                  "key pressed", "key released", "moved"}));
}

TEST_F(Events, CustomListenersByPriorityAndNodeBoundOnesOnlyWhileRunning) {
    auto bar = child(scene.get());
    bar->setVisible(false); // visibility does not matter for custom events
    // Never added to the tree, so it is not running, and its listener must stay silent although it
    // is registered.
    auto offstage = Node::create();
    auto say = [&](std::string what) { return [&, what](EventCustom&) { log.push_back(what); }; };
    d.addEventListenerWithFixedPriority(EventListenerCustom::create("RefreshDiamond", say("+2")), 2);
    d.addEventListenerWithSceneGraphPriority(EventListenerCustom::create("RefreshDiamond", say("bar")),
                                             bar.get());
    d.addEventListenerWithSceneGraphPriority(EventListenerCustom::create("RefreshDiamond", say("offstage")),
                                             offstage.get());
    d.addEventListenerWithFixedPriority(EventListenerCustom::create("RefreshDiamond", say("-3")), -3);
    EventCustom e("RefreshDiamond");
    d.dispatchCustomEvent(e);
    // The order is the same as for touches: negative priorities, then listeners bound to nodes,
    // then positive ones.
    EXPECT_EQ(log, (Log{"-3", "bar", "+2"}));
}

TEST_F(Events, CustomListenersRemovedDuringDispatchAreNotCalled) {
    auto channel = [&](const std::string& name, std::string what, int priority,
                       std::function<void()> also = {}) {
        // Logs first and only then runs the extra action, so the entry stands before anything that
        // a nested dispatch adds.
        auto l = EventListenerCustom::create(name, [&, what, also](EventCustom&) {
            log.push_back(what);
            if (also) also();
        });
        d.addEventListenerWithFixedPriority(l, priority);
        return l;
    };
    // The battle ends: the first listener drops the whole channel, then sends on another one.
    channel("MainLayer", "first", 1, [&] {
        // This removes the listener whose callback is running as well as "second", which has not
        // had its turn. The running callback must still be able to finish and send the nested
        // event.
        d.removeCustomEventListeners("MainLayer");
        EventCustom nested("MainLayerUI", "gameEnd");
        d.dispatchCustomEvent(nested);
    });
    channel("MainLayer", "second", 2);
    channel("MainLayerUI", "hud", 1);

    EventCustom e("MainLayer", "dead");
    d.dispatchCustomEvent(e);
    // The nested event is delivered at once, inside the outer dispatch, and "second" is not called
    // although it was registered when that dispatch began.
    EXPECT_EQ(log, (Log{"first", "hud"}));
    EXPECT_EQ(d.listenerCount(), 1u);

    log.clear();
    // The channel is empty now, so sending the same event again reaches nobody.
    d.dispatchCustomEvent(e);
    EXPECT_TRUE(log.empty());
}

} // namespace
