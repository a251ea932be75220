/*
 * Paints the battle sprites: enemy planes, bullets, health bars, the player's plane and wingmen,
 * and effects such as flames and shields. Each painter gets a Cairo context, a canvas size and a
 * variant number that selects colours, shape or animation frame, and it scales its drawing to that
 * canvas. Enemy planes are driven by a table: a row names half an outline, which is mirrored into
 * a full hull, plus colours, engine and gun counts and one extra. The drawing is layered back to
 * front, and nothing is carried from one call to the next except constant tables.
 */
#include "BattleArt.h"

#include "Draw.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace artgen {

namespace {

constexpr double PI = 3.14159265358979323846;

// Used for hull outlines in unit coordinates; hullPath scales them to pixels.
struct Pt {
    double x, y;
};

// Enemy hulls, right halves in a unit box: x 0..1 outward, y −1 tail .. 1 nose (the nose points down).
const std::vector<Pt> HULL_FIGHTER = {{0, -0.9},   {0.22, -0.86}, {0.3, -0.5}, {0.95, -0.2}, {0.98, 0.05},
                                      {0.34, 0.1}, {0.24, 0.55},  {0.1, 0.88}, {0, 1}};
const std::vector<Pt> HULL_DART = {{0, -1},      {0.2, -0.9}, {0.24, -0.4}, {0.7, 0.1},
                                   {0.62, 0.32}, {0.2, 0.3},  {0.12, 0.8},  {0, 1}};
const std::vector<Pt> HULL_WING = {{0, -0.6},   {0.4, -0.66}, {1.0, -0.2}, {0.96, 0.14},
                                   {0.5, 0.06}, {0.26, 0.42}, {0, 0.7}};
const std::vector<Pt> HULL_GUNSHIP = {{0, -0.96},  {0.34, -0.94}, {0.46, -0.7}, {0.98, -0.52}, {1.0, -0.1},
                                      {0.62, 0.0}, {0.5, 0.5},    {0.3, 0.78},  {0.12, 0.96},  {0, 0.98}};
const std::vector<Pt> HULL_CARRIER = {{0, -0.9},   {0.5, -0.9},  {0.72, -0.72}, {0.76, 0.6},
                                      {0.56, 0.9}, {0.16, 0.96}, {0, 0.9}};
// The claws reach forward to y 0.9, level with the nose. Rows 6 and 102 share this outline, so a
// change here alters both enemies.
const std::vector<Pt> HULL_CLAW = {{0, -0.8},   {0.36, -0.9}, {0.62, -0.56}, {1.0, 0.3}, {0.86, 0.9},
                                   {0.64, 0.4}, {0.36, 0.3},  {0.2, 0.8},    {0, 0.9}};

// The wing tips at y -0.9 lie further back than the tail at -0.8, which gives the swept shape.
// Rows 2 and 17 both use it.
const std::vector<Pt> HULL_SCYTHE = {{0, -0.8},   {0.18, -0.85}, {0.3, -0.4},  {0.9, -0.9}, {1.0, -0.7},
                                     {0.5, 0.05}, {0.3, 0.4},    {0.12, 0.85}, {0, 0.95}};
const std::vector<Pt> HULL_ARROW = {{0, -1},       {0.16, -0.95}, {0.2, -0.5},  {0.62, -0.35},
                                    {0.66, -0.12}, {0.22, -0.05}, {0.2, 0.35},  {0.46, 0.5},
                                    {0.46, 0.64},  {0.14, 0.6},   {0.06, 0.95}, {0, 1}};
const std::vector<Pt> HULL_NEEDLE = {{0, -1},      {0.16, -0.95}, {0.62, -0.78}, {0.64, -0.55},
                                     {0.2, -0.45}, {0.18, 0.5},   {0.08, 0.9},   {0, 1}};
const std::vector<Pt> HULL_BAT = {{0, -0.55},  {0.3, -0.7},   {0.6, -0.55}, {1.0, -0.8}, {0.9, -0.2},
                                  {0.75, 0.0}, {0.55, -0.05}, {0.4, 0.25},  {0.2, 0.35}, {0, 0.75}};
const std::vector<Pt> HULL_MANTA = {{0, -0.7},   {0.5, -0.62}, {0.85, -0.3}, {1.0, 0.12},
                                    {0.8, 0.28}, {0.4, 0.3},   {0.2, 0.7},   {0, 0.88}};
const std::vector<Pt> HULL_HEX = {{0, -0.95},  {0.45, -0.95}, {0.8, -0.5},
                                  {0.8, 0.45}, {0.45, 0.95},  {0, 0.95}};
// The half carries a boom between about x 0.32 and 0.52, reaching back to -0.95 and forward to
// 0.8; mirroring turns it into the pair.
const std::vector<Pt> HULL_TWIN = {{0, -0.5},   {0.3, -0.5}, {0.32, -0.95}, {0.5, -0.95}, {0.52, -0.3},
                                   {1.0, -0.1}, {1.0, 0.1},  {0.52, 0.15},  {0.5, 0.7},   {0.36, 0.8},
                                   {0.32, 0.2}, {0.2, 0.3},  {0.12, 0.8},   {0, 0.9}};
const std::vector<Pt> HULL_CRESCENT = {{0, -0.3},   {0.4, -0.5}, {0.8, -0.4}, {1.0, -0.05}, {0.95, 0.6},
                                       {0.78, 0.2}, {0.5, 0.05}, {0.25, 0.4}, {0.12, 0.85}, {0, 0.9}};
const std::vector<Pt> HULL_FORTRESS = {{0, -0.95},   {0.3, -0.95}, {0.35, -0.75}, {0.7, -0.75},
                                       {0.72, -0.5}, {1.0, -0.35}, {1.0, 0.05},   {0.72, 0.15},
                                       {0.6, 0.55},  {0.35, 0.6},  {0.25, 0.9},   {0, 0.95}};
const std::vector<Pt> HULL_TRIDENT = {{0, -0.9},    {0.25, -0.9}, {0.35, -0.3}, {0.75, -0.35}, {0.92, 0.6},
                                      {0.78, 0.66}, {0.6, 0.1},   {0.35, 0.15}, {0.2, 0.75},   {0, 0.95}};
const std::vector<Pt> HULL_WARDEN = {{0, -0.8},   {0.5, -0.85}, {0.65, -0.6}, {1.0, -0.6},
                                     {1.0, -0.3}, {0.7, -0.2},  {0.7, 0.3},   {0.45, 0.6},
                                     {0.3, 0.5},  {0.15, 0.9},  {0, 0.95}};

enum class Extra { None, Turret, Pods, Cargo };

// One row of the enemy table. The row is found by its number and not by its position, so rows can
// be reordered, except that the first one also serves as the fallback for unknown numbers.
struct EnemyLook {
    int number;
    // Points at one of the outlines above without owning it. It is dereferenced without a test, so
    // a row must not leave it null.
    const std::vector<Pt>* hull;
    Color body, accent;
    double scaleX, scaleY; // of the box
    // Engines are spread evenly about the centre line; 0 draws none.
    int engines;
    // Counts pairs: 2 gives four barrels, at 0.42 and 0.62 of the half width, with the outer
    // muzzles set a little further back from the nose.
    int guns; // barrels under the wings, in pairs
    Extra extra;
};

// These colours are copied into the table below, so they have to be defined before it.
const Color CRIMSON = hexColor(0xC22E45);
const Color PLUM = hexColor(0x6E3396);
const Color GUNMETAL = hexColor(0x5A6275);
const Color RUST = hexColor(0xB5562B);
const Color OLIVE = hexColor(0x6F7A3A);
const Color MAROON = hexColor(0x8A1F3A);
const Color AMBER = hexColor(0xFF8A3A); // hot trim, kept well away from the player's gold

// Every family its own outline; the body colours stay crimson, plum, gunmetal, rust, maroon and olive and
// the trim hot (orange, amber, red, pink), so that no enemy wears the player's gold.
const EnemyLook ENEMY_LOOKS[] = {
    {1, &HULL_FIGHTER, CRIMSON, ORANGE, 0.95, 0.9, 1, 1, Extra::None},
    {2, &HULL_SCYTHE, PLUM, hexColor(0xFF5FD2), 0.95, 0.9, 2, 1, Extra::None},
    {3, &HULL_ARROW, GUNMETAL, RED, 0.95, 0.92, 1, 1, Extra::None},
    {4, &HULL_DART, RUST, AMBER, 0.8, 0.98, 1, 0, Extra::None},
    {5, &HULL_NEEDLE, MAROON, ORANGE, 0.8, 0.98, 1, 0, Extra::None},
    {6, &HULL_CLAW, PLUM, ORANGE, 0.92, 0.92, 2, 1, Extra::None},
    {7, &HULL_WING, CRIMSON, AMBER, 0.98, 0.8, 2, 1, Extra::None},
    {8, &HULL_BAT, OLIVE, RED, 0.98, 0.84, 2, 1, Extra::None},
    {9, &HULL_GUNSHIP, GUNMETAL, ORANGE, 0.96, 0.94, 3, 2, Extra::Turret},
    {10, &HULL_MANTA, MAROON, AMBER, 0.95, 0.95, 2, 2, Extra::Pods},
    {11, &HULL_CARRIER, OLIVE, RED, 0.9, 0.96, 2, 0, Extra::Cargo},
    {12, &HULL_HEX, RUST, ORANGE, 0.9, 0.96, 2, 0, Extra::Cargo},
    {13, &HULL_TWIN, PLUM, hexColor(0xFF5FD2), 0.96, 0.94, 2, 2, Extra::Turret},
    {14, &HULL_CRESCENT, CRIMSON, AMBER, 0.98, 0.96, 3, 2, Extra::Turret},
    {15, &HULL_FORTRESS, GUNMETAL, RED, 0.92, 0.96, 2, 0, Extra::Cargo},
    {16, &HULL_TRIDENT, CRIMSON, ORANGE, 0.98, 0.96, 3, 2, Extra::Pods},
    {17, &HULL_SCYTHE, MAROON, hexColor(0xFF5FD2), 0.98, 0.96, 2, 2, Extra::Turret},
    {101, &HULL_WARDEN, GUNMETAL, AMBER, 0.98, 0.9, 3, 2, Extra::Pods},
    {102, &HULL_CLAW, OLIVE, ORANGE, 0.98, 0.96, 3, 2, Extra::Turret},
    {103, &HULL_FORTRESS, PLUM, RED, 0.98, 0.96, 3, 2, Extra::Pods},
};

// Walks the half outline down the right side, then backwards up the left with x negated. With cx
// 50 and sx 40, a point at x 0.95 becomes 88 and 12. An outline must start and end at x 0, or the
// two halves would be joined by a flat edge at tail or nose. After cairo_new_path the first
// line_to acts as a move_to.
void hullPath(cairo_t* cr, double cx, double cy, double sx, double sy, const std::vector<Pt>& half) {
    cairo_new_path(cr);
    for (const auto& p : half)
        cairo_line_to(cr, cx + p.x * sx, cy + p.y * sy);
    for (auto it = half.rbegin(); it != half.rend(); ++it)
        cairo_line_to(cr, cx - it->x * sx, cy + it->y * sy);
    cairo_close_path(cr);
}

// A gun barrel pointing down, its muzzle at (x, y).
void barrel(cairo_t* cr, double x, double y, double len, double thick) {
    saved(cr, [&] {
        // The body extends upwards from the muzzle, so callers place the tip and len sets how far
        // back the root lies.
        roundedRect(cr, x - thick / 2, y - len, thick, len, thick * 0.3);
        linearSource(cr, x - thick / 2, 0, x + thick / 2, 0,
                     {{0, lighten(STEEL, 0.5)}, {0.5, STEEL}, {1, STEEL_DARK}});
        cairo_fill_preserve(cr);
        inkStroke(cr, LINE_THIN);
        cairo_new_path(cr);
        // A dark band just behind the muzzle, 1 px wider than the barrel on both sides so that it
        // stands out as a collar.
        cairo_rectangle(cr, x - thick / 2 - 1, y - thick * 0.8, thick + 2, thick * 0.5);
        setColor(cr, darken(STEEL_DARK, 0.3));
        cairo_fill(cr);
    });
}

// A round gun turret seen from above, its barrel pointing down.
void turretDome(cairo_t* cr, double cx, double cy, double r, Color accent) {
    // The muzzle sits 1.9 r below the centre and the barrel is 1.4 r long, so its root is at 0.5
    // r, inside the dome. Painting the dome afterwards hides that root.
    barrel(cr, cx, cy + r * 1.9, r * 1.4, r * 0.45);
    saved(cr, [&] {
        cairo_arc(cr, cx, cy, r, 0, 2 * PI);
        linearSource(cr, cx - r, cy - r, cx + r, cy + r,
                     {{0, lighten(STEEL, 0.6)}, {0.5, STEEL}, {1, STEEL_DARK}});
        cairo_fill_preserve(cr);
        inkStroke(cr, LINE_THIN + 0.5);
        cairo_new_path(cr);
        cairo_arc(cr, cx, cy, r * 0.45, 0, 2 * PI);
        setColor(cr, accent);
        cairo_fill(cr);
        glow(cr, cx, cy, r * 0.7, accent, 0.6);
    });
}

} // namespace

