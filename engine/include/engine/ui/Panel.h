// A container widget: an optional colour or picture background (stretched or nine-sliced to its size)
// and optional clipping of its children to its box.
#pragma once
#include "engine/Picture.h"
#include "engine/ui/Widget.h"
#include <optional>

namespace engine::ui {

class Panel : public Widget {
  public:
    static std::shared_ptr<Panel> create() { return std::make_shared<Panel>(); }
    Panel();

    void setBackgroundColor(std::optional<Color4B> color) { backgroundColor_ = color; }
    std::optional<Color4B> getBackgroundColor() const { return backgroundColor_; }
    // "#frame" or an image path; empty removes the picture. False (background unchanged) when it does
    // not load.
    bool setBackgroundImage(const std::string& nameOrPath);
    void setBackgroundPicture(const Picture& picture) { background_ = picture; }
    // Nine-slice the background picture with this centre rectangle.
    void setBackgroundCapInsets(std::optional<Rect> centre) { backgroundInsets_ = centre; }

    void setClippingEnabled(bool on) { clipping_ = on; }
    bool isClippingEnabled() const override { return clipping_; }

    void visit(Renderer& r, const VisitState& parent) override;
    void draw(Renderer& r, const VisitState& self) override;

  private:
    std::optional<Color4B> backgroundColor_;
    Picture background_;
    std::optional<Rect> backgroundInsets_;
    bool clipping_ = false;
};

using PanelPtr = std::shared_ptr<Panel>;

// Limits drawing to the axis-aligned box around a node-space rectangle for its lifetime, inside any
// clip already in force.
class ScissorClip {
  public:
    ScissorClip(Renderer& r, const Affine& world, Size size);
    ~ScissorClip();
    ScissorClip(const ScissorClip&) = delete;
    ScissorClip& operator=(const ScissorClip&) = delete;
    // False when the box is empty on screen: nothing inside can show.
    bool visible() const { return visible_; }

  private:
    Renderer& r_;
    bool hadClip_ = false;
    int saved_[4] = {0, 0, 0, 0};
    bool visible_ = true;
};

} // namespace engine::ui
