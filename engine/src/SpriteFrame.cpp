/*
 * Builds the description of one picture within a texture, filling in usable values where the
 * original size or density is missing.
 */
#include "engine/SpriteFrame.h"

namespace engine {

std::shared_ptr<SpriteFrame> SpriteFrame::create(TexturePtr texture, Rect rect, bool rotated, Vec2 offset,
                                                 Size originalSize, float density) {
    auto f = std::make_shared<SpriteFrame>();
    f->texture_ = std::move(texture);
    f->rect_ = rect;
    f->rotated_ = rotated;
    f->offset_ = offset;
    // An untrimmed frame is as large as its rectangle.
    f->originalSize_ = originalSize.width > 0 && originalSize.height > 0 ? originalSize : rect.size;
    // Sprites divide by the density, so zero or less becomes 1.
    f->density_ = density > 0 ? density : 1;
    return f;
}

std::shared_ptr<SpriteFrame> SpriteFrame::createWithTexture(TexturePtr texture) {
    if (!texture) return nullptr;
    // Measured before the texture pointer is moved away below.
    Rect r(0, 0, float(texture->width()), float(texture->height()));
    return create(std::move(texture), r);
}

} // namespace engine
