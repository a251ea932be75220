// Panels: background, and clipping through the renderer's clip rectangle (a scissor, cheap in every
// renderer) rather than a stencil.
#include "engine/ui/Panel.h"

#include "engine/NineSlice.h"
#include "engine/Renderer.h"
#include <SDL.h>
#include <algorithm>
#include <cmath>

namespace engine::ui {

// Fills a box with a colour and a picture and, when clipping is on, confines everything drawn
// beneath it to that box. visit controls the clipping: it holds a ScissorClip on the stack while
// Node::visit runs, and the clip's destructor puts back the clip state it found. Nested panels
// therefore narrow the scissor on the way down and widen it again on the way up.
Panel::Panel() {
    setAnchorPoint({0, 0});
}

bool Panel::setBackgroundImage(const std::string& nameOrPath) {
    if (nameOrPath.empty()) {
        background_ = {};
        return true;
    }
    Picture p = Picture::load(nameOrPath);
    if (p.empty()) return false;
    background_ = p;
    return true;
}

void Panel::draw(Renderer& r, const VisitState& self) {
    Size s = getContentSize();
    if (s.width <= 0 || s.height <= 0) return;
    if (backgroundColor_) {
        Vec2 c[4] = {self.world.apply({0, 0}), self.world.apply({s.width, 0}),
                     self.world.apply({s.width, s.height}), self.world.apply({0, s.height})};
        Color4B tint = tintOf(self);
        // Channels are multiplied as ints and scaled back by 255, so a tint of 255 changes
        // nothing: 200 under a tint of 128 gives 25600 / 255 = 100.
        Color4B col{std::uint8_t(backgroundColor_->r * tint.r / 255),
                    std::uint8_t(backgroundColor_->g * tint.g / 255),
                    std::uint8_t(backgroundColor_->b * tint.b / 255),
                    std::uint8_t(backgroundColor_->a * tint.a / 255)};
        r.drawColorQuad(c, col, BlendMode::Normal);
    }
    if (!background_.empty()) {
        if (backgroundInsets_)
            NineSlice::drawSliced(r, self, background_, *backgroundInsets_, s);
        else
            background_.draw(r, self, 0, 0, s.width, s.height);
    }
}

void Panel::visit(Renderer& r, const VisitState& parent) {
    if (!isVisible()) return;
    if (!clipping_) {
        Node::visit(r, parent);
        return;
    }
    // Needs a name: an unnamed temporary would be destroyed at once and lift the clip before the
    // children are drawn.
    ScissorClip clip(r, parent.world * nodeToParentTransform(), getContentSize());
    if (clip.visible()) Node::visit(r, parent);
}

ScissorClip::ScissorClip(Renderer& r, const Affine& world, Size size) : r_(r) {
    SDL_Renderer* sdl = r.sdlRenderer();
    hadClip_ = SDL_RenderIsClipEnabled(sdl);
    SDL_Rect old{};
    if (hadClip_) SDL_RenderGetClipRect(sdl, &old);
    saved_[0] = old.x;
    saved_[1] = old.y;
    saved_[2] = old.w;
    saved_[3] = old.h;
    // A scissor is axis-aligned, so a rotated panel clips to the box around its four corners,
    // which is larger than the panel.
    Vec2 c[4] = {world.apply({0, 0}), world.apply({size.width, 0}), world.apply({size.width, size.height}),
                 world.apply({0, size.height})};
    float x0 = 1e9f, y0 = 1e9f, x1 = -1e9f, y1 = -1e9f;
    for (Vec2 p : c) {
        Vec2 q = r.designToPixel(p);
        x0 = std::min(x0, q.x);
        x1 = std::max(x1, q.x);
        y0 = std::min(y0, q.y);
        y1 = std::max(y1, q.y);
    }
    SDL_Rect box{int(std::lround(x0)), int(std::lround(y0)), 0, 0};
    // The size comes from the rounded edges, so neighbours sharing an edge meet: 10.4 to 20.6
    // gives 10 to 21, width 11, where rounding the width itself gives 10.
    box.w = int(std::lround(x1)) - box.x;
    box.h = int(std::lround(y1)) - box.y;
    if (hadClip_) {
        SDL_Rect both{};
        // An inner clip may only narrow the outer one, never reveal what that one hides.
        if (!SDL_IntersectRect(&box, &old, &both)) both = {0, 0, 0, 0};
        box = both;
    }
    if (box.w <= 0 || box.h <= 0) {
        // SDL's clip is left untouched here, so the caller has to ask visible() and skip drawing.
        visible_ = false;
        return;
    }
    SDL_RenderSetClipRect(sdl, &box);
}

ScissorClip::~ScissorClip() {
    SDL_Renderer* sdl = r_.sdlRenderer();
    if (!hadClip_) {
        SDL_RenderSetClipRect(sdl, nullptr);
        return;
    }
    SDL_Rect old{saved_[0], saved_[1], saved_[2], saved_[3]};
    SDL_RenderSetClipRect(sdl, &old);
}

} // namespace engine::ui
