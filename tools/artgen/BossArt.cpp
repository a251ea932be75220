/*
 * Paints the parts of five boss ships, and the pieces of a loading screen, with cairo into a w by
 * h box at the origin. Outlines and colours come from one table of looks in unit coordinates,
 * which each boss painter scales to its own box, so a boss keeps its colours across hull, wing,
 * core, engine, turret and plate. Hull, wing and engine take the boss number itself; core, turret
 * and plate take boss * 10 plus a state or kind in the last digit. Shapes are painted back to
 * front, so the order of the drawing blocks decides what covers what.
 */
#include "BossArt.h"

#include "Draw.h"
#include "Text.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <vector>

namespace artgen {

namespace {

constexpr double PI = 3.14159265358979323846;

// Holds unit coordinates in the tables but finished pixel positions in the wing painter, and
// nothing in the type tells the two apart.
struct Pt {
    double x, y;
};

// hull fills the big surfaces, trim the parts mounted on them, and glowColor the lights, the calm
// core and the engine flame. Both outlines are in unit space, so they stretch with the picture's
// width and height separately.
struct BossLook {
    Color hull, trim, glowColor;
    std::vector<Pt> half;     // right half of the hull: x 0..1 outward, y −1 stern (top) .. 1 nose (bottom)
    std::vector<Pt> wingHalf; // the left wing: x 0 tip .. 1 root, y −1 .. 1
};

// Boss numbers run from 1 to 5 and anything else is clamped, so 0 gives the first look and 9 the
// fifth. The table is built once and lives until the program ends, so callers may hold the
// reference.
const BossLook& look(int boss) {
    static const BossLook LOOKS[5] = {
        // 1: a crimson scorpion: a narrow waist, a wide carapace behind it and two pincers at the nose.
        {hexColor(0xB3263A),
         hexColor(0x5A6275),
         ORANGE,
         {{0, -0.9},
          {0.3, -1},
          {0.75, -0.82},
          {0.92, -0.45},
          {0.7, -0.12},
          {0.42, 0.05},
          {0.62, 0.28},
          {0.98, 0.55},
          {0.86, 0.98},
          {0.58, 0.7},
          {0.3, 0.56},
          {0.14, 0.8},
          {0, 0.7}},
         {{0, -0.1}, {0.18, -0.75}, {0.55, -1}, {1, -0.7}, {1, 0.2}, {0.6, 0.05}, {0.25, 0.55}, {0.08, 0.95}}},
        // 2: a plum carrier: a broad slab of a stern with squared, cut corners and a blunt bow.
        {hexColor(0x6A2E6E),
         hexColor(0x4A5060),
         hexColor(0xFF5FD2),
         {{0, -1}, {0.82, -1}, {1, -0.82}, {1, 0.3}, {0.86, 0.5}, {0.7, 0.5}, {0.56, 0.86}, {0.3, 1}, {0, 1}},
         {{0, 0.3}, {0.1, -0.4}, {1, -1}, {1, 0.6}, {0.35, 0.75}}},
        // 3: a gunmetal fortress: a cross of four armoured arms round a square keep.
        {hexColor(0x4E5868),
         hexColor(0x8A4A2A),
         hexColor(0xFF8A3A),
         {{0, -1},
          {0.3, -1},
          {0.34, -0.56},
          {0.66, -0.6},
          {1, -0.36},
          {1, 0.18},
          {0.66, 0.36},
          {0.34, 0.34},
          {0.32, 0.86},
          {0.14, 1},
          {0, 1}},
         {{0, -0.55}, {0.25, -1}, {1, -1}, {1, 1}, {0.25, 1}, {0, 0.55}}},
        // 4: an olive battleship: long, narrow and pointed, with a flared stern and sponsons amidships.
        {hexColor(0x5A6630),
         hexColor(0x8A5A2A),
         hexColor(0xFF7A1A),
         {{0, -1},
          {0.7, -0.98},
          {0.62, -0.6},
          {0.5, -0.3},
          {0.78, -0.1},
          {0.78, 0.22},
          {0.48, 0.36},
          {0.36, 0.72},
          {0.12, 1},
          {0, 1}},
         {{0, -0.1}, {0.2, -0.9}, {1, -1}, {1, 0.8}, {0.3, 0.7}}},
        // 5: a black dreadnought shaped like a manta: wide swept shoulders, a spear of a nose.
        {hexColor(0x2E2A3A),
         hexColor(0x8A1F3A),
         hexColor(0xFF3A5A),
         {{0, -0.82},
          {0.3, -1},
          {0.62, -0.86},
          {1, -0.5},
          {0.94, -0.2},
          {0.6, 0.1},
          {0.46, 0.5},
          {0.22, 0.78},
          {0.08, 1},
          {0, 1}},
         {{0, 0.1}, {0.3, -0.5}, {1, -1}, {0.8, -0.2}, {1, 0.9}, {0.45, 0.6}}},
    };
    return LOOKS[std::clamp(boss, 1, 5) - 1];
}

// Goes down the right half and back up the same points mirrored, giving one closed outline. Each
// list starts and ends at x = 0, which makes the halves meet on the centre line. With cx = 105 and
// sx = 100 a point at x 0.75 lands at 180 and its mirror at 30. It replaces the current path and
// neither fills nor strokes.
void hullPath(cairo_t* cr, double cx, double cy, double sx, double sy, const std::vector<Pt>& half) {
    cairo_new_path(cr);
    for (const auto& p : half)
        cairo_line_to(cr, cx + p.x * sx, cy + p.y * sy);
    for (auto it = half.rbegin(); it != half.rend(); ++it)
        cairo_line_to(cr, cx - it->x * sx, cy + it->y * sy);
    cairo_close_path(cr);
}

// Draws n + 1 dots, both ends included; n = 0 gives a single dot at the start instead of dividing
// by zero. The path should be empty on entry, since cairo joins an arc to an existing current
// point with a line.
void rivets(cairo_t* cr, double x0, double y0, double x1, double y1, int n) {
    for (int i = 0; i <= n; ++i) {
        const double t = n ? double(i) / n : 0;
        cairo_arc(cr, x0 + (x1 - x0) * t, y0 + (y1 - y0) * t, 1.8, 0, 2 * PI);
        setColor(cr, withAlpha(INK, 0.6));
        cairo_fill(cr);
    }
}

// Hazard stripes inside a rectangle.
void hazard(cairo_t* cr, double x, double y, double w, double h) {
    saved(cr, [&] {
        cairo_rectangle(cr, x, y, w, h);
        setColor(cr, hexColor(0x1A1A22));
        cairo_fill_preserve(cr);
        cairo_clip(cr);
        // Each stripe leans right by 0.6 h and is 0.6 h wide, and the step of 1.2 h leaves an
        // equal gap. At h = 10 that is 6 painted, 6 dark. Starting h to the left fills the left
        // corner, and the clip trims the overhang. h must be positive, or the loop would not
        // advance.
        for (double k = x - h; k < x + w + h; k += h * 1.2) {
            cairo_move_to(cr, k, y + h);
            cairo_line_to(cr, k + h * 0.6, y + h);
            cairo_line_to(cr, k + h * 1.2, y);
            cairo_line_to(cr, k + h * 0.6, y);
            cairo_close_path(cr);
        }
        setColor(cr, ORANGE); // hazard orange: gold is the player's
        cairo_fill(cr);
    });
}

// Only sets the gradient as the source; the caller still has to fill. The light end is at the
// first point and the dark end at the second. Passing 0 for both y values makes the shade vary
// across x alone, which gives ridges and barrels a rounded look.
void metalFill(cairo_t* cr, double x0, double y0, double x1, double y1, Color base) {
    linearSource(cr, x0, y0, x1, y1, {{0, lighten(base, 0.5)}, {0.4, base}, {1, darken(base, 0.55)}});
}

} // namespace

void paintBossHull(cairo_t* cr, double w, double h, int boss) {
    const BossLook& L = look(boss);
    // sx and sy are half the box less 5 pixels, room for the ink line around the outline. Every
    // position below is a fraction of them from the centre, so a deck detail keeps its place on a
    // picture of another size.
    const double cx = w / 2, cy = h / 2, sx = w / 2 - 5, sy = h / 2 - 5;
    saved(cr, [&] {
        hullPath(cr, cx, cy, sx, sy, L.half);
        metalFill(cr, cx - sx, cy - sy, cx + sx * 0.6, cy + sy, L.hull);
        cairo_fill_preserve(cr);
        inkStroke(cr, 3.5);
        cairo_new_path(cr);
        // From here to the matching restore all drawing is clipped to the hull, so bands, rivets
        // and deck parts can be laid out as if the hull were a rectangle. A cairo clip can only
        // shrink within a save level, so the restore is what ends it.
        cairo_save(cr);
        hullPath(cr, cx, cy, sx, sy, L.half);
        cairo_clip(cr);
        // Right half in shade; the light comes from the upper left.
        cairo_rectangle(cr, cx, cy - sy, sx, 2 * sy);
        setColor(cr, withAlpha(darken(L.hull, 0.6), 0.25));
        cairo_fill(cr);
        // Armour bands across the hull with seams and rivets.
        for (int k = 0; k < 5; ++k) {
            // The five bands run from 0.75 sy above the centre to 0.69 sy below it, as -0.75 + 4 *
            // 0.36 = 0.69.
            const double y = cy - sy * 0.75 + k * sy * 0.36;
            cairo_move_to(cr, cx - sx, y);
            cairo_line_to(cr, cx + sx, y);
            setColor(cr, withAlpha(INK, 0.55));
            cairo_set_line_width(cr, 1.6);
            cairo_stroke(cr);
            cairo_move_to(cr, cx - sx, y + 2);
            cairo_line_to(cr, cx + sx, y + 2);
            setColor(cr, withAlpha(WHITE, 0.18));
            cairo_set_line_width(cr, 1);
            cairo_stroke(cr);
            rivets(cr, cx - sx * 0.9, y + 6, cx + sx * 0.9, y + 6, 14);
        }
        // Each boss its own deck: what sits on the hull tells them apart as much as the outline does.
        const auto ridge = [&](double x, double y0, double y1, double halfWidth) {
            // roundedRect takes a width and a height, while the ridge is given by its centre line
            // and its two ends, hence the conversion. The cairo_new_path at the end keeps this
            // outline out of the next shape.
            roundedRect(cr, x - halfWidth, y0, 2 * halfWidth, y1 - y0, halfWidth * 0.7);
            metalFill(cr, x - halfWidth, 0, x + halfWidth, 0, L.trim);
            cairo_fill_preserve(cr);
            inkStroke(cr, 2);
            cairo_new_path(cr);
        };
        // y is the top of the first slot and n the number of slots going down. Slots are 0.06 sy
        // high every 0.14 sy, so five of them span 4 * 0.14 + 0.06 = 0.62 sy.
        const auto vents = [&](double x, double y, int n) {
            for (int k = 0; k < n; ++k) {
                roundedRect(cr, x - sx * 0.09, y + k * sy * 0.14, sx * 0.18, sy * 0.06, 3);
                setColor(cr, hexColor(0x10121A));
                cairo_fill(cr);
            }
        };
        const auto hatch = [&](double x, double y, double r) {
            cairo_arc(cr, x, y, r, 0, 2 * PI);
            radialSource(cr, x - r * 0.3, y - r * 0.3, 0, r * 1.2,
                         {{0, lighten(L.trim, 0.4)}, {0.6, L.trim}, {1, darken(L.trim, 0.5)}});
            cairo_fill_preserve(cr);
            inkStroke(cr, 2);
            cairo_new_path(cr);
            cairo_arc(cr, x, y, r * 0.45, 0, 2 * PI);
            setColor(cr, hexColor(0x10121A));
            cairo_fill(cr);
        };
        // The clamp matches the one in look(), so an out-of-range number gets the deck that
        // belongs to its colours. After it only 5 can reach the default branch.
        switch (std::clamp(boss, 1, 5)) {
        case 1: // twin tail ridges like a scorpion's, vents between
            // The ridges' inner edges lie at 0.22 - 0.08 = 0.14 sx from the centre and the vents
            // reach out to 0.09 sx, so the vents fit between them.
            ridge(cx - sx * 0.22, cy - sy * 0.95, cy + sy * 0.55, sx * 0.08);
            ridge(cx + sx * 0.22, cy - sy * 0.95, cy + sy * 0.55, sx * 0.08);
            vents(cx, cy - sy * 0.6, 5);
            break;
        case 2: // a flight deck with a dashed centre line, its control island off to the right
            roundedRect(cr, cx - sx * 0.26, cy - sy * 0.98, sx * 0.52, sy * 1.5, 6);
            setColor(cr, hexColor(0x22242E));
            cairo_fill(cr);
            for (double y = cy - sy * 0.9; y < cy + sy * 0.45; y += sy * 0.12) {
                cairo_rectangle(cr, cx - 2, y, 4, sy * 0.06);
                setColor(cr, withAlpha(WHITE, 0.7));
                cairo_fill(cr);
            }
            // The deck reaches 0.26 sx to either side, so lights at 0.23 sx sit just inside its
            // edge. The loop gives seven rows, from -0.85 to 0.35 sy.
            for (int side = -1; side <= 1; side += 2)
                for (double y = cy - sy * 0.85; y < cy + sy * 0.45; y += sy * 0.2)
                    glow(cr, cx + side * sx * 0.23, y, 4, L.glowColor, 0.9);
            roundedRect(cr, cx + sx * 0.38, cy - sy * 0.35, sx * 0.22, sy * 0.4, 5);
            metalFill(cr, cx + sx * 0.38, 0, cx + sx * 0.6, 0, L.trim);
            cairo_fill_preserve(cr);
            inkStroke(cr, 2);
            cairo_new_path(cr);
            vents(cx - sx * 0.5, cy - sy * 0.4, 3);
            break;
        case 3: // four pod hatches round a short spine, a radar dish on the left flank
            ridge(cx, cy - sy * 0.9, cy + sy * 0.2, sx * 0.12);
            // i % 2 picks the side and i < 2 the row: 0 and 1 are the left and right hatch of the
            // upper row, 2 and 3 those of the lower one.
            for (int i = 0; i < 4; ++i)
                hatch(cx + (i % 2 ? 1 : -1) * sx * 0.42, cy + (i < 2 ? -0.45 : 0.05) * sy, sx * 0.13);
            // The scaling serves only to squash the circle into an ellipse. The path is not part
            // of cairo's saved state, so it outlives the restore, and the gradient and ink line
            // that follow work in plain pixels.
            saved(cr, [&] {
                cairo_translate(cr, cx - sx * 0.66, cy + sy * 0.32);
                cairo_scale(cr, 1, 0.6);
                cairo_arc(cr, 0, 0, sx * 0.14, 0, 2 * PI);
            });
            linearSource(cr, cx - sx * 0.8, 0, cx - sx * 0.5, 0, {{0, WHITE}, {1, STEEL_DARK}});
            cairo_fill_preserve(cr);
            inkStroke(cr, 2);
            cairo_new_path(cr);
            break;
        case 4: // a long gun deck: the spine lined with small gun blisters
            ridge(cx, cy - sy * 0.95, cy + sy * 0.7, sx * 0.1);
            for (int side = -1; side <= 1; side += 2)
                for (int k = 0; k < 6; ++k) {
                    // Six blisters a side, from -0.8 to -0.8 + 5 * 0.24 = 0.4 sy. The little
                    // barrel is painted after its blister and starts at the blister's centre,
                    // pointing to the nose.
                    const double bx = cx + side * sx * 0.3, by = cy - sy * 0.8 + k * sy * 0.24;
                    cairo_arc(cr, bx, by, sx * 0.06, 0, 2 * PI);
                    fillLit(cr, by - sx * 0.06, by + sx * 0.06, STEEL);
                    inkStroke(cr, 1.5);
                    cairo_new_path(cr);
                    cairo_rectangle(cr, bx - 1.5, by, 3, sy * 0.09);
                    setColor(cr, INK);
                    cairo_fill(cr);
                }
            break;
        default: // a chevron-armoured dreadnought with its command tower off to the left
            // The middle point lies 0.16 sy lower than the ends, so the chevrons point to the
            // nose. They come before the tower, which covers part of them.
            for (int k = 0; k < 5; ++k) {
                const double y = cy - sy * 0.85 + k * sy * 0.28;
                cairo_move_to(cr, cx - sx * 0.6, y);
                cairo_line_to(cr, cx, y + sy * 0.16);
                cairo_line_to(cr, cx + sx * 0.6, y);
                setColor(cr, withAlpha(L.trim, 0.85));
                cairo_set_line_width(cr, sy * 0.04);
                cairo_stroke(cr);
            }
            roundedRect(cr, cx - sx * 0.56, cy - sy * 0.55, sx * 0.26, sy * 0.6, 6);
            metalFill(cr, cx - sx * 0.56, 0, cx - sx * 0.3, 0, hexColor(0x4A4658));
            cairo_fill_preserve(cr);
            inkStroke(cr, 2);
            cairo_new_path(cr);
            // The tower spans 0.56 to 0.30 sx left of the centre, so its lamps stand on its middle
            // line at 0.43. Moving the tower means moving these too.
            for (int k = 0; k < 3; ++k)
                glow(cr, cx - sx * 0.43, cy - sy * 0.45 + k * sy * 0.15, 5, L.glowColor, 0.9);
            vents(cx + sx * 0.42, cy - sy * 0.5, 4);
            break;
        }
        // Hazard bands near the stern and running lights along the edge.
        hazard(cr, cx - sx * 0.5, cy - sy * 0.92, sx * 0.3, sy * 0.07);
        hazard(cr, cx + sx * 0.2, cy - sy * 0.92, sx * 0.3, sy * 0.07);
        cairo_restore(cr);
        // Rim light on the upper-left edge.
        cairo_save(cr);
        hullPath(cr, cx, cy, sx, sy, L.half);
        cairo_clip(cr);
        hullPath(cr, cx - 2, cy - 2, sx, sy, L.half);
        setColor(cr, withAlpha(WHITE, 0.35));
        cairo_set_line_width(cr, 3);
        cairo_stroke(cr);
        cairo_restore(cr);
    });
    // These lights come after the clip has ended, so their halos can spread past the outline.
    // Going outward they step down towards the nose: (0.3, 0.2), (0.48, 0.32), (0.66, 0.44) in
    // units of sx and sy.
    for (int side = -1; side <= 1; side += 2)
        for (int k = 0; k < 3; ++k)
            glow(cr, cx + side * sx * (0.3 + 0.18 * k), cy + sy * (0.2 + 0.12 * k), 6, L.glowColor, 0.9);
    // The bridge: a dark glass dome with glowing windows near the nose.
    saved(cr, [&] {
        const double by = cy + sy * 0.45;
        // A unit circle is scaled into an ellipse, and the scale is undone before the stroke;
        // otherwise the ink line would be stretched along with it. The dome spans 0.31 to 0.59 sy,
        // short of the first boss's nose, which ends at 0.7 on the centre line.
        cairo_save(cr);
        cairo_translate(cr, cx, by);
        cairo_scale(cr, sx * 0.2, sy * 0.14);
        cairo_arc(cr, 0, 0, 1, 0, 2 * PI);
        cairo_restore(cr);
        linearSource(cr, cx, by - sy * 0.14, cx, by + sy * 0.14,
                     {{0, hexColor(0xFFB0A0)}, {0.3, hexColor(0xE0303A)}, {1, hexColor(0x400812)}});
        cairo_fill_preserve(cr);
        inkStroke(cr, 2.5);
        cairo_new_path(cr);
        glow(cr, cx, by, sx * 0.25, RED, 0.4);
    });
}

void paintBossWing(cairo_t* cr, double w, double h, int boss) {
    const BossLook& L = look(boss);
    // Wing counts differ: 2 carries two stacked fins, 4 a fan of three blades, 5 a blade and a canard.
    struct Blade {
        // Shrinks and shifts the wing outline in unit space. dx + scale is 1 or a little less,
        // 0.92 at the lowest, which keeps each blade's root at or near the right edge where the
        // hull is. Keep dy plus or minus scale within 1, or the blade leaves the picture.
        double scale, dx, dy;
    };
    static const std::vector<Blade> BLADES[5] = {
        {{1, 0, 0}},
        {{0.62, 0.38, -0.28}, {0.62, 0.3, 0.3}},
        {{1, 0, 0}},
        {{0.5, 0.5, -0.42}, {0.58, 0.4, 0.0}, {0.5, 0.5, 0.42}},
        {{0.9, 0.1, 0.08}, {0.36, 0.64, -0.6}},
    };
    const auto& blades = BLADES[std::clamp(boss, 1, 5) - 1];
    for (const Blade& b : blades) {
        // Maps unit coordinates to pixels with a 4 pixel margin for the ink. At w = 108 a point at
        // x 0.5 on a blade with scale 0.5 and dx 0.5 gives 4 + 0.75 * 100 = 79.
        const auto point = [&](const Pt& p) {
            return Pt{4 + (b.dx + p.x * b.scale) * (w - 8), h / 2 + (b.dy + p.y * b.scale) * (h / 2 - 4)};
        };
        saved(cr, [&] {
            cairo_new_path(cr);
            for (const auto& p : L.wingHalf) {
                const Pt q = point(p);
                cairo_line_to(cr, q.x, q.y);
            }
            cairo_close_path(cr);
            metalFill(cr, 0, 0, w * 0.5, h, L.hull);
            cairo_fill_preserve(cr);
            inkStroke(cr, 3);
            // The clip uses the blade outline, which must still be the current path after
            // inkStroke. Ribs, stripe and rivets are then laid out over the whole picture, and
            // only what falls on this blade shows.
            cairo_save(cr);
            cairo_clip(cr);
            // Ribs from root to tip, and a trim stripe along the leading edge.
            for (int k = 1; k < 5; ++k) {
                const double x = w * k / 5.0;
                cairo_move_to(cr, x, 0);
                cairo_line_to(cr, x - w * 0.1, h);
            }
            setColor(cr, withAlpha(INK, 0.45));
            cairo_set_line_width(cr, 1.6);
            cairo_stroke(cr);
            const Pt top = point({0, 0.4}), bottom = point({0, 0.56});
            // The stripe shrinks with the blade, so it gets a floor of 3 pixels. At h = 108 and
            // scale 0.36 it would be 0.16 * 0.36 * 50 = 2.88 high.
            cairo_rectangle(cr, 0, top.y, w, std::max(3.0, bottom.y - top.y));
            setColor(cr, withAlpha(L.trim, 0.9));
            cairo_fill(cr);
            rivets(cr, w * 0.1, point({0, -0.4}).y, w * 0.95, point({0, -0.6}).y, 10);
            cairo_restore(cr);
            cairo_new_path(cr);
        });
        // The first point of every wingHalf is the tip at x = 0, and the lamp relies on that
        // order. It sits 8 pixels inward and is painted after the clip is gone, so its halo is not
        // cut.
        glow(cr, point(L.wingHalf[0]).x + 8, point(L.wingHalf[0]).y, 10 * b.scale, L.glowColor, 1);
    }
}

void paintBossCore(cairo_t* cr, double w, double h, int variant) {
    // The last digit is the state and the rest the boss: 31 is boss 3 enraged, 30 the same boss
    // calm. Any last digit other than 1 counts as calm.
    const BossLook& L = look(variant / 10);
    const bool enraged = variant % 10 == 1;
    const Color c = enraged ? hexColor(0xFF3A2A) : L.glowColor;
    // The halo's radius is 0.36 * 1.35 = 0.486 of the shorter side, so it just fits inside the
    // picture.
    const double cx = w / 2, cy = h / 2, r = std::min(w, h) * 0.36;
    glow(cr, cx, cy, r * 1.35, c, 0.9);
    saved(cr, [&] {
        // A steel collar round the reactor.
        cairo_arc(cr, cx, cy, r, 0, 2 * PI);
        metalFill(cr, cx - r, cy - r, cx + r, cy + r, STEEL);
        cairo_fill_preserve(cr);
        inkStroke(cr, 2.5);
        cairo_new_path(cr);
        cairo_arc(cr, cx, cy, r * 0.7, 0, 2 * PI);
        radialSource(cr, cx - r * 0.15, cy - r * 0.2, 0, r * 0.75,
                     {{0, WHITE}, {0.35, lighten(c, 0.4)}, {1, darken(c, 0.3)}});
        cairo_fill(cr);
        // Eight short bars, 45 degrees apart, on the collar between the lens, which ends at 0.7 r,
        // and the rim. They are collected into one path and stroked together.
        for (int k = 0; k < 8; ++k) {
            const double a = k * PI / 4;
            cairo_move_to(cr, cx + r * 0.72 * std::cos(a), cy + r * 0.72 * std::sin(a));
            cairo_line_to(cr, cx + r * 0.95 * std::cos(a), cy + r * 0.95 * std::sin(a));
        }
        setColor(cr, INK);
        cairo_set_line_width(cr, 2);
        cairo_stroke(cr);
    });
}

void paintBossEngine(cairo_t* cr, double w, double h, int boss) {
    const Color c = look(boss).glowColor;
    glow(cr, w / 2, h * 0.75, w * 0.5, c, 0.9);
    saved(cr, [&] {
        // The flame stands on the bottom edge, half the width across, and narrows to a point at
        // the top. Its gradient runs the same way, from white at the base to fully transparent at
        // the tip, so the point fades out without an edge.
        cairo_move_to(cr, w * 0.25, h);
        cairo_curve_to(cr, w * 0.2, h * 0.5, w * 0.45, h * 0.2, w / 2, 0);
        cairo_curve_to(cr, w * 0.55, h * 0.2, w * 0.8, h * 0.5, w * 0.75, h);
        cairo_close_path(cr);
        linearSource(cr, 0, h, 0, 0, {{0, WHITE}, {0.3, lighten(c, 0.5)}, {1, withAlpha(c, 0)}});
        cairo_fill(cr);
    });
}

void paintBossTurret(cairo_t* cr, double w, double h, int variant) {
    // The last digit is the turret kind and the rest the boss, so a kind has to stay below 10 to
    // leave the boss number intact.
    const BossLook& L = look(variant / 10);
    const int kind = variant % 10;
    // The housing sits at the picture's centre, where the bone turns it; the barrels reach down from it.
    const double cx = w / 2, cy = h / 2, r = std::min(w * 0.36, h * 0.25);
    // A wreck uses the same centre and radius as a working turret, so it can take its place
    // without shifting. It returns before barrels, housing and the centre light.
    if (kind == TURRET_WRECK) {
        // A blown-out mount: a charred ring, bent stubs and embers.
        saved(cr, [&] {
            cairo_arc(cr, cx, cy, r, 0, 2 * PI);
            metalFill(cr, cx - r, cy - r, cx + r, cy + r, hexColor(0x3A3A44));
            cairo_fill_preserve(cr);
            inkStroke(cr, 2.5);
            cairo_new_path(cr);
            cairo_arc(cr, cx, cy, r * 0.55, 0, 2 * PI);
            setColor(cr, hexColor(0x14100E));
            cairo_fill(cr);
            cairo_move_to(cr, cx - r * 0.3, cy + r * 0.5);
            cairo_line_to(cr, cx - r * 0.55, cy + r * 1.2);
            cairo_move_to(cr, cx + r * 0.25, cy + r * 0.5);
            cairo_line_to(cr, cx + r * 0.1, cy + r * 1.0);
            setColor(cr, hexColor(0x2A2A30));
            cairo_set_line_width(cr, r * 0.25);
            cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
            cairo_stroke(cr);
        });
        glow(cr, cx, cy, r * 0.6, ORANGE, 0.7);
        glow(cr, cx + r * 0.4, cy - r * 0.3, r * 0.25, GOLD, 0.8);
        return;
    }
    // Barrels first, pointing down, so that the housing covers their roots.
    const auto barrel = [&](double x, double len, double thick) {
        // The barrel starts at the centre of the housing and runs down for len. The muzzle ring
        // begins 0.7 of the thickness before the end and is 0.5 high, which leaves 0.2 of the
        // barrel showing beyond it.
        roundedRect(cr, x - thick / 2, cy, thick, len, thick * 0.3);
        metalFill(cr, x - thick / 2, 0, x + thick / 2, 0, STEEL);
        cairo_fill_preserve(cr);
        inkStroke(cr, 2);
        cairo_new_path(cr);
        cairo_rectangle(cr, x - thick / 2 - 1.5, cy + len - thick * 0.7, thick + 3, thick * 0.5);
        setColor(cr, darken(STEEL_DARK, 0.2));
        cairo_fill_preserve(cr);
        inkStroke(cr, 1.5);
        cairo_new_path(cr);
    };
    // Longest barrel that still ends 3 pixels above the bottom edge, which leaves room for its ink
    // line. At h = 100 that is 47, while r is at most 25, so the barrel clears a round housing.
    const double reach = h - cy - 3;
    switch (kind) {
    case TURRET_CANNON:
        barrel(cx, reach, r * 0.5);
        break;
    case TURRET_TWIN:
        barrel(cx - r * 0.35, reach, r * 0.36);
        barrel(cx + r * 0.35, reach, r * 0.36);
        break;
    case TURRET_GATLING:
        barrel(cx - r * 0.3, reach * 0.9, r * 0.22);
        barrel(cx + r * 0.3, reach * 0.9, r * 0.22);
        barrel(cx, reach, r * 0.26);
        break;
    case TURRET_LASER:
        barrel(cx, reach * 0.8, r * 0.7);
        glow(cr, cx, cy + reach * 0.8, r * 0.6, L.glowColor, 0.9);
        break;
    // The missile box has no barrels. An unknown kind lands here too and still gets the boss's
    // housing below.
    default:
        break;
    }
    saved(cr, [&] {
        if (kind == TURRET_MISSILES) {
            roundedRect(cr, cx - r * 1.1, cy - r * 0.9, r * 2.2, r * 1.9, 8);
            metalFill(cr, cx - r, cy - r, cx + r, cy + r, L.trim);
            cairo_fill_preserve(cr);
            inkStroke(cr, 2.5);
            cairo_new_path(cr);
            for (int i = 0; i < 3; ++i)
                for (int j = 0; j < 3; ++j) {
                    cairo_arc(cr, cx + (i - 1) * r * 0.62, cy + (j - 1) * r * 0.55, r * 0.2, 0, 2 * PI);
                    setColor(cr, hexColor(0x14161E));
                    cairo_fill_preserve(cr);
                    setColor(cr, withAlpha(L.glowColor, 0.8));
                    cairo_set_line_width(cr, 1.5);
                    cairo_stroke(cr);
                }
            // Leaves only the lambda, not the function, so the box skips the housing but still
            // gets the glow painted at the end.
            return;
        }
        // The housing, lit from the upper left, with a coloured hatch: each boss its own shape (round,
        // cut square, square, octagon, hexagon), so its guns belong to it.
        const int sides = std::array<int, 5>{0, 8, 4, 8, 6}[static_cast<size_t>(std::clamp(variant / 10, 1, 5) - 1)];
        if (sides == 0) {
            cairo_arc(cr, cx, cy, r, 0, 2 * PI);
        } else {
            cairo_new_path(cr);
            // Starting half a side round gives the square and the octagon flat edges at top and
            // bottom, while the hexagon gets corners there. Corners lie on rr, so the flat sides
            // come closer to the centre: about 0.85 r for the square and 0.97 r for the octagon.
            const double turn = sides == 4 ? PI / 4 : PI / sides;
            const double rr = sides == 4 ? r * 1.2 : r * 1.05;
            for (int i = 0; i < sides; ++i)
                cairo_line_to(cr, cx + rr * std::cos(turn + i * 2 * PI / sides), cy + rr * std::sin(turn + i * 2 * PI / sides));
            cairo_close_path(cr);
        }
        metalFill(cr, cx - r, cy - r, cx + r, cy + r, L.trim);
        cairo_fill_preserve(cr);
        inkStroke(cr, 2.5);
        cairo_new_path(cr);
        cairo_arc(cr, cx, cy, r * 0.55, 0, 2 * PI);
        metalFill(cr, cx - r * 0.5, cy - r * 0.5, cx + r * 0.5, cy + r * 0.5, L.hull);
        cairo_fill_preserve(cr);
        inkStroke(cr, 1.5);
        cairo_new_path(cr);
        cairo_arc(cr, cx - r * 0.3, cy - r * 0.35, r * 0.18, 0, 2 * PI);
        setColor(cr, withAlpha(WHITE, 0.45));
        cairo_fill(cr);
    });
    glow(cr, cx, cy, r * 0.25, L.glowColor, 0.8);
}

void paintBossPlate(cairo_t* cr, double w, double h, int variant) {
    const BossLook& L = look(variant / 10);
    // As with the core, a last digit of 1 is the special state: 21 is the broken plate of boss 2,
    // and 20 the whole one.
    const bool broken = variant % 10 == 1;
    saved(cr, [&] {
        cairo_new_path(cr);
        cairo_move_to(cr, w * 0.15, 3);
        cairo_line_to(cr, w * 0.85, 3);
        cairo_line_to(cr, w - 3, h * 0.3);
        cairo_line_to(cr, w * 0.8, h - 3);
        cairo_line_to(cr, w * 0.2, h - 3);
        cairo_line_to(cr, 3, h * 0.3);
        cairo_close_path(cr);
        metalFill(cr, 0, 0, w * 0.6, h, broken ? hexColor(0x3A3840) : L.trim);
        cairo_fill_preserve(cr);
        inkStroke(cr, 2.5);
        cairo_new_path(cr);
        if (broken) {
            // Cracks and a burn mark: the plate that covered a turret is shot through.
            cairo_move_to(cr, w * 0.3, h * 0.1);
            cairo_line_to(cr, w * 0.45, h * 0.45);
            cairo_line_to(cr, w * 0.35, h * 0.7);
            // The second crack starts from the bend of the first, so the two fork at 0.45 w, 0.45
            // h. The ember glow at the end of the function is centred on the same point.
            cairo_move_to(cr, w * 0.45, h * 0.45);
            cairo_line_to(cr, w * 0.75, h * 0.55);
            setColor(cr, hexColor(0x0E0C0C));
            cairo_set_line_width(cr, 2.5);
            cairo_stroke(cr);
        } else {
            hazard(cr, w * 0.25, h * 0.62, w * 0.5, h * 0.12);
            rivets(cr, w * 0.22, h * 0.2, w * 0.78, h * 0.2, 4);
        }
    });
    if (broken) glow(cr, w * 0.45, h * 0.45, std::min(w, h) * 0.3, ORANGE, 0.6);
}

void paintLoadingPart(cairo_t* cr, double w, double h, int part) {
    const double cx = w / 2, cy = h / 2;
    // There is no default, so an unknown part leaves the picture as it was.
    switch (part) {
    case LOAD_RING:
        // A radar ring with tick marks and a bright sweep.
        saved(cr, [&] {
            const double r = std::min(w, h) * 0.46;
            cairo_arc(cr, cx, cy, r, 0, 2 * PI);
            setColor(cr, withAlpha(CYAN, 0.5));
            cairo_set_line_width(cr, 3);
            cairo_stroke(cr);
            for (int k = 0; k < 36; ++k) {
                // 36 ticks, 10 degrees apart. Every third is twice as long, 0.12 of the radius
                // instead of 0.06, which marks each 30 degrees.
                const double a = k * PI / 18, l = k % 3 ? 0.06 : 0.12;
                cairo_move_to(cr, cx + r * std::cos(a), cy + r * std::sin(a));
                cairo_line_to(cr, cx + r * (1 - l) * std::cos(a), cy + r * (1 - l) * std::sin(a));
            }
            setColor(cr, withAlpha(WHITE, 0.7));
            cairo_set_line_width(cr, 2);
            cairo_stroke(cr);
            // Angles in cairo grow clockwise on a picture whose y runs down, so this arc covers
            // the quarter from the top to the right.
            cairo_arc(cr, cx, cy, r * 0.92, -PI / 2, 0);
            setColor(cr, withAlpha(WHITE, 0.95));
            cairo_set_line_width(cr, 5);
            cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
            cairo_stroke(cr);
        });
        break;
    case LOAD_PLANE:
        drawHeroPlane(cr, cx, cy, std::min(w, h) * 0.9, 1);
        break;
    case LOAD_GLOW:
        glow(cr, cx, cy, std::min(w, h) / 2, CYAN, 0.8);
        break;
    case LOAD_TEXT:
        selectFont(cr, h * 0.6, Weight::Bold);
        drawFancyText(cr, "LOADING", cx, h * 0.72,
                      {{0, WHITE}, {0.55, hexColor(0xD8F4FF)}, {1, hexColor(0x6FC4FF)}}, 3);
        break;
    case LOAD_DOT:
        glow(cr, cx, cy, std::min(w, h) / 2, CYAN, 0.8);
        saved(cr, [&] {
            cairo_arc(cr, cx, cy, std::min(w, h) * 0.22, 0, 2 * PI);
            setColor(cr, WHITE);
            cairo_fill(cr);
        });
        break;
    }
}

} // namespace artgen
