/*
 * Draws each pictogram in layers with cairo. The public function sets the fill rule and line
 * style, has a helper lay down the body as one path, strokes that path in ink, fills it with a
 * gradient, and then adds the inner or side details that some symbols need. The order matters,
 * because the fill hides the inner half of the ink line and the details must lie on top of the
 * fill. Shapes are given as fractions of half the symbol's size around its centre, with y pointing
 * down, and holes come from the even-odd rule.
 */
#include "Symbols.h"

#include "Draw.h"

#include <cmath>

namespace artgen {

namespace {

constexpr double PI = 3.14159265358979323846;

// Here s is the factor for the points, so callers pass half the symbol's size, not the whole. With
// s = 50 the point (0.8, -0.2) lands 40 right of and 10 above (cx, cy).
void polygon(cairo_t* cr, std::initializer_list<std::pair<double, double>> pts, double cx, double cy,
             double s) {
    // The first cairo_line_to acts as a move only while there is no current point. A second shape
    // in the same path therefore needs cairo_new_sub_path first, or a line would join the two.
    for (const auto& [x, y] : pts)
        cairo_line_to(cr, cx + x * s, cy + y * s);
    cairo_close_path(cr);
}

// Builds the path of the symbol in a unit square centred on (cx, cy) scaled by s/2.
void symbolPath(cairo_t* cr, Symbol symbol, double cx, double cy, double s, bool& strokeOnly) {
    // All coordinates below are multiples of h, so -1 to 1 spans the symbol's square. A symbol
    // without a case leaves the path empty, and its body draws nothing.
    const double h = s / 2;
    strokeOnly = false;
    // Drops whatever path the caller had open, which would otherwise be stroked and filled with
    // the symbol.
    cairo_new_path(cr);
    switch (symbol) {
    case Symbol::Plus:
        polygon(cr,
                {{-0.2, -0.8},
                 {0.2, -0.8},
                 {0.2, -0.2},
                 {0.8, -0.2},
                 {0.8, 0.2},
                 {0.2, 0.2},
                 {0.2, 0.8},
                 {-0.2, 0.8},
                 {-0.2, 0.2},
                 {-0.8, 0.2},
                 {-0.8, -0.2},
                 {-0.2, -0.2}},
                cx, cy, h);
        break;
    case Symbol::Close:
        saved(cr, [&] {
            cairo_translate(cr, cx, cy);
            // An upright cross turned by 45 degrees. Cairo fixes points with the matrix in force
            // when they are added, so the shape stays turned after the matrix is restored. The
            // translation has already moved the origin, hence the centre 0, 0 below.
            cairo_rotate(cr, PI / 4);
            polygon(cr,
                    {{-0.2, -0.85},
                     {0.2, -0.85},
                     {0.2, -0.2},
                     {0.85, -0.2},
                     {0.85, 0.2},
                     {0.2, 0.2},
                     {0.2, 0.85},
                     {-0.2, 0.85},
                     {-0.2, 0.2},
                     {-0.85, 0.2},
                     {-0.85, -0.2},
                     {-0.2, -0.2}},
                    0, 0, h);
        });
        break;
    case Symbol::Globe:
        cairo_arc(cr, cx, cy, h * 0.82, 0, 2 * PI);
        break;
    case Symbol::Wrench:
        saved(cr, [&] {
            cairo_translate(cr, cx, cy);
            cairo_rotate(cr, PI / 4);
            cairo_rectangle(cr, -h * 0.14, -h * 0.3, h * 0.28, h * 1.1);
            cairo_new_sub_path(cr);
            cairo_arc(cr, 0, -h * 0.5, h * 0.38, 0, 2 * PI);
            cairo_new_sub_path(cr);
            // Where this rectangle overlaps the head's circle the area is covered twice, so the
            // even-odd rule leaves it open as the jaw.
            cairo_rectangle(cr, -h * 0.12, -h * 0.95, h * 0.24, h * 0.45);
        });
        break;
    case Symbol::Gift:
        cairo_rectangle(cr, cx - h * 0.7, cy - h * 0.2, h * 1.4, h * 0.95);
        // The lid reaches down to -0.16 h and the box starts at -0.2 h. The even-odd rule leaves
        // that thin overlap unfilled, so the ink beneath shows as a seam.
        cairo_rectangle(cr, cx - h * 0.82, cy - h * 0.5, h * 1.64, h * 0.34);
        cairo_move_to(cr, cx, cy - h * 0.5);
        // Each loop of the bow starts and ends at the middle of the lid's top edge. Its control
        // points stay at or above that edge, so it never overlaps the lid and cuts no hole in it.
        cairo_curve_to(cr, cx - h * 0.6, cy - h * 1.1, cx - h * 0.9, cy - h * 0.5, cx, cy - h * 0.5);
        cairo_move_to(cr, cx, cy - h * 0.5);
        cairo_curve_to(cr, cx + h * 0.6, cy - h * 1.1, cx + h * 0.9, cy - h * 0.5, cx, cy - h * 0.5);
        break;
    case Symbol::Box:
        polygon(cr, {{-0.8, -0.35}, {0, -0.75}, {0.8, -0.35}, {0.8, 0.5}, {0, 0.85}, {-0.8, 0.5}}, cx, cy, h);
        break;
    case Symbol::Cart:
        polygon(cr, {{-0.9, -0.7}, {-0.55, -0.7}, {-0.4, -0.4}, {0.85, -0.4}, {0.6, 0.3}, {-0.25, 0.3}}, cx,
                cy, h);
        // Without a new sub-path, cairo_arc would draw a line from the basket to the wheel.
        cairo_new_sub_path(cr);
        cairo_arc(cr, cx - h * 0.2, cy + h * 0.62, h * 0.17, 0, 2 * PI);
        cairo_new_sub_path(cr);
        cairo_arc(cr, cx + h * 0.5, cy + h * 0.62, h * 0.17, 0, 2 * PI);
        break;
    case Symbol::Scroll:
        roundedRect(cr, cx - h * 0.6, cy - h * 0.8, h * 1.2, h * 1.6, h * 0.2);
        break;
    case Symbol::Gear:
        for (int i = 0; i < 32; ++i) {
            const double a = i * 2 * PI / 32;
            // Of every four points, two lie on the outer radius and two on the inner, which gives
            // 32 / 4 = 8 teeth. Points 1 and 2 form a tooth, 3 and 4 the gap after it.
            const double r = (i % 4 == 1 || i % 4 == 2) ? h * 0.85 : h * 0.62;
            cairo_line_to(cr, cx + r * std::cos(a), cy + r * std::sin(a));
        }
        cairo_close_path(cr);
        cairo_new_sub_path(cr);
        cairo_arc_negative(cr, cx, cy, h * 0.28, 2 * PI, 0);
        break;
    case Symbol::Play:
        polygon(cr, {{-0.45, -0.7}, {0.7, 0}, {-0.45, 0.7}}, cx, cy, h);
        break;
    case Symbol::Pause:
        cairo_rectangle(cr, cx - h * 0.55, cy - h * 0.7, h * 0.38, h * 1.4);
        cairo_rectangle(cr, cx + h * 0.17, cy - h * 0.7, h * 0.38, h * 1.4);
        break;
    case Symbol::ArrowLeft:
        polygon(cr, {{0.5, -0.8}, {0.5, 0.8}, {-0.6, 0}}, cx, cy, h);
        break;
    case Symbol::ArrowRight:
        polygon(cr, {{-0.5, -0.8}, {-0.5, 0.8}, {0.6, 0}}, cx, cy, h);
        break;
    case Symbol::ArrowDown:
        polygon(
            cr,
            {{-0.3, -0.9}, {0.3, -0.9}, {0.3, -0.1}, {0.75, -0.1}, {0, 0.85}, {-0.75, -0.1}, {-0.3, -0.1}},
            cx, cy, h);
        break;
    case Symbol::Bolt:
        polygon(cr, {{0.15, -0.95}, {-0.55, 0.12}, {-0.05, 0.12}, {-0.2, 0.95}, {0.55, -0.15}, {0.05, -0.15}},
                cx, cy, h);
        break;
    case Symbol::Lock:
        roundedRect(cr, cx - h * 0.62, cy - h * 0.1, h * 1.24, h * 0.95, h * 0.15);
        cairo_new_sub_path(cr);
        // The shackle is one closed band: over the top along the outer arc, down to the body, and
        // back along the inner arc. Its feet stop at -0.1 h, the body's top edge, because an
        // overlap would turn into a hole.
        cairo_arc(cr, cx, cy - h * 0.15, h * 0.42, PI, 2 * PI);
        cairo_line_to(cr, cx + h * 0.42, cy - h * 0.1);
        cairo_line_to(cr, cx + h * 0.24, cy - h * 0.1);
        cairo_arc_negative(cr, cx, cy - h * 0.15, h * 0.24, 2 * PI, PI);
        cairo_line_to(cr, cx - h * 0.42, cy - h * 0.1);
        cairo_close_path(cr);
        break;
    case Symbol::Skull:
        // Sweeps from the lower left over the top to the lower right, 153 to 387 degrees, leaving
        // the bottom open for the jaw that the lines add.
        cairo_arc(cr, cx, cy - h * 0.15, h * 0.65, PI * 0.85, PI * 2.15);
        cairo_line_to(cr, cx + h * 0.35, cy + h * 0.75);
        cairo_line_to(cr, cx - h * 0.35, cy + h * 0.75);
        cairo_close_path(cr);
        cairo_new_sub_path(cr);
        cairo_arc_negative(cr, cx - h * 0.27, cy - h * 0.12, h * 0.17, 2 * PI, 0);
        cairo_new_sub_path(cr);
        cairo_arc_negative(cr, cx + h * 0.27, cy - h * 0.12, h * 0.17, 2 * PI, 0);
        break;
    case Symbol::Exclaim:
        polygon(cr, {{-0.18, -0.85}, {0.18, -0.85}, {0.1, 0.3}, {-0.1, 0.3}}, cx, cy, h);
        cairo_new_sub_path(cr);
        cairo_arc(cr, cx, cy + h * 0.62, h * 0.16, 0, 2 * PI);
        break;
    case Symbol::Check:
        polygon(cr, {{-0.85, 0}, {-0.55, -0.3}, {-0.25, 0.05}, {0.55, -0.75}, {0.85, -0.45}, {-0.25, 0.65}},
                cx, cy, h);
        break;
    case Symbol::SoundOn:
    case Symbol::SoundOff:
        // Both sound symbols share the speaker body; drawSymbol adds the waves or the cross beside
        // it.
        polygon(cr, {{-0.85, -0.3}, {-0.45, -0.3}, {0.05, -0.75}, {0.05, 0.75}, {-0.45, 0.3}, {-0.85, 0.3}},
                cx, cy, h);
        break;
    case Symbol::Shield:
        cairo_move_to(cr, cx, cy - h * 0.85);
        cairo_curve_to(cr, cx + h * 0.4, cy - h * 0.65, cx + h * 0.75, cy - h * 0.7, cx + h * 0.75,
                       cy - h * 0.7);
        // The left half mirrors the right with its control points in reverse order, so change the
        // curves in pairs to keep the shield symmetrical.
        cairo_curve_to(cr, cx + h * 0.8, cy + h * 0.1, cx + h * 0.5, cy + h * 0.6, cx, cy + h * 0.88);
        cairo_curve_to(cr, cx - h * 0.5, cy + h * 0.6, cx - h * 0.8, cy + h * 0.1, cx - h * 0.75,
                       cy - h * 0.7);
        cairo_curve_to(cr, cx - h * 0.75, cy - h * 0.7, cx - h * 0.4, cy - h * 0.65, cx, cy - h * 0.85);
        cairo_close_path(cr);
        break;
    case Symbol::Plane:
        polygon(cr,
                {{0, -0.9},
                 {0.12, -0.3},
                 {0.85, 0.15},
                 {0.85, 0.3},
                 {0.12, 0.2},
                 {0.1, 0.6},
                 {0.35, 0.8},
                 {-0.35, 0.8},
                 {-0.1, 0.6},
                 {-0.12, 0.2},
                 {-0.85, 0.3},
                 {-0.85, 0.15},
                 {-0.12, -0.3}},
                cx, cy, h);
        break;
    }
}

} // namespace

void drawSymbol(cairo_t* cr, Symbol symbol, double cx, double cy, double size, Color fill) {
    saved(cr, [&] {
        // Symbols with holes or cut-outs rely on this rule. It also means that overlapping parts
        // of one body cancel out instead of merging.
        cairo_set_fill_rule(cr, CAIRO_FILL_RULE_EVEN_ODD);
        cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
        cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
        bool strokeOnly = false;
        symbolPath(cr, symbol, cx, cy, size, strokeOnly);
        if (strokeOnly) {
            setColor(cr, INK);
            cairo_set_line_width(cr, size * 0.13 + 3);
            cairo_stroke_preserve(cr);
            setColor(cr, fill);
            cairo_set_line_width(cr, size * 0.13);
            cairo_stroke(cr);
        } else {
            setColor(cr, INK);
            // The line is centred on the path and the fill then covers its inner half, so about
            // half this width stays visible. At size 50 the width is 4, leaving 2; below 31.25 the
            // minimum of 2.5 applies.
            cairo_set_line_width(cr, std::max(2.5, size * 0.08));
            cairo_stroke_preserve(cr);
            linearSource(cr, 0, cy - size / 2, 0, cy + size / 2, {{0, fill}, {1, darken(fill, 0.18)}});
            // Filling also clears the path, so the details below start from an empty one.
            cairo_fill(cr);
        }
        const double h = size / 2;
        // Extra strokes that some symbols carry over their body.
        if (symbol == Symbol::Scroll) {
            // The three lines of text sit at -0.4 h, -0.02 h and 0.36 h, which is -20, -1 and 18
            // at size 100.
            for (int i = 0; i < 3; ++i) {
                cairo_move_to(cr, cx - h * 0.35, cy - h * 0.4 + i * h * 0.38);
                cairo_line_to(cr, cx + h * 0.35, cy - h * 0.4 + i * h * 0.38);
            }
            setColor(cr, INK);
            cairo_set_line_width(cr, size * 0.07);
            cairo_stroke(cr);
        } else if (symbol == Symbol::Globe) {
            // Meridians and parallels over the white disc.
            saved(cr, [&] {
                cairo_arc(cr, cx, cy, h * 0.82, 0, 2 * PI);
                // The grid lines run out to the full square, and the clip trims them at the disc's
                // edge so that they don't cross the outline. A clip can only shrink until the
                // state is restored, hence the block of its own.
                cairo_clip(cr);
                cairo_new_path(cr);
                // The squeeze applies only while the circle is added, giving an ellipse. Were it
                // still active at the stroke, the pen would be squeezed too and the line width
                // uneven.
                saved(cr, [&] {
                    cairo_translate(cr, cx, cy);
                    cairo_scale(cr, 0.42, 1);
                    cairo_arc(cr, 0, 0, h * 0.82, 0, 2 * PI);
                });
                cairo_move_to(cr, cx, cy - h);
                cairo_line_to(cr, cx, cy + h);
                for (double y : {-0.42, 0.0, 0.42}) {
                    cairo_move_to(cr, cx - h, cy + y * h);
                    cairo_line_to(cr, cx + h, cy + y * h);
                }
                setColor(cr, withAlpha(hexColor(0x1E5AB8), 0.9));
                cairo_set_line_width(cr, size * 0.05);
                cairo_stroke(cr);
            });
        } else if (symbol == Symbol::Box) {
            // Three edges meet at the near corner, (0, 0.05), and end on corners of the body's
            // outline, so they must move with that polygon.
            cairo_move_to(cr, cx - h * 0.8, cy - h * 0.35);
            cairo_line_to(cr, cx, cy + h * 0.05);
            cairo_line_to(cr, cx + h * 0.8, cy - h * 0.35);
            cairo_move_to(cr, cx, cy + h * 0.05);
            cairo_line_to(cr, cx, cy + h * 0.85);
            setColor(cr, INK);
            cairo_set_line_width(cr, size * 0.05);
            cairo_stroke(cr);
        } else if (symbol == Symbol::Gift) {
            cairo_move_to(cr, cx, cy - h * 0.5);
            cairo_line_to(cr, cx, cy + h * 0.75);
            setColor(cr, RED);
            cairo_set_line_width(cr, size * 0.12);
            cairo_stroke(cr);
        } else if (symbol == Symbol::SoundOn) {
            for (int i = 1; i <= 2; ++i) {
                cairo_new_sub_path(cr);
                // The radii are 0.6 h and 0.9 h. The centre is shifted right by 0.1 h, so the
                // outer arc reaches the right edge of the square before its line width is counted.
                cairo_arc(cr, cx + h * 0.1, cy, h * (0.3 + 0.3 * i), -PI / 4, PI / 4);
            }
            setColor(cr, INK);
            cairo_set_line_width(cr, size * 0.1 + 3);
            // Ink goes under both arcs first, 3 units wider than the colour, which leaves a rim of
            // 1.5 on each side.
            cairo_stroke_preserve(cr);
            setColor(cr, fill);
            cairo_set_line_width(cr, size * 0.1);
            cairo_stroke(cr);
        } else if (symbol == Symbol::SoundOff) {
            // Both bars of the cross share one path, so all the ink lies below all the red and no
            // dark rim cuts across the middle.
            cairo_move_to(cr, cx + h * 0.3, cy - h * 0.35);
            cairo_line_to(cr, cx + h * 0.9, cy + h * 0.35);
            cairo_move_to(cr, cx + h * 0.9, cy - h * 0.35);
            cairo_line_to(cr, cx + h * 0.3, cy + h * 0.35);
            setColor(cr, INK);
            cairo_set_line_width(cr, size * 0.12 + 3);
            cairo_stroke_preserve(cr);
            setColor(cr, RED);
            cairo_set_line_width(cr, size * 0.12);
            cairo_stroke(cr);
        }
    });
}

} // namespace artgen
