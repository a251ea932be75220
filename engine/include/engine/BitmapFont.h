// AngelCode BMFont fonts in the text format: glyph rectangles on page textures, with kerning.
#pragma once
#include "engine/Texture.h"
#include <map>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

namespace engine {

struct BitmapGlyph {
    int x = 0, y = 0, width = 0, height = 0; // on the page, pixels from the top left
    int xoffset = 0, yoffset = 0, xadvance = 0;
    int page = 0;
};

class BitmapFont {
  public:
    // Parses the text of a .fnt file; `name` is used in messages. Pages are not loaded. Null (with a
    // line naming the file and the line) when the text is malformed.
    static std::shared_ptr<BitmapFont> parse(const std::string& text, const std::string& name);
    // Loads the file and its pages (beside it), cached by resolved path; null with a console line on failure.
    static std::shared_ptr<BitmapFont> load(const std::string& path);
    static void clearCache();

    int lineHeight() const { return lineHeight_; }
    int base() const { return base_; }
    const std::vector<std::string>& pageFiles() const { return pageFiles_; }
    const std::vector<TexturePtr>& pages() const { return pages_; }
    const BitmapGlyph* glyph(std::uint32_t codepoint) const;
    int kerning(std::uint32_t first, std::uint32_t second) const;
    std::size_t glyphCount() const { return glyphs_.size(); }

  private:
    // `load` without the names already resolved.
    static std::shared_ptr<BitmapFont> loadResolved(const std::string& path);
    int lineHeight_ = 0, base_ = 0, scaleW_ = 0, scaleH_ = 0;
    std::vector<std::string> pageFiles_;
    std::vector<TexturePtr> pages_;
    std::unordered_map<std::uint32_t, BitmapGlyph> glyphs_;
    std::map<std::pair<std::uint32_t, std::uint32_t>, int> kerning_;
};

using BitmapFontPtr = std::shared_ptr<BitmapFont>;

} // namespace engine
