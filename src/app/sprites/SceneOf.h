// The scene a node is shown in. Battle effects go there rather than onto the running scene: while the
// next screen fades in, the running scene is already that screen, and the battle fading out behind it
// still plays a few frames.
#pragma once
#include "engine/Node.h"
#include "engine/Scene.h"

inline engine::Scene* sceneOf(const engine::Node& node) {
    const engine::Node* n = &node;
    while (n->getParent())
        n = n->getParent();
    return dynamic_cast<engine::Scene*>(const_cast<engine::Node*>(n));
}
