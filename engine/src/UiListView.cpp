// List views: the inner container grows with the items, which are placed top down.
#include "engine/ui/ListView.h"

#include <algorithm>

namespace engine::ui {

// Stacks widgets in a column inside a scroll view, keeping an ordered vector beside the inner
// container's children. Accepted insertions and removals, and changes of margin or view size, end
// in refreshView, which drops entries that have left the container, sums the heights, resizes the
// container and places the items again from its top edge down. The vector order, not the child
// order, decides the place of an item.
std::shared_ptr<ListView> ListView::create() {
    return std::make_shared<ListView>();
}

ListView::ListView() {
    setDirection(ScrollDirection::Vertical);
}

void ListView::pushBackCustomItem(const WidgetPtr& item) {
    insertCustomItem(item, items_.size());
}

void ListView::insertCustomItem(const WidgetPtr& item, std::size_t index) {
    if (!item || item->getParent()) return;
    index = std::min(index, items_.size());
    items_.insert(items_.begin() + std::ptrdiff_t(index), item);
    inner_->addChild(item);
    refreshView();
}

void ListView::removeItem(std::size_t index) {
    if (index >= items_.size()) return;
    // This copy keeps the widget alive once its vector entry is erased, so removeFromParent still
    // has a valid object.
    WidgetPtr item = items_[index];
    items_.erase(items_.begin() + std::ptrdiff_t(index));
    item->removeFromParent();
    refreshView();
}

void ListView::removeLastItem() {
    if (!items_.empty()) removeItem(items_.size() - 1);
}

void ListView::removeAllItems() {
    auto items = std::move(items_);
    items_.clear();
    for (auto& item : items)
        item->removeFromParent();
    refreshView();
}

Widget* ListView::getItem(std::size_t index) const {
    return index < items_.size() ? items_[index].get() : nullptr;
}

int ListView::getIndex(const Widget* item) const {
    for (std::size_t i = 0; i < items_.size(); ++i)
        if (items_[i].get() == item) return int(i);
    return -1;
}

void ListView::setItemsMargin(float margin) {
    margin_ = margin;
    refreshView();
}

void ListView::setContentSize(Size s) {
    ScrollView::setContentSize(s);
    refreshView();
}

void ListView::refreshView() {
    // An item taken out by other means (removeFromParent) leaves the list too.
    std::erase_if(items_, [this](const WidgetPtr& w) { return w->getParent() != inner_.get(); });
    float total = 0;
    for (auto& item : items_)
        total += item->getBoundingBox().size.height;
    if (items_.size() > 1) total += margin_ * float(items_.size() - 1);
    setInnerContainerSize({getContentSize().width, total});
    const Size in = getInnerContainerSize();
    float top = in.height;
    for (auto& item : items_) {
        Rect box = item->getBoundingBox();
        Vec2 want{(in.width - box.size.width) / 2, top - box.size.height};
        // Shifting by the box's distance from its target works for any anchor. Heights 100 and 50
        // with margin 10 in a container 160 high put the boxes at y 60 and 0.
        item->setPosition(item->getPosition() + (want - box.origin));
        top -= box.size.height + margin_;
    }
}

} // namespace engine::ui
