/*
 * Turns UTF-8 text into positioned glyph quads and draws them from the font's page textures.
 * layout() does the measuring and placing whenever the text or alignment changes, and draw() only
 * transforms and tints the stored quads. Both creation functions end in createWithFont(), which
 * lays out once after the fields are set. Without a font the label has no quads and an empty size.
 */
#include "engine/BitmapLabel.h"

#include "engine/Log.h"
#include "engine/Renderer.h"
#include <algorithm>
#include <cmath>
#include <cstdio>

namespace engine {

namespace {

// Decodes the UTF-8 code point at s[i] and moves i past it; a broken sequence yields U+FFFD for its first
// byte and goes on.
std::uint32_t decodeNext(const std::string& s, std::size_t& i) {
    auto c = static_cast<unsigned char>(s[i]);
    int extra = c < 0x80 ? 0 : (c >> 5) == 6 ? 1 : (c >> 4) == 14 ? 2 : (c >> 3) == 30 ? 3 : -1;
    if (extra < 0 || i + std::size_t(extra) >= s.size()) {
        ++i;
        return 0xFFFD;
    }
    // The mask removes the length bits of the first byte. For C3 A9, extra is 1, C3 & 1F gives 3,
    // and (3 << 6) | 29 gives E9, which is U+00E9.
    std::uint32_t cp = extra == 0 ? c : c & (0x3F >> extra);
    for (int k = 1; k <= extra; ++k) {
        auto cc = static_cast<unsigned char>(s[i + std::size_t(k)]);
        if ((cc & 0xC0) != 0x80) {
            ++i;
            return 0xFFFD;
        }
        cp = (cp << 6) | (cc & 0x3F);
    }
    i += std::size_t(extra) + 1;
    return cp;
}

} // namespace

std::shared_ptr<BitmapLabel> BitmapLabel::create(const std::string& text, const std::string& fntFile,
                                                 TextAlign align) {
    BitmapFontPtr font = BitmapFont::load(fntFile);
    if (!font) return nullptr;
    return createWithFont(text, std::move(font), align);
}

std::shared_ptr<BitmapLabel> BitmapLabel::createWithFont(const std::string& text, BitmapFontPtr font,
                                                         TextAlign align) {
    if (!font) return nullptr;
    auto l = std::make_shared<BitmapLabel>();
    l->font_ = std::move(font);
    l->text_ = text;
    l->align_ = align;
    // Called directly because setString() returns early when the text is unchanged, which would
    // leave an empty label without its one-line height.
    l->layout();
    return l;
}

BitmapLabel::BitmapLabel() {
    setAnchorPoint({0.5f, 0.5f});
}

void BitmapLabel::setString(const std::string& text) {
    if (text == text_) return;
    text_ = text;
    layout();
}

void BitmapLabel::setAlignment(TextAlign a) {
    if (a == align_) return;
    align_ = a;
    layout();
}

void BitmapLabel::layout() {
    quads_.clear();
    if (!font_) {
        setContentSize({});
        return;
    }
    // The lines' spans live in a member, so a label whose text changes every frame (a HUD counter)
    // allocates nothing once it has grown to its longest text.
    std::vector<LineSpan>& lines = lines_;
    lines.assign(1, LineSpan{});
    float pen = 0;
    std::uint32_t prev = 0;
    std::vector<std::uint32_t> missing;
    // Lay out with line 0 at y = 0 going down; shifted up once the line count is known.
    for (std::size_t at = 0; at < text_.size();) {
        const std::uint32_t cp = decodeNext(text_, at);
        if (cp == '\n') {
            lines.back().width = pen;
            // The new line starts at the next quad to be added. Kerning must not reach across the
            // break, so prev is reset as well.
            lines.push_back({quads_.size(), 0});
            pen = 0;
            prev = 0;
            continue;
        }
        if (cp == '\r') continue;
        const BitmapGlyph* g = font_->glyph(cp);
        if (!g) {
            // Collected so that each missing code point is warned about once per layout. It takes
            // no width and leaves prev alone, so the glyphs on either side are kerned together.
            if (std::find(missing.begin(), missing.end(), cp) == missing.end()) missing.push_back(cp);
            continue;
        }
        if (prev) pen += float(font_->kerning(prev, cp));
        // A glyph without area, such as a space, adds no quad but still moves the pen.
        if (g->width > 0 && g->height > 0) {
            float lineTop = -float(lines.size() - 1) * float(font_->lineHeight());
            GlyphQuad q;
            q.page = g->page;
            q.src = Rect(float(g->x), float(g->y), float(g->width), float(g->height));
            // The origin is the lower left corner, with y going up. With line height 20, the
            // second line's top is -20; yoffset 3 and height 10 put the origin at -33, and adding
            // the total height 40 later brings it to 7.
            q.origin = {pen + float(g->xoffset), lineTop - float(g->yoffset) - float(g->height)};
            quads_.push_back(q);
        }
        pen += float(g->xadvance);
        prev = cp;
    }
    lines.back().width = pen;
    for (std::uint32_t cp : missing)
        logWarning("BitmapLabel: the font has no glyph U+%04X (in \"%s\")", unsigned(cp), text_.c_str());

    float width = 0;
    for (const auto& l : lines)
        width = std::max(width, l.width);
    float height = float(lines.size()) * float(font_->lineHeight());
    for (std::size_t li = 0; li < lines.size(); ++li) {
        float shift = 0;
        if (align_ == TextAlign::Center) shift = std::floor((width - lines[li].width) / 2);
        if (align_ == TextAlign::Right) shift = width - lines[li].width;
        // Quads are stored line by line, so a line ends where the next one begins. An empty line
        // has an empty range.
        std::size_t end = li + 1 < lines.size() ? lines[li + 1].firstQuad : quads_.size();
        for (std::size_t i = lines[li].firstQuad; i < end; ++i)
            quads_[i].origin += Vec2(shift, height);
    }
    setContentSize({width, height});
}

void BitmapLabel::draw(Renderer& r, const VisitState& self) {
    if (!font_ || quads_.empty()) return;
    // Clamped first so the result fits a byte; an opacity of 0.5 becomes 128.
    auto a = static_cast<std::uint8_t>(std::lround(std::clamp(self.opacity, 0.f, 1.f) * 255));
    Color4B tint{self.color.r, self.color.g, self.color.b, a};
    const auto& pages = font_->pages();
    for (const auto& q : quads_) {
        // A font that was parsed but not loaded has page names without textures, so its quads are
        // skipped.
        if (std::size_t(q.page) >= pages.size() || !pages[std::size_t(q.page)]) continue;
        Vec2 o = q.origin;
        float w = q.src.size.width, h = q.src.size.height;
        // Each corner is transformed separately, so rotation and skew carry over to the glyph.
        Vec2 c[4] = {self.world.apply(o), self.world.apply(o + Vec2(w, 0)), self.world.apply(o + Vec2(w, h)),
                     self.world.apply(o + Vec2(0, h))};
        r.drawTexturedQuad(*pages[std::size_t(q.page)], q.src, false, c, tint, BlendMode::Normal);
    }
}

} // namespace engine
