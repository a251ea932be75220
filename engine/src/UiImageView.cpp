// Image widgets.
#include "engine/ui/ImageView.h"

#include "engine/NineSlice.h"

namespace engine::ui {

// Draws a picture into a rectangle, whole or nine-sliced when cap insets are set, for image views
// and buttons alike, while ImageView takes its own size from each picture it is given.
void drawPictureBox(Renderer& r, const VisitState& state, const Picture& picture,
                    const std::optional<Rect>& insets, float x0, float y0, float x1, float y1) {
    if (picture.empty()) return;
    if (!insets) {
        picture.draw(r, state, x0, y0, x1, y1);
        return;
    }
    // drawSliced() takes a size and no corner, so (x0, y0) goes into a copy of the transform
    // instead.
    VisitState at = state;
    at.world = state.world * Affine{1, 0, 0, 1, x0, y0};
    NineSlice::drawSliced(r, at, picture, *insets, {x1 - x0, y1 - y0});
}

std::shared_ptr<ImageView> ImageView::create(const std::string& nameOrPath) {
    auto v = create();
    if (!v->loadTexture(nameOrPath)) return nullptr;
    return v;
}

bool ImageView::loadTexture(const std::string& nameOrPath) {
    Picture p = Picture::load(nameOrPath);
    if (p.empty()) return false;
    setPicture(p);
    return true;
}

void ImageView::setPicture(const Picture& picture) {
    picture_ = picture;
    setContentSize(picture_.size());
}

void ImageView::draw(Renderer& r, const VisitState& self) {
    Size s = getContentSize();
    drawPictureBox(r, self, picture_, insets_, 0, 0, s.width, s.height);
}

} // namespace engine::ui