void paintEnemyPlane(cairo_t* cr, double w, double h, int variant) {
    // A variant with no row in the table keeps this first look instead of failing.
    const EnemyLook* look = &ENEMY_LOOKS[0];
    for (const auto& l : ENEMY_LOOKS)
        if (l.number == variant) look = &l;
    const double cx = w / 2, cy = h / 2;
    // Half extents of the hull in pixels. The 4 px taken off leave room for the outline: at w 100
    // and scaleX 0.95 the half width is 47.5 - 4 = 43.5.
    const double sx = w / 2 * look->scaleX - 4, sy = h / 2 * look->scaleY - 4;
    const auto& half = *look->hull;
    // Engines at the tail (top): a red-hot glow behind the hull.
    for (int e = 0; e < look->engines; ++e) {
        // Centres the row of engines: three give offsets of -1, 0 and 1 steps, two give -0.5 and
        // 0.5, with a step of 0.36 of the half width.
        const double ex = look->engines == 1 ? 0 : (e - (look->engines - 1) / 2.0) * sx * 0.36;
        glow(cr, cx + ex, cy - sy * 0.95, sx * 0.2, ORANGE, 0.9);
        glow(cr, cx + ex, cy - sy * 0.98, sx * 0.1, hexColor(0xFFB070), 0.8);
    }
    // Gun barrels under the wings, drawn before the hull so that their roots hide.
    for (int g = 0; g < look->guns; ++g)
        for (int side = -1; side <= 1; side += 2)
            barrel(cr, cx + side * sx * (0.42 + 0.2 * g), cy + sy * (0.45 - 0.12 * g), sy * 0.38, sx * 0.1);
    saved(cr, [&] {
        hullPath(cr, cx, cy, sx, sy, half);
        linearSource(cr, cx - sx, cy - sy, cx + sx * 0.7, cy + sy,
                     {{0, lighten(look->body, 0.5)}, {0.45, look->body}, {1, darken(look->body, 0.5)}});
        cairo_fill_preserve(cr);
        inkStroke(cr, std::max(2.0, w * 0.022));
        cairo_new_path(cr);
        // A Cairo clip can be narrowed but not widened again, so this save and the restore at the
        // end of the block are what lift it. Without them the extras and cockpit would be cut to
        // the hull as well.
        cairo_save(cr);
        // The path is built again because it was cleared after the outline; cairo_clip then uses
        // it up, leaving an empty path for the shading.
        hullPath(cr, cx, cy, sx, sy, half);
        cairo_clip(cr);
        // Shade the right half; armour seams and hazard stripes across the wings.
        cairo_rectangle(cr, cx, cy - sy, sx, 2 * sy);
        setColor(cr, withAlpha(darken(look->body, 0.6), 0.3));
        cairo_fill(cr);
        setColor(cr, withAlpha(INK, 0.45));
        cairo_set_line_width(cr, 1.2);
        // Both sides go into one path and are stroked together, so colour and line width are set
        // once.
        for (int side = -1; side <= 1; side += 2) {
            cairo_move_to(cr, cx + side * sx * 0.28, cy - sy * 0.7);
            cairo_line_to(cr, cx + side * sx * 0.28, cy + sy * 0.4);
            cairo_move_to(cr, cx + side * sx * 0.3, cy - sy * 0.1);
            cairo_line_to(cr, cx + side * sx * 0.95, cy - sy * 0.05);
        }
        cairo_stroke(cr);
        setColor(cr, look->accent);
        cairo_set_line_width(cr, sx * 0.08);
        for (int side = -1; side <= 1; side += 2) {
            cairo_move_to(cr, cx + side * sx * 0.55, cy - sy * 0.35);
            cairo_line_to(cr, cx + side * sx * 0.9, cy - sy * 0.15);
        }
        cairo_stroke(cr);
        // Rim light along the upper-left edge.
        hullPath(cr, cx - 1.5, cy - 1.5, sx, sy, half);
        setColor(cr, withAlpha(WHITE, 0.35));
        cairo_set_line_width(cr, 2);
        cairo_stroke(cr);
        cairo_restore(cr);
    });
    // Extras that say what the plane is for.
    if (look->extra == Extra::Pods)
        for (int side = -1; side <= 1; side += 2)
            saved(cr, [&] {
                // Pods are painted after the hull clip is lifted, so they may overhang the wing
                // edge.
                const double px = cx + side * sx * 0.62, py = cy - sy * 0.2;
                roundedRect(cr, px - sx * 0.12, py - sy * 0.3, sx * 0.24, sy * 0.6, sx * 0.1);
                fillLit(cr, py - sy * 0.3, py + sy * 0.3, STEEL);
                inkStroke(cr, LINE_THIN + 0.5);
                cairo_new_path(cr);
                for (int k = 0; k < 3; ++k) {
                    // Three dark ports in a column, at 0.2, 0.04 and -0.12 of the half height from
                    // the pod's centre.
                    cairo_arc(cr, px, py + sy * 0.2 - k * sy * 0.16, sx * 0.045, 0, 2 * PI);
                    setColor(cr, INK);
                    cairo_fill(cr);
                }
            });
    if (look->extra == Extra::Cargo)
        saved(cr, [&] {
            // The box sits towards the tail: with sy 50, bh is 40, so it runs from 24 above the
            // centre to 16 below, with the seam and lock 8 above.
            const double bw = sx * 0.9, bh = sy * 0.8;
            roundedRect(cr, cx - bw / 2, cy - bh * 0.6, bw, bh, 6);
            fillLit(cr, cy - bh * 0.6, cy + bh * 0.4, look->accent, 0.4, 0.4);
            inkStroke(cr, LINE);
            cairo_new_path(cr);
            // A lid seam and a glowing lock: this one carries loot.
            cairo_move_to(cr, cx - bw / 2, cy - bh * 0.2);
            cairo_line_to(cr, cx + bw / 2, cy - bh * 0.2);
            setColor(cr, withAlpha(INK, 0.6));
            cairo_set_line_width(cr, 2);
            cairo_stroke(cr);
            glow(cr, cx, cy - bh * 0.2, bw * 0.3, RED, 0.6);
            litStar(cr, cx, cy - bh * 0.2, bw * 0.16, hexColor(0xFF6A3A));
        });
    if (look->extra == Extra::Turret) turretDome(cr, cx, cy - sy * 0.1, sx * 0.2, look->accent);
    // The cockpit: a hot red eye near the nose, so that every enemy looks back at the player.
    saved(cr, [&] {
        // Moves the eye forward to clear the turret's barrel. With sx and sy at 50 the muzzle ends
        // 14 below the centre; at 0.3 the eye would begin at 5, at 0.45 it begins at 12.5.
        const double ky = cy + sy * (look->extra == Extra::Turret ? 0.45 : 0.3);
        // A unit circle under a scale makes the ellipse. The path keeps its shape after the
        // restore, and stroking in plain coordinates gives the outline an even width.
        cairo_save(cr);
        cairo_translate(cr, cx, ky);
        cairo_scale(cr, sx * 0.13, sy * 0.2);
        cairo_arc(cr, 0, 0, 1, 0, 2 * PI);
        cairo_restore(cr);
        linearSource(cr, cx, ky - sy * 0.2, cx, ky + sy * 0.2,
                     {{0, hexColor(0xFFE2B0)}, {0.35, hexColor(0xFF4A3A)}, {1, hexColor(0x5A0A1A)}});
        cairo_fill_preserve(cr);
        inkStroke(cr, LINE_THIN + 0.5);
        cairo_new_path(cr);
        glow(cr, cx, ky, sx * 0.18, RED, 0.45);
    });
}

