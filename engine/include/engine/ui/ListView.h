// A vertical list: items stacked from the top with a margin between them, centred across, scrolled
// and clipped like a scroll view.
#pragma once
#include "engine/ui/ScrollView.h"
#include <vector>

namespace engine::ui {

class ListView : public ScrollView {
  public:
    static std::shared_ptr<ListView> create();
    ListView();

    void pushBackCustomItem(const WidgetPtr& item);
    void insertCustomItem(const WidgetPtr& item, std::size_t index);
    void removeItem(std::size_t index);
    void removeLastItem();
    void removeAllItems();
    const std::vector<WidgetPtr>& getItems() const { return items_; }
    Widget* getItem(std::size_t index) const;
    // The item's place, or -1 when it is not in the list.
    int getIndex(const Widget* item) const;
    void setItemsMargin(float margin);
    float getItemsMargin() const { return margin_; }
    // Lays the items out again (after an item changed its size).
    void refreshView();
    void doLayout() { refreshView(); }

    void setContentSize(Size s) override;

  private:
    std::vector<WidgetPtr> items_;
    float margin_ = 0;
};

using ListViewPtr = std::shared_ptr<ListView>;

} // namespace engine::ui
