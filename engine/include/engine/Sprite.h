// A node that draws one picture: a whole image or a frame of an atlas, trimmed or rotated, flipped,
// tinted by its cascaded colour and opacity, blended normally or additively.
#pragma once
#include "engine/Node.h"
#include "engine/SpriteFrame.h"
#include <string>

namespace engine {

class Sprite : public Node {
  public:
    // Empty: draws nothing until given a texture or frame.
    static std::shared_ptr<Sprite> create();
    // Null when the image cannot be loaded.
    static std::shared_ptr<Sprite> create(const std::string& path);
    // Null when `frame` is null.
    static std::shared_ptr<Sprite> createWithSpriteFrame(SpriteFramePtr frame);
    // Null when no frame of that name is loaded.
    static std::shared_ptr<Sprite> createWithSpriteFrameName(const std::string& name);
    Sprite();

    // Shows the frame; the content size becomes the frame's untrimmed size in points (its pixels over its
    // density). Null clears the sprite.
    void setSpriteFrame(SpriteFramePtr frame);
    // By name from the frame cache; false (sprite unchanged) when there is no such frame.
    bool setSpriteFrame(const std::string& name);
    // The frame shown, or null when the picture was set some other way.
    SpriteFramePtr getSpriteFrame() const { return frame_; }

    // Shows the whole texture.
    void setTexture(TexturePtr texture);
    const TexturePtr& getTexture() const { return texture_; }
    // Shows `rect` of the current texture (pixels from the top left), untrimmed and upright.
    void setTextureRect(Rect rect);
    void setTextureRect(Rect rect, bool rotated, Size untrimmedSize);
    Rect getTextureRect() const { return rect_; }
    bool isTextureRectRotated() const { return rotated_; }

    void setFlippedX(bool f) { flipX_ = f; }
    void setFlippedY(bool f) { flipY_ = f; }
    bool isFlippedX() const { return flipX_; }
    bool isFlippedY() const { return flipY_; }
    void setBlendMode(BlendMode b) { blend_ = b; }
    BlendMode getBlendMode() const { return blend_; }

    // The picture's corners (bl, br, tr, tl) in node space, after trimming and flips.
    void quadCorners(Vec2 out[4]) const;
    void draw(Renderer& r, const VisitState& self) override;

  private:
    TexturePtr texture_;
    SpriteFramePtr frame_;
    Rect rect_;
    bool rotated_ = false;
    Vec2 quadOrigin_; // bottom-left of the trimmed picture inside the content box
    Size quadSize_;   // the trimmed picture's size in points (its rectangle over the frame's density)
    bool flipX_ = false, flipY_ = false;
    BlendMode blend_ = BlendMode::Normal;
};

using SpritePtr = std::shared_ptr<Sprite>;

} // namespace engine
