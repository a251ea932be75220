// Entering and leaving walk every child, nested ones too, while the hooks they call add and remove
// siblings: the walk goes over the children as they were when it started.
#include "engine/Node.h"
#include "engine/Scene.h"

#include <gtest/gtest.h>
#include <utility>
#include <vector>

using namespace engine;

namespace {

TEST(NodeLifecycle, EnterAndExitReachEveryChildWhileHooksChangeSiblings) {
    auto scene = Scene::create();
    scene->onEnter();
    auto parent = Node::create(), a = Node::create(), b = Node::create(), c = Node::create();
    auto a1 = Node::create(), a2 = Node::create(), added = Node::create(), late = Node::create();
    parent->addChild(a);
    parent->addChild(b);
    parent->addChild(c);
    a->addChild(a1);
    a1->addChild(a2);
    // After its own children, a takes c away and adds another; a1 adds a sibling of its own.
    a->onEnterHook = [&] {
        c->removeFromParent();
        parent->addChild(added);
    };
    a1->onEnterHook = [&] { a->addChild(late); };

    const std::vector<std::pair<const char*, NodePtr>> reached = {
        {"parent", parent}, {"a", a}, {"a1", a1}, {"a2", a2}, {"b", b}, {"added", added}, {"late", late}};
    scene->addChild(parent);
    for (const auto& [name, node] : reached)
        EXPECT_TRUE(node->isRunning()) << name << " was not entered";
    EXPECT_FALSE(c->isRunning()) << "c left before the walk reached it";
    EXPECT_EQ(parent->getChildrenCount(), 3u);

    parent->removeFromParent();
    for (const auto& [name, node] : reached)
        EXPECT_FALSE(node->isRunning()) << name << " did not leave";
    scene->onExit();
    Node::releaseRemovedNodes();
}

} // namespace
