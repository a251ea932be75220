/*
 * Paints one still of an interface animation per call, worked out entirely from the frame number
 * and the picture's size. Each painter turns its 1-based frame into a phase or an offset and
 * derives radii, widths and alphas from it. Nothing is kept between calls, so frames can be
 * painted in any order. Additive strokes and fills sit inside saved, so the operator does not leak
 * into later drawing.
 */
#include "EffectArt.h"

#include "Draw.h"

#include <algorithm>
#include <cmath>

namespace artgen {

namespace {
constexpr double PI = 3.14159265358979323846;
}

void paintTouchSpark(cairo_t* cr, double w, double h, int frame) {
    // An expanding ring with eight rays that flash early and fade out by the last frame.
    const double t = (frame - 1) / 7.0; // the last frame keeps a faint ring
    const double cx = w / 2, cy = h / 2, maxR = std::min(w, h) / 2 - 2;
    // Falls slowly, then faster: 1 on frame 1, 0.82 on frame 4 and 0.27 on frame 7, where t is
    // 6/7.
    const double fade = 1 - t * t;
    if (frame <= 3) glow(cr, cx, cy, maxR * (0.3 + 0.2 * t), WHITE, 0.9 - t);
    glow(cr, cx, cy, maxR * (0.45 + 0.5 * t), CYAN, 0.6 * fade);
    saved(cr, [&] {
        cairo_set_operator(cr, CAIRO_OPERATOR_ADD);
        cairo_new_path(cr);
        cairo_arc(cr, cx, cy, maxR * (0.25 + 0.65 * t), 0, 2 * PI);
        setColor(cr, withAlpha(lighten(CYAN, 0.5), 0.95 * fade));
        cairo_set_line_width(cr, 2 + 5 * (1 - t));
        cairo_stroke(cr);
        for (int i = 0; i < 8; ++i) {
            // Odd rays turn a further 22.5 degrees, so the gaps alternate between 67.5 and 22.5
            // degrees.
            const double a = i * PI / 4 + PI / 8 * (i % 2);
            const double r0 = maxR * (0.15 + 0.55 * t), r1 = maxR * (0.4 + 0.58 * t) * (i % 2 ? 0.8 : 1.0);
            cairo_move_to(cr, cx + r0 * std::cos(a), cy + r0 * std::sin(a));
            cairo_line_to(cr, cx + r1 * std::cos(a), cy + r1 * std::sin(a));
        }
        setColor(cr, withAlpha(WHITE, 0.9 * fade));
        cairo_set_line_width(cr, 3 * (1 - t) + 1);
        cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
        cairo_stroke(cr);
    });
    if (frame <= 4) sparkle(cr, cx, cy, maxR * (0.5 - 0.08 * frame), WHITE);
}

void paintLoadingSpinner(cairo_t* cr, double w, double h, int frame) {
    const double cx = w / 2, cy = h / 2, r = std::min(w, h) * 0.36;
    for (int i = 0; i < 8; ++i) {
        // Adding 8 keeps the remainder from going negative: on frame 1, dot 0 has age 0, dot 1 has
        // age 7 and dot 7 has age 1, so the tail trails behind a clockwise lead.
        const int age = (frame - 1 - i + 8) % 8; // 0: the dot that leads this frame
        const double a = -PI / 2 + i * PI / 4;
        const double x = cx + r * std::cos(a), y = cy + r * std::sin(a);
        const double size = std::min(w, h) * (0.11 - age * 0.008);
        if (age == 0) glow(cr, x, y, size * 2.4, CYAN, 0.8);
        cairo_new_path(cr);
        cairo_arc(cr, x, y, size, 0, 2 * PI);
        setColor(cr, withAlpha(mix(WHITE, AZURE, age / 7.0), 1 - age * 0.1));
        cairo_fill(cr);
    }
}

void paintGlowPulse(cairo_t* cr, double w, double h, int frame) {
    // Frame 4 is the peak; a seventh frame would equal the first, so the loop closes without a
    // repeated still.
    const double t = std::sin((frame - 1) / 6.0 * PI); // rises and falls over the six frames
    saved(cr, [&] {
        cairo_set_operator(cr, CAIRO_OPERATOR_ADD);
        // The inset of 6 leaves room for half of the widest stroke, 3.5.
        roundedRect(cr, 6, 6, w - 12, h - 12, (h - 12) * 0.42);
        setColor(cr, withAlpha(lighten(CYAN, 0.5), 0.35 + 0.55 * t));
        cairo_set_line_width(cr, 3 + 4 * t);
        cairo_stroke(cr);
    });
    glow(cr, w * 0.2, h * 0.25, h * 0.35, WHITE, 0.3 + 0.4 * t);
}

void paintLightSweep(cairo_t* cr, double w, double h, int frame) {
    // A diagonal band of light crossing the square from left to right.
    const double x = -w * 0.5 + (frame - 1) * w * 0.28;
    saved(cr, [&] {
        cairo_set_operator(cr, CAIRO_OPERATOR_ADD);
        // The band's left foot moves from -0.5w on frame 1 to 0.9w on frame 6.
        cairo_new_path(cr);
        cairo_move_to(cr, x, h);
        cairo_line_to(cr, x + w * 0.35, 0);
        cairo_line_to(cr, x + w * 0.6, 0);
        cairo_line_to(cr, x + w * 0.25, h);
        cairo_close_path(cr);
        linearSource(cr, x, 0, x + w * 0.6, 0,
                     {{0, withAlpha(WHITE, 0)}, {0.5, withAlpha(WHITE, 0.6)}, {1, withAlpha(WHITE, 0)}});
        cairo_fill(cr);
    });
}

} // namespace artgen
