// The tutorial's text overlay: the screen darkened, a box with the guide character, a text and a red
// "tap" hint. While it shows it takes every touch; the end of the first touch that began after the
// double-tap interval (DoubleTap.h) runs its handler once.
#pragma once
#include "engine/BitmapLabel.h"
#include "engine/ColorLayer.h"
#include "engine/NineSlice.h"
#include "engine/Sprite.h"
#include <cstdint>
#include <functional>

class TextGuideLayer : public engine::ColorLayer {
  public:
    static constexpr int Z_ORDER = 987654;
    static constexpr int TAG_HOME_TEXT = 666;
    static constexpr float BOX_WIDTH = 556;
    // Between the text and the box's edge.
    static constexpr float INNER_MARGIN = 24;
    static constexpr const char* FONT = "res/guide/guidefont.fnt";
    // The pictures it shows (the character, the font's page), for a screen to have decoded ahead.
    static constexpr const char* NPC_PICTURE = "res/guide/npc.png";
    static constexpr const char* FONT_PICTURE = "res/guide/guidefont.png";

    // A new hidden overlay; add it, then call one of the show operations.
    static std::shared_ptr<TextGuideLayer> create();
    TextGuideLayer();

    // The box centred at `pos`, 556 wide and size.height high (taller when the text needs it); the text
    // wraps at size.width - 80.
    void showTextGuideLayer(const std::string& text, engine::Vec2 pos, engine::Size size,
                            std::function<void()> handler = {});
    // As above with the text in the box's right two thirds and the first body line's preview plane, still,
    // on the left.
    void showTextGuideLayerWithPlayer(const std::string& text, engine::Vec2 pos, engine::Size size,
                                      std::function<void()> handler = {});
    void setText(const std::string& text);

    engine::Node* box() const { return box_.get(); }
    engine::BitmapLabel* textLabel() const { return text_.get(); }
    engine::Node* avatar() const { return avatar_.get(); } // null until shown with the player

  private:
    void show(const std::string& text, engine::Vec2 pos, engine::Size size, float wrapWidth,
              std::function<void()> handler);
    void layoutBox();

    engine::NodePtr box_;
    std::shared_ptr<engine::BitmapLabel> text_, hint_;
    engine::SpritePtr npc_;
    engine::NodePtr avatar_; // the preview plane, made on first need
    float wrapWidth_ = 0, height_ = 0;
    bool withPlayer_ = false;
    std::function<void()> handler_;
    std::uint64_t shownAt_ = 0; // the frame it last appeared in
    bool counts_ = false;       // whether the touch now down may run the handler
};
