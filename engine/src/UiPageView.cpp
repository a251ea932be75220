// Page views: a horizontal scroll view that settles on whole pages.
#include "engine/ui/PageView.h"

#include <algorithm>
#include <cmath>

namespace engine::ui {

namespace {
// Lays pages side by side in the inner container, each sized to the view, and shows one by moving
// the container to a negative x. Accepted edits to the page list and size changes run layoutPages,
// which snaps to the current page at once. A released drag picks a target and hands it to
// scrollToPage, whose per-frame callback moves the container and updates current_ only on arrival.
constexpr float TURN_FRACTION = 0.2f; // of the page width
} // namespace

std::shared_ptr<PageView> PageView::create() {
    return std::make_shared<PageView>();
}

PageView::PageView() {
    setDirection(ScrollDirection::Horizontal);
    setInertiaScrollEnabled(false);
}

float PageView::pageX(int index) const {
    return -float(index) * getContentSize().width;
}

void PageView::layoutPages() {
    std::erase_if(pages_, [this](const WidgetPtr& w) { return w->getParent() != inner_.get(); });
    Size view = getContentSize();
    // With no pages the container is still one page wide.
    setInnerContainerSize({view.width * float(std::max<std::size_t>(pages_.size(), 1)), view.height});
    for (std::size_t i = 0; i < pages_.size(); ++i) {
        pages_[i]->setContentSize(view);
        // Place the page's box at its slot whatever its anchor.
        Rect box = pages_[i]->getBoundingBox();
        Vec2 want{float(i) * view.width, 0};
        pages_[i]->setPosition(pages_[i]->getPosition() + (want - box.origin));
    }
    // Removals can leave current_ past the end: with 3 pages left, 4 becomes 2, and with none it
    // becomes 0.
    current_ = std::clamp(current_, 0, std::max(0, int(pages_.size()) - 1));
    setInnerContainerPosition({pageX(current_), 0});
}

void PageView::setContentSize(Size s) {
    ScrollView::setContentSize(s);
    layoutPages();
}

void PageView::addPage(const WidgetPtr& page) {
    insertPage(page, pages_.size());
}

void PageView::insertPage(const WidgetPtr& page, std::size_t index) {
    if (!page || page->getParent()) return;
    index = std::min(index, pages_.size());
    pages_.insert(pages_.begin() + std::ptrdiff_t(index), page);
    inner_->addChild(page);
    layoutPages();
}

void PageView::removePage(Widget* page) {
    for (std::size_t i = 0; i < pages_.size(); ++i)
        if (pages_[i].get() == page) {
            removePageAtIndex(i);
            return;
        }
}

void PageView::removePageAtIndex(std::size_t index) {
    if (index >= pages_.size()) return;
    WidgetPtr page = pages_[index];
    pages_.erase(pages_.begin() + std::ptrdiff_t(index));
    page->removeFromParent();
    layoutPages();
}

void PageView::removeAllPages() {
    auto pages = std::move(pages_);
    pages_.clear();
    for (auto& p : pages)
        p->removeFromParent();
    layoutPages();
}

Widget* PageView::getPage(std::size_t index) const {
    return index < pages_.size() ? pages_[index].get() : nullptr;
}

void PageView::setCurrentPageIndex(int index) {
    // A turn still running would move the container again and overwrite current_ when it ends.
    stopMotion();
    if (pages_.empty()) return;
    current_ = std::clamp(index, 0, int(pages_.size()) - 1);
    setInnerContainerPosition({pageX(current_), 0});
}

void PageView::scrollToPage(int index) {
    stopMotion();
    if (pages_.empty()) return;
    const int target = std::clamp(index, 0, int(pages_.size()) - 1);
    const float fromX = getInnerContainerPosition().x, toX = pageX(target);
    auto frame = std::make_shared<int>(0);
    scheduleUpdate(
        [this, target, fromX, toX, frame](float) {
            ++*frame;
            float t = std::min(1.f, float(*frame) / float(SCROLL_FRAMES));
            // Ease out: quick start, gentle landing.
            float e = 1 - (1 - t) * (1 - t);
            // Halfway through the frames e is 0.75, so a turn from 0 to -400 already stands at
            // -300.
            setInnerContainerPosition({fromX + (toX - fromX) * e, 0});
            if (t < 1) return;
            unschedule(MOTION_KEY);
            current_ = target;
            // The handler runs from a copy and keep holds the view, so both outlast the call even
            // if the handler replaces callback_ or drops the last outside owner.
            if (auto callback = callback_) {
                auto keep = weak_from_this().lock();
                callback(this, PageViewEventType::Turning);
            }
        },
        MOTION_KEY);
}

// The drag is measured from the current page's resting place. With width 400 on page 1, rest is x
// -400 and the threshold is 80: releasing at -490 turns to page 2, at -470 it glides back. A
// target beyond either end is clamped by scrollToPage.
void PageView::onDragReleased() {
    const float width = getContentSize().width;
    const float offset = getInnerContainerPosition().x - pageX(current_);
    int target = current_;
    if (offset < -width * TURN_FRACTION) target = current_ + 1;
    if (offset > width * TURN_FRACTION) target = current_ - 1;
    scrollToPage(target);
}

} // namespace engine::ui
