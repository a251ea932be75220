// Check boxes.
#include "engine/ui/CheckBox.h"

namespace engine::ui {

// Draws a box with a tick over it and flips the tick when a touch is released inside.
// loadTextures() needs the background and takes the box size from it; the other pictures may be
// absent, and draw() then falls back to the plain background or tick, or draws no tick at all.
// create() returns null when the background cannot be loaded.
std::shared_ptr<CheckBox> CheckBox::create(const std::string& background, const std::string& cross,
                                           const std::string& backgroundSelected,
                                           const std::string& backgroundDisabled,
                                           const std::string& crossDisabled) {
    auto c = create();
    if (!c->loadTextures(background, cross, backgroundSelected, backgroundDisabled, crossDisabled))
        return nullptr;
    return c;
}

CheckBox::CheckBox() {
    setTouchEnabled(true);
}

bool CheckBox::loadTextures(const std::string& background, const std::string& cross,
                            const std::string& backgroundSelected, const std::string& backgroundDisabled,
                            const std::string& crossDisabled) {
    // The background is loaded before any member changes, so a failure leaves the box as it was.
    // An empty path for another picture clears the one set before.
    Picture bg = Picture::load(background);
    if (bg.empty()) return false;
    background_ = bg;
    cross_ = cross.empty() ? Picture{} : Picture::load(cross);
    backgroundSelected_ = backgroundSelected.empty() ? Picture{} : Picture::load(backgroundSelected);
    backgroundDisabled_ = backgroundDisabled.empty() ? Picture{} : Picture::load(backgroundDisabled);
    crossDisabled_ = crossDisabled.empty() ? Picture{} : Picture::load(crossDisabled);
    setContentSize(bg.size());
    return true;
}

void CheckBox::onReleasedInside() {
    // The state flips first, so the callback already sees the new value.
    selected_ = !selected_;
    // The callback may remove the box; Widget keeps it alive through the release.
    if (auto callback = callback_)
        callback(this, selected_ ? CheckBoxEventType::Selected : CheckBoxEventType::Unselected);
}

void CheckBox::draw(Renderer& r, const VisitState& self) {
    const Size s = getContentSize();
    const bool off = !isBright();
    const Picture* bg = &background_;
    if (off && !backgroundDisabled_.empty())
        bg = &backgroundDisabled_;
    else if (isHighlighted() && !backgroundSelected_.empty())
        bg = &backgroundSelected_;
    bg->draw(r, self, 0, 0, s.width, s.height);
    if (!selected_) return;
    const Picture& cross = off && !crossDisabled_.empty() ? crossDisabled_ : cross_;
    if (cross.empty()) return;
    // The tick keeps its own size, centred.
    Size c = cross.size();
    // A tick of 24 by 20 in a box of 40 by 40 starts at (8, 10). A larger one starts at negative
    // coordinates and overhangs evenly.
    float x0 = (s.width - c.width) / 2, y0 = (s.height - c.height) / 2;
    cross.draw(r, self, x0, y0, x0 + c.width, y0 + c.height);
}

} // namespace engine::ui
