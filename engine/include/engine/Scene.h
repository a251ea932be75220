// Scenes and layers: plain nodes that fill the visible design screen and place their origin at their
// position.
#pragma once
#include "engine/Node.h"

namespace engine {

// The visible design size, set once at start by the Director.
const Size& visibleSize();
void setVisibleSize(Size s);

class Layer : public Node {
  public:
    static std::shared_ptr<Layer> create() { return std::make_shared<Layer>(); }
    Layer() {
        setIgnoreAnchorPointForPosition(true);
        setAnchorPoint({0.5f, 0.5f});
        setContentSize(visibleSize());
    }
};

class Scene : public Node {
  public:
    static std::shared_ptr<Scene> create() { return std::make_shared<Scene>(); }
    Scene() {
        setIgnoreAnchorPointForPosition(true);
        setAnchorPoint({0.5f, 0.5f});
        setContentSize(visibleSize());
    }
};

using ScenePtr = std::shared_ptr<Scene>;
using LayerPtr = std::shared_ptr<Layer>;

} // namespace engine
