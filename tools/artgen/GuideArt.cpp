#include "GuideArt.h"

#include "Draw.h"
#include "Symbols.h"

#include <algorithm>
#include <cmath>

namespace artgen {

namespace {
constexpr double PI = 3.14159265358979323846;
}

void paintGuideHole(cairo_t* cr, double w, double h, int variant) {
    // Used as a stencil: only its opaque pixels matter, so a solid rounded block.
    roundedRect(cr, 0, 0, w, h, 2);
    setColor(cr, WHITE);
    cairo_fill(cr);
}

void paintGuideFrame(cairo_t* cr, double w, double h, int variant) {
    // Stretched around the hole by its centre, so the corners carry all the detail.
    saved(cr, [&] {
        roundedRect(cr, 6, 6, w - 12, h - 12, 14);
        setColor(cr, withAlpha(GOLD, 0.35));
        cairo_set_line_width(cr, 10);
        cairo_stroke_preserve(cr);
        setColor(cr, INK);
        cairo_set_line_width(cr, 5);
        cairo_stroke_preserve(cr);
        linearSource(cr, 0, 0, w, h, {{0, hexColor(0xFFF3B0)}, {0.5, GOLD}, {1, ORANGE}});
        cairo_set_line_width(cr, 3);
        cairo_stroke(cr);
    });
}

void paintGuideArrow(cairo_t* cr, double w, double h, int variant) {
    glow(cr, w / 2, h * 0.6, std::min(w, h) * 0.45, GOLD, 0.5);
    saved(cr, [&] {
        cairo_translate(cr, w / 2, h / 2);
        cairo_scale(cr, 1, h / w);
        drawSymbol(cr, Symbol::ArrowDown, 0, 0, w * 0.9, hexColor(0xFFD84A));
    });
}

void paintGuideTextBox(cairo_t* cr, double w, double h, int variant) {
    glassPanel(cr, 2, 2, w - 4, h - 4, 20, hexColor(0x6A92D6));
    // A bright header line the text sits under.
    cairo_move_to(cr, 30, 20);
    cairo_line_to(cr, w - 30, 20);
    setColor(cr, withAlpha(CYAN, 0.6));
    cairo_set_line_width(cr, 2);
    cairo_stroke(cr);
}

void paintGuideRing(cairo_t* cr, double w, double h, int variant) {
    const double r = std::min(w, h) / 2 - 8;
    glow(cr, w / 2, h / 2, r + 6, WHITE, 0.35);
    saved(cr, [&] {
        cairo_translate(cr, w / 2, h / 2);
        cairo_scale(cr, 1, 0.42); // lies flat under the plane
        cairo_arc(cr, 0, 0, r, 0, 2 * PI);
    });
    setColor(cr, WHITE);
    cairo_set_line_width(cr, 5);
    cairo_stroke(cr);
}

} // namespace artgen
