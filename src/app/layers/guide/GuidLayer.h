// The tutorial's highlight overlay: darkens the screen except for a hole around one control, with a
// frame and a bobbing arrow over it. A touch in the hole reaches the control below; any other is swallowed.
#pragma once
#include "engine/ClippingNode.h"
#include "engine/NineSlice.h"
#include "engine/Scene.h"
#include "engine/Sprite.h"
#include "engine/Touch.h"
#include <functional>

class GuidLayer : public engine::Layer {
  public:
    // Tags and z orders the screens use for their pointers.
    static constexpr int TAG_SCREEN_POINTER = 123654;
    static constexpr int TAG_SLOT_DIALOG_POINTER = 654123;
    static constexpr int Z_ORDER = 987654;
    static constexpr float ARROW_BOB = 30;

    // A new hidden overlay; add it over the screen, then call showGuideLayer.
    static std::shared_ptr<GuidLayer> create();
    GuidLayer();

    // Shows the overlay with the hole centred at the world point `pos`, `size` large, the frame around it
    // and the arrow on the frame's top edge (or another edge, where the top would cover a text or leave the
    // screen). A handler runs once, on the first touch inside the hole.
    void showGuideLayer(engine::Vec2 pos, engine::Size size, std::function<void()> handler = {});

    // The hole in world space (empty before the first show).
    engine::Rect holeRect() const { return hole_; }
    engine::Node* arrow() const { return arrow_.get(); }

  private:
    bool onTouchBegan(const engine::Touch& touch);
    void placeArrow(engine::Vec2 pos, engine::Size frameSize);

    std::shared_ptr<engine::ClippingNode> clip_;
    engine::NodePtr stencil_, frame_;
    engine::NodePtr arrow_;
    engine::Rect hole_;
    std::function<void()> mHandler;
};
