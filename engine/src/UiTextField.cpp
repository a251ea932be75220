// Text fields: SDL text input while focused, through an event watch so that the application's event
// loop needs no knowledge of them.
#include "engine/ui/TextField.h"

#include <SDL.h>

namespace engine::ui {

namespace {
// Holds typed text and mirrors it into a detached label. Taking focus registers an SDL event watch
// carrying the field's raw pointer; text and keys then reach watchEvents, which calls the editing
// methods, and these refresh the label and report to the callback. This shared pointer names the
// field with focus, and attaching another field detaches that one first. The watch must be removed
// before the field dies, which the destructor and onExit both see to.
TextField* focused = nullptr;

// Code points in a UTF-8 text (continuation bytes do not count).
int utf8Length(const std::string& s) {
    int n = 0;
    for (unsigned char c : s)
        if ((c & 0xC0) != 0x80) ++n;
    return n;
}

// The first `count` code points.
std::string utf8Prefix(const std::string& s, int count) {
    int n = 0;
    for (std::size_t i = 0; i < s.size(); ++i) {
        if ((static_cast<unsigned char>(s[i]) & 0xC0) != 0x80) {
            // Cuts in front of a lead byte, so a character is never split: "aéb" with a count of 2
            // stops at byte 3, after both bytes of "é".
            if (n == count) return s.substr(0, i);
            ++n;
        }
    }
    return s;
}
} // namespace

std::shared_ptr<TextField> TextField::create(const std::string& placeholder, const std::string& font,
                                             float size) {
    auto t = std::make_shared<TextField>();
    t->label_->setFontName(font);
    t->label_->setFontSize(size);
    t->setPlaceHolder(placeholder);
    return t;
}

TextField::TextField() : label_(Label::create("", "", 24)) {
    label_->setAnchorPoint({0, 0});
    setTouchEnabled(true);
}

TextField::~TextField() {
    if (attached_) {
        // Repeats the steps of detachWithIME without its report, as a callback would receive a
        // widget already being destroyed.
        SDL_DelEventWatch(&TextField::watchEvents, this);
        if (SDL_WasInit(SDL_INIT_VIDEO)) SDL_StopTextInput();
    }
    if (focused == this) focused = nullptr;
}

void TextField::refresh() {
    const bool empty = text_.empty();
    label_->setString(empty ? placeholder_ : text_);
    label_->setTextColor(empty ? placeholderColor_ : textColor_);
    // One positive dimension is enough to fix the box to area_; otherwise the box follows the
    // label.
    if (area_.width > 0 || area_.height > 0) {
        label_->setDimensions(area_.width, area_.height);
        setContentSize(area_);
    } else {
        setContentSize(label_->getContentSize());
    }
}

void TextField::setString(const std::string& text) {
    // A limit of 0 means no limit; the count is in code points, not bytes.
    text_ = maxLength_ > 0 ? utf8Prefix(text, maxLength_) : text;
    refresh();
}

void TextField::setPlaceHolder(const std::string& text) {
    placeholder_ = text;
    refresh();
}

void TextField::setPlaceHolderColor(Color4B c) {
    placeholderColor_ = c;
    refresh();
}

void TextField::setTextColor(Color4B c) {
    textColor_ = c;
    refresh();
}

void TextField::setFontName(const std::string& font) {
    label_->setFontName(font);
    refresh();
}

void TextField::setFontSize(float size) {
    label_->setFontSize(size);
    refresh();
}

void TextField::setMaxLength(int n) {
    maxLength_ = n < 0 ? 0 : n;
    // Cuts the present text to the new limit; raising the limit later does not bring the rest
    // back.
    setString(text_);
}

void TextField::setTextAreaSize(Size s) {
    area_ = s;
    refresh();
}

void TextField::report(TextFieldEventType type) {
    if (!callback_) return;
    // The callback may drop the last reference to this field or replace callback_, so both are
    // held for the length of the call.
    auto keep = weak_from_this().lock();
    auto callback = callback_;
    callback(this, type);
}

void TextField::attachWithIME() {
    if (attached_) return;
    // The old field goes first: its detach stops text input, which would undo the start below if
    // it came later.
    if (focused && focused != this) focused->detachWithIME();
    focused = this;
    attached_ = true;
    if (SDL_WasInit(SDL_INIT_VIDEO)) SDL_StartTextInput();
    SDL_AddEventWatch(&TextField::watchEvents, this);
    report(TextFieldEventType::AttachWithIME);
}

void TextField::detachWithIME() {
    if (!attached_) return;
    // Cleared before the report, so a callback that detaches again returns at once.
    attached_ = false;
    SDL_DelEventWatch(&TextField::watchEvents, this);
    if (SDL_WasInit(SDL_INIT_VIDEO)) SDL_StopTextInput();
    if (focused == this) focused = nullptr;
    report(TextFieldEventType::DetachWithIME);
}

void TextField::insertText(const std::string& utf8) {
    std::string next = text_ + utf8;
    if (maxLength_ > 0) next = utf8Prefix(next, maxLength_);
    // A full field ignores further typing without reporting an insertion.
    if (next == text_) return;
    text_ = std::move(next);
    refresh();
    report(TextFieldEventType::InsertText);
}

void TextField::deleteBackward() {
    if (text_.empty()) return;
    // Removes one code point, so a letter followed by a combining mark takes two presses.
    text_ = utf8Prefix(text_, utf8Length(text_) - 1);
    refresh();
    report(TextFieldEventType::DeleteBackward);
}

int TextField::watchEvents(void* self, SDL_Event* event) {
    auto* field = static_cast<TextField*>(self);
    if (event->type == SDL_TEXTINPUT) {
        field->insertText(event->text.text);
    } else if (event->type == SDL_KEYDOWN) {
        SDL_Keycode k = event->key.keysym.sym;
        if (k == SDLK_BACKSPACE) field->deleteBackward();
        if (k == SDLK_RETURN || k == SDLK_KP_ENTER || k == SDLK_ESCAPE) field->detachWithIME();
    }
    // SDL ignores a watch's result and the event stays queued, so Escape also reaches
    // WindowEvents::pump as the back key.
    return 0;
}

void TextField::onReleasedInside() {
    attachWithIME();
}

void TextField::onExit() {
    detachWithIME();
    Widget::onExit();
}

void TextField::draw(Renderer& r, const VisitState& self) {
    label_->visit(r, self);
}

} // namespace engine::ui
