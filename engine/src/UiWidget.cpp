// Widget touches: claim on the area, follow the finger in and out, click on a release inside, and let
// the nearest scroll container watch so that a drag cancels the press.
#include "engine/ui/Widget.h"

#include "engine/Events.h"

namespace engine::ui {

// Gives a node a touchable box and carries a press from claim to click or cancel. touchActive_ is
// the thread through it: set when the touch is claimed, cleared on release or by cancelTouch,
// after which later phases of that touch fire nothing. In each phase the nearest scroll ancestor
// hears of the touch before this widget's callback, and may cancel the press during that call.
// Separately, a change of content size is handed down to child widgets through followParent.
Widget::Widget() {
    setAnchorPoint({0.5f, 0.5f});
}

Widget::~Widget() = default;

void Widget::setContentSize(Size s) {
    const Size before = getContentSize();
    Node::setContentSize(s);
    // An unchanged size ends the pass here. Otherwise it goes on down the tree, since a child
    // sized by percentage calls this method again for its own children.
    if (before.width == s.width && before.height == s.height) return;
    for (const auto& c : getChildren())
        if (auto* w = dynamic_cast<Widget*>(c.get())) w->followParent(before, s);
}

void Widget::setSizePercent(Vec2 fraction) {
    sizePercent_ = fraction;
    // Passing the same size twice applies the fractions while the growth is zero, so the widget is
    // not shifted.
    if (Node* parent = getParent()) followParent(parent->getContentSize(), parent->getContentSize());
}

void Widget::followParent(Size before, Size now) {
    if (sizePercent_.x > 0 || sizePercent_.y > 0) {
        Size s = getContentSize();
        // A fraction of zero or less leaves that axis alone; 0.5 in a parent 400 wide gives 200.
        if (sizePercent_.x > 0) s.width = now.width * sizePercent_.x;
        if (sizePercent_.y > 0) s.height = now.height * sizePercent_.y;
        setContentSize(s);
    }
    // The origin is at the bottom, so a child stays put by default. When the parent grows from 300
    // to 400, a Top child moves up 100 and a Middle one 50.
    const float grown = now.height - before.height;
    if (edge_ == VerticalEdge::Top) setPositionY(getPositionY() + grown);
    if (edge_ == VerticalEdge::Middle) setPositionY(getPositionY() + grown / 2);
}

void Widget::setTouchEnabled(bool on) {
    if (touchEnabled_ == on) return;
    touchEnabled_ = on;
    if (!on) {
        if (listener_ && listener_->isRegistered()) eventDispatcher().removeEventListener(listener_);
        listener_ = nullptr;
        // The press is dropped without a callback here, whereas setEnabled(false) reports
        // Canceled.
        touchActive_ = false;
        setHighlighted(false);
        return;
    }
    registerListener();
}

void Widget::setEnabled(bool on) {
    enabled_ = on;
    if (!on && touchActive_) cancelTouch();
}

void Widget::setBright(bool bright) {
    bright_ = bright;
    onPressStateChanged();
}

void Widget::setHighlighted(bool on) {
    if (highlighted_ == on) return;
    highlighted_ = on;
    onPressStateChanged();
}

void Widget::onEnter() {
    // Removal from a parent drops the node's listeners; a widget put back takes touches again.
    if (touchEnabled_) registerListener();
    Node::onEnter();
}

void Widget::registerListener() {
    if (listener_ && listener_->isRegistered()) return;
    // Listeners bind to nodes owned by a shared_ptr; before that, onEnter registers it.
    if (weak_from_this().expired()) return;
    listener_ = EventListenerTouchOneByOne::create();
    listener_->setSwallowTouches(true);
    // The lambdas hold a bare this: a shared_ptr inside a listener the widget itself owns would
    // form a cycle and keep both alive.
    listener_->onTouchBegan = [this](const Touch& t) { return onTouchBegan(t); };
    listener_->onTouchMoved = [this](const Touch& t) { onTouchMoved(t); };
    listener_->onTouchEnded = [this](const Touch& t) { onTouchEnded(t); };
    listener_->onTouchCancelled = [this](const Touch& t) { onTouchCancelled(t); };
    eventDispatcher().addEventListenerWithSceneGraphPriority(listener_, this);
}

bool Widget::hitTest(Vec2 worldPoint) const {
    Size s = getContentSize();
    // Testing in the node's own space takes care of rotation and scale. Points exactly on the
    // border count as inside.
    Vec2 p = convertToNodeSpace(worldPoint);
    if (p.x < 0 || p.y < 0 || p.x > s.width || p.y > s.height) return false;
    // A part scrolled out of a list's window cannot be touched.
    for (const Node* n = getParent(); n; n = n->getParent()) {
        auto* w = dynamic_cast<const Widget*>(n);
        if (!w || !w->isClippingEnabled()) continue;
        Size ws = w->getContentSize();
        Vec2 q = w->convertToNodeSpace(worldPoint);
        if (q.x < 0 || q.y < 0 || q.x > ws.width || q.y > ws.height) return false;
    }
    return true;
}

Widget* Widget::scrollAncestor() const {
    for (Node* n = getParent(); n; n = n->getParent()) {
        auto* w = dynamic_cast<Widget*>(n);
        if (w && w->isTouchEnabled() && w->isScrollContainer()) return w;
    }
    return nullptr;
}

void Widget::fire(TouchEventType type) {
    // Keep the widget alive through a callback that removes it.
    auto keep = weak_from_this().lock();
    // A copy runs, so that a callback which rewires this widget does not destroy itself mid-call.
    if (auto callback = touchCallback_) callback(this, type);
}

void Widget::cancelTouch() {
    if (!touchActive_) return;
    touchActive_ = false;
    setHighlighted(false);
    fire(TouchEventType::Canceled);
}

void Widget::click() {
    if (!enabled_) return;
    // Needed beyond the one in fire, because clickCallback_ is read after other code has run and
    // may have released the widget.
    auto keep = weak_from_this().lock();
    onReleasedInside();
    fire(TouchEventType::Ended);
    if (clickCallback_) clickCallback_(this);
}

bool Widget::onTouchBegan(const Touch& touch) {
    if (!touchEnabled_ || !enabled_ || !isVisibleInTree() || !hitTest(touch.getLocation())) return false;
    touchActive_ = true;
    setHighlighted(true);
    if (Widget* s = scrollAncestor()) s->interceptTouch(TouchEventType::Began, this, touch);
    // The ancestor may have cancelled the press in the call above; then Began is not fired.
    if (touchActive_) fire(TouchEventType::Began);
    return true;
}

void Widget::onTouchMoved(const Touch& touch) {
    // Called even when the press is no longer active: this is what keeps a list scrolling under
    // the finger after the drag has taken the press away.
    if (Widget* s = scrollAncestor()) s->interceptTouch(TouchEventType::Moved, this, touch);
    if (!touchActive_) return;
    // Leaving the box only removes the highlight. The press stays active, and coming back lights
    // it again.
    setHighlighted(hitTest(touch.getLocation()));
    fire(TouchEventType::Moved);
}

void Widget::onTouchEnded(const Touch& touch) {
    if (Widget* s = scrollAncestor()) s->interceptTouch(TouchEventType::Ended, this, touch);
    if (!touchActive_) return;
    // Cleared before the callbacks, so one that disables the widget does not cause an extra
    // Canceled.
    touchActive_ = false;
    bool inside = hitTest(touch.getLocation());
    setHighlighted(false);
    auto keep = weak_from_this().lock();
    if (!inside) {
        fire(TouchEventType::Canceled);
        return;
    }
    // The widget's own reaction comes first, then Ended, then the click, so callbacks see its
    // result, such as a text field already focused.
    onReleasedInside();
    fire(TouchEventType::Ended);
    if (auto callback = clickCallback_) callback(this);
}

void Widget::onTouchCancelled(const Touch& touch) {
    if (Widget* s = scrollAncestor()) s->interceptTouch(TouchEventType::Canceled, this, touch);
    cancelTouch();
}

} // namespace engine::ui
