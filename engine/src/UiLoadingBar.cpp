// Loading bars: a cut of the picture, never stretched, so the filled end keeps its look.
#include "engine/ui/LoadingBar.h"

#include <algorithm>
#include <cmath>

namespace engine::ui {

// Shows progress by drawing a percent-wide slice of the picture into the same share of the widget,
// so source and target shrink together. The setters store the picture and a clamped percent, which
// draw reads on each call.
std::shared_ptr<LoadingBar> LoadingBar::create(const std::string& nameOrPath, float percent) {
    auto b = create();
    if (!b->loadTexture(nameOrPath)) return nullptr;
    b->setPercent(percent);
    return b;
}

bool LoadingBar::loadTexture(const std::string& nameOrPath) {
    Picture p = Picture::load(nameOrPath);
    if (p.empty()) return false;
    setPicture(p);
    return true;
}

void LoadingBar::setPicture(const Picture& picture) {
    picture_ = picture;
    setContentSize(picture_.size());
}

void LoadingBar::setPercent(float percent) {
    // NaN is caught first because clamp would let it through.
    percent_ = std::isnan(percent) ? 0 : std::clamp(percent, 0.f, 100.f);
}

void LoadingBar::draw(Renderer& r, const VisitState& self) {
    if (picture_.empty() || percent_ <= 0) return;
    const Size s = getContentSize();
    const Size p = picture_.size();
    const float f = percent_ / 100;
    // At 25 percent, a picture 200 wide in a bar 400 wide gives 50 source units drawn across 100.
    const float srcW = p.width * f, dstW = s.width * f;
    if (direction_ == BarDirection::Left)
        picture_.drawPart(r, self, {0, 0, srcW, p.height}, 0, 0, dstW, s.height);
    else
        picture_.drawPart(r, self, {p.width - srcW, 0, srcW, p.height}, s.width - dstW, 0, s.width, s.height);
}

} // namespace engine::ui