void paintEnemyBullet(cairo_t* cr, double w, double h, int variant) {
    // Hot colours only (red, magenta, orange, rose), round, with a dark rim and a white core: the player's
    // shots are cool, long and rimless.
    static const Color HUES[7] = {hexColor(0xFF2E4D), hexColor(0xFF3FD0), hexColor(0xFF7A1A),
                                  hexColor(0xE0306A), hexColor(0xFF4F7E), hexColor(0xFF5A14),
                                  hexColor(0xFF1A1A)};
    // Variants count from 1 and the hues repeat after seven, so 9 takes the second hue. The
    // variant must be at least 1, since 0 would index before the array.
    const Color c = HUES[(variant - 1) % 7];
    const int form = (variant - 1) / 7; // 0 round orbs, 1 spiky orbs and ovals
    const double cx = w / 2, cy = h / 2, r = std::min(w, h) * 0.5;
    // A soft halo of the bullet's own hue, added light, so that it reads on dark and bright backdrops alike.
    saved(cr, [&] {
        cairo_set_operator(cr, CAIRO_OPERATOR_ADD);
        radialSource(cr, cx, cy, r * 0.3, r * 0.98,
                     {{0, withAlpha(lighten(c, 0.2), 0.75)},
                      {0.35, withAlpha(c, 0.42)},
                      {0.7, withAlpha(c, 0.12)},
                      {1, withAlpha(c, 0)}});
        cairo_arc(cr, cx, cy, r, 0, 2 * PI);
        cairo_fill(cr);
    });
    saved(cr, [&] {
        // Variants 1 to 7 are plain circles, and so are the even ones after them; the odd ones
        // from 9 up take the star path.
        if (form == 0 || variant % 2 == 0) {
            cairo_arc(cr, cx, cy, r * 0.56, 0, 2 * PI);
        } else {
            starPath(cr, cx, cy, r * 0.64, r * 0.4, 8, variant * 0.3);
        }
        // The inner circle of the gradient sits up and to the left of the centre, so the white
        // core looks lit from that side.
        radialSource(cr, cx - r * 0.12, cy - r * 0.15, 0, r * 0.6,
                     {{0, WHITE}, {0.35, lighten(c, 0.55)}, {0.8, c}, {1, darken(c, 0.35)}});
        cairo_fill_preserve(cr);
        setColor(cr, darken(c, 0.65));
        // The rim scales with the bullet but keeps a minimum: r 20 gives 2.4, while r 8 would give
        // 0.96 and is raised to 1.5.
        cairo_set_line_width(cr, std::max(1.5, r * 0.12));
        cairo_stroke(cr);
        cairo_arc(cr, cx - r * 0.15, cy - r * 0.18, r * 0.16, 0, 2 * PI);
        setColor(cr, withAlpha(WHITE, 0.9));
        cairo_fill(cr);
    });
}

