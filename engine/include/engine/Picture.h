// A picture to draw: a rectangle of a texture (whole image or atlas frame, maybe packed rotated), and
// drawing it, or a part of it, stretched onto a box. Shared by nine-slice sprites and the UI widgets.
#pragma once
#include "engine/Node.h"
#include "engine/SpriteFrame.h"
#include <string>

namespace engine {

struct Picture {
    TexturePtr texture;
    Rect rect; // in texture pixels from the top left, upright size
    bool rotated = false;

    bool empty() const { return !texture || rect.size.width <= 0 || rect.size.height <= 0; }
    Size size() const { return rect.size; }

    static Picture fromFrame(const SpriteFramePtr& frame);
    // The whole image, or `source` of it when its size is positive.
    static Picture fromTexture(TexturePtr texture, Rect source = {});
    // "#name" or a loaded frame name: the frame; otherwise an image path. Empty when neither loads
    // (the texture cache has printed why).
    static Picture load(const std::string& nameOrPath);

    // Draws `part` of the picture (upright pixels from its top left) onto the node-space box
    // [x0, x1] × [y0, y1] (y up) under `state`.
    void drawPart(Renderer& r, const VisitState& state, Rect part, float x0, float y0, float x1, float y1,
                  BlendMode blend = BlendMode::Normal) const;
    // The whole picture stretched onto the box.
    void draw(Renderer& r, const VisitState& state, float x0, float y0, float x1, float y1,
              BlendMode blend = BlendMode::Normal) const {
        drawPart(r, state, {0, 0, rect.size.width, rect.size.height}, x0, y0, x1, y1, blend);
    }
};

// The tint that a visit state gives: its cascaded colour with its opacity as alpha.
Color4B tintOf(const VisitState& state);

} // namespace engine
