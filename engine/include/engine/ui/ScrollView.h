// A scrolling window onto a larger inner container. A touch that moves more than DRAG_THRESHOLD design
// pixels is a drag: it scrolls the inner container and cancels the press of the widget it began on;
// a shorter one stays a tap for that widget. Optional inertia after a drag.
#pragma once
#include "engine/ui/Panel.h"

namespace engine::ui {

enum class ScrollDirection { Vertical, Horizontal, Both };

class ScrollView : public Panel {
  public:
    static constexpr float DRAG_THRESHOLD = 10;

    static std::shared_ptr<ScrollView> create();
    ScrollView();

    // Children to scroll go into the inner container, whose origin starts at the view's top left.
    Panel* getInnerContainer() const { return inner_.get(); }
    // Never smaller than the view; the top-left of what is shown stays put.
    void setInnerContainerSize(Size size);
    Size getInnerContainerSize() const { return inner_->getContentSize(); }
    void setDirection(ScrollDirection d) { direction_ = d; }
    ScrollDirection getDirection() const { return direction_; }
    void setInertiaScrollEnabled(bool on) { inertia_ = on; }

    void jumpToTop();
    void jumpToBottom();
    void jumpToLeft();
    // The inner container's position: x from 0 (left) down to view − inner, y from view − inner (top)
    // up to 0 (bottom).
    Vec2 getInnerContainerPosition() const { return inner_->getPosition(); }
    void setInnerContainerPosition(Vec2 p);
    bool isDragging() const { return dragging_; }

    void setContentSize(Size s) override;
    bool isScrollContainer() const override { return true; }

  protected:
    bool onTouchBegan(const Touch& touch) override;
    void onTouchMoved(const Touch& touch) override;
    void onTouchEnded(const Touch& touch) override;
    void onTouchCancelled(const Touch& touch) override;
    void interceptTouch(TouchEventType phase, Widget* sender, const Touch& touch) override;
    // After a drag is let go: inertia here, a page snap in the page view.
    virtual void onDragReleased();
    // The one per-frame motion of the inner container (inertia or a page settling).
    static constexpr const char* MOTION_KEY = "scrollMotion";
    Vec2 clampPosition(Vec2 p) const;
    void stopMotion();

    std::shared_ptr<Panel> inner_;

  private:
    void handle(TouchEventType phase, Widget* sender, const Touch& touch);

    ScrollDirection direction_ = ScrollDirection::Vertical;
    bool inertia_ = true;
    bool tracking_ = false, dragging_ = false;
    Vec2 startTouch_, startInner_, velocity_;
};

using ScrollViewPtr = std::shared_ptr<ScrollView>;

} // namespace engine::ui
