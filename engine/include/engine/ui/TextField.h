// A one-line text input: shows a placeholder while empty, takes typed text while focused (a tap focuses
// it; Return, Escape or another field's focus ends it), and keeps at most a maximum number of characters.
// On the desktop the typed text comes from SDL's text input.
#pragma once
#include "engine/Label.h"
#include "engine/ui/Widget.h"
#include <functional>

union SDL_Event;

namespace engine::ui {

enum class TextFieldEventType { AttachWithIME, DetachWithIME, InsertText, DeleteBackward };

class TextField : public Widget {
  public:
    using Callback = std::function<void(class TextField*, TextFieldEventType)>;

    static std::shared_ptr<TextField> create(const std::string& placeholder = {},
                                             const std::string& font = {}, float size = 24);
    TextField();
    ~TextField() override;

    void setString(const std::string& text);
    const std::string& getString() const { return text_; }
    void setPlaceHolder(const std::string& text);
    const std::string& getPlaceHolder() const { return placeholder_; }
    void setPlaceHolderColor(Color4B c);
    void setTextColor(Color4B c);
    void setFontName(const std::string& font);
    void setFontSize(float size);
    // In characters (UTF-8 code points); 0 means no limit.
    void setMaxLength(int n);
    int getMaxLength() const { return maxLength_; }
    // A fixed box; zero: as large as the text.
    void setTextAreaSize(Size s);
    void addEventListener(Callback fn) { callback_ = std::move(fn); }

    void attachWithIME();
    void detachWithIME();
    bool isAttached() const { return attached_; }
    // What typing does; public so that hosts without SDL text input can feed it.
    void insertText(const std::string& utf8);
    void deleteBackward();

    void draw(Renderer& r, const VisitState& self) override;
    void onExit() override;

  protected:
    void onReleasedInside() override;

  private:
    static int watchEvents(void* self, SDL_Event* event);
    void refresh();
    void report(TextFieldEventType type);

    std::string text_, placeholder_;
    Color4B textColor_{255, 255, 255, 255}, placeholderColor_{160, 160, 160, 255};
    int maxLength_ = 0;
    Size area_;
    bool attached_ = false;
    std::shared_ptr<Label> label_;
    Callback callback_;
};

using TextFieldPtr = std::shared_ptr<TextField>;

} // namespace engine::ui