void paintEnemyHpBar(cairo_t* cr, double w, double h, int variant) {
    // Paints both parts into one shared picture by calling this function again with 0 and 1.
    // HP_BAR_BOTH must therefore be neither of those values, or the calls would not end.
    if (variant == HP_BAR_BOTH) {
        // Each part as on its own canvas, ringed by a copy of its edge pixels: the window's smoothing then
        // reads at a part's edge what it read at its own texture's edge.
        auto part = [&](int x, int y, int pw, int ph, int v) {
            // Nine passes, one for the part itself and eight for its ring; the clip limits a pass
            // to its own cell, which is 1 px thick at the sides and a single pixel at the corners.
            for (int dy = -1; dy <= 1; ++dy)
                for (int dx = -1; dx <= 1; ++dx)
                    saved(cr, [&] {
                        const int bx = dx < 0 ? x - 1 : dx == 0 ? x : x + pw;
                        const int by = dy < 0 ? y - 1 : dy == 0 ? y : y + ph;
                        cairo_rectangle(cr, bx, by, dx == 0 ? pw : 1, dy == 0 ? ph : 1);
                        cairo_clip(cr);
                        // Shifting the picture by one pixel brings its border pixels into the
                        // ring. For a part 96 wide at x 0, the right strip at 96 shows column 95,
                        // the last one.
                        cairo_translate(cr, x + dx, y + dy);
                        paintEnemyHpBar(cr, pw, ph, v);
                    });
        };
        part(0, 0, HP_BAR_FRAME_W, HP_BAR_FRAME_H, 0);
        // The ring needs a pixel around both parts, so with the fill below the frame HP_BAR_FILL_Y
        // has to be at least HP_BAR_FRAME_H + 2 to keep the rings apart.
        part(0, HP_BAR_FILL_Y, HP_BAR_FILL_W, HP_BAR_FILL_H, 1);
        return;
    }
    if (variant == 0) {
        saved(cr, [&] {
            roundedRect(cr, 1, 1, w - 2, h - 2, h / 2 - 1);
            setColor(cr, hexColor(0x1A0A14, 0.85));
            cairo_fill_preserve(cr);
            setColor(cr, INK);
            cairo_set_line_width(cr, 1.5);
            cairo_stroke(cr);
        });
        return;
    }
    saved(cr, [&] {
        roundedRect(cr, 0, 0, w, h, h / 2);
        linearSource(cr, 0, 0, 0, h, {{0, hexColor(0xFF9AA6)}, {0.5, RED}, {1, hexColor(0x9A1024)}});
        cairo_fill(cr);
        // The highlight starts and stops half a height from the ends, which keeps it off the round
        // caps. It needs w to be greater than h.
        cairo_rectangle(cr, h / 2, 1, w - h, h * 0.3);
        setColor(cr, withAlpha(WHITE, 0.45));
        cairo_fill(cr);
    });
}

