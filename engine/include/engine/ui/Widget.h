// The base of the UI widgets: a node with a name, a touch flag and touch and click callbacks. A widget
// whose touch flag is on claims and swallows the touches that begin on its area; hidden or disabled
// widgets take none. A release inside the area counts as a click.
#pragma once
#include "engine/EventListener.h"
#include "engine/Node.h"
#include <functional>
#include <memory>
#include <string>

namespace engine::ui {

enum class TouchEventType { Began, Moved, Ended, Canceled };
// Which edge of its parent a widget keeps its distance to when the parent's height changes.
enum class VerticalEdge { Bottom, Top, Middle };

class Widget;
using WidgetPtr = std::shared_ptr<Widget>;

class Widget : public Node {
  public:
    using TouchCallback = std::function<void(Widget*, TouchEventType)>;
    using ClickCallback = std::function<void(Widget*)>;

    static std::shared_ptr<Widget> create() { return std::make_shared<Widget>(); }
    Widget();
    ~Widget() override;

    // --- touch ---------------------------------------------------------------------------------
    void setTouchEnabled(bool on);
    bool isTouchEnabled() const { return touchEnabled_; }
    // A disabled widget takes no touches; its look is governed by `setBright`.
    virtual void setEnabled(bool on);
    bool isEnabled() const { return enabled_; }
    // Not bright: the widget shows its disabled look.
    virtual void setBright(bool bright);
    bool isBright() const { return bright_; }
    // True while a touch that began on it is held inside its area.
    bool isHighlighted() const { return highlighted_; }

    void addTouchEventListener(TouchCallback fn) { touchCallback_ = std::move(fn); }
    void addClickEventListener(ClickCallback fn) { clickCallback_ = std::move(fn); }

    // Whether the design-space point lies on the widget, inside every clipping ancestor.
    virtual bool hitTest(Vec2 worldPoint) const;
    // Ends the touch under way as cancelled (a scroll view took it over): no click follows.
    void cancelTouch();
    // Acts as a tap released on an enabled widget: the touch callback hears Ended, the click callback
    // runs. A key that stands for a button (the back key for a close button) presses it this way.
    void click();

    // --- layout ------------------------------------------------------------------------------
    // The layout file this tree was loaded from (set on the root by the loader), for messages.
    void setLayoutFile(std::string file) { layoutFile_ = std::move(file); }
    const std::string& getLayoutFile() const { return layoutFile_; }
    // A new box also resizes and moves the children that follow it (below).
    void setContentSize(Size s) override;
    // Sized in fractions of the parent's box (a fraction of 0 keeps that side as it is), applied now
    // and whenever the parent's box changes.
    void setSizePercent(Vec2 fraction);
    Vec2 getSizePercent() const { return sizePercent_; }
    // Kept at its distance to the parent's bottom (the default), top or middle when the parent grows.
    void setVerticalEdge(VerticalEdge edge) { edge_ = edge; }
    VerticalEdge getVerticalEdge() const { return edge_; }

    // Whether children outside this widget's box are cut off (panels and scroll views).
    virtual bool isClippingEnabled() const { return false; }
    // Scroll containers take over a touch that turns into a drag.
    virtual bool isScrollContainer() const { return false; }

    void onEnter() override;

  protected:
    virtual bool onTouchBegan(const Touch& touch);
    virtual void onTouchMoved(const Touch& touch);
    virtual void onTouchEnded(const Touch& touch);
    virtual void onTouchCancelled(const Touch& touch);
    // The look follows the press: normal, pressed or disabled.
    virtual void onPressStateChanged() {}
    // A release inside, before the callbacks hear it (a check box flips here).
    virtual void onReleasedInside() {}
    // A scroll container hears the touches of the widgets inside it, to tell a drag from a tap.
    virtual void interceptTouch(TouchEventType phase, Widget* sender, const Touch& touch) {}
    void fire(TouchEventType type);
    void setHighlighted(bool on);

  private:
    void registerListener();
    // The parent's box went from `before` to `now`.
    void followParent(Size before, Size now);
    Widget* scrollAncestor() const;

    bool touchEnabled_ = false;
    bool enabled_ = true;
    bool bright_ = true;
    bool highlighted_ = false;
    bool touchActive_ = false; // a touch that began here is under way and not cancelled
    std::shared_ptr<EventListenerTouchOneByOne> listener_;
    TouchCallback touchCallback_;
    ClickCallback clickCallback_;
    std::string layoutFile_;
    Vec2 sizePercent_;
    VerticalEdge edge_ = VerticalEdge::Bottom;
};

} // namespace engine::ui
