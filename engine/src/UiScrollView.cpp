// Scroll views: dragging moves the inner container within its bounds; touches of the widgets inside are
// watched so that a drag takes the touch away from them.
#include "engine/ui/ScrollView.h"

#include <algorithm>
#include <cmath>

namespace engine::ui {

namespace {
// Turns drags into movement of an inner panel, and lets it glide on after release. Touches come
// from the view's own handlers and, through interceptTouch, from widgets inside it; both end in
// handle, which keeps one drag state for them. Movement of the inner panel goes through
// setInnerContainerPosition, which clamps it to the view. With y growing upwards, an inner y of 0
// shows the bottom, and view height minus inner height shows the top.
constexpr float INERTIA_DECAY = 0.92f;
constexpr float INERTIA_STOP = 0.5f; // design px per frame
} // namespace

std::shared_ptr<ScrollView> ScrollView::create() {
    return std::make_shared<ScrollView>();
}

ScrollView::ScrollView() : inner_(Panel::create()) {
    setTouchEnabled(true);
    setClippingEnabled(true);
    inner_->setAnchorPoint({0, 0});
    addChild(inner_);
}

void ScrollView::setContentSize(Size s) {
    // Keep what is shown at the top left where it is.
    float fromTop = inner_->getPositionY() + inner_->getContentSize().height - getContentSize().height;
    // fromTop must be taken before this call changes the height. View 100, inner 300 at y -150:
    // fromTop is 50; growing the view to 120 puts the inner panel at 120 - 300 + 50 = -130, its
    // top still 50 above the view's.
    Panel::setContentSize(s);
    Size in = inner_->getContentSize();
    inner_->setContentSize({std::max(in.width, s.width), std::max(in.height, s.height)});
    setInnerContainerPosition({inner_->getPositionX(), s.height - inner_->getContentSize().height + fromTop});
}

void ScrollView::setInnerContainerSize(Size size) {
    Size view = getContentSize();
    float fromTop = inner_->getPositionY() + inner_->getContentSize().height - view.height;
    inner_->setContentSize({std::max(size.width, view.width), std::max(size.height, view.height)});
    setInnerContainerPosition(
        {inner_->getPositionX(), view.height - inner_->getContentSize().height + fromTop});
}

Vec2 ScrollView::clampPosition(Vec2 p) const {
    Size view = getContentSize(), in = inner_->getContentSize();
    // The min with 0 keeps the lower bound from passing the upper, which std::clamp requires. A
    // view of 100 over an inner size of 300 allows -200 to 0.
    return {std::clamp(p.x, std::min(0.f, view.width - in.width), 0.f),
            std::clamp(p.y, std::min(0.f, view.height - in.height), 0.f)};
}

void ScrollView::setInnerContainerPosition(Vec2 p) {
    inner_->setPosition(clampPosition(p));
}

void ScrollView::jumpToTop() {
    stopMotion();
    setInnerContainerPosition(
        {inner_->getPositionX(), getContentSize().height - inner_->getContentSize().height});
}

void ScrollView::jumpToBottom() {
    stopMotion();
    setInnerContainerPosition({inner_->getPositionX(), 0});
}

void ScrollView::jumpToLeft() {
    stopMotion();
    setInnerContainerPosition({0, inner_->getPositionY()});
}

void ScrollView::stopMotion() {
    velocity_ = {};
    unschedule(MOTION_KEY);
}

bool ScrollView::onTouchBegan(const Touch& touch) {
    if (!Widget::onTouchBegan(touch)) return false;
    // The search for a scroll ancestor starts at the parent, so the view has to report its own
    // touches to itself.
    handle(TouchEventType::Began, this, touch);
    return true;
}

void ScrollView::onTouchMoved(const Touch& touch) {
    // Runs first, so that a press cancelled by the start of a drag is already inactive when the
    // base class looks at it.
    handle(TouchEventType::Moved, this, touch);
    Widget::onTouchMoved(touch);
}

void ScrollView::onTouchEnded(const Touch& touch) {
    handle(TouchEventType::Ended, this, touch);
    Widget::onTouchEnded(touch);
}

void ScrollView::onTouchCancelled(const Touch& touch) {
    handle(TouchEventType::Canceled, this, touch);
    Widget::onTouchCancelled(touch);
}

void ScrollView::interceptTouch(TouchEventType phase, Widget* sender, const Touch& touch) {
    handle(phase, sender, touch);
}

void ScrollView::handle(TouchEventType phase, Widget* sender, const Touch& touch) {
    switch (phase) {
    case TouchEventType::Began:
        stopMotion();
        tracking_ = true;
        dragging_ = false;
        startTouch_ = touch.getLocation();
        // Moves are measured from these two starting points, so a finger that overshoots an end
        // must come back as far before the content follows.
        startInner_ = inner_->getPosition();
        return;
    case TouchEventType::Moved: {
        if (!tracking_) return;
        Vec2 moved = touch.getLocation() - startTouch_;
        if (!dragging_ && moved.length() > DRAG_THRESHOLD) {
            dragging_ = true;
            // The press turns into a drag: the widget under the finger must not act on the release.
            sender->cancelTouch();
        }
        if (!dragging_) return;
        if (direction_ == ScrollDirection::Vertical) moved.x = 0;
        if (direction_ == ScrollDirection::Horizontal) moved.y = 0;
        Vec2 before = inner_->getPosition();
        setInnerContainerPosition(startInner_ + moved);
        // Measured after clamping: pushing against an end yields zero steps, and the velocity dies
        // away.
        Vec2 step = inner_->getPosition() - before;
        // Averages the newest step with the past: two steps of 8 from rest give 4, then 6.
        velocity_ = velocity_ * 0.5f + step * 0.5f;
        return;
    }
    case TouchEventType::Ended:
    case TouchEventType::Canceled:
        if (!tracking_) return;
        tracking_ = false;
        if (dragging_) {
            dragging_ = false;
            onDragReleased();
        }
        return;
    }
}

void ScrollView::onDragReleased() {
    if (!inertia_ || velocity_.length() < INERTIA_STOP) {
        velocity_ = {};
        return;
    }
    scheduleUpdate(
        [this](float) {
            Vec2 before = inner_->getPosition();
            setInnerContainerPosition(before + velocity_);
            // Decay is per call, whatever time has passed: a speed of 10 drops below the stop
            // limit after 36 calls.
            velocity_ = velocity_ * INERTIA_DECAY;
            // Stop when slow or against an end.
            if (velocity_.length() < INERTIA_STOP || inner_->getPosition() == before) stopMotion();
        },
        MOTION_KEY);
}

} // namespace engine::ui
