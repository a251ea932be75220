/*
 * Turns each font description into a page image and a matching text description. writeBitmapFont
 * measures the glyphs on a throwaway context, packs their boxes, draws them into the page and then
 * writes both files from the same measurements. glyphs, sizes and the packed rectangles are
 * matched by index, so every glyph gets an entry in all of them, even one without ink. Boxes are
 * held relative to the pen on the baseline, which lets drawing and metrics share one set of
 * numbers.
 */
#include "Fonts.h"

#include "Output.h"
#include "Packer.h"
#include "Text.h"

#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

namespace artgen {

namespace {

constexpr FontSpec FONT_TABLE[] = {
    {"res/fonts/shishang.fnt", 26, FontLook::Caption},  {"res/fonts/ss.fnt", 24, FontLook::Price},
    {"res/fonts/font1.fnt", 28, FontLook::Price},       // level numbers on the world map
    {"res/cui/newui/font2.fnt", 28, FontLook::Caption}, // button labels of the shop
    {"res/guide/guidefont.fnt", 26, FontLook::Plain},   // tutorial texts, also tinted red for the hint
    {"res/fonts/card.fnt", 21, FontLook::Plain},        // the item cards' descriptions
};

// Both ends are included: 95 characters, and the comma makes 96.
constexpr int FIRST_CHAR = 32, LAST_CHAR = 126;
// Beyond ASCII the game's texts use only the ideographic comma "、" (between stage numbers); DejaVu has no
// glyph for it, so it is drawn here: a short tapering tick low in a wide cell.
constexpr int IDEOGRAPHIC_COMMA = 0x3001;

// Leaves the tick as the current path, with the pen on the baseline and negative offsets going up.
// It spans 0.08 to 0.34 of size across and -0.26 to 0.02 down; the box measured for it in
// writeBitmapFont must keep enclosing that if the shape changes.
void commaPath(cairo_t* cr, double penX, double penY, double size) {
    cairo_new_path(cr);
    cairo_move_to(cr, penX + size * 0.14, penY - size * 0.26);
    cairo_curve_to(cr, penX + size * 0.22, penY - size * 0.2, penX + size * 0.3, penY - size * 0.1,
                   penX + size * 0.34, penY - size * 0.02);
    cairo_line_to(cr, penX + size * 0.26, penY + size * 0.02);
    cairo_curve_to(cr, penX + size * 0.22, penY - size * 0.08, penX + size * 0.16, penY - size * 0.15,
                   penX + size * 0.08, penY - size * 0.2);
    cairo_close_path(cr);
}

// Covers one to three bytes, so c must not exceed 0xFFFF. 0x3001 becomes E3 80 81.
std::string utf8(int c) {
    std::string out;
    if (c < 0x80) {
        out += static_cast<char>(c);
    } else if (c < 0x800) {
        out += static_cast<char>(0xC0 | (c >> 6));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else {
        out += static_cast<char>(0xE0 | (c >> 12));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    }
    return out;
}

// A width of 0 marks a glyph without ink, such as the space, which is not drawn but still advances
// the pen.
struct Glyph {
    int id = 0;
    int x0 = 0, y0 = 0; // ink box corner relative to the pen on the baseline
    int w = 0, h = 0;
    int advance = 0;
};

// The visible width outside the letter: 2.08 for size 26, with a floor of 1.5 that takes over
// below size 18.75.
double outlineWidth(const FontSpec& f) {
    return std::max(1.5, f.size * 0.08);
}

} // namespace

// A const at namespace scope would be local to this file; the extern declaration in Fonts.h gives
// it external linkage.
const std::span<const FontSpec> FONTS{FONT_TABLE};

bool writeBitmapFont(const FontSpec& font, const std::filesystem::path& outDir) {
    // Measuring needs a context with the font selected; a 1×1 surface serves.
    cairo_surface_t* probe = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, 1, 1);
    cairo_t* pcr = cairo_create(probe);
    selectFont(pcr, font.size, Weight::Bold);
    cairo_font_extents_t fe;
    cairo_font_extents(pcr, &fe);
    const double outline = outlineWidth(font);
    // Room for the outline plus a pixel for soft edges: 4 at size 26.
    const int pad = static_cast<int>(std::ceil(outline)) + 1;
    std::vector<Glyph> glyphs;
    std::vector<PackRect> sizes;
    for (int c = FIRST_CHAR; c <= LAST_CHAR; ++c) {
        const char text[2] = {static_cast<char>(c), 0};
        const auto e = measureText(pcr, text);
        Glyph g;
        g.id = c;
        g.advance = static_cast<int>(std::lround(e.x_advance)) + 1; // the outline needs a pixel of room
        if (e.width > 0 && e.height > 0) {
            // Rounds outwards on both sides so that no ink is cut. With a bearing of 1.4, a width
            // of 12.3 and pad 4, x0 is -3, the right edge is 18 and w is 21.
            g.x0 = static_cast<int>(std::floor(e.x_bearing)) - pad;
            g.y0 = static_cast<int>(std::floor(e.y_bearing)) - pad;
            g.w = static_cast<int>(std::ceil(e.x_bearing + e.width)) + pad - g.x0;
            g.h = static_cast<int>(std::ceil(e.y_bearing + e.height)) + pad - g.y0;
        }
        glyphs.push_back(g);
        // Pushed even when empty, to keep the indices in step.
        sizes.push_back({0, 0, g.w, g.h});
    }
    {
        Glyph g;
        g.id = IDEOGRAPHIC_COMMA;
        g.advance = static_cast<int>(std::lround(font.size * 0.62));
        // These fractions enclose the path of commaPath with a small margin, since there is no
        // font glyph to measure.
        g.x0 = static_cast<int>(std::floor(font.size * 0.08)) - pad;
        g.y0 = static_cast<int>(std::floor(-font.size * 0.27)) - pad;
        g.w = static_cast<int>(std::ceil(font.size * 0.35)) + pad - g.x0;
        g.h = static_cast<int>(std::ceil(font.size * 0.03)) + pad - g.y0;
        glyphs.push_back(g);
        sizes.push_back({0, 0, g.w, g.h});
    }
    // The extents in fe are plain numbers, so they outlive the probe; releasing it here also
    // covers the early return below.
    cairo_destroy(pcr);
    cairo_surface_destroy(probe);

