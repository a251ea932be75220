/*
 * Paints interface pieces such as panels, buttons, bars and badges as cairo vector shapes. Each
 * painter draws from the origin into a width and height and picks its look from an integer;
 * nothing is kept between calls. A typical piece is a gradient-filled base, an outline over it,
 * then highlights or a symbol, so the drawing order decides what shows. Path, colour and line
 * width belong to the shared context, which is why paths are cleared between shapes and transforms
 * stay inside saved.
 */
#include "UiArt.h"

#include "Draw.h"
#include "Symbols.h"

#include <algorithm>
#include <cmath>

namespace artgen {

namespace {

constexpr double PI = 3.14159265358979323846;

// Out-of-range hues are clamped rather than rejected: 9 gives the last colour and -1 the first, so
// the lookup stays inside the table.
Color hueColor(int hue) {
    static const Color HUES[6] = {hexColor(0x2F8CFF), hexColor(0xFF8A1F), hexColor(0x3CC455),
                                  hexColor(0xE8354A), hexColor(0x9A52F0), hexColor(0x7D8799)};
    return HUES[std::clamp(hue, 0, 5)];
}

} // namespace

// Most insets here are fixed pixels while the bar and pedestal outlines are fractions of the size,
// so only the latter stretch with the cell. A style without a case paints nothing.
void paintPanel(cairo_t* cr, double w, double h, int style) {
    switch (style) {
    case PANEL_GLASS:
        glassPanel(cr, 2, 2, w - 4, h - 4, 22, hexColor(0x5E86C8));
        break;
    case PANEL_ROW:
        metalPanel(cr, 2, 2, w - 4, h - 4, 16, hexColor(0x4A6FB0));
        saved(cr, [&] {
            // The well starts 9 pixels in and the metal panel 2 pixels in, which leaves a 7-pixel
            // metal rim around it.
            roundedRect(cr, 9, 9, w - 18, h - 18, 11);
            linearSource(cr, 0, 9, 0, h - 9, {{0, hexColor(0x2A4C92, 0.97)}, {1, hexColor(0x173068, 0.97)}});
            cairo_fill(cr);
            // A bright line under the top edge of the well.
            cairo_move_to(cr, 24, 11);
            cairo_line_to(cr, w - 24, 11);
            setColor(cr, withAlpha(CYAN, 0.45));
            cairo_set_line_width(cr, 1.5);
            cairo_stroke(cr);
        });
        break;
    case PANEL_TITLE:
        saved(cr, [&] {
            cairo_new_path(cr);
            // A hexagon with its points at half height. The slanted ends depend on h alone, so a
            // wider title keeps the same ends: at h 60 and w 300 the top edge runs from 27 to 273.
            // The width must exceed 0.9 of the height, or the shoulders cross.
            cairo_move_to(cr, 3, h / 2);
            cairo_line_to(cr, h * 0.45, 4);
            cairo_line_to(cr, w - h * 0.45, 4);
            cairo_line_to(cr, w - 3, h / 2);
            cairo_line_to(cr, w - h * 0.45, h - 4);
            cairo_line_to(cr, h * 0.45, h - 4);
            cairo_close_path(cr);
            fillLit(cr, 4, h - 4, hexColor(0x2A64C8), 0.5);
            inkStroke(cr);
            cairo_new_path(cr);
            cairo_move_to(cr, h * 0.5, 9);
            cairo_line_to(cr, w - h * 0.5, 9);
            setColor(cr, withAlpha(WHITE, 0.6));
            cairo_set_line_width(cr, 2);
            cairo_stroke(cr);
        });
        break;
    case PANEL_TOPBAR:
        saved(cr, [&] {
            cairo_new_path(cr);
            // A bar with a lower tongue in the middle. At w 1000 and h 100 the side parts end at y
            // 70, and the tongue reaches y 97 between x 340 and x 660.
            cairo_move_to(cr, 0, 0);
            cairo_line_to(cr, w, 0);
            cairo_line_to(cr, w, h * 0.7);
            cairo_line_to(cr, w * 0.72, h * 0.7);
            cairo_line_to(cr, w * 0.66, h - 3);
            cairo_line_to(cr, w * 0.34, h - 3);
            cairo_line_to(cr, w * 0.28, h * 0.7);
            cairo_line_to(cr, 0, h * 0.7);
            cairo_close_path(cr);
            linearSource(cr, 0, 0, 0, h, {{0, hexColor(0x3B6FC8, 0.96)}, {1, hexColor(0x142C66, 0.96)}});
            cairo_fill_preserve(cr);
            inkStroke(cr);
            cairo_new_path(cr);
            // Two separate segments in one stroke, 3 pixels above the lower edge of each side
            // part. The second move_to lifts the pen, so no line runs across the tongue.
            cairo_move_to(cr, 0, h * 0.7 - 3);
            cairo_line_to(cr, w * 0.28 - 2, h * 0.7 - 3);
            cairo_move_to(cr, w * 0.72 + 2, h * 0.7 - 3);
            cairo_line_to(cr, w, h * 0.7 - 3);
            setColor(cr, withAlpha(CYAN, 0.7));
            cairo_set_line_width(cr, 2);
            cairo_stroke(cr);
        });
        break;
    case PANEL_NAVBAR:
        saved(cr, [&] {
            cairo_new_path(cr);
            // The top bar's idea turned over: the middle rises to y 3 while the sides start at a
            // quarter of the height, and the bottom is flush with the cell.
            cairo_move_to(cr, 0, h * 0.25);
            cairo_line_to(cr, w * 0.3, h * 0.25);
            cairo_line_to(cr, w * 0.36, 3);
            cairo_line_to(cr, w * 0.64, 3);
            cairo_line_to(cr, w * 0.7, h * 0.25);
            cairo_line_to(cr, w, h * 0.25);
            cairo_line_to(cr, w, h);
            cairo_line_to(cr, 0, h);
            cairo_close_path(cr);
            linearSource(cr, 0, 0, 0, h, {{0, hexColor(0x3B6FC8, 0.96)}, {1, hexColor(0x0E1E4A, 0.98)}});
            cairo_fill_preserve(cr);
            inkStroke(cr);
            cairo_new_path(cr);
            // Unlike the top bar's highlight, this is one unbroken line that follows the raised
            // middle, 3 pixels below the outline. Its corner positions repeat the fractions above,
            // so change both together.
            cairo_move_to(cr, 0, h * 0.25 + 3);
            cairo_line_to(cr, w * 0.3 + 1, h * 0.25 + 3);
            cairo_line_to(cr, w * 0.36 + 1, 6);
            cairo_line_to(cr, w * 0.64 - 1, 6);
            cairo_line_to(cr, w * 0.7 - 1, h * 0.25 + 3);
            cairo_line_to(cr, w, h * 0.25 + 3);
            setColor(cr, withAlpha(CYAN, 0.7));
            cairo_set_line_width(cr, 2);
            cairo_stroke(cr);
        });
        break;
    case PANEL_CAPSULE:
        saved(cr, [&] {
            // A radius of half the inset height makes the ends full half circles: at h 44 the
            // shape is 40 high with radius 20. The inner line below repeats this with its own
            // height, so the two stay concentric.
            roundedRect(cr, 2, 2, w - 4, h - 4, (h - 4) / 2);
            linearSource(cr, 0, 2, 0, h - 2, {{0, hexColor(0x0A1433, 0.9)}, {1, hexColor(0x1C3270, 0.9)}});
            cairo_fill_preserve(cr);
            inkStroke(cr, 2);
            cairo_new_path(cr);
            roundedRect(cr, 4, 4, w - 8, h - 8, (h - 8) / 2);
            setColor(cr, withAlpha(CYAN, 0.35));
            cairo_set_line_width(cr, 1.2);
            cairo_stroke(cr);
        });
        break;
    case PANEL_DIALOG:
        glassPanel(cr, 2, 2, w - 4, h - 4, 24, hexColor(0x5E86C8));
        // A slim header ribbon for the badge that sits on the top edge, not a title band left empty.
        saved(cr, [&] {
            // The ribbon spans y 12 to 38, and the shine drawn afterwards uses the same rectangle
            // and radius; move them together.
            roundedRect(cr, 12, 12, w - 24, 26, 12);
            fillLit(cr, 12, 38, hexColor(0x2F6FD8), 0.45);
            inkStroke(cr, 2);
            cairo_new_path(cr);
        });
        topShine(cr, 12, 12, w - 24, 26, 12, 0.35);
        break;
    case PANEL_TOAST:
        saved(cr, [&] {
            roundedRect(cr, 2, 2, w - 4, h - 4, 14);
            linearSource(cr, 0, 0, 0, h, {{0, hexColor(0x14265A, 0.88)}, {1, hexColor(0x0A1330, 0.88)}});
            cairo_fill_preserve(cr);
            setColor(cr, withAlpha(CYAN, 0.8));
            cairo_set_line_width(cr, 2);
            cairo_stroke(cr);
        });
        break;
    case PANEL_PEDESTAL:
        saved(cr, [&] {
            glow(cr, w / 2, h * 0.45, w * 0.45, CYAN, 0.5);
            // The ellipse is a unit circle under an uneven scale. It is centred at 0.55 of the
            // height with a half height of 0.36, so it spans 0.19 to 0.91, close to the gradient's
            // range below.
            cairo_translate(cr, w / 2, h * 0.55);
            cairo_scale(cr, w * 0.47, h * 0.36);
            cairo_arc(cr, 0, 0, 1, 0, 2 * PI);
            // Restoring drops the scale but keeps the path, since cairo does not save paths with
            // the state. Stroking under the scale would stretch the outline unevenly. The save
            // that follows keeps the nesting balanced for the enclosing helper.
            cairo_restore(cr);
            cairo_save(cr);
            linearSource(cr, 0, h * 0.2, 0, h * 0.9,
                         {{0, lighten(STEEL, 0.5)}, {0.5, STEEL}, {1, STEEL_DARK}});
            cairo_fill_preserve(cr);
            inkStroke(cr);
            cairo_new_path(cr);
            // The upper face spans 0.26 to 0.74 of the height. That leaves 0.07 of the base
            // showing behind it and 0.17 in front, which makes the disc look thick.
            cairo_translate(cr, w / 2, h * 0.5);
            cairo_scale(cr, w * 0.38, h * 0.24);
            cairo_arc(cr, 0, 0, 1, 0, 2 * PI);
            cairo_restore(cr);
            cairo_save(cr);
            // Set after the scale is gone, so the gradient is round while the face is flat. At w
            // 200 and h 100 the face is 76 by 24 in half axes, so the outer stops are reached only
            // towards its left and right ends.
            radialSource(cr, w / 2, h * 0.5, 0, w * 0.38,
                         {{0, withAlpha(lighten(CYAN, 0.6), 0.95)},
                          {0.7, withAlpha(AZURE, 0.8)},
                          {1, withAlpha(PANEL, 0.9)}});
            cairo_fill_preserve(cr);
            setColor(cr, withAlpha(WHITE, 0.7));
            cairo_set_line_width(cr, 2);
            cairo_stroke(cr);
        });
        break;
    case PANEL_CELL:
        metalPanel(cr, 2, 2, w - 4, h - 4, 12, hexColor(0x3A5A96));
        saved(cr, [&] {
            // The same 7-pixel rim as in the row panel, but the well is one flat colour.
            roundedRect(cr, 9, 9, w - 18, h - 18, 8);
            setColor(cr, hexColor(0x10214C, 0.95));
            cairo_fill(cr);
        });
        break;
    case PANEL_TAB_ON:
    case PANEL_TAB_OFF: {
        const bool on = style == PANEL_TAB_ON;
        saved(cr, [&] {
            cairo_new_path(cr);
            // Both tab states share this outline, with sides leaning in by 11 pixels, so switching
            // a tab changes its colour and shine but not its shape.
            cairo_move_to(cr, 3, h - 2);
            cairo_line_to(cr, 14, 4);
            cairo_line_to(cr, w - 14, 4);
            cairo_line_to(cr, w - 3, h - 2);
            cairo_close_path(cr);
            fillLit(cr, 4, h, on ? hexColor(0x2F8CFF) : hexColor(0x33446A), on ? 0.5 : 0.2);
            inkStroke(cr);
        });
        if (on) topShine(cr, 14, 4, w - 28, h - 6, 6, 0.4);
        break;
    }
    }
}

void paintButton(cairo_t* cr, double w, double h, int hue) {
    glossButton(cr, 3, 3, w - 6, h - 6, hueColor(hue));
}

// One number carries two choices: the tens pick the symbol and the last digit the hue. Variant 73
// is symbol 7 on hue 3; last digits 6 to 9 fall back to the last hue.
void paintIconButton(cairo_t* cr, double w, double h, int variant) {
    const Symbol symbol = static_cast<Symbol>(variant / 10);
    const double r = std::min(w, h) / 2 - 3;
    medallion(cr, w / 2, h / 2, r, hueColor(variant % 10));
    drawSymbol(cr, symbol, w / 2, h / 2, r * 0.95);
}

// The number is cast without a range check, so the caller must pass a valid Symbol value.
void paintSymbolOnly(cairo_t* cr, double w, double h, int symbol) {
    drawSymbol(cr, static_cast<Symbol>(symbol), w / 2, h / 2, std::min(w, h) * 0.82);
}

// Shapes scale with the shorter side and stay centred in the cell. Variant 0 is the gem, 1 the
// coin, and any other value the glowing bolt.
void paintCurrency(cairo_t* cr, double w, double h, int variant) {
    const double s = std::min(w, h);
    const double cx = w / 2, cy = h / 2;
    if (variant == 0) {
        // Diamond: a cut gem seen from above the table, cyan and bright.
        const double top = cy - s * 0.3, mid = cy - s * 0.08, bottom = cy + s * 0.4, hw = s * 0.42;
        cairo_new_path(cr);
        // Five corners: a narrow top edge, the widest line just above the centre, and a point
        // below. For a 100-pixel square the top is at y 20, the widest line at y 42 from x 8 to
        // 92, and the point at y 90.
        cairo_move_to(cr, cx - hw * 0.55, top);
        cairo_line_to(cr, cx + hw * 0.55, top);
        cairo_line_to(cr, cx + hw, mid);
        cairo_line_to(cr, cx, bottom);
        cairo_line_to(cr, cx - hw, mid);
        cairo_close_path(cr);
        linearSource(cr, cx - hw, top, cx + hw, bottom,
                     {{0, hexColor(0xE6FDFF)}, {0.4, hexColor(0x4FD8FF)}, {1, hexColor(0x1660C8)}});
        cairo_fill_preserve(cr);
        // The lower bound keeps outlines visible on small icons: 0.045 of 32 is 1.44, so 1.5 is
        // used, while at 100 the width is 4.5.
        inkStroke(cr, std::max(1.5, s * 0.045));
        cairo_new_path(cr);
        // The facet edges are two subpaths in one stroke: the widest line, then a ridge from one
        // top corner down to the point and back up to the other.
        cairo_move_to(cr, cx - hw, mid);
        cairo_line_to(cr, cx + hw, mid);
        cairo_move_to(cr, cx - hw * 0.55, top);
        cairo_line_to(cr, cx - hw * 0.2, mid);
        cairo_line_to(cr, cx, bottom);
        cairo_line_to(cr, cx + hw * 0.2, mid);
        cairo_line_to(cr, cx + hw * 0.55, top);
        setColor(cr, withAlpha(hexColor(0x0B3C8A), 0.6));
        cairo_set_line_width(cr, std::max(1.0, s * 0.025));
        cairo_stroke(cr);
        // Whitens the left part of the crown only, reusing the corners of the facet lines so that
        // the light patch meets them exactly.
        cairo_move_to(cr, cx - hw * 0.55, top);
        cairo_line_to(cr, cx, top);
        cairo_line_to(cr, cx - hw * 0.2, mid);
        cairo_line_to(cr, cx - hw, mid);
        cairo_close_path(cr);
        setColor(cr, withAlpha(WHITE, 0.55));
        cairo_fill(cr);
        sparkle(cr, cx + hw * 0.45, top + s * 0.02, s * 0.16, WHITE);
    } else if (variant == 1) {
        // Coin: a gold disc with a rim and a star.
        cairo_new_path(cr);
        cairo_arc(cr, cx, cy, s * 0.42, 0, 2 * PI);
        linearSource(cr, cx - s * 0.4, cy - s * 0.4, cx + s * 0.4, cy + s * 0.4,
                     {{0, hexColor(0xFFF3A0)}, {0.45, GOLD}, {1, hexColor(0xB8620A)}});
        cairo_fill_preserve(cr);
        inkStroke(cr, std::max(1.5, s * 0.045));
        // Clears the path first, because an arc added to an unfinished path is joined to it by a
        // straight line.
        cairo_new_path(cr);
        cairo_arc(cr, cx, cy, s * 0.32, 0, 2 * PI);
        setColor(cr, withAlpha(hexColor(0xA85A08), 0.8));
        cairo_set_line_width(cr, std::max(1.0, s * 0.03));
        cairo_stroke(cr);
        starPath(cr, cx, cy, s * 0.2, s * 0.09);
        setColor(cr, hexColor(0xFFF6C0));
        cairo_fill(cr);
        saved(cr, [&] {
            cairo_translate(cr, cx - s * 0.17, cy - s * 0.2);
            cairo_rotate(cr, -0.7);
            // The highlight is filled while still scaled. That works because a fill has no line
            // width to distort, unlike the outlined ellipses of the pedestal.
            cairo_scale(cr, s * 0.08, s * 0.15);
            cairo_arc(cr, 0, 0, 1, 0, 2 * PI);
            setColor(cr, withAlpha(WHITE, 0.55));
            cairo_fill(cr);
        });
    } else {
        glow(cr, cx, cy, s * 0.48, GREEN, 0.5);
        drawSymbol(cr, Symbol::Bolt, cx, cy, s * 0.8, hexColor(0xB6FF6A));
    }
}

// Variant 0 is the empty trough, inset and outlined; the others are fills that cover the full
// width and height without an outline.
void paintBar(cairo_t* cr, double w, double h, int variant) {
    if (variant == 0) {
        saved(cr, [&] {
            roundedRect(cr, 1.5, 1.5, w - 3, h - 3, (h - 3) / 2);
            linearSource(cr, 0, 0, 0, h, {{0, hexColor(0x060C22)}, {1, hexColor(0x1A2C5C)}});
            cairo_fill_preserve(cr);
            inkStroke(cr, 2);
            cairo_new_path(cr);
            roundedRect(cr, 3, 3, w - 6, h - 6, (h - 6) / 2);
            setColor(cr, withAlpha(STEEL, 0.6));
            cairo_set_line_width(cr, 1.2);
            cairo_stroke(cr);
        });
        return;
    }
    // Entry 0 is an unused placeholder so that the variant indexes the table directly. Variants
    // above 4 take the last colour.
    static const Color FILLS[5] = {
        {}, hexColor(0x48D65A), hexColor(0xFFC93C), hexColor(0xF2384A), hexColor(0x39A8FF)};
    const Color c = FILLS[std::clamp(variant, 1, 4)];
    if (variant == 1) {
        // The energy bar carries white text: a deep emerald keeps it at 4.5:1 or better, with only a thin
        // shine along the top edge, above the glyphs.
        const Color deep = hexColor(0x17792F);
        roundedRect(cr, 0, 0, w, h, h / 2);
        // The colour is flat from 14% to 80% of the height; lightening and darkening are confined
        // to the edges, away from the text.
        linearSource(cr, 0, 0, 0, h,
                     {{0, lighten(deep, 0.3)}, {0.14, deep}, {0.8, deep}, {1, darken(deep, 0.4)}});
        cairo_fill(cr);
        // The shine ends where the flat colour begins: at h 50 it covers y 2 to 7, and 0.14 of 50
        // is 7. Change one and the other must follow.
        roundedRect(cr, h * 0.4, h * 0.04, w - h * 0.8, h * 0.1, h * 0.05);
        setColor(cr, withAlpha(hexColor(0xB8F5C0), 0.55));
        cairo_fill(cr);
        return;
    }
    roundedRect(cr, 0, 0, w, h, h / 2);
    linearSource(cr, 0, 0, 0, h, {{0, lighten(c, 0.55)}, {0.45, c}, {1, darken(c, 0.35)}});
    cairo_fill(cr);
    // These fills get a much taller shine, from 12% to 42% of the height, with a radius of half
    // its own height for round ends.
    roundedRect(cr, h * 0.3, h * 0.12, w - h * 0.6, h * 0.3, h * 0.15);
    setColor(cr, withAlpha(WHITE, 0.45));
    cairo_fill(cr);
}

// The box is a square at the top left, not centred: in a cell wider than it is high, the spare
// room stays on the right. Only variant 1 adds the tick.
void paintCheckBox(cairo_t* cr, double w, double h, int variant) {
    const double s = std::min(w, h);
    saved(cr, [&] {
        roundedRect(cr, 3, 3, s - 6, s - 6, 8);
        linearSource(cr, 0, 0, 0, s, {{0, hexColor(0x0B1638)}, {1, hexColor(0x23407E)}});
        cairo_fill_preserve(cr);
        inkStroke(cr);
        cairo_new_path(cr);
        roundedRect(cr, 5.5, 5.5, s - 11, s - 11, 6);
        setColor(cr, withAlpha(CYAN, 0.5));
        cairo_set_line_width(cr, 1.5);
        cairo_stroke(cr);
    });
    if (variant == 1) {
        glow(cr, s / 2, s / 2, s * 0.45, GREEN, 0.4);
        // The tick sits 2 pixels right of and above the centre, and is drawn after the glow so
        // that it stays crisp.
        drawSymbol(cr, Symbol::Check, s / 2 + 2, s / 2 - 2, s * 0.8, hexColor(0x8CFF7A));
    }
}

void paintFrameTick(cairo_t* cr, double w, double h, int variant) {
    // A glowing selection rim with a tick badge in the top-right corner.
    saved(cr, [&] {
        // Only stroked, never filled, so whatever lies under the frame stays visible. The 4-pixel
        // line is centred 4 pixels in and covers 2 to 6.
        roundedRect(cr, 4, 4, w - 8, h - 8, 16);
        setColor(cr, withAlpha(hexColor(0x7CFF6A), 0.9));
        cairo_set_line_width(cr, 4);
        cairo_stroke(cr);
    });
    // Fixed pixels, so the badge keeps its size on frames of any size. Its centre is 26 in and its
    // radius 20, so the disc begins 6 pixels from the top and right, at the rim's inner edge.
    const double r = 20, cx = w - 26, cy = 26;
    cairo_arc(cr, cx, cy, r, 0, 2 * PI);
    linearSource(cr, 0, cy - r, 0, cy + r, {{0, lighten(GREEN, 0.4)}, {1, darken(GREEN, 0.3)}});
    cairo_fill_preserve(cr);
    inkStroke(cr);
    // Drops the circle so that it cannot become part of the symbol's path.
    cairo_new_path(cr);
    drawSymbol(cr, Symbol::Check, cx, cy, r * 1.3);
}

// Variant 0 carries an exclamation mark and the standard outline; any other value gives a plain
// dot with a thinner outline and a soft highlight at the upper left.
void paintBadge(cairo_t* cr, double w, double h, int variant) {
    const double s = std::min(w, h);
    cairo_arc(cr, w / 2, h / 2, s / 2 - 3, 0, 2 * PI);
    linearSource(cr, 0, 0, 0, h, {{0, hexColor(0xFF8A8A)}, {0.5, RED}, {1, hexColor(0x9A1020)}});
    cairo_fill_preserve(cr);
    inkStroke(cr, variant == 0 ? LINE : 2);
    cairo_new_path(cr);
    if (variant == 0)
        drawSymbol(cr, Symbol::Exclaim, w / 2, h / 2, s * 0.62);
    else {
        cairo_arc(cr, w / 2 - s * 0.12, h / 2 - s * 0.14, s * 0.12, 0, 2 * PI);
        setColor(cr, withAlpha(WHITE, 0.6));
        cairo_fill(cr);
    }
}

// Variant 0 is the gold star and any other value the dull one; position and size are shared, so
// one can replace the other in place.
void paintStar(cairo_t* cr, double w, double h, int variant) {
    const double s = std::min(w, h);
    litStar(cr, w / 2, h / 2 + s * 0.04, s * 0.46, variant == 0 ? GOLD : hexColor(0x6A7488));
}

void paintSlot(cairo_t* cr, double w, double h, int slot) {
    metalPanel(cr, 3, 3, w - 6, h - 6, 18, hexColor(0x5A7AB0));
    saved(cr, [&] {
        roundedRect(cr, 12, 12, w - 24, h - 24, 11);
        radialSource(cr, w * 0.4, h * 0.35, 4, w * 0.7, {{0, hexColor(0x25468E)}, {1, hexColor(0x0B1638)}});
        cairo_fill(cr);
    });
    // Body, armor, wingman (a pair of small planes), weapon.
    const Color emblem = withAlpha(hexColor(0x7FA6E0), 0.9);
    const double s = std::min(w, h);
    // Clamping means 4 and above reach the default case, and 0 or less counts as slot 1.
    switch (std::clamp(slot, 1, 4)) {
    case 1:
        drawSymbol(cr, Symbol::Plane, w / 2, h / 2, s * 0.46, emblem);
        break;
    case 2:
        drawSymbol(cr, Symbol::Shield, w / 2, h / 2, s * 0.44, emblem);
        break;
    case 3:
        // The pair sits at equal distances from the middle, 0.36 and 0.64 of the width, and each
        // plane is smaller than the single emblem so that both fit.
        drawSymbol(cr, Symbol::Plane, w * 0.36, h * 0.54, s * 0.28, emblem);
        drawSymbol(cr, Symbol::Plane, w * 0.64, h * 0.54, s * 0.28, emblem);
        break;
    default:
        drawSymbol(cr, Symbol::Bolt, w / 2, h / 2, s * 0.44, emblem);
        break;
    }
}

void paintTapHint(cairo_t* cr, double w, double h, int variant) {
    const double s = std::min(w, h);
    for (int i = 0; i < 2; ++i) {
        cairo_new_path(cr);
        // The outer ring is larger and fainter: at size 100 the radii are 16 and 26, with
        // opacities 0.9 and 0.55. Centred at 70% of the height, the outer one ends at about y 97.5
        // in a square cell.
        cairo_arc(cr, w / 2, h * 0.7, s * (0.16 + 0.1 * i), 0, 2 * PI);
        setColor(cr, withAlpha(lighten(CYAN, 0.4), 0.9 - 0.35 * i));
        cairo_set_line_width(cr, 3);
        cairo_stroke(cr);
    }
    glow(cr, w / 2, h * 0.7, s * 0.3, CYAN, 0.6);
    // No arrow of its own: the tutorial's pointer is the one arrow over the button.
}

void paintSparkle(cairo_t* cr, double w, double h, int variant) {
    // The top bar scales this up four times: soft rays with a wide profile and a round glow, no hairlines.
    const Color c = variant == 0 ? CYAN : GOLD;
    const double cx = w / 2, cy = h / 2, r = std::min(w, h) / 2 - 1.5;
    saved(cr, [&] {
        // Adding makes overlapping light sum up instead of covering what is below. The operator is
        // part of the saved state, so it does not leak into later drawing.
        cairo_set_operator(cr, CAIRO_OPERATOR_ADD);
        radialSource(cr, cx, cy, 0, r * 0.6,
                     {{0, withAlpha(WHITE, 0.9)}, {0.5, withAlpha(c, 0.5)}, {1, withAlpha(c, 0)}});
        // Paints everywhere, not just a shape, but the glow fades to zero opacity at its radius
        // and so adds nothing beyond it.
        cairo_paint(cr);
        for (int i = 0; i < 4; ++i)
            saved(cr, [&] {
                cairo_translate(cr, cx, cy);
                // Each flattened disc already reaches both ways from the centre, so turns 0 and 2
                // coincide, as do 1 and 3. The result is a cross of two bars, each added twice;
                // fewer passes would dim it.
                cairo_rotate(cr, i * PI / 2);
                cairo_scale(cr, 1, 0.2);
                // Set after the scale, so the gradient is flattened with the disc and fades out
                // along the ray as well as across it.
                radialSource(cr, 0, 0, 0, r,
                             {{0, withAlpha(WHITE, 0.95)},
                              {0.5, withAlpha(lighten(c, 0.4), 0.5)},
                              {1, withAlpha(c, 0)}});
                cairo_arc(cr, r * 0.0, 0, r, 0, 2 * PI);
                cairo_fill(cr);
            });
    });
}

} // namespace artgen
