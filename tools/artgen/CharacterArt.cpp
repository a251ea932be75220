/*
 * Draws two standalone pictures, a helmeted pilot and a heap of coins, straight onto a cairo
 * context. Both rely on painting from back to front, so that later shapes hide the joins and lower
 * edges of earlier ones; moving a block changes what overlaps what. Positions are fractions of the
 * picture size, while many stroke widths and small details are fixed units that do not grow with
 * it. The fill and ink helpers keep the current path, which is why new shapes so often begin by
 * clearing it.
 */
#include "CharacterArt.h"

#include "Draw.h"

#include <algorithm>
#include <cmath>

namespace artgen {

namespace {

constexpr double PI = 3.14159265358979323846;

// Leaves an ellipse as the current path without painting it. The circle is built under a scale
// that ends with the saved block; the path outlives it, so a later stroke has an even width
// instead of a squashed one.
void ellipse(cairo_t* cr, double cx, double cy, double rx, double ry) {
    cairo_new_path(cr);
    saved(cr, [&] {
        cairo_translate(cr, cx, cy);
        cairo_scale(cr, rx, ry);
        cairo_arc(cr, 0, 0, 1, 0, 2 * PI);
    });
}

// The dark rim is the same ellipse as the face moved down by 0.12 r, so the face hides all but a
// thin crescent at the bottom. With r = 20 that crescent is 2.4 units deep.
void coin(cairo_t* cr, double cx, double cy, double r) {
    // Seen a little from above: an ellipse with a visible edge.
    ellipse(cr, cx, cy + r * 0.12, r, r * 0.45);
    setColor(cr, hexColor(0xB8620A));
    cairo_fill_preserve(cr);
    inkStroke(cr, 2);
    ellipse(cr, cx, cy, r, r * 0.45);
    linearSource(cr, cx - r, cy - r * 0.45, cx + r, cy + r * 0.45,
                 {{0, hexColor(0xFFF3A0)}, {0.5, GOLD}, {1, hexColor(0xD08A14)}});
    cairo_fill_preserve(cr);
    inkStroke(cr, 2);
    ellipse(cr, cx, cy, r * 0.68, r * 0.3);
    setColor(cr, withAlpha(hexColor(0xA85A08), 0.7));
    cairo_set_line_width(cr, 1.5);
    cairo_stroke(cr);
}

} // namespace

void paintGuidePilot(cairo_t* cr, double w, double h, int variant) {
    const double cx = w / 2;
    // Shoulders in the squadron's blue flight suit.
    cairo_new_path(cr);
    cairo_move_to(cr, w * 0.04, h);
    cairo_curve_to(cr, w * 0.04, h * 0.78, w * 0.2, h * 0.7, cx, h * 0.7);
    cairo_curve_to(cr, w * 0.8, h * 0.7, w * 0.96, h * 0.78, w * 0.96, h);
    cairo_close_path(cr);
    linearSource(cr, 0, h * 0.7, w, h,
                 {{0, hexColor(0x5A9CFF)}, {0.5, hexColor(0x2A5FC8)}, {1, hexColor(0x14306E)}});
    cairo_fill_preserve(cr);
    inkStroke(cr, 3);
    // Collar and chest stripe.
    cairo_new_path(cr);
    cairo_move_to(cr, cx - w * 0.16, h * 0.72);
    cairo_line_to(cr, cx, h * 0.82);
    cairo_line_to(cr, cx + w * 0.16, h * 0.72);
    setColor(cr, ORANGE);
    cairo_set_line_width(cr, 8);
    // The path is kept so that the thin ink line can run along the middle of the wide orange band
    // like a seam.
    cairo_stroke_preserve(cr);
    setColor(cr, INK);
    cairo_set_line_width(cr, 2);
    cairo_stroke(cr);
    // Badge on the chest.
    starPath(cr, w * 0.72, h * 0.86, 14, 6);
    fillLit(cr, h * 0.86 - 14, h * 0.86 + 14, GOLD, 0.6);
    inkStroke(cr, 2);
    // Neck.
    cairo_new_path(cr);
    // Reaches down to 0.73 h, past the top of the shoulders at 0.7 h, and starts at 0.6 h, above
    // the chin at 0.62 h, so no gap opens at either end.
    cairo_rectangle(cr, cx - w * 0.08, h * 0.6, w * 0.16, h * 0.13);
    fillLit(cr, h * 0.6, h * 0.73, hexColor(0xF2C29A));
    inkStroke(cr, 2.5);
    // Lower face under the helmet.
    ellipse(cr, cx, h * 0.47, w * 0.2, h * 0.15);
    linearSource(cr, cx - w * 0.2, h * 0.38, cx + w * 0.2, h * 0.64,
                 {{0, hexColor(0xFFE0C4)}, {0.6, hexColor(0xF2C29A)}, {1, hexColor(0xD49A72)}});
    cairo_fill_preserve(cr);
    inkStroke(cr, 3);
    // A confident smile.
    cairo_new_path(cr);
    // Angles grow clockwise on screen because y points down, so 0.2 to 0.8 PI is the lower part of
    // the circle and the mouth curves upwards at its ends.
    cairo_arc(cr, cx, h * 0.475, w * 0.08, PI * 0.2, PI * 0.8);
    setColor(cr, INK);
    cairo_set_line_width(cr, 3);
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    cairo_stroke(cr);
    // Helmet shell with the squadron stripe.
    cairo_new_path(cr);
    cairo_move_to(cr, cx - w * 0.3, h * 0.5);
    cairo_curve_to(cr, cx - w * 0.34, h * 0.1, cx + w * 0.34, h * 0.1, cx + w * 0.3, h * 0.5);
    // The outline turns back here along a smaller arch, which leaves the shell open below and
    // keeps the mouth uncovered.
    cairo_line_to(cr, cx + w * 0.22, h * 0.46);
    cairo_curve_to(cr, cx + w * 0.2, h * 0.3, cx - w * 0.2, h * 0.3, cx - w * 0.22, h * 0.46);
    cairo_close_path(cr);
    linearSource(cr, cx - w * 0.3, h * 0.12, cx + w * 0.3, h * 0.5,
                 {{0, WHITE}, {0.4, hexColor(0xDCE4F0)}, {1, hexColor(0x8A9BB8)}});
    cairo_fill_preserve(cr);
    saved(cr, [&] {
        cairo_clip_preserve(cr);
        cairo_new_path(cr);
        cairo_rectangle(cr, cx - 6, 0, 12, h * 0.4);
        setColor(cr, ORANGE);
        cairo_fill(cr);
    });
    inkStroke(cr, 3);
    // Visor: mirrored glass over the eyes, catching the light from the upper left.
    cairo_new_path(cr);
    cairo_move_to(cr, cx - w * 0.24, h * 0.36);
    cairo_curve_to(cr, cx - w * 0.2, h * 0.28, cx + w * 0.2, h * 0.28, cx + w * 0.24, h * 0.36);
    cairo_curve_to(cr, cx + w * 0.22, h * 0.44, cx - w * 0.22, h * 0.44, cx - w * 0.24, h * 0.36);
    cairo_close_path(cr);
    linearSource(cr, cx - w * 0.24, h * 0.3, cx + w * 0.24, h * 0.44,
                 {{0, hexColor(0xE8FBFF)}, {0.3, CYAN}, {0.7, hexColor(0x1E6FD0)}, {1, hexColor(0x0B2A66)}});
    cairo_fill_preserve(cr);
    inkStroke(cr, 3);
    cairo_new_path(cr);
    cairo_move_to(cr, cx - w * 0.17, h * 0.35);
    cairo_line_to(cr, cx - w * 0.05, h * 0.315);
    setColor(cr, withAlpha(WHITE, 0.85));
    cairo_set_line_width(cr, 5);
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    cairo_stroke(cr);
    // Ear pieces and the microphone arm.
    for (int side = -1; side <= 1; side += 2) {
        cairo_new_path(cr);
        // side is -1 and then 1, which mirrors the ear piece about the centre line; the microphone
        // arm further down starts only from the right one.
        cairo_arc(cr, cx + side * w * 0.29, h * 0.44, w * 0.06, 0, 2 * PI);
        fillLit(cr, h * 0.38, h * 0.5, STEEL_DARK, 0.5);
        inkStroke(cr, 2.5);
    }
    cairo_new_path(cr);
    cairo_move_to(cr, cx + w * 0.29, h * 0.47);
    cairo_curve_to(cr, cx + w * 0.26, h * 0.56, cx + w * 0.16, h * 0.58, cx + w * 0.08, h * 0.57);
    setColor(cr, INK);
    cairo_set_line_width(cr, 4);
    cairo_stroke(cr);
    cairo_new_path(cr);
    cairo_arc(cr, cx + w * 0.07, h * 0.57, 6, 0, 2 * PI);
    setColor(cr, STEEL_DARK);
    cairo_fill_preserve(cr);
    inkStroke(cr, 2);
    // Drops the path that inkStroke kept, so the caller gets the context back without a leftover
    // outline.
    cairo_new_path(cr);
}

void paintCoinPile(cairo_t* cr, double w, double h, int variant) {
    // Taking the shorter side keeps the coins in proportion on a wide or tall picture: 200 by 100
    // gives a radius of 20.
    const double r = std::min(w, h) * 0.2;
    // Back row first, so the front coins overlap it.
    const double spots[][2] = {{0.3, 0.5},   {0.52, 0.44}, {0.72, 0.52}, {0.22, 0.68},
                               {0.45, 0.66}, {0.68, 0.7},  {0.36, 0.82}, {0.6, 0.84}};
    for (const auto& p : spots)
        coin(cr, w * p[0], h * p[1], r);
    // The stack grows upwards from 0.4 h to 0.19 h, lowest coin first, so each one covers the back
    // of the coin it rests on. At h = 100 the step is 7 units.
    for (int i = 0; i < 4; ++i)
        coin(cr, w * 0.5, h * (0.4 - i * 0.07), r);
    sparkle(cr, w * 0.38, h * 0.2, r * 0.7, WHITE);
}

} // namespace artgen