    const auto packed = packFrames(sizes);
    if (!packed) {
        // A string_view need not end in a zero byte, so its length is passed along.
        std::fprintf(stderr, "artgen: the glyphs of %.*s do not fit one page\n",
                     static_cast<int>(font.fntPath.size()), font.fntPath.data());
        return false;
    }
    // Distance from the top of a line to the baseline. The padding leaves space for outlines
    // above, and lineHeight adds it below as well.
    const int base = static_cast<int>(std::lround(fe.ascent)) + pad;
    const int lineHeight = static_cast<int>(std::lround(fe.height)) + 2 * pad;

    cairo_surface_t* page = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, packed->width, packed->height);
    cairo_t* cr = cairo_create(page);
    selectFont(cr, font.size, Weight::Bold);
    // Stops is an initializer_list, which does not own its elements by copy; these named locals
    // keep the arrays alive for the whole loop.
    const Stops caption = {{0, WHITE}, {0.55, hexColor(0xD8F4FF)}, {1, hexColor(0x6FC4FF)}};
    const Stops price = {{0, hexColor(0xFFFBE0)}, {0.5, GOLD}, {1, ORANGE}};
    const Stops plain = {{0, WHITE}, {1, hexColor(0xE2E8F0)}};
    for (size_t i = 0; i < glyphs.size(); ++i) {
        const Glyph& g = glyphs[i];
        if (g.w == 0) continue;
        const auto& r = packed->rects[i];
        // Places the pen so that the box's corner meets the packed corner: r.x = 40 and x0 = -3
        // put the pen at 43.
        const double penX = r.x - g.x0, penY = r.y - g.y0;
        const std::string text = utf8(g.id);
        saved(cr, [&] {
            cairo_new_path(cr);
            if (g.id == IDEOGRAPHIC_COMMA) {
                commaPath(cr, penX, penY, font.size);
            } else {
                cairo_move_to(cr, penX, penY);
                cairo_text_path(cr, text.c_str());
            }
            setColor(cr, INK);
            // A stroke is centred on the path, so half of it falls inside the letter. Doubling the
            // width leaves the full outline outside, and the fill drawn afterwards covers the
            // inner half.
            cairo_set_line_width(cr, outline * 2);
            cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
            // Keeps the path for the fill.
            cairo_stroke_preserve(cr);
            // One gradient per line so that every glyph shades alike.
            linearSource(cr, 0, penY - fe.ascent * 0.75, 0, penY,
                         font.look == FontLook::Caption ? caption
                         : font.look == FontLook::Price ? price
                                                        : plain);
            cairo_fill(cr);
        });
    }
    cairo_destroy(cr);

    const std::string fontPathText(font.fntPath);
    const std::filesystem::path fntPath(fontPathText);
    std::filesystem::path pngPath = fntPath;
    pngPath.replace_extension(".png");
    const std::string face = "DejaVu Sans";
    std::string fnt = "info face=\"" + face + "\" size=" + std::to_string(static_cast<int>(font.size)) +
                      " bold=1 italic=0 charset=\"\" unicode=1 stretchH=100 smooth=1 aa=1 padding=0,0,0,0 "
                      "spacing=2,2 outline=" +
                      std::to_string(static_cast<int>(std::lround(outline))) + "\n";
    fnt += "common lineHeight=" + std::to_string(lineHeight) + " base=" + std::to_string(base) +
           " scaleW=" + std::to_string(packed->width) + " scaleH=" + std::to_string(packed->height) +
           " pages=1 packed=0\n";
    // Names the page without its folder, because it lies beside the .fnt: res/fonts/card.fnt
    // refers to card.png.
    fnt += "page id=0 file=\"" + pngPath.filename().string() + "\"\n";
    fnt += "chars count=" + std::to_string(glyphs.size()) + "\n";
    for (size_t i = 0; i < glyphs.size(); ++i) {
        const Glyph& g = glyphs[i];
        const auto& r = packed->rects[i];
        const bool empty = g.w == 0;
        // Empty glyphs get zeros for place and offset, but keep their real advance. For the
        // others, yoffset is measured down from the top of the line: base 28 and y0 = -24 give 4.
        fnt += "char id=" + std::to_string(g.id) + " x=" + std::to_string(empty ? 0 : r.x) +
               " y=" + std::to_string(empty ? 0 : r.y) + " width=" + std::to_string(g.w) +
               " height=" + std::to_string(g.h) + " xoffset=" + std::to_string(empty ? 0 : g.x0) +
               " yoffset=" + std::to_string(empty ? 0 : base + g.y0) +
               " xadvance=" + std::to_string(g.advance) + " page=0 chnl=15\n";
    }
    // The description is written only once the page has been saved; the surface is released either
    // way.
    const bool ok = writePng(outputPath(outDir, pngPath.string()), page) &&
                    writeTextFile(outputPath(outDir, fontPathText), fnt);
    cairo_surface_destroy(page);
    return ok;
}

} // namespace artgen
