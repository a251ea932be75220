/*
 * Paints the item icons and the frame they sit in. A picture is layered back to front, typically a
 * soft shadow, the lit body, its ink outline, then marks and shine, so moving a step changes what
 * covers what. Some helpers only lay a path for the caller to fill, while others paint a complete
 * object. The path, colour source and line settings live in the Cairo context and carry over
 * between steps, which is why many steps begin or end by clearing the path. The variant number
 * selects the shape, the colour or both, and its meaning differs between painters.
 */
#include "PropArt.h"

#include "Draw.h"

#include <algorithm>
#include <cmath>

namespace artgen {

namespace {

constexpr double PI = 3.14159265358979323846;

// Lays the path without painting it, and drops any path still pending.
void circle(cairo_t* cr, double cx, double cy, double r) {
    cairo_new_path(cr);
    cairo_arc(cr, cx, cy, r, 0, 2 * PI);
}

// A soft shadow under an icon, cast down and right by the top-left light.
void dropShadow(cairo_t* cr, double cx, double cy, double rx, double ry) {
    saved(cr, [&] {
        // A unit circle scaled to rx by ry gives the ellipse, and the gradient is set in the same
        // unit space, so it fades out exactly at the rim in both directions. Neither radius may be
        // 0, because Cairo rejects a scale that cannot be inverted.
        cairo_translate(cr, cx, cy);
        cairo_scale(cr, rx, ry);
        cairo_arc(cr, 0, 0, 1, 0, 2 * PI);
        radialSource(cr, 0, 0, 0, 1, {{0, withAlpha(INK, 0.45)}, {1, withAlpha(INK, 0)}});
        cairo_fill(cr);
    });
}

// The body reaches r above and below the centre, but the fins end at 1.15 r below, so the whole
// drawing is lower than its centre point. Callers make up for this by placing cy above the middle
// of the icon.
void bomb(cairo_t* cr, double cx, double cy, double r) {
    // Fins behind the round body.
    cairo_new_path(cr);
    // The fins' top edge, at 0.6 r with a half width of 0.5 r, is hidden once the body is drawn:
    // there the ellipse is 0.78 * 0.8 = 0.624 r wide on each side.
    cairo_move_to(cr, cx - r * 0.5, cy + r * 0.6);
    cairo_line_to(cr, cx - r * 0.75, cy + r * 1.15);
    cairo_line_to(cr, cx + r * 0.75, cy + r * 1.15);
    cairo_line_to(cr, cx + r * 0.5, cy + r * 0.6);
    cairo_close_path(cr);
    fillLit(cr, cy + r * 0.6, cy + r * 1.15, STEEL_DARK);
    inkStroke(cr, 2);
    cairo_new_path(cr);
    saved(cr, [&] {
        // Just the path is laid under the scale. Cairo keeps the path apart from the saved state,
        // so the ellipse survives while the gradient and outline below work in unscaled
        // coordinates and the stroke keeps an even width.
        cairo_translate(cr, cx, cy);
        cairo_scale(cr, r * 0.78, r);
        cairo_arc(cr, 0, 0, 1, 0, 2 * PI);
    });
    linearSource(cr, cx - r, cy - r, cx + r, cy + r,
                 {{0, hexColor(0xFFE27A)}, {0.4, GOLD}, {1, hexColor(0xB8620A)}});
    cairo_fill_preserve(cr);
    inkStroke(cr, 2.5);
    cairo_new_path(cr);
    // The radiation mark.
    for (int i = 0; i < 3; ++i) {
        // The wedges are centred on -90, 30 and 150 degrees, so the first points up. Each is 1
        // radian wide, about 57 degrees, which leaves gaps of about 63.
        const double a = -PI / 2 + i * 2 * PI / 3;
        // Starting from the centre makes every wedge a closed subpath of its own, so a single fill
        // after the loop paints all three.
        cairo_move_to(cr, cx, cy);
        cairo_arc(cr, cx, cy, r * 0.5, a - 0.5, a + 0.5);
        cairo_close_path(cr);
    }
    setColor(cr, INK);
    cairo_fill(cr);
    // The gold disc cuts the wedges off from the hub; the smaller ink dot on top leaves a gold
    // ring 0.04 r wide.
    circle(cr, cx, cy, r * 0.12);
    setColor(cr, GOLD);
    cairo_fill(cr);
    circle(cr, cx, cy, r * 0.08);
    setColor(cr, INK);
    cairo_fill(cr);
    // Shine.
    saved(cr, [&] {
        cairo_translate(cr, cx - r * 0.32, cy - r * 0.5);
        // The rotation comes before the scale in the code, so the ellipse is stretched first and
        // then tilted, which keeps its shape true.
        cairo_rotate(cr, -0.5);
        cairo_scale(cr, r * 0.18, r * 0.3);
        cairo_arc(cr, 0, 0, 1, 0, 2 * PI);
        setColor(cr, withAlpha(WHITE, 0.6));
        cairo_fill(cr);
    });
}

// Lays a closed path for the caller to paint. s is half the height: the points are at cy - s and
// cy + s, and the shoulders at 0.85 s either side. The last two curves mirror the first two in
// reverse order, so a change to one side needs the same change on the other.
void shieldShape(cairo_t* cr, double cx, double cy, double s) {
    cairo_new_path(cr);
    cairo_move_to(cr, cx, cy - s);
    cairo_curve_to(cr, cx + s * 0.5, cy - s * 0.75, cx + s * 0.8, cy - s * 0.8, cx + s * 0.85, cy - s * 0.78);
    cairo_curve_to(cr, cx + s * 0.9, cy + s * 0.1, cx + s * 0.55, cy + s * 0.7, cx, cy + s);
    cairo_curve_to(cr, cx - s * 0.55, cy + s * 0.7, cx - s * 0.9, cy + s * 0.1, cx - s * 0.85, cy - s * 0.78);
    cairo_curve_to(cr, cx - s * 0.8, cy - s * 0.8, cx - s * 0.5, cy - s * 0.75, cx, cy - s);
    cairo_close_path(cr);
}

void gear(cairo_t* cr, double cx, double cy, double r, int teeth) {
    cairo_new_path(cr);
    // Four points make a tooth: the middle two lie at r, the outer two at 0.78 r. With 9 teeth
    // that is 36 points, 10 degrees apart.
    for (int i = 0; i < teeth * 4; ++i) {
        const double a = i * 2 * PI / (teeth * 4);
        const double rr = (i % 4 == 1 || i % 4 == 2) ? r : r * 0.78;
        cairo_line_to(cr, cx + rr * std::cos(a), cy + rr * std::sin(a));
    }
    cairo_close_path(cr);
    // Without a new subpath the arc would be joined to the rim by a straight line. The arc runs
    // against the rim's direction, so the hub hole stays open under the winding rule as well as
    // under even-odd.
    cairo_new_sub_path(cr);
    cairo_arc_negative(cr, cx, cy, r * 0.32, 2 * PI, 0);
}

// cx and by mark the middle of the base, and the crystal grows upward from there. lean is in
// pixels and moves just the upper three corners, so the foot stays in place: -4 tips the crystal
// to the left, 5 to the right.
void crystal(cairo_t* cr, double cx, double by, double w, double h, double lean, Color c) {
    cairo_new_path(cr);
    cairo_move_to(cr, cx - w / 2, by);
    cairo_line_to(cr, cx - w / 2 + lean, by - h * 0.75);
    cairo_line_to(cr, cx + lean, by - h);
    cairo_line_to(cr, cx + w / 2 + lean, by - h * 0.75);
    cairo_line_to(cr, cx + w / 2, by);
    cairo_close_path(cr);
    linearSource(cr, cx - w / 2, by - h, cx + w / 2, by,
                 {{0, lighten(c, 0.75)}, {0.45, c}, {1, darken(c, 0.45)}});
    cairo_fill_preserve(cr);
    inkStroke(cr, 2);
    cairo_new_path(cr);
    // Lit left facet.
    cairo_move_to(cr, cx - w / 2, by);
    cairo_line_to(cr, cx - w / 2 + lean, by - h * 0.75);
    cairo_line_to(cr, cx + lean, by - h);
    cairo_line_to(cr, cx + lean * 0.5, by);
    cairo_close_path(cr);
    setColor(cr, withAlpha(WHITE, 0.3));
    cairo_fill(cr);
}

} // namespace

void paintQualityFrame(cairo_t* cr, double w, double h, int quality) {
    // The clamp keeps the index inside the table and away from its unused black entry 0: quality 0
    // takes colour 1 and quality 9 takes colour 5.
    const Color q = QUALITY[std::max(1, std::min(5, quality))];
    // Outer metal bezel tinted by quality, an inner well lit from the top left.
    metalPanel(cr, 3, 3, w - 6, h - 6, 18, mix(q, STEEL, 0.25));
    saved(cr, [&] {
        roundedRect(cr, 13, 13, w - 26, h - 26, 11);
        // The bright spot sits left of and above the middle, to match light from the top left.
        radialSource(cr, w * 0.38, h * 0.32, 4, w * 0.75,
                     {{0, lighten(darken(q, 0.35), 0.1)}, {0.6, darken(q, 0.62)}, {1, darken(q, 0.8)}});
        cairo_fill_preserve(cr);
        setColor(cr, INK);
        cairo_set_line_width(cr, 2);
        cairo_stroke(cr);
    });
    // Fine inner rim in the quality colour.
    roundedRect(cr, 16, 16, w - 32, h - 32, 9);
    // This rim is 3 px inside the well's edge, with a radius of 9 against 11, so the two curves
    // run nearly parallel at the corners.
    setColor(cr, withAlpha(lighten(q, 0.35), 0.55));
    cairo_set_line_width(cr, 1.5);
    cairo_stroke(cr);
    // Corner studs: one per quality step beyond the first, and a gem crown for the best.
    const double studs[4][2] = {{14, 14}, {w - 14, 14}, {14, h - 14}, {w - 14, h - 14}};
    for (int i = 0; i < 4; ++i) {
        // The unclamped quality is compared here. Quality 1 lights no stud, 3 lights the two at
        // the top, and 5 or more lights all four.
        const bool lit = i < quality - 1;
        circle(cr, studs[i][0], studs[i][1], 5.5);
        radialSource(cr, studs[i][0] - 1.5, studs[i][1] - 2, 0, 6,
                     {{0, lit ? WHITE : lighten(STEEL, 0.4)},
                      {0.5, lit ? lighten(q, 0.3) : STEEL},
                      {1, lit ? darken(q, 0.3) : STEEL_DARK}});
        cairo_fill_preserve(cr);
        inkStroke(cr, 1.5);
    }
    // The crown is painted after the studs and the bezel, so it covers the middle of the top edge.
    if (quality >= 5) {
        cairo_new_path(cr);
        cairo_move_to(cr, w / 2 - 18, 6);
        cairo_line_to(cr, w / 2 - 10, 16);
        cairo_line_to(cr, w / 2, 3);
        cairo_line_to(cr, w / 2 + 10, 16);
        cairo_line_to(cr, w / 2 + 18, 6);
        cairo_line_to(cr, w / 2 + 14, 20);
        cairo_line_to(cr, w / 2 - 14, 20);
        cairo_close_path(cr);
        fillLit(cr, 3, 20, GOLD, 0.6);
        inkStroke(cr, 1.5);
    }
    // Clears the path so that nothing is left for whatever is drawn next.
    cairo_new_path(cr);
}

void paintPlaneIcon(cairo_t* cr, double w, double h, int variant) {
    // The same painter and colours as the body line's sprite.
    dropShadow(cr, w * 0.54, h * 0.58, w * 0.4, h * 0.38);
    // Four colour schemes repeat: variants 1 to 4 map to themselves, 5 goes back to 1 and 8 gives
    // 4. variant counts from 1.
    drawHeroPlane(cr, w / 2, h / 2, std::min(w, h) * 0.86, (variant - 1) % 4 + 1);
}

void paintWeaponIcon(cairo_t* cr, double w, double h, int variant) {
    const double s = std::min(w, h);
    dropShadow(cr, w * 0.55, h * 0.62, s * 0.38, s * 0.3);
    saved(cr, [&] {
        // The weapon is laid out upright around the origin, with the muzzles at negative y, and
        // the transform turns the whole drawing at once.
        cairo_translate(cr, w / 2, h / 2);
        cairo_rotate(cr, -PI / 4); // barrels point up and to the right
        // Variants 2 and 3 add barrels, 3 also turns the energy red, and 4 has a single wider
        // barrel with purple energy. Any other value draws one narrow barrel in cyan.
        const int barrels = variant == 2 ? 2 : (variant == 3 ? 3 : 1);
        const double bw = s * (variant == 4 ? 0.2 : 0.13);
        const Color energy = variant == 4 ? PURPLE : (variant == 3 ? RED : CYAN);
        for (int b = 0; b < barrels; ++b) {
            // Centres the row on the axis. Three barrels sit at -1.15, 0 and 1.15 bw, two at
            // -0.575 and 0.575 bw. Dividing by 2.0 keeps the half step that integer division would
            // lose.
            const double x = (b - (barrels - 1) / 2.0) * bw * 1.15;
            // A barrel runs from -0.46 s to 0.09 s, past the receiver's top at -0.02 s, so the
            // block drawn later hides its lower end.
            roundedRect(cr, x - bw / 2, -s * 0.46, bw, s * 0.55, bw * 0.3);
            linearSource(cr, x - bw / 2, 0, x + bw / 2, 0,
                         {{0, lighten(STEEL, 0.7)}, {0.5, STEEL}, {1, STEEL_DARK}});
            cairo_fill_preserve(cr);
            inkStroke(cr, 2);
            cairo_new_path(cr);
            glow(cr, x, -s * 0.46, bw * 0.9, energy, 0.9);
        }
        // Receiver block with a coloured core.
        roundedRect(cr, -s * 0.22, -s * 0.02, s * 0.44, s * 0.3, s * 0.06);
        fillLit(cr, -s * 0.02, s * 0.28, variant == 4 ? hexColor(0x4A3A7A) : STEEL_DARK, 0.6);
        inkStroke(cr, 2.5);
        cairo_new_path(cr);
        roundedRect(cr, -s * 0.12, s * 0.06, s * 0.24, s * 0.1, s * 0.04);
        linearSource(cr, -s * 0.12, 0, s * 0.12, 0, {{0, WHITE}, {0.5, energy}, {1, darken(energy, 0.3)}});
        cairo_fill(cr);
        // Grip.
        roundedRect(cr, -s * 0.08, s * 0.26, s * 0.16, s * 0.2, s * 0.04);
        // The grip starts at 0.26 s and the receiver ends at 0.28 s, so they overlap and no gap
        // shows.
        fillLit(cr, s * 0.26, s * 0.46, hexColor(0x5A4632));
        inkStroke(cr, 2);
        cairo_new_path(cr);
    });
}

void paintWingmanIcon(cairo_t* cr, double w, double h, int variant) {
    static const Color BODY[4] = {hexColor(0x9FE3C5), hexColor(0xFFD27A), hexColor(0xC9A6FF),
                                  hexColor(0xFF9A9A)};
    const double s = std::min(w, h);
    dropShadow(cr, w * 0.55, h * 0.62, s * 0.4, s * 0.3);
    // Two small drones flanking an orbit ring.
    saved(cr, [&] {
        // The ring is stroked after the scaled block, not inside it; under the scale the 3 px line
        // would be squashed along with the circle. It comes before the drones so that they cover
        // it.
        cairo_translate(cr, w / 2, h / 2 + s * 0.04);
        cairo_scale(cr, s * 0.44, s * 0.16);
        cairo_arc(cr, 0, 0, 1, 0, 2 * PI);
    });
    setColor(cr, withAlpha(CYAN, 0.7));
    cairo_set_line_width(cr, 3);
    cairo_stroke(cr);
    // The four body colours repeat, with variant 5 using the first again. variant must be at least
    // 1, or the index turns negative.
    const Color body = BODY[(variant - 1) % 4];
    drawPlane(cr, w * 0.3, h * 0.5, s * 0.42, PlaneShape::Drone, body, AZURE);
    drawPlane(cr, w * 0.7, h * 0.5, s * 0.42, PlaneShape::Drone, body, AZURE);
    glow(cr, w / 2, h * 0.38, s * 0.16, CYAN, 0.8);
}

void paintArmorIcon(cairo_t* cr, double w, double h, int variant) {
    static const Color PLATE[4] = {hexColor(0x8FA7C8), hexColor(0x5FB8FF), hexColor(0xF0B040),
                                   hexColor(0xB070FF)};
    // s is half the shield's height, so the shield takes up 84% of the icon's shorter side.
    const double s = std::min(w, h) * 0.42;
    dropShadow(cr, w * 0.55, h * 0.6, s, s * 0.9);
    const Color c = PLATE[(variant - 1) % 4];
    shieldShape(cr, w / 2, h / 2, s);
    linearSource(cr, w / 2 - s, h / 2 - s, w / 2 + s, h / 2 + s,
                 {{0, lighten(c, 0.7)}, {0.45, c}, {1, darken(c, 0.45)}});
    cairo_fill_preserve(cr);
    inkStroke(cr, 2.5);
    // The inset line is the same shape at 72%, moved down a little.
    shieldShape(cr, w / 2, h / 2 + s * 0.05, s * 0.72);
    setColor(cr, withAlpha(darken(c, 0.4), 0.8));
    cairo_set_line_width(cr, 2);
    cairo_stroke(cr);
    // Emblem: a wing chevron, one more bar per icon type.
    for (int i = 0; i < std::min(variant, 3); ++i) {
        // The rows are 0.22 s apart and the line is 0.11 s thick, so a gap stays between chevrons.
        // Variant 1 shows one, 2 shows two, and 3 or more shows three, which leaves variant 4 to
        // differ from 3 by colour alone.
        const double y = h / 2 - s * 0.25 + i * s * 0.22;
        cairo_move_to(cr, w / 2 - s * 0.45, y);
        cairo_line_to(cr, w / 2, y + s * 0.22);
        cairo_line_to(cr, w / 2 + s * 0.45, y);
    }
    setColor(cr, lighten(c, 0.85));
    cairo_set_line_width(cr, s * 0.11);
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    cairo_stroke(cr);
    // Shine on the upper left.
    saved(cr, [&] {
        shieldShape(cr, w / 2, h / 2, s);
        // The clip cuts the highlight disc to the shield's outline. Cairo can only shrink a clip,
        // so it has to stay within the saved state. The call also uses up the path, leaving the
        // arc to start afresh.
        cairo_clip(cr);
        cairo_arc(cr, w / 2 - s * 0.6, h / 2 - s * 0.9, s * 0.9, 0, 2 * PI);
        setColor(cr, withAlpha(WHITE, 0.25));
        cairo_fill(cr);
    });
}

void paintMaterialIcon(cairo_t* cr, double w, double h, int variant) {
    const double s = std::min(w, h);
    dropShadow(cr, w * 0.55, h * 0.66, s * 0.36, s * 0.22);
    // Variant 1 draws the gear, 2 the chip, and any other value the blueprint.
    if (variant == 1) {
        // Components: a gear with a bolt.
        gear(cr, w * 0.45, h * 0.45, s * 0.34, 9);
        linearSource(cr, 0, 0, w, h, {{0, lighten(STEEL, 0.7)}, {0.5, STEEL}, {1, STEEL_DARK}});
        // Under even-odd, a point in the hub lies inside two outlines, so it is left unpainted.
        cairo_set_fill_rule(cr, CAIRO_FILL_RULE_EVEN_ODD);
        cairo_fill_preserve(cr);
        inkStroke(cr, 2.5);
        cairo_new_path(cr);
        saved(cr, [&] {
            cairo_translate(cr, w * 0.7, h * 0.7);
            // The bolt is built upright and turned as a whole. Its head, from -0.26 s to -0.16 s,
            // is painted over the shaft's top at -0.22 s.
            cairo_rotate(cr, PI / 4);
            roundedRect(cr, -s * 0.06, -s * 0.22, s * 0.12, s * 0.4, 3);
            fillLit(cr, -s * 0.22, s * 0.18, GOLD);
            inkStroke(cr, 2);
            cairo_new_path(cr);
            roundedRect(cr, -s * 0.12, -s * 0.26, s * 0.24, s * 0.1, 3);
            fillLit(cr, -s * 0.26, -s * 0.16, GOLD);
            inkStroke(cr, 2);
            cairo_new_path(cr);
        });
    } else if (variant == 2) {
        // UFO chip: a square die with pins and a glowing saucer mark.
        const double c = s * 0.3;
        for (int i = 0; i < 4; ++i) {
            // The four offsets are -0.7, -0.23, 0.24 and 0.71 of c, close to even about the
            // centre.
            const double p = -c * 0.7 + i * c * 0.47;
            // Each bar crosses the whole chip and sticks out 9 px at both ends. The die painted
            // later hides the middle, so eight bars look like sixteen pins.
            cairo_rectangle(cr, w / 2 + p - 3, h / 2 - c - 9, 6, c * 2 + 18);
            cairo_rectangle(cr, w / 2 - c - 9, h / 2 + p - 3, c * 2 + 18, 6);
        }
        setColor(cr, GOLD);
        cairo_fill_preserve(cr);
        inkStroke(cr, 1.2);
        cairo_new_path(cr);
        roundedRect(cr, w / 2 - c, h / 2 - c, 2 * c, 2 * c, 6);
        fillLit(cr, h / 2 - c, h / 2 + c, hexColor(0x2B6B4A), 0.5);
        inkStroke(cr, 2.5);
        cairo_new_path(cr);
        saved(cr, [&] {
            cairo_translate(cr, w / 2, h / 2 + 2);
            cairo_scale(cr, c * 0.7, c * 0.25);
            cairo_arc(cr, 0, 0, 1, 0, 2 * PI);
        });
        setColor(cr, GREEN);
        cairo_fill(cr);
        // With y growing downward, the arc from PI to 2 * PI is the upper half circle. Filling
        // closes it along the flat side, which gives the saucer its dome.
        cairo_arc(cr, w / 2, h / 2 - 2, c * 0.32, PI, 2 * PI);
        setColor(cr, lighten(GREEN, 0.6));
        cairo_fill(cr);
        glow(cr, w / 2, h / 2, c * 0.9, GREEN, 0.5);
    } else {
        // Blueprint: a rolled sheet with a plane drawn on it.
        saved(cr, [&] {
            cairo_translate(cr, w / 2, h / 2);
            cairo_rotate(cr, -0.12);
            // Split into 6 columns and 5 rows, this size gives cells of about 0.103 s by 0.1 s,
            // nearly square.
            const double bw = s * 0.62, bh = s * 0.5;
            cairo_rectangle(cr, -bw / 2, -bh / 2, bw, bh);
            linearSource(cr, 0, -bh / 2, 0, bh / 2, {{0, hexColor(0x5AA8FF)}, {1, hexColor(0x1B4FA8)}});
            cairo_fill_preserve(cr);
            inkStroke(cr, 2.5);
            cairo_new_path(cr);
            setColor(cr, withAlpha(WHITE, 0.3));
            cairo_set_line_width(cr, 1);
            // The loops skip the first and last positions, since the sheet's outline already draws
            // those edges.
            for (int i = 1; i < 6; ++i) {
                cairo_move_to(cr, -bw / 2 + i * bw / 6, -bh / 2);
                cairo_line_to(cr, -bw / 2 + i * bw / 6, bh / 2);
            }
            for (int i = 1; i < 5; ++i) {
                cairo_move_to(cr, -bw / 2, -bh / 2 + i * bh / 5);
                cairo_line_to(cr, bw / 2, -bh / 2 + i * bh / 5);
            }
            cairo_stroke(cr);
            // The roll on the left edge.
            roundedRect(cr, -bw / 2 - 8, -bh / 2 - 6, 16, bh + 12, 8);
            // The roll is 16 px wide and centred on the sheet's left edge, reaching 6 px beyond it
            // above and below. Its gradient runs across the width to make it look round.
            linearSource(cr, -bw / 2 - 8, 0, -bw / 2 + 8, 0,
                         {{0, hexColor(0xBFE0FF)}, {0.5, hexColor(0x6FAEF5)}, {1, hexColor(0x2A5FB0)}});
            cairo_fill_preserve(cr);
            inkStroke(cr, 2);
            cairo_new_path(cr);
        });
        saved(cr, [&] {
            cairo_translate(cr, w * 0.53, h * 0.5);
            // The angle must match the sheet's, or the plane would not line up with the grid. Its
            // centre is a little right of the middle, away from the roll.
            cairo_rotate(cr, -0.12);
            cairo_scale(cr, 1, 1);
            cairo_set_line_width(cr, 2);
            cairo_move_to(cr, 0, -s * 0.18);
            cairo_line_to(cr, s * 0.04, -s * 0.04);
            cairo_line_to(cr, s * 0.18, s * 0.06);
            cairo_line_to(cr, s * 0.04, s * 0.06);
            cairo_line_to(cr, s * 0.03, s * 0.16);
            cairo_line_to(cr, -s * 0.03, s * 0.16);
            cairo_line_to(cr, -s * 0.04, s * 0.06);
            cairo_line_to(cr, -s * 0.18, s * 0.06);
            cairo_line_to(cr, -s * 0.04, -s * 0.04);
            cairo_close_path(cr);
            setColor(cr, withAlpha(WHITE, 0.9));
            cairo_stroke(cr);
        });
    }
}

namespace {

// The colour a strengthen resource's name gives it, by quality: green, blue, purple, orange, gold.
Color resourceColor(int quality, Color fallback) {
    // Qualities 1 to 5 override the shape's own colour.
    switch (quality) {
    case 1:
        return hexColor(0x3FCF5A);
    case 2:
        return hexColor(0x2F8CF0);
    case 3:
        return hexColor(0xA24CF0);
    case 4:
        return hexColor(0xFF8A1E);
    case 5:
        return hexColor(0xFFC928);
    // A variant below 10 has quality 0 and ends up here, so the shape keeps its own colour.
    default:
        return fallback;
    }
}

} // namespace

void paintResourceIcon(cairo_t* cr, double w, double h, int variant) {
    const double s = std::min(w, h);
    // variant packs two numbers: 32 means shape 2 with quality 3, and a plain 1 means shape 1 with
    // no quality. Shape digits other than 1 and 2 draw the gem.
    const int shape = variant % 10, quality = variant / 10;
    dropShadow(cr, w * 0.52, h * 0.8, s * 0.36, s * 0.12);
    if (shape == 1) {
        // Spar: a cluster of crystals.
        const Color c = resourceColor(quality, hexColor(0x4FE0D0));
        // The side crystals lean outward and are painted first, so the taller one in the middle
        // overlaps them.
        crystal(cr, w * 0.32, h * 0.82, s * 0.2, s * 0.42, -4, c);
        crystal(cr, w * 0.68, h * 0.82, s * 0.2, s * 0.46, 5, c);
        crystal(cr, w * 0.5, h * 0.84, s * 0.26, s * 0.7, 0, lighten(c, 0.15));
        glow(cr, w * 0.46, h * 0.3, s * 0.14, WHITE, 0.6);
    } else if (shape == 2) {
        const Color c = resourceColor(quality, hexColor(0x6C58B0));
        // Stone: a faceted ore chunk with glowing veins.
        cairo_new_path(cr);
        // The corners are fractions of the icon's width and height, in order round the chunk. The
        // first line_to acts as a move_to because the path is empty.
        const double pts[][2] = {{0.2, 0.6},   {0.28, 0.32}, {0.5, 0.2}, {0.76, 0.3},
                                 {0.84, 0.58}, {0.66, 0.8},  {0.34, 0.8}};
        for (const auto& p : pts)
            cairo_line_to(cr, w * p[0], h * p[1]);
        cairo_close_path(cr);
        linearSource(cr, w * 0.2, h * 0.2, w * 0.8, h * 0.8,
                     {{0, lighten(c, 0.5)}, {0.5, c}, {1, darken(c, 0.55)}});
        cairo_fill_preserve(cr);
        inkStroke(cr, 2.5);
        cairo_new_path(cr);
        // Two cracks meet at (0.48, 0.5), and the glow is centred on that same point, so moving
        // the junction means changing all three places.
        cairo_move_to(cr, w * 0.3, h * 0.4);
        cairo_line_to(cr, w * 0.48, h * 0.5);
        cairo_line_to(cr, w * 0.6, h * 0.38);
        cairo_move_to(cr, w * 0.48, h * 0.5);
        cairo_line_to(cr, w * 0.5, h * 0.7);
        cairo_line_to(cr, w * 0.7, h * 0.62);
        setColor(cr, lighten(c, 0.65));
        cairo_set_line_width(cr, 3);
        cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
        cairo_stroke(cr);
        glow(cr, w * 0.48, h * 0.5, s * 0.22, lighten(c, 0.4), 0.5);
        cairo_new_path(cr);
        // The first two corners are also corners of the chunk, so the highlight lies flush with
        // its upper left edge.
        cairo_move_to(cr, w * 0.28, h * 0.32);
        cairo_line_to(cr, w * 0.5, h * 0.2);
        cairo_line_to(cr, w * 0.42, h * 0.36);
        cairo_close_path(cr);
        setColor(cr, withAlpha(WHITE, 0.35));
        cairo_fill(cr);
    } else {
        // Gem: a brilliant cut seen from the side.
        const Color c = resourceColor(quality, hexColor(0xF2384A));
        // hw is half the width at mid, the widest level. In a 100 px square the gem is 72 px wide,
        // with its top at 26, its widest level at 42 and its point at 82.
        const double cx = w / 2, top = h * 0.26, mid = h * 0.42, bottom = h * 0.82, hw = s * 0.36;
        cairo_new_path(cr);
        cairo_move_to(cr, cx - hw * 0.55, top);
        cairo_line_to(cr, cx + hw * 0.55, top);
        cairo_line_to(cr, cx + hw, mid);
        cairo_line_to(cr, cx, bottom);
        cairo_line_to(cr, cx - hw, mid);
        cairo_close_path(cr);
        linearSource(cr, cx - hw, top, cx + hw, bottom,
                     {{0, lighten(c, 0.6)}, {0.4, c}, {1, darken(c, 0.5)}});
        cairo_fill_preserve(cr);
        inkStroke(cr, 2.5);
        cairo_new_path(cr);
        // The first line marks the widest level. The second runs from the top left corner down to
        // the point and back up to the top right, which draws the facets in one stroke.
        cairo_move_to(cr, cx - hw, mid);
        cairo_line_to(cr, cx + hw, mid);
        cairo_move_to(cr, cx - hw * 0.55, top);
        cairo_line_to(cr, cx - hw * 0.25, mid);
        cairo_line_to(cr, cx, bottom);
        cairo_line_to(cr, cx + hw * 0.25, mid);
        cairo_line_to(cr, cx + hw * 0.55, top);
        setColor(cr, withAlpha(INK, 0.55));
        cairo_set_line_width(cr, 1.5);
        cairo_stroke(cr);
        // The pale facet reuses the left corners of the outline and facet lines, so it must move
        // with them.
        cairo_move_to(cr, cx - hw * 0.55, top);
        cairo_line_to(cr, cx - hw * 0.1, top);
        cairo_line_to(cr, cx - hw * 0.25, mid);
        cairo_line_to(cr, cx - hw, mid);
        cairo_close_path(cr);
        setColor(cr, withAlpha(WHITE, 0.5));
        cairo_fill(cr);
        sparkle(cr, cx + hw * 0.5, top + 4, s * 0.12, WHITE);
    }
}

void paintBombIcon(cairo_t* cr, double w, double h, int variant) {
    const double s = std::min(w, h);
    // Variant 0 sets a smaller bomb on a red medallion. Other values draw a larger one alone with
    // a shadow: in a 100 px square it spans from 8 to about 81, and the shadow is centred at 86.
    if (variant == 0) {
        medallion(cr, w / 2, h / 2, s * 0.46, RED);
        bomb(cr, w / 2, h * 0.45, s * 0.24);
    } else {
        dropShadow(cr, w * 0.55, h * 0.86, s * 0.3, s * 0.08);
        bomb(cr, w / 2, h * 0.42, s * 0.34);
    }
}

void paintShieldIcon(cairo_t* cr, double w, double h, int variant) {
    const double s = std::min(w, h);
    medallion(cr, w / 2, h / 2, s * 0.46, AZURE);
    // A bubble around a small plane.
    drawPlane(cr, w / 2, h / 2 + 2, s * 0.42, PlaneShape::Dart, hexColor(0xDDE6F2), AZURE);
    cairo_new_path(cr);
    // The bubble goes over the plane, so its gradient is almost clear in the middle and reaches
    // 0.9 alpha towards the rim, which keeps the plane visible.
    cairo_arc(cr, w / 2, h / 2, s * 0.3, 0, 2 * PI);
    radialSource(cr, w / 2 - s * 0.08, h / 2 - s * 0.1, s * 0.05, s * 0.32,
                 {{0, withAlpha(WHITE, 0.05)},
                  {0.75, withAlpha(CYAN, 0.25)},
                  {1, withAlpha(lighten(CYAN, 0.6), 0.9)}});
    cairo_fill(cr);
    // The arc from 198 to 261 degrees lies at the upper left, inside the bubble's rim at 0.24 s
    // against 0.3 s.
    cairo_arc(cr, w / 2, h / 2, s * 0.24, PI * 1.1, PI * 1.45);
    setColor(cr, withAlpha(WHITE, 0.85));
    cairo_set_line_width(cr, 3);
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    cairo_stroke(cr);
}

} // namespace artgen
