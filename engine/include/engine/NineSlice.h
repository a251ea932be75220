// A scale-9 sprite: a picture cut into corners, edges and centre by a centre rectangle, so that it
// stretches to any content size while its corners keep their size and its edges stretch one way only.
#pragma once
#include "engine/Picture.h"
#include <memory>
#include <string>

namespace engine {

class NineSlice : public Node {
  public:
    // `source`: the picture's rectangle in the image (pixels from the top left; empty for the whole image).
    // `centre`: the stretchable centre inside the picture (pixels from the picture's top left; empty for
    // the middle third). Null (with a console line) when the image cannot be loaded.
    static std::shared_ptr<NineSlice> create(const std::string& path, Rect source, Rect centre);
    // From a loaded sprite frame ("name.png"); null (with a console line) when there is no such frame.
    static std::shared_ptr<NineSlice> createWithSpriteFrameName(const std::string& frameName, Rect centre);
    static std::shared_ptr<NineSlice> createWithPicture(const Picture& picture, Rect centre);
    NineSlice();

    // The content size starts as the picture's size; a new one stretches the picture to it.
    void setPreferredSize(Size s) { setContentSize(s); }
    Size getOriginalSize() const { return picture_.size(); }
    Rect getCapInsets() const { return centre_; }
    void setCapInsets(Rect centre);
    const Picture& getPicture() const { return picture_; }
    void setPicture(const Picture& picture);
    void setBlendMode(BlendMode b) { blend_ = b; }

    void draw(Renderer& r, const VisitState& self) override;

    // Draws `picture` sliced by `centre` onto the node-space box (0, 0)-(size). Shared with the widgets.
    static void drawSliced(Renderer& r, const VisitState& state, const Picture& picture, Rect centre,
                           Size size, BlendMode blend = BlendMode::Normal);

  private:
    Picture picture_;
    Rect centre_;
    BlendMode blend_ = BlendMode::Normal;
};

using NineSlicePtr = std::shared_ptr<NineSlice>;

} // namespace engine
