/*
 * Paints the map pieces in layers, back to front: glow, filled shape, outline, then highlights or
 * a symbol. Sizes are fractions of the w and h passed in, with a few fixed pixel margins and line
 * widths. The look or variant argument picks colours and decides whether a glow is drawn. Cairo's
 * current path passes from one step to the next, so a fill that preserves it must come before the
 * outline that reuses it.
 */
#include "MapArt.h"

#include "Draw.h"
#include "Symbols.h"

#include <algorithm>
#include <cmath>

namespace artgen {

namespace {
constexpr double PI = 3.14159265358979323846;
}

void paintLevelNode(cairo_t* cr, double w, double h, int look) {
    // The 4 px margin keeps the rim inside the picture.
    const double cx = w / 2, cy = h / 2, r = std::min(w, h) / 2 - 4;
    const bool lit = look == NODE_CLEARED_NORMAL || look == NODE_CLEARED_BOSS;
    const Color core = look == NODE_CLEARED_BOSS     ? hexColor(0xFF4A5A)
                       : look == NODE_CLEARED_NORMAL ? hexColor(0x2FB8FF)
                       : look == NODE_LOCKED         ? hexColor(0x3A4560)
                                                     : hexColor(0x4F5D7E);
    if (lit) glow(cr, cx, cy, r * 1.05, core, 0.45);
    // A hex platform seen from above: metal rim, glowing core.
    auto hexPath = [&](double rr) {
        cairo_new_path(cr);
        for (int i = 0; i < 6; ++i) {
            // Corners fall at 30, 90, 150 degrees and so on, so the hexagon stands on a point and
            // has upright sides.
            const double a = PI / 6 + i * PI / 3;
            cairo_line_to(cr, cx + rr * std::cos(a), cy + rr * std::sin(a));
        }
        cairo_close_path(cr);
    };
    // A thin rim round a wide core: the level number, drawn in the node's upper half, stays on the core.
    hexPath(r * 0.98);
    linearSource(cr, cx - r, cy - r, cx + r, cy + r,
                 {{0, lighten(STEEL, 0.6)}, {0.5, STEEL}, {1, STEEL_DARK}});
    cairo_fill_preserve(cr);
    inkStroke(cr);
    hexPath(r * 0.86);
    radialSource(cr, cx - r * 0.2, cy - r * 0.25, 0, r * 0.95,
                 {{0, lit ? lighten(core, 0.6) : lighten(core, 0.15)}, {0.6, core}, {1, darken(core, 0.45)}});
    cairo_fill_preserve(cr);
    setColor(cr, withAlpha(INK, 0.9));
    cairo_set_line_width(cr, 2);
    cairo_stroke(cr);
    // Rim light on the upper-left facets.
    cairo_new_path(cr);
    // With y growing downward, i = 3, 4, 5 gives 210, 270 and 330 degrees: upper left, top and
    // upper right corners. The path stays open, so two edges are lit.
    for (int i = 3; i <= 5; ++i) {
        const double a = PI / 6 + i * PI / 3;
        cairo_line_to(cr, cx + r * 0.93 * std::cos(a), cy + r * 0.93 * std::sin(a));
    }
    setColor(cr, withAlpha(WHITE, 0.7));
    cairo_set_line_width(cr, 2);
    cairo_stroke(cr);
    if (look == NODE_DIM_BOSS) drawSymbol(cr, Symbol::Skull, cx, cy, r * 0.7, hexColor(0xB0B8CC));
}

void paintStarPlate(cairo_t* cr, double w, double h, int variant) {
    // A corner radius of half the height rounds the ends into a pill.
    roundedRect(cr, 2, 2, w - 4, h - 4, (h - 4) / 2);
    linearSource(cr, 0, 0, 0, h, {{0, hexColor(0x24407E, 0.95)}, {1, hexColor(0x0C1838, 0.95)}});
    cairo_fill_preserve(cr);
    inkStroke(cr, 2);
    cairo_new_path(cr);
    // Three empty sockets the stars sit in.
    for (int i = -1; i <= 1; ++i) {
        // The centres fall at 23%, 50% and 77% of the width.
        starPath(cr, w / 2 + i * w * 0.27, h / 2, h * 0.32, h * 0.14);
        setColor(cr, withAlpha(hexColor(0x4A5A80), 0.9));
        cairo_fill(cr);
    }
}

void paintPathDot(cairo_t* cr, double w, double h, int variant) {
    const double r = std::min(w, h) / 2 - 1;
    if (variant == 0) glow(cr, w / 2, h / 2, r, CYAN, 0.7);
    cairo_new_path(cr);
    // The dot takes half the radius, which leaves the rest for the halo of variant 0.
    cairo_arc(cr, w / 2, h / 2, r * 0.5, 0, 2 * PI);
    setColor(cr, variant == 0 ? lighten(CYAN, 0.6) : hexColor(0x707A90));
    cairo_fill(cr);
}

void paintCurrentMarker(cairo_t* cr, double w, double h, int variant) {
    glow(cr, w / 2, h * 0.45, std::min(w, h) * 0.45, GOLD, 0.45);
    drawSymbol(cr, Symbol::ArrowDown, w / 2, h / 2, std::min(w, h) * 0.85, GOLD);
}

} // namespace artgen
