// Pages side by side, one view wide each. A drag past a fifth of the width turns to the next or previous
// page when let go; the turn event comes when the page has settled (also when it settles back).
#pragma once
#include "engine/ui/ScrollView.h"
#include <functional>
#include <vector>

namespace engine::ui {

enum class PageViewEventType { Turning };

class PageView : public ScrollView {
  public:
    using Callback = std::function<void(class PageView*, PageViewEventType)>;
    static constexpr int SCROLL_FRAMES = 18; // 0.3 s to settle on a page

    static std::shared_ptr<PageView> create();
    PageView();

    // Pages take the view's size.
    void addPage(const WidgetPtr& page);
    void insertPage(const WidgetPtr& page, std::size_t index);
    void removePage(Widget* page);
    void removePageAtIndex(std::size_t index);
    void removeAllPages();
    const std::vector<WidgetPtr>& getPages() const { return pages_; }
    Widget* getPage(std::size_t index) const;

    int getCurrentPageIndex() const { return current_; }
    // Jumps there at once, with no event.
    void setCurrentPageIndex(int index);
    // Moves there over SCROLL_FRAMES frames, then reports the turn.
    void scrollToPage(int index);
    void addEventListener(Callback fn) { callback_ = std::move(fn); }

    void setContentSize(Size s) override;

  protected:
    void onDragReleased() override;

  private:
    void layoutPages();
    float pageX(int index) const;

    std::vector<WidgetPtr> pages_;
    int current_ = 0;
    Callback callback_;
};

using PageViewPtr = std::shared_ptr<PageView>;

} // namespace engine::ui
