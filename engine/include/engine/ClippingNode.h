// Draws its children only inside (or, inverted, only outside) the shape of a stencil node. Works in every
// renderer, software included: the children go to an offscreen layer, the stencil's covered pixels are
// cut out of it (or kept), and the layer is blended over what was drawn before.
#pragma once
#include "engine/Node.h"
#include "engine/Renderer.h"
#include <cstdint>
#include <memory>
#include <vector>

namespace engine {

class ClippingNode : public Node {
  public:
    static std::shared_ptr<ClippingNode> create(NodePtr stencil = nullptr);
    ClippingNode();

    // The stencil is drawn in this node's space; it is not a child and is never shown itself.
    void setStencil(NodePtr stencil) { stencil_ = std::move(stencil); }
    Node* getStencil() const { return stencil_.get(); }
    // Inverted: the children show only where the stencil does not cover.
    void setInverted(bool inverted) { inverted_ = inverted; }
    bool isInverted() const { return inverted_; }
    // A stencil pixel covers when its alpha is above threshold × 255; at 1 (the default) any pixel the
    // stencil draws covers.
    void setAlphaThreshold(float threshold) { alphaThreshold_ = threshold; }
    float getAlphaThreshold() const { return alphaThreshold_; }

    void visit(Renderer& r, const VisitState& parent) override;

  private:
    void drawAroundOrInside(Renderer& r, const VisitState& parent, const PixelBounds& stencil,
                            const SDL_Rect& drawable);

    NodePtr stencil_;
    bool inverted_ = false;
    float alphaThreshold_ = 1;
    // Read-back pixels, kept between frames.
    std::vector<std::uint32_t> pixels_, cover_;
};

using ClippingNodePtr = std::shared_ptr<ClippingNode>;

} // namespace engine