void paintPlayerPlane(cairo_t* cr, double w, double h, int variant) {
    const double size = std::min(w, h) * 0.86;
    // The blue halo tells the player's plane from every enemy at a glance; it fades out inside the sprite.
    glow(cr, w / 2, h / 2, std::min(w, h) * 0.46, CYAN, 0.22);
    // Out-of-range variants take the nearest line: 0 becomes 1 and 9 becomes 4.
    drawHeroPlane(cr, w / 2, h / 2, size, std::clamp(variant, 1, 4));
}

void paintWingman(cairo_t* cr, double w, double h, int variant) {
    static const Color ACCENTS[4] = {CYAN, CYAN, GREEN, PURPLE};
    // Limits the index to 1 to 3; slot 0 of the array is there so that the variant can be used as
    // an index directly.
    const int s = std::clamp(variant, 1, 3);
    glow(cr, w / 2, h / 2, std::min(w, h) * 0.5, CYAN, 0.2);
    drawPlane(cr, w / 2, h / 2, std::min(w, h) * 0.9, PlaneShape::Drone, hexColor(0xE8F2FF), ACCENTS[s]);
}

void paintGunPoint(cairo_t* cr, double w, double h, int variant) {
    const Color c = variant == 2 ? PURPLE : variant == 3 ? ORANGE : variant == 4 ? GOLD : CYAN;
    glow(cr, w / 2, h / 2, std::min(w, h) * 0.5, c, 0.9);
    saved(cr, [&] {
        cairo_arc(cr, w / 2, h / 2, std::min(w, h) * 0.16, 0, 2 * PI);
        setColor(cr, WHITE);
        cairo_fill(cr);
    });
}

