// TrueType text: a string drawn with SDL_ttf into a texture that is rebuilt only when what it shows
// changes. Font names that are not files fall back to DejaVu Sans (Bold for names saying "bold").
#pragma once
#include "engine/Node.h"
#include "engine/Texture.h"
#include <string>

namespace engine {

enum class TextAlign { Left, Center, Right };

class Label : public Node {
  public:
    // `dimensions`: a width > 0 wraps words at that width; a height > 0 fixes the box height (text at the
    // top). Zero means "as large as the text".
    static std::shared_ptr<Label> create(const std::string& text, const std::string& font, float size,
                                         Size dimensions = {}, TextAlign align = TextAlign::Left);
    Label();

    void setString(const std::string& text);
    const std::string& getString() const { return text_; }
    void setFontName(const std::string& font);
    const std::string& getFontName() const { return font_; }
    void setFontSize(float size);
    float getFontSize() const { return size_; }
    // The glyph colour; the node colour tints on top of it.
    void setTextColor(Color4B c);
    Color4B getTextColor() const { return textColor_; }
    void setAlignment(TextAlign a);
    TextAlign getAlignment() const { return align_; }
    void setDimensions(float width, float height);
    void setWidth(float width) { setDimensions(width, dimensions_.height); }
    Size getDimensions() const { return dimensions_; }
    void enableOutline(Color4B color, int thickness);
    void disableOutline() { enableOutline(outlineColor_, 0); }
    Color4B getOutlineColor() const { return outlineColor_; }
    int getOutlineThickness() const { return outline_; }

    // The rendered text, null for an empty string; the same object until the text is rebuilt.
    const TexturePtr& getTexture() const { return texture_; }
    void draw(Renderer& r, const VisitState& self) override;

    // The font file a name resolves to (search paths, then the DejaVu fallback).
    static std::string resolveFont(const std::string& name);
    // Closes every cached font; labels built later open theirs again. Existing labels keep their texture.
    static void closeFonts();

  private:
    void rebuild();

    std::string text_, font_;
    float size_ = 24;
    Color4B textColor_;
    TextAlign align_ = TextAlign::Left;
    Size dimensions_;
    Color4B outlineColor_{0, 0, 0, 255};
    int outline_ = 0;
    TexturePtr texture_;
    Vec2 textOrigin_; // bottom-left of the text inside the content box
};

using LabelPtr = std::shared_ptr<Label>;

} // namespace engine
