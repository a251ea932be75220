#include "app/layers/guide/TextGuideLayer.h"

#include "app/layers/DoubleTap.h"

#include "app/sprites/Player.h"
#include "configofgame.h"
#include "display.h"
#include "engine/Events.h"
#include <algorithm>

namespace {

constexpr engine::Rect BOX_CENTRE{0, 80, 556, 1}; // a one-pixel band: the box stretches in height only
constexpr engine::Color4B SHADE{0, 0, 0, 110};
constexpr engine::Color3B HINT_RED{255, 112, 104};

// Width of one line of ASCII text in the font, kerning included.
float lineWidth(const engine::BitmapFont& font, const std::string& line) {
    float w = 0;
    std::uint32_t prev = 0;
    for (unsigned char c : line) {
        if (prev) w += float(font.kerning(prev, c));
        if (const auto* g = font.glyph(c)) w += float(g->xadvance);
        prev = c;
    }
    return w;
}

// Greedy wrap at spaces so that no line is wider than `width`; a longer word keeps a line of its own.
std::string wrapToWidth(const engine::BitmapFont& font, const std::string& text, float width) {
    if (width <= 0) return text;
    std::string out, line, word;
    auto flushWord = [&] {
        if (word.empty()) return;
        std::string candidate = line.empty() ? word : line + " " + word;
        if (!line.empty() && lineWidth(font, candidate) > width) {
            out += line + "\n";
            line = word;
        } else {
            line = std::move(candidate);
        }
        word.clear();
    };
    for (char c : text) {
        if (c == ' ' || c == '\n') {
            flushWord();
            if (c == '\n') {
                out += line + "\n";
                line.clear();
            }
        } else {
            word += c;
        }
    }
    flushWord();
    return out + line;
}

} // namespace

std::shared_ptr<TextGuideLayer> TextGuideLayer::create() {
    auto layer = std::make_shared<TextGuideLayer>();
    TextGuideLayer* self = layer.get();
    // Bound to the layer: while it shows, every touch is its own; hidden, it hears nothing.
    auto listener = engine::EventListenerTouchOneByOne::create();
    listener->setSwallowTouches(true);
    listener->onTouchBegan = [self](const engine::Touch&) {
        // The second tap of the double tap that brought the box up must not close it unread.
        self->counts_ = !withinDoubleTap(self->shownAt_);
        return true;
    };
    listener->onTouchEnded = [self](const engine::Touch&) {
        if (!self->counts_) return;
        // Cleared before the call: the handler usually removes this overlay.
        auto handler = std::move(self->handler_);
        self->handler_ = nullptr;
        if (handler) handler();
    };
    engine::eventDispatcher().addEventListenerWithSceneGraphPriority(listener, self);
    return layer;
}

TextGuideLayer::TextGuideLayer() : engine::ColorLayer(SHADE) {
    setName("TextGuideLayer");
    setContentSize({display::width, display::height});
    setVisible(false);

    if (auto box = engine::NineSlice::createWithSpriteFrameName("guide_gongyongtishixiao.png", BOX_CENTRE)) {
        box_ = box;
    } else {
        box_ = display::newNode();
        box_->setAnchorPoint({0.5f, 0.5f});
    }
    addChild(box_);

    npc_ = display::newSprite(std::string(NPC_PICTURE));
    npc_->setScale(0.8f);
    npc_->setAnchorPoint({0.1f, 0.05f});
    box_->addChild(npc_, 0);

    text_ = engine::BitmapLabel::create("", FONT, engine::TextAlign::Center);
    if (text_) box_->addChild(text_, 1);

    hint_ = engine::BitmapLabel::create(GAME_GUIDE_TEXT.TEXT_10, FONT);
    if (hint_) {
        hint_->setAnchorPoint({0.9f, 0.3f});
        hint_->setScale(0.7f);
        // A light red: pure red on the navy glass stays under 4.5:1.
        hint_->setColor(HINT_RED);
        box_->addChild(hint_, 1);
    }
}

void TextGuideLayer::show(const std::string& text, engine::Vec2 pos, engine::Size size, float wrapWidth,
                          std::function<void()> handler) {
    box_->setPosition(pos);
    height_ = size.height;
    wrapWidth_ = wrapWidth;
    setText(text);
    if (handler) handler_ = std::move(handler);
    if (!isVisible()) shownAt_ = engine::Director::instance().frame();
    setVisible(true);
}

void TextGuideLayer::showTextGuideLayer(const std::string& text, engine::Vec2 pos, engine::Size size,
                                        std::function<void()> handler) {
    withPlayer_ = false;
    show(text, pos, size, size.width - 80, std::move(handler));
}

void TextGuideLayer::showTextGuideLayerWithPlayer(const std::string& text, engine::Vec2 pos,
                                                  engine::Size size, std::function<void()> handler) {
    withPlayer_ = true;
    if (!avatar_) {
        // The first body line's preview, still: nobody fires or runs it.
        avatar_ = showPlayer(1);
        avatar_->setScale(1.3f);
        auto ring = display::newSprite(std::string("#hongsequan.png"));
        ring->setPosition(0, -5);
        ring->setColor({255, 100, 0});
        ring->setScale(0.7f);
        avatar_->addChild(ring);
        box_->addChild(avatar_, 1);
    }
    // The text's column is centred at two thirds of the box and reaches its inner edge: wrapping at two
    // thirds of a caller's narrower width squeezed one sentence into nine lines.
    show(text, pos, size, 2 * (BOX_WIDTH / 3 - INNER_MARGIN), std::move(handler));
}

void TextGuideLayer::setText(const std::string& text) {
    if (text_) text_->setString(text_->getFont() ? wrapToWidth(*text_->getFont(), text, wrapWidth_) : text);
    layoutBox();
}

void TextGuideLayer::layoutBox() {
    // A text too long for the box the caller asked for makes the box taller (its band stretches for just
    // that), so the text never runs over the red hint at the bottom or out of the box.
    const float textHeight = text_ ? text_->getContentSize().height : 0;
    const float h = std::max(height_, textHeight + (withPlayer_ ? 110.0f : 100.0f));
    box_->setContentSize({BOX_WIDTH, h});
    npc_->setPosition(0, h - 11);
    if (avatar_) {
        avatar_->setVisible(withPlayer_);
        avatar_->setPosition(139, h / 2 + 30);
    }
    if (hint_) hint_->setPosition(510, 40);
    if (text_)
        text_->setPosition(withPlayer_ ? engine::Vec2{BOX_WIDTH * 2 / 3, h / 2}
                                       : engine::Vec2{BOX_WIDTH / 2, h / 2 + 5});
}
