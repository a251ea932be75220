// Text drawn from a bitmap font: one quad per glyph from the font's page textures, lines broken at '\n'
// and aligned left, centre or right within the widest line.
#pragma once
#include "engine/BitmapFont.h"
#include "engine/Label.h"
#include "engine/Node.h"
#include <string>
#include <vector>

namespace engine {

class BitmapLabel : public Node {
  public:
    // Null (with a console line) when the font cannot be loaded.
    static std::shared_ptr<BitmapLabel> create(const std::string& text, const std::string& fntFile,
                                               TextAlign align = TextAlign::Left);
    static std::shared_ptr<BitmapLabel> createWithFont(const std::string& text, BitmapFontPtr font,
                                                       TextAlign align = TextAlign::Left);
    BitmapLabel();

    void setString(const std::string& text);
    const std::string& getString() const { return text_; }
    void setAlignment(TextAlign a);
    TextAlign getAlignment() const { return align_; }
    const BitmapFontPtr& getFont() const { return font_; }

    struct GlyphQuad {
        int page = 0;
        Rect src;    // on the page, pixels from the top left
        Vec2 origin; // bottom-left in node space
    };
    const std::vector<GlyphQuad>& glyphQuads() const { return quads_; }
    void draw(Renderer& r, const VisitState& self) override;

  private:
    void layout();

    BitmapFontPtr font_;
    std::string text_;
    TextAlign align_ = TextAlign::Left;
    std::vector<GlyphQuad> quads_;
    struct LineSpan {
        std::size_t firstQuad = 0;
        float width = 0;
    };
    std::vector<LineSpan> lines_; // layout's lines, kept for their memory
};

using BitmapLabelPtr = std::shared_ptr<BitmapLabel>;

} // namespace engine
