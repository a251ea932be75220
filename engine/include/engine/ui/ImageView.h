// An image widget: a picture (file, "#frame" or frame name) that fills the widget's box, stretched or
// nine-sliced. Loading a picture makes the box the picture's size.
#pragma once
#include "engine/Picture.h"
#include "engine/ui/Widget.h"
#include <optional>

namespace engine::ui {

class ImageView : public Widget {
  public:
    // Null when the picture does not load.
    static std::shared_ptr<ImageView> create(const std::string& nameOrPath);
    static std::shared_ptr<ImageView> create() { return std::make_shared<ImageView>(); }

    // False (unchanged) when the picture does not load.
    bool loadTexture(const std::string& nameOrPath);
    void setPicture(const Picture& picture);
    const Picture& getPicture() const { return picture_; }
    // A centre rectangle (picture pixels from its top left) nine-slices the picture.
    void setCapInsets(std::optional<Rect> centre) { insets_ = centre; }
    std::optional<Rect> getCapInsets() const { return insets_; }

    void draw(Renderer& r, const VisitState& self) override;

  private:
    Picture picture_;
    std::optional<Rect> insets_;
};

using ImageViewPtr = std::shared_ptr<ImageView>;

// Draws a picture onto a node-space box, nine-sliced when `insets` is set.
void drawPictureBox(Renderer& r, const VisitState& state, const Picture& picture,
                    const std::optional<Rect>& insets, float x0, float y0, float x1, float y1);

} // namespace engine::ui
