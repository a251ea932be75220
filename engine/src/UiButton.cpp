// Buttons: the look follows the press state; the title is a label drawn at the centre.
#include "engine/ui/Button.h"

#include "engine/ui/ImageView.h"

namespace engine::ui {

namespace {
// Draws a button in one of three looks, normal, pressed or disabled, each with its own picture if
// one is set. draw() asks currentLook() on each call and, where the pressed or disabled picture is
// missing, falls back to the normal one zoomed or tinted. The normal picture also gives the box
// its size, into which the others are drawn. The title label is made on first need by
// getTitleRenderer(), and the title getters answer without making it.
constexpr float PRESSED_ZOOM = 1.1f;
constexpr Color3B DARKENED{180, 180, 180};
constexpr Color3B GREYED{128, 128, 128};

// The products are formed as int, so they do not overflow, and 255 leaves a channel unchanged. 180
// times 180 gives 32400 / 255 = 127.
Color3B times(Color3B a, Color3B b) {
    return {std::uint8_t(a.r * b.r / 255), std::uint8_t(a.g * b.g / 255), std::uint8_t(a.b * b.b / 255)};
}
} // namespace

std::shared_ptr<Button> Button::create(const std::string& normal, const std::string& pressed,
                                       const std::string& disabled) {
    auto b = create();
    // Only the normal picture is required. A pressed or disabled one that cannot be loaded is
    // passed over, and draw() falls back.
    if (!b->loadTextureNormal(normal)) return nullptr;
    if (!pressed.empty()) b->loadTexturePressed(pressed);
    if (!disabled.empty()) b->loadTextureDisabled(disabled);
    return b;
}

Button::Button() {
    setTouchEnabled(true);
}

bool Button::loadTextureNormal(const std::string& nameOrPath) {
    Picture p = Picture::load(nameOrPath);
    if (p.empty()) return false;
    normal_ = p;
    setContentSize(p.size());
    return true;
}

bool Button::loadTexturePressed(const std::string& nameOrPath) {
    Picture p = Picture::load(nameOrPath);
    if (p.empty()) return false;
    pressed_ = p;
    return true;
}

bool Button::loadTextureDisabled(const std::string& nameOrPath) {
    Picture p = Picture::load(nameOrPath);
    if (p.empty()) return false;
    disabled_ = p;
    return true;
}

void Button::setPictures(const Picture& normal, const Picture& pressed, const Picture& disabled) {
    normal_ = normal;
    pressed_ = pressed;
    disabled_ = disabled;
    if (!normal_.empty()) setContentSize(normal_.size());
}

Label& Button::getTitleRenderer() {
    if (!title_) {
        title_ = Label::create("", "", 24);
        title_->setAnchorPoint({0.5f, 0.5f});
    }
    return *title_;
}

void Button::setTitleText(const std::string& text) {
    getTitleRenderer().setString(text);
}
std::string Button::getTitleText() const {
    return title_ ? title_->getString() : std::string();
}
void Button::setTitleFontName(const std::string& font) {
    getTitleRenderer().setFontName(font);
}
void Button::setTitleFontSize(float size) {
    getTitleRenderer().setFontSize(size);
}
float Button::getTitleFontSize() const {
    return title_ ? title_->getFontSize() : 24;
}
void Button::setTitleColor(Color3B c) {
    getTitleRenderer().setTextColor({c.r, c.g, c.b, 255});
}
Color3B Button::getTitleColor() const {
    if (!title_) return {};
    Color4B c = title_->getTextColor();
    return {c.r, c.g, c.b};
}

int Button::currentLook() const {
    // Not being bright wins over being highlighted.
    if (!isBright()) return 2;
    return isHighlighted() ? 1 : 0;
}

void Button::draw(Renderer& r, const VisitState& self) {
    const Size s = getContentSize();
    VisitState state = self;
    const Picture* pic = &normal_;
    switch (currentLook()) {
    case 1:
        if (!pressed_.empty()) {
            pic = &pressed_;
        } else if (pressedLook_ == PressedLook::Zoom) {
            // Zoomed about the centre, title included.
            float cx = s.width / 2, cy = s.height / 2;
            // For a box 100 wide the shift is 50 * (1 - 1.1) = -5, so the edges move from 0 and
            // 100 to -5 and 105 while the centre stays at 50.
            state.world =
                self.world *
                Affine{PRESSED_ZOOM, 0, 0, PRESSED_ZOOM, cx * (1 - PRESSED_ZOOM), cy * (1 - PRESSED_ZOOM)};
        } else {
            state.color = times(self.color, DARKENED);
        }
        break;
    case 2:
        if (!disabled_.empty())
            pic = &disabled_;
        else
            state.color = times(self.color, GREYED);
        break;
    default:
        break;
    }
    drawPictureBox(r, state, *pic, insets_, 0, 0, s.width, s.height);
    if (title_ && !title_->getString().empty()) {
        // Placed anew at each draw because the box may have changed size. Passing state gives the
        // title the button's zoom or tint.
        title_->setPosition(s.width / 2, s.height / 2);
        title_->visit(r, state);
    }
}

} // namespace engine::ui