void paintPlaneGlow(cairo_t* cr, double w, double h, int variant) {
    // The clamp allows indexes 1 to 5, so QUALITY must have at least six entries.
    const Color c = QUALITY[std::clamp(variant, 1, 5)];
    saved(cr, [&] {
        cairo_translate(cr, w / 2, h / 2);
        // Flattens the halo and ring into an ellipse. The ring is stroked while this scale is
        // active, so its line is 5 px thick at the sides and 2.75 at top and bottom, like a ring
        // seen at a slant.
        cairo_scale(cr, 1, 0.55);
        glow(cr, 0, 0, w * 0.48, c, 0.5);
        cairo_arc(cr, 0, 0, w * 0.36, 0, 2 * PI);
        cairo_set_line_width(cr, 5);
        setColor(cr, withAlpha(lighten(c, 0.3), 0.8));
        cairo_stroke(cr);
    });
}

void paintJetFlame(cairo_t* cr, double w, double h, int variant) {
    // The flicker frames of the jet atlas burn white-orange like the main exhaust.
    const int tint = variant >= 10 ? 0 : variant;
    const int frame = variant >= 10 ? variant - 10 : 0;
    const Color c = tint == 1 ? AZURE : tint == 2 ? PURPLE : ORANGE;
    // The remainder mixes up the order of lengths so that the flame flickers instead of growing
    // steadily: frames 0 to 3 give 0.80, 0.98, 0.92 and 0.86 of h, then repeat. The longest still
    // fits the canvas.
    const double len = h * (0.8 + 0.06 * ((frame * 7) % 4));
    glow(cr, w / 2, h * 0.2, w * 0.45, c, 0.8);
    saved(cr, [&] {
        cairo_new_path(cr);
        cairo_move_to(cr, w * 0.2, h * 0.05);
        cairo_curve_to(cr, w * 0.2, len * 0.5, w * 0.45, len * 0.8, w / 2, len);
        cairo_curve_to(cr, w * 0.55, len * 0.8, w * 0.8, len * 0.5, w * 0.8, h * 0.05);
        cairo_close_path(cr);
        // Fades to nothing exactly at len, so the gradient follows the length of the frame and the
        // tip stays soft.
        linearSource(cr, 0, 0, 0, len, {{0, WHITE}, {0.3, lighten(c, 0.5)}, {1, withAlpha(c, 0)}});
        cairo_fill(cr);
    });
}

