// A check box: a background and a tick shown when selected; a release inside flips it and reports.
#pragma once
#include "engine/Picture.h"
#include "engine/ui/Widget.h"
#include <functional>

namespace engine::ui {

enum class CheckBoxEventType { Selected, Unselected };

class CheckBox : public Widget {
  public:
    using Callback = std::function<void(class CheckBox*, CheckBoxEventType)>;

    // Null when the background does not load; the others may be empty.
    static std::shared_ptr<CheckBox> create(const std::string& background, const std::string& cross,
                                            const std::string& backgroundSelected = {},
                                            const std::string& backgroundDisabled = {},
                                            const std::string& crossDisabled = {});
    static std::shared_ptr<CheckBox> create() { return std::make_shared<CheckBox>(); }
    CheckBox();

    bool loadTextures(const std::string& background, const std::string& cross,
                      const std::string& backgroundSelected = {}, const std::string& backgroundDisabled = {},
                      const std::string& crossDisabled = {});
    // Sets the state without an event.
    void setSelected(bool selected) { selected_ = selected; }
    bool isSelected() const { return selected_; }
    void addEventListener(Callback fn) { callback_ = std::move(fn); }

    void draw(Renderer& r, const VisitState& self) override;

  protected:
    void onReleasedInside() override;

  private:
    Picture background_, backgroundSelected_, backgroundDisabled_, cross_, crossDisabled_;
    bool selected_ = false;
    Callback callback_;
};

using CheckBoxPtr = std::shared_ptr<CheckBox>;

} // namespace engine::ui
