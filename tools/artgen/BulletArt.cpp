/*
 * Paints a single player shot into a w by h box on a cairo context. paintBullet splits the variant
 * into a family and a level, looks up a colour and hands over to the painter of that family. The
 * painters share a layering: an additive glow goes down first, then the body is filled over it,
 * then in some cases a white core or highlight. Sizes are almost entirely fractions of the box,
 * and nothing is kept between calls except the constant colour tables.
 */
#include "BulletArt.h"

#include "Draw.h"

#include <algorithm>
#include <cmath>

namespace artgen {

namespace {

constexpr double PI = 3.14159265358979323846;

// Each level moves the colour a step: cyan, azure, violet, mint, gold.
Color levelColor(int family, int level) {
    // Level 4 is mint rather than pink: pink and red belong to the enemies' bullets.
    static const Color COOL[5] = {hexColor(0x39E1FF), hexColor(0x4AA8FF), hexColor(0x8F6BFF),
                                  hexColor(0x3CF0B4), hexColor(0xFFC93C)};
    static const Color WARM[5] = {hexColor(0xFFB13B), hexColor(0xFF8A1F), hexColor(0xFF5A2A),
                                  hexColor(0xFF3D6E), hexColor(0xFFE15A)};
    // The clamp keeps odd levels inside the five entries: level 0 gives index 0, level 3 gives
    // index 2 and level 9 gives index 4.
    const int i = std::max(0, std::min(4, level - 1));
    // Only missiles (steel bodies, unmistakable) burn warm: every other player shot stays cool, so that
    // the hot, round enemy bullets stand apart.
    return family == BULLET_MISSILE ? WARM[i] : COOL[i];
}

// Only appends the outline, centred on cx, cy; the caller sets the source and fills. A radius of
// half the width makes the ends semicircles on a tall box, and roundedRect trims it on a flat one.
void capsule(cairo_t* cr, double cx, double cy, double w, double h) {
    roundedRect(cr, cx - w / 2, cy - h / 2, w, h, w / 2);
}

void slug(cairo_t* cr, double w, double h, Color c) {
    glow(cr, w / 2, h / 2, std::max(w, h) * 0.5, c, 0.7);
    capsule(cr, w / 2, h / 2, w * 0.5, h * 0.82);
    // The gradient spans the whole box but the capsule shows only its middle half, from 0.25 to
    // 0.75, so both edges are already part of the way to the bright centre.
    linearSource(cr, 0, 0, w, 0, {{0, lighten(c, 0.2)}, {0.5, lighten(c, 0.85)}, {1, c}});
    cairo_fill(cr);
    capsule(cr, w / 2 - w * 0.03, h * 0.44, w * 0.2, h * 0.55);
    setColor(cr, withAlpha(WHITE, 0.95));
    cairo_fill(cr);
}

void bolt(cairo_t* cr, double w, double h, Color c) {
    glow(cr, w / 2, h * 0.3, w * 0.7, c, 0.8);
    cairo_new_path(cr);
    cairo_move_to(cr, w / 2, h * 0.04);
    // The two curves meet in a point at the bottom, where the gradient has almost reached zero
    // alpha, so the tail dissolves instead of ending in a hard tip.
    cairo_curve_to(cr, w * 0.95, h * 0.3, w * 0.7, h * 0.55, w / 2, h * 0.98);
    cairo_curve_to(cr, w * 0.3, h * 0.55, w * 0.05, h * 0.3, w / 2, h * 0.04);
    linearSource(cr, 0, 0, 0, h, {{0, WHITE}, {0.3, lighten(c, 0.4)}, {0.7, c}, {1, withAlpha(c, 0)}});
    cairo_fill(cr);
    cairo_arc(cr, w / 2, h * 0.26, w * 0.16, 0, 2 * PI);
    setColor(cr, WHITE);
    cairo_fill(cr);
}

void wave(cairo_t* cr, double w, double h, Color c) {
    glow(cr, w / 2, h * 0.45, w * 0.55, c, 0.55);
    cairo_new_path(cr);
    cairo_move_to(cr, w * 0.04, h * 0.8);
    cairo_curve_to(cr, w * 0.2, h * 0.05, w * 0.8, h * 0.05, w * 0.96, h * 0.8);
    // The return curve sags less than the outer one, which leaves a crescent: at mid-width the
    // edges lie at about 0.24 h and 0.49 h, while at the tips the thickness is zero.
    cairo_curve_to(cr, w * 0.75, h * 0.38, w * 0.25, h * 0.38, w * 0.04, h * 0.8);
    linearSource(cr, 0, 0, 0, h, {{0, WHITE}, {0.35, lighten(c, 0.5)}, {1, withAlpha(c, 0.3)}});
    cairo_fill(cr);
}

void needle(cairo_t* cr, double w, double h, Color c) {
    glow(cr, w / 2, h / 2, h * 0.45, c, 0.45);
    capsule(cr, w / 2, h / 2, w * 0.5, h * 0.96);
    linearSource(cr, 0, 0, 0, h, {{0, WHITE}, {0.5, lighten(c, 0.3)}, {1, withAlpha(c, 0.1)}});
    cairo_fill(cr);
    capsule(cr, w / 2, h * 0.4, w * 0.18, h * 0.7);
    setColor(cr, WHITE);
    cairo_fill(cr);
}

void missile(cairo_t* cr, double w, double h, int frame) {
    // The flame flickers through three lengths.
    const double flame = h * (0.22 + 0.07 * ((frame - 1) % 3));
    // The nose stays put and the body gives way to the flame. With h = 100, frames 1, 2 and 3 have
    // flames of 22, 29 and 36, so the body ends at 78, 71 and 64; frame 4 repeats the length of
    // frame 1.
    const double bodyBottom = h - flame;
    glow(cr, w / 2, bodyBottom + flame * 0.4, w * 0.45, ORANGE, 0.9);
    cairo_new_path(cr);
    // Starts 2 units above the body's lower edge so that the body, painted later, covers the seam.
    cairo_move_to(cr, w * 0.36, bodyBottom - 2);
    cairo_curve_to(cr, w * 0.4, bodyBottom + flame * 0.6, w * 0.5, h, w / 2, h);
    cairo_curve_to(cr, w * 0.5, h, w * 0.6, bodyBottom + flame * 0.6, w * 0.64, bodyBottom - 2);
    linearSource(cr, 0, bodyBottom, 0, h, {{0, WHITE}, {0.3, GOLD}, {1, withAlpha(RED, 0)}});
    cairo_fill(cr);
    // Fins.
    cairo_new_path(cr);
    // One trapezoid serves both fins, because the body drawn over its middle leaves just the outer
    // parts in view.
    cairo_move_to(cr, w * 0.36, bodyBottom - h * 0.2);
    cairo_line_to(cr, w * 0.1, bodyBottom);
    cairo_line_to(cr, w * 0.9, bodyBottom);
    cairo_line_to(cr, w * 0.64, bodyBottom - h * 0.2);
    cairo_close_path(cr);
    const Color stripe = frame > 3 ? AZURE : RED; // the second homing family wears blue
    fillLit(cr, bodyBottom - h * 0.2, bodyBottom, stripe);
    inkStroke(cr, 1.5);
    // inkStroke keeps the path, so without this the fins would be filled again as part of the
    // body.
    cairo_new_path(cr);
    // Body with a rounded nose.
    cairo_move_to(cr, w * 0.34, bodyBottom);
    cairo_line_to(cr, w * 0.34, h * 0.2);
    cairo_curve_to(cr, w * 0.34, h * 0.06, w * 0.66, h * 0.06, w * 0.66, h * 0.2);
    cairo_line_to(cr, w * 0.66, bodyBottom);
    cairo_close_path(cr);
    linearSource(cr, 0, 0, w, 0, {{0, lighten(STEEL, 0.7)}, {0.45, STEEL}, {1, STEEL_DARK}});
    cairo_fill_preserve(cr);
    inkStroke(cr, 1.5);
    cairo_new_path(cr);
    cairo_rectangle(cr, w * 0.35, h * 0.26, w * 0.3, h * 0.06);
    setColor(cr, stripe);
    cairo_fill(cr);
}

void plasma(cairo_t* cr, double w, double h, Color c) {
    glow(cr, w / 2, h * 0.4, w * 0.62, c, 0.9);
    // Tail streak below the orb.
    cairo_new_path(cr);
    cairo_move_to(cr, w * 0.3, h * 0.42);
    cairo_line_to(cr, w * 0.5, h * 0.98);
    cairo_line_to(cr, w * 0.7, h * 0.42);
    cairo_close_path(cr);
    linearSource(cr, 0, h * 0.4, 0, h, {{0, withAlpha(lighten(c, 0.4), 0.9)}, {1, withAlpha(c, 0)}});
    cairo_fill(cr);
    cairo_arc(cr, w / 2, h * 0.36, w * 0.3, 0, 2 * PI);
    radialSource(cr, w * 0.44, h * 0.3, 0, w * 0.32, {{0, WHITE}, {0.45, lighten(c, 0.5)}, {1, c}});
    cairo_fill(cr);
    // With y pointing down, the angles from 1.1 to 1.9 PI run over the top of the orb, a little
    // outside its edge.
    cairo_arc(cr, w / 2, h * 0.36, w * 0.38, PI * 1.1, PI * 1.9);
    setColor(cr, withAlpha(WHITE, 0.7));
    cairo_set_line_width(cr, 2);
    cairo_stroke(cr);
}

} // namespace

// Variant 35 is family 3 at level 5, a gold wave; variant 52 is family 5, a missile in its second
// frame. A family without a case leaves the context unpainted.
void paintBullet(cairo_t* cr, double w, double h, int variant) {
    const int family = variant / 10, level = variant % 10;
    const Color c = levelColor(family, level);
    switch (family) {
    case BULLET_SLUG:
        slug(cr, w, h, c);
        break;
    case BULLET_BOLT:
        bolt(cr, w, h, c);
        break;
    case BULLET_WAVE:
        wave(cr, w, h, c);
        break;
    case BULLET_NEEDLE:
        needle(cr, w, h, c);
        break;
    case BULLET_MISSILE:
        missile(cr, w, h, level);
        break;
    case BULLET_PLASMA:
        plasma(cr, w, h, c);
        break;
    }
}

} // namespace artgen