void paintPotSpark(cairo_t* cr, double w, double h, int variant) {
    // Variant 1 is the larger spark; other values draw a smaller one.
    glow(cr, w / 2, h / 2, std::min(w, h) * (variant == 1 ? 0.5 : 0.38), CYAN, 0.9);
    sparkle(cr, w / 2, h / 2, std::min(w, h) * (variant == 1 ? 0.4 : 0.3), WHITE);
}

void paintShieldBubble(cairo_t* cr, double w, double h, int variant) {
    // The variant packs two numbers: 23 means kind 2, frame 3.
    const int n = variant / 10, frame = variant % 10;
    const Color c = n == 2 ? hexColor(0x9A7BFF) : n == 3 ? GOLD : CYAN;
    const double cx = w / 2, cy = h / 2, r = std::min(w, h) * 0.46;
    // Frames count from 1 and advance by 45 degrees, so eight of them take the bright arc once
    // around.
    const double phase = (frame - 1) * PI / 4;
    saved(cr, [&] {
        cairo_arc(cr, cx, cy, r, 0, 2 * PI);
        // The gradient starts at 0.55 r and is clear there, which leaves the plane inside visible.
        // The stop at 0.75 falls at about 0.89 r, so the colour gathers near the rim.
        radialSource(
            cr, cx, cy, r * 0.55, r,
            {{0, withAlpha(c, 0)}, {0.75, withAlpha(c, 0.28)}, {1, withAlpha(lighten(c, 0.4), 0.8)}});
        cairo_fill(cr);
        // A hexagon lattice band and a bright arc that runs around with the frames.
        cairo_set_line_width(cr, 2.5);
        setColor(cr, withAlpha(WHITE, 0.85));
        cairo_arc(cr, cx, cy, r * 0.93, phase, phase + PI * 0.5);
        cairo_stroke(cr);
        setColor(cr, withAlpha(lighten(c, 0.5), 0.5));
        // A shorter, dimmer arc starts opposite the bright one and turns with it.
        cairo_arc(cr, cx, cy, r * 0.93, phase + PI, phase + PI * 1.3);
        cairo_stroke(cr);
        cairo_set_line_width(cr, 1);
        setColor(cr, withAlpha(WHITE, 0.18));
        for (int k = 0; k < 6; ++k) {
            // Six spokes 60 degrees apart, turning at a quarter of the arc's speed: 11.25 degrees
            // per frame.
            const double a = phase * 0.25 + k * PI / 3;
            cairo_move_to(cr, cx + r * 0.3 * std::cos(a), cy + r * 0.3 * std::sin(a));
            cairo_line_to(cr, cx + r * 0.9 * std::cos(a), cy + r * 0.9 * std::sin(a));
        }
        cairo_stroke(cr);
        cairo_arc(cr, cx - r * 0.35, cy - r * 0.4, r * 0.2, 0, 2 * PI);
        setColor(cr, withAlpha(WHITE, 0.25));
        cairo_fill(cr);
    });
}

} // namespace artgen
