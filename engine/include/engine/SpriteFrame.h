// One picture in a texture: its rectangle, whether it was packed rotated, and how it was trimmed.
#pragma once
#include "engine/Texture.h"
#include "engine/Types.h"
#include <memory>

namespace engine {

class SpriteFrame {
  public:
    // `rect`: in texture pixels from the top left, with the upright picture's size (a rotated picture
    // covers rect.height × rect.width texture pixels). `offset`: the trimmed picture's centre minus the
    // original's centre, y up. `originalSize`: the picture before trimming.
    static std::shared_ptr<SpriteFrame> create(TexturePtr texture, Rect rect, bool rotated = false,
                                               Vec2 offset = {}, Size originalSize = {});
    // The whole texture.
    static std::shared_ptr<SpriteFrame> createWithTexture(TexturePtr texture);

    const TexturePtr& getTexture() const { return texture_; }
    Rect getRect() const { return rect_; }
    bool isRotated() const { return rotated_; }
    Vec2 getOffset() const { return offset_; }
    Size getOriginalSize() const { return originalSize_; }

  private:
    TexturePtr texture_;
    Rect rect_;
    bool rotated_ = false;
    Vec2 offset_;
    Size originalSize_;
};

using SpriteFramePtr = std::shared_ptr<SpriteFrame>;

} // namespace engine
