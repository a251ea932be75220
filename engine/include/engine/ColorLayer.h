// A layer filled with one colour: the rectangle of its content size, by default the visible screen.
#pragma once
#include "engine/Scene.h"

namespace engine {

class ColorLayer : public Layer {
  public:
    static std::shared_ptr<ColorLayer> create(Color4B color);
    static std::shared_ptr<ColorLayer> create(Color4B color, float width, float height);
    // The fill is the node's colour and opacity, which it keeps to itself (children are not tinted).
    explicit ColorLayer(Color4B color = {0, 0, 0, 0});
    void setBlendMode(BlendMode b) { blend_ = b; }
    void draw(Renderer& r, const VisitState& self) override;

  private:
    BlendMode blend_ = BlendMode::Normal;
};

using ColorLayerPtr = std::shared_ptr<ColorLayer>;

} // namespace engine
