// A push button: normal, pressed and disabled pictures, a title, and a pressed look (the pressed
// picture, else a zoom to 1.1 or a darker tint). It acts on a release inside its box.
#pragma once
#include "engine/Label.h"
#include "engine/Picture.h"
#include "engine/ui/Widget.h"
#include <optional>

namespace engine::ui {

enum class PressedLook { Zoom, Darken };

class Button : public Widget {
  public:
    // Null when the normal picture does not load; the others may be empty.
    static std::shared_ptr<Button> create(const std::string& normal, const std::string& pressed = {},
                                          const std::string& disabled = {});
    static std::shared_ptr<Button> create() { return std::make_shared<Button>(); }
    Button();

    // Each false (unchanged) when the picture does not load. The normal one sets the box size.
    bool loadTextureNormal(const std::string& nameOrPath);
    bool loadTexturePressed(const std::string& nameOrPath);
    bool loadTextureDisabled(const std::string& nameOrPath);
    void setPictures(const Picture& normal, const Picture& pressed, const Picture& disabled);
    void setCapInsets(std::optional<Rect> centre) { insets_ = centre; }
    void setPressedLook(PressedLook look) { pressedLook_ = look; }

    void setTitleText(const std::string& text);
    std::string getTitleText() const;
    void setTitleFontName(const std::string& font);
    void setTitleFontSize(float size);
    float getTitleFontSize() const;
    void setTitleColor(Color3B color);
    Color3B getTitleColor() const;
    // The title's label (created on first use), centred in the button.
    Label& getTitleRenderer();

    // What the button shows now: 0 normal, 1 pressed, 2 disabled.
    int currentLook() const;
    void draw(Renderer& r, const VisitState& self) override;

  private:
    Picture normal_, pressed_, disabled_;
    std::optional<Rect> insets_;
    PressedLook pressedLook_ = PressedLook::Zoom;
    std::shared_ptr<Label> title_;
};

using ButtonPtr = std::shared_ptr<Button>;

} // namespace engine::ui
