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
    // original's centre, y up. `originalSize`: the picture before trimming. All three in texture
    // pixels. `density`: texture pixels per point, for pictures drawn finer than the size they show at
    // (a sprite's size and quad are the pixel sizes divided by it).
    static std::shared_ptr<SpriteFrame> create(TexturePtr texture, Rect rect, bool rotated = false,
                                               Vec2 offset = {}, Size originalSize = {}, float density = 1);
    // The whole texture.
    static std::shared_ptr<SpriteFrame> createWithTexture(TexturePtr texture);

    const TexturePtr& getTexture() const { return texture_; }
    Rect getRect() const { return rect_; }
    bool isRotated() const { return rotated_; }
    Vec2 getOffset() const { return offset_; }
    Size getOriginalSize() const { return originalSize_; }
    float getDensity() const { return density_; }

  private:
    TexturePtr texture_;
    Rect rect_;
    bool rotated_ = false;
    Vec2 offset_;
    Size originalSize_;
    float density_ = 1;
};

using SpriteFramePtr = std::shared_ptr<SpriteFrame>;

} // namespace engine
