/*
 * Draws a rectangle of a texture as a node. A sprite keeps the source rectangle in the texture
 * apart from the quad it covers in its content box, because a trimmed or denser frame differs in
 * both size and position. The setters all end in the same rectangle state; drawing turns it into
 * four corners, moves them into the world and hands them to the renderer.
 */
#include "engine/Sprite.h"

#include "engine/Renderer.h"
#include "engine/SpriteFrameCache.h"
#include "engine/TextureCache.h"
#include <algorithm>
#include <cmath>

namespace engine {

std::shared_ptr<Sprite> Sprite::create() {
    return std::make_shared<Sprite>();
}

std::shared_ptr<Sprite> Sprite::create(const std::string& path) {
    TexturePtr t = TextureCache::instance().addImage(path);
    if (!t) return nullptr;
    auto s = create();
    s->setTexture(std::move(t));
    return s;
}

// A null frame gives a null sprite, which is also how an unknown frame name comes back to the
// caller.
std::shared_ptr<Sprite> Sprite::createWithSpriteFrame(SpriteFramePtr frame) {
    if (!frame) return nullptr;
    auto s = create();
    s->setSpriteFrame(std::move(frame));
    return s;
}

std::shared_ptr<Sprite> Sprite::createWithSpriteFrameName(const std::string& name) {
    return createWithSpriteFrame(SpriteFrameCache::instance().getSpriteFrameByName(name));
}

Sprite::Sprite() {
    setAnchorPoint({0.5f, 0.5f});
}

void Sprite::setSpriteFrame(SpriteFramePtr frame) {
    if (!frame) {
        // No frame clears the texture and the content size too, so nothing is drawn and no old
        // bounds remain.
        frame_ = nullptr;
        texture_ = nullptr;
        rect_ = {};
        quadSize_ = {};
        rotated_ = false;
        quadOrigin_ = {};
        setContentSize({});
        return;
    }
    texture_ = frame->getTexture();
    // Sizes in points: a frame drawn finer than it shows covers fewer points than it has pixels.
    const float d = frame->getDensity();
    // At density 2, an original of 100x80 pixels with a 60x40 rectangle and offset (4, -2) gives a
    // content size of 50x40, a quad of 30x20 and a quad origin of (12, 9).
    Size orig = frame->getOriginalSize();
    orig = {orig.width / d, orig.height / d};
    Rect r = frame->getRect();
    Vec2 off = frame->getOffset();
    setTextureRect(r, frame->isRotated(), orig);
    // After setTextureRect, which forgets the frame.
    quadSize_ = {r.size.width / d, r.size.height / d};
    // The trimmed picture sits centred in the original, moved by the offset.
    quadOrigin_ = {(orig.width - quadSize_.width) / 2 + off.x / d,
                   (orig.height - quadSize_.height) / 2 + off.y / d};
    frame_ = std::move(frame);
}

// An unknown name leaves the current picture in place, unlike a null frame.
bool Sprite::setSpriteFrame(const std::string& name) {
    SpriteFramePtr f = SpriteFrameCache::instance().getSpriteFrameByName(name);
    if (!f) return false;
    setSpriteFrame(std::move(f));
    return true;
}

void Sprite::setTexture(TexturePtr texture) {
    texture_ = std::move(texture);
    Size s = texture_ ? texture_->getContentSize() : Size{};
    setTextureRect(Rect(0, 0, s.width, s.height));
}

void Sprite::setTextureRect(Rect rect) {
    setTextureRect(rect, false, rect.size);
}

// The base of the other setters: it takes one texture pixel per point and centres the rectangle in
// the untrimmed size. The frame is dropped because the sprite no longer shows it as defined.
void Sprite::setTextureRect(Rect rect, bool rotated, Size untrimmedSize) {
    frame_ = nullptr;
    rect_ = rect;
    rotated_ = rotated;
    quadSize_ = rect.size;
    quadOrigin_ = {(untrimmedSize.width - rect.size.width) / 2,
                   (untrimmedSize.height - rect.size.height) / 2};
    setContentSize(untrimmedSize);
}

void Sprite::quadCorners(Vec2 out[4]) const {
    float x0 = quadOrigin_.x, y0 = quadOrigin_.y;
    float x1 = x0 + quadSize_.width, y1 = y0 + quadSize_.height;
    Size cs = getContentSize();
    // A flip mirrors the picture, trim offset included, inside the content box.
    if (flipX_) {
        // In a 50 wide box a quad from 12 to 42 becomes 38 to 8. The corners keep their order, so
        // the swapped ends are what mirrors the picture.
        x0 = cs.width - x0;
        x1 = cs.width - x1;
    }
    if (flipY_) {
        y0 = cs.height - y0;
        y1 = cs.height - y1;
    }
    out[0] = {x0, y0};
    out[1] = {x1, y0};
    out[2] = {x1, y1};
    out[3] = {x0, y1};
}

void Sprite::draw(Renderer& r, const VisitState& self) {
    if (!texture_ || rect_.size.width <= 0 || rect_.size.height <= 0) return;
    Vec2 c[4];
    quadCorners(c);
    for (auto& p : c)
        p = self.world.apply(p);
    // Clamped before scaling, since a value outside 0 to 255 would wrap in the byte; opacity 0.5
    // gives 128.
    Color4B tint{self.color.r, self.color.g, self.color.b,
                 static_cast<std::uint8_t>(std::lround(std::clamp(self.opacity, 0.f, 1.f) * 255))};
    r.drawTexturedQuad(*texture_, rect_, rotated_, c, tint, blend_);
}

} // namespace engine
