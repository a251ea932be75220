/*
 * Supplies the drawing vocabulary for the art painters: gradient sources, lit fills, ink outlines,
 * glows, stars, panels, buttons and two ways of drawing a plane. Simple helpers set a source or
 * build a path, and the larger ones stack them from back to front, with the light coming from the
 * upper left. The state they share is the cairo context itself, above all its current path: some
 * helpers consume it, some keep it for a following stroke, and some append to it. Whoever adds a
 * step must know which kind came before. Plane silhouettes are constant half outlines that are
 * mirrored when drawn, and both plane painters use them for filling and for clipping.
 */
#include "Draw.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace artgen {

namespace {

constexpr double PI = 3.14159265358979323846;

// Offsets are fractions along the gradient, 0 at its start and 1 at its end. Beyond the ends cairo
// repeats the outermost colour, which several shapes here depend on.
void addStops(cairo_pattern_t* p, Stops stops) {
    for (const auto& [offset, c] : stops)
        cairo_pattern_add_color_stop_rgba(p, offset, c.r, c.g, c.b, c.a);
}

// A point of a silhouette in half-sizes, relative to the centre of the plane.
struct Pt {
    double x, y;
};

// Right halves of the silhouettes in a unit box (x 0..1 outward, y −1 nose .. 1 tail); mirrored on draw.
const std::vector<Pt>& planeHalf(PlaneShape shape) {
    // Every outline starts and ends at x = 0, so that the mirrored half joins it on the centre
    // line, and runs from nose to tail. drawHeroPlane searches the points in that order to seat
    // the guns and to find the wing tip, so a change of shape moves those too. The lists are
    // static, which keeps the returned references valid.
    static const std::vector<Pt> DART = {{0, -1},      {0.12, -0.62}, {0.15, -0.2}, {0.92, 0.22},
                                         {0.92, 0.4},  {0.17, 0.36},  {0.15, 0.62}, {0.46, 0.84},
                                         {0.46, 0.96}, {0.08, 0.93},  {0, 1.0}};
    static const std::vector<Pt> DELTA = {{0, -1},     {0.14, -0.5}, {0.2, -0.3},  {0.96, 0.52},
                                          {0.96, 0.7}, {0.32, 0.66}, {0.22, 0.92}, {0, 0.86}};
    static const std::vector<Pt> HEAVY = {{0, -0.96},   {0.2, -0.72}, {0.22, -0.3}, {0.62, -0.12},
                                          {0.98, 0.02}, {1.0, 0.26},  {0.24, 0.32}, {0.22, 0.6},
                                          {0.56, 0.8},  {0.56, 0.96}, {0, 0.92}};
    static const std::vector<Pt> RAPTOR = {{0, -1},      {0.1, -0.7},  {0.2, -0.5}, {0.34, -0.44},
                                           {0.88, 0.12}, {0.84, 0.34}, {0.24, 0.2}, {0.26, 0.56},
                                           {0.62, 0.94}, {0.16, 0.9},  {0, 1}};
    static const std::vector<Pt> DRONE = {{0, -0.72},  {0.3, -0.62}, {0.92, -0.12}, {0.92, 0.16},
                                          {0.36, 0.3}, {0.3, 0.7},   {0, 0.8}};
    switch (shape) {
    case PlaneShape::Dart:
        return DART;
    case PlaneShape::Delta:
        return DELTA;
    case PlaneShape::Heavy:
        return HEAVY;
    case PlaneShape::Raptor:
        return RAPTOR;
    case PlaneShape::Drone:
        return DRONE;
    }
    // Reached only by a value outside the enumeration, which then gets the Dart outline.
    return DART;
}

// Walks down the right side and back up the left with x negated, giving one closed outline. s is
// half the plane's size: with s = 50 the point (0.92, 0.22) lands 46 to the right and 11 below the
// centre, and its twin 46 to the left.
void planePath(cairo_t* cr, double cx, double cy, double s, const std::vector<Pt>& half) {
    cairo_new_path(cr);
    for (const auto& p : half)
        cairo_line_to(cr, cx + p.x * s, cy + p.y * s);
    for (auto it = half.rbegin(); it != half.rend(); ++it)
        cairo_line_to(cr, cx - it->x * s, cy + it->y * s);
    cairo_close_path(cr);
}

} // namespace

void setColor(cairo_t* cr, Color c) {
    cairo_set_source_rgba(cr, c.r, c.g, c.b, c.a);
}

// The radius is cut to half the shorter side so that the corner arcs never overlap; a 40 by 10 box
// asked for 8 gets 5. The new sub-path stops cairo from joining the first arc to an earlier point,
// but it does not clear an existing path, so callers that stroke or fill with preserve must clear
// it themselves.
void roundedRect(cairo_t* cr, double x, double y, double w, double h, double r) {
    r = std::min({r, w / 2, h / 2});
    cairo_new_sub_path(cr);
    cairo_arc(cr, x + w - r, y + r, r, -PI / 2, 0);
    cairo_arc(cr, x + w - r, y + h - r, r, 0, PI / 2);
    cairo_arc(cr, x + r, y + h - r, r, PI / 2, PI);
    cairo_arc(cr, x + r, y + r, r, PI, 3 * PI / 2);
    cairo_close_path(cr);
}

void linearSource(cairo_t* cr, double x0, double y0, double x1, double y1, Stops stops) {
    cairo_pattern_t* p = cairo_pattern_create_linear(x0, y0, x1, y1);
    addStops(p, stops);
    cairo_set_source(cr, p);
    // The context holds its own reference after cairo_set_source, so this gives up just the one
    // taken at creation.
    cairo_pattern_destroy(p);
}

// Both circles share one centre, so the colours run evenly outwards from r0 to r1.
void radialSource(cairo_t* cr, double cx, double cy, double r0, double r1, Stops stops) {
    cairo_pattern_t* p = cairo_pattern_create_radial(cx, cy, r0, cx, cy, r1);
    addStops(p, stops);
    cairo_set_source(cr, p);
    cairo_pattern_destroy(p);
}

// y0 and y1 are absolute heights, normally the top and bottom of the shape, and the base colour
// sits halfway between them. The path is kept so that an outline can follow.
void fillLit(cairo_t* cr, double y0, double y1, Color base, double light, double shade) {
    linearSource(cr, 0, y0, 0, y1, {{0, lighten(base, light)}, {0.5, base}, {1, darken(base, shade)}});
    cairo_fill_preserve(cr);
}

// The path survives the stroke; a caller that goes on to another shape has to start a new path or
// the old outline joins it. The ink colour, width and round joins also stay set on the context.
void inkStroke(cairo_t* cr, double width) {
    setColor(cr, INK);
    cairo_set_line_width(cr, width);
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
    cairo_stroke_preserve(cr);
}

void glow(cairo_t* cr, double cx, double cy, double r, Color c, double strength) {
    saved(cr, [&] {
        // Adding brightens what lies beneath instead of covering it. The change of operator must
        // stay inside the saved block, or later fills would add as well.
        cairo_set_operator(cr, CAIRO_OPERATOR_ADD);
        radialSource(
            cr, cx, cy, 0, r,
            {{0, withAlpha(c, 0.9 * strength)}, {0.35, withAlpha(c, 0.45 * strength)}, {1, withAlpha(c, 0)}});
        // The arc continues the current path, so callers should arrive with an empty one. The
        // colour has faded to zero alpha at r, hence the disc shows no rim.
        cairo_arc(cr, cx, cy, r, 0, 2 * PI);
        cairo_fill(cr);
    });
}

void sparkle(cairo_t* cr, double cx, double cy, double r, Color c) {
    glow(cr, cx, cy, r * 0.7, c, 0.8);
    saved(cr, [&] {
        cairo_new_path(cr);
        // Both control points of each curve sit at this small offset from the centre, which pulls
        // the sides inwards and leaves four thin arms. For r = 50 they are 6 units away on each
        // axis.
        const double t = r * 0.12;
        cairo_move_to(cr, cx, cy - r);
        cairo_curve_to(cr, cx + t, cy - t, cx + t, cy - t, cx + r, cy);
        cairo_curve_to(cr, cx + t, cy + t, cx + t, cy + t, cx, cy + r);
        cairo_curve_to(cr, cx - t, cy + t, cx - t, cy + t, cx - r, cy);
        cairo_curve_to(cr, cx - t, cy - t, cx - t, cy - t, cx, cy - r);
        cairo_close_path(cr);
        radialSource(cr, cx, cy, 0, r, {{0, WHITE}, {0.4, lighten(c, 0.5)}, {1, withAlpha(c, 0.6)}});
        cairo_fill(cr);
    });
}

void starPath(cairo_t* cr, double cx, double cy, double outer, double inner, int points, double rotation) {
    cairo_new_path(cr);
    for (int i = 0; i < points * 2; ++i) {
        // The quarter turn back puts the first vertex straight up when rotation is 0. Outer and
        // inner vertices alternate, so five points make ten vertices 36 degrees apart.
        const double a = rotation - PI / 2 + i * PI / points;
        const double r = (i % 2 == 0) ? outer : inner;
        cairo_line_to(cr, cx + r * std::cos(a), cy + r * std::sin(a));
    }
    cairo_close_path(cr);
}

void litStar(cairo_t* cr, double cx, double cy, double outer, Color base, double innerRatio) {
    saved(cr, [&] {
        starPath(cr, cx, cy, outer, outer * innerRatio);
        linearSource(cr, cx - outer, cy - outer, cx + outer * 0.6, cy + outer,
                     {{0, lighten(base, 0.7)}, {0.45, base}, {1, darken(base, 0.35)}});
        cairo_fill_preserve(cr);
        // The outline grows with the star but has a floor: outer 20 gives 2.4, while outer 5 would
        // give 0.6 and gets 1.2.
        inkStroke(cr, std::max(1.2, outer * 0.12));
        cairo_new_path(cr);
        // Facet light on the upper-left arms.
        starPath(cr, cx - outer * 0.08, cy - outer * 0.1, outer * 0.45, outer * 0.45 * innerRatio);
        setColor(cr, withAlpha(WHITE, 0.35));
        cairo_fill(cr);
    });
}

void topShine(cairo_t* cr, double x, double y, double w, double h, double r, double alpha) {
    saved(cr, [&] {
        // The shine covers from 7 to 49 percent of the height and its gradient ends at 50 percent,
        // so the lower edge is nearly transparent and shows no line.
        roundedRect(cr, x + w * 0.06, y + h * 0.07, w * 0.88, h * 0.42, r * 0.8);
        linearSource(cr, 0, y, 0, y + h * 0.5, {{0, withAlpha(WHITE, alpha)}, {1, withAlpha(WHITE, 0.02)}});
        cairo_fill(cr);
    });
}

void metalPanel(cairo_t* cr, double x, double y, double w, double h, double r, Color base) {
    saved(cr, [&] {
        roundedRect(cr, x, y, w, h, r);
        linearSource(
            cr, x, y, x + w * 0.35, y + h,
            {{0, lighten(base, 0.55)}, {0.18, lighten(base, 0.15)}, {0.55, base}, {1, darken(base, 0.4)}});
        cairo_fill_preserve(cr);
        inkStroke(cr);
        // Needed because roundedRect appends: the outer outline would otherwise be stroked a
        // second time with the rim light.
        cairo_new_path(cr);
        // Rim light: the upper-left edge catches the light.
        roundedRect(cr, x + 2.5, y + 2.5, w - 5, h - 5, std::max(0.0, r - 2));
        linearSource(cr, x, y, x + w * 0.6, y + h * 0.6,
                     {{0, withAlpha(WHITE, 0.85)}, {0.5, withAlpha(WHITE, 0.1)}, {1, withAlpha(WHITE, 0)}});
        cairo_set_line_width(cr, 1.6);
        cairo_stroke(cr);
    });
}

void glassPanel(cairo_t* cr, double x, double y, double w, double h, double r, Color frame) {
    metalPanel(cr, x, y, w, h, r, frame);
    // The frame is 12 percent of the shorter side, at most 10 units: a side of 50 gives 6, a side
    // of 200 gives 10.
    const double inset = std::min(10.0, std::min(w, h) * 0.12);
    saved(cr, [&] {
        roundedRect(cr, x + inset, y + inset, w - 2 * inset, h - 2 * inset, std::max(2.0, r - inset * 0.6));
        linearSource(cr, 0, y + inset, 0, y + h - inset,
                     {{0, hexColor(0x17306A, 0.96)}, {1, hexColor(0x0C1A40, 0.96)}});
        cairo_fill_preserve(cr);
        setColor(cr, withAlpha(darken(frame, 0.6), 1));
        cairo_set_line_width(cr, 1.5);
        cairo_stroke(cr);
        // A sheen across the upper left of the well.
        cairo_save(cr);
        // The stroke above consumed the well's outline, so it is built again as a clip that keeps
        // the sheen off the metal frame.
        roundedRect(cr, x + inset, y + inset, w - 2 * inset, h - 2 * inset, std::max(2.0, r - inset * 0.6));
        cairo_clip(cr);
        cairo_new_path(cr);
        cairo_move_to(cr, x, y);
        cairo_line_to(cr, x + std::min(w, h) * 0.9, y);
        cairo_line_to(cr, x, y + std::min(w, h) * 0.9);
        cairo_close_path(cr);
        // The gradient ends at the midpoint of the triangle's slanted side, so the sheen reaches
        // zero along that whole side and has no visible edge.
        linearSource(cr, x, y, x + std::min(w, h) * 0.45, y + std::min(w, h) * 0.45,
                     {{0, withAlpha(WHITE, 0.1)}, {1, withAlpha(WHITE, 0)}});
        cairo_fill(cr);
        cairo_restore(cr);
        // Cyan corner brackets, the sci-fi touch every panel shares.
        if (std::min(w, h) >= 60) {
            // The arms are 12 percent of the shorter side, at most 22 units, so a side of 100
            // gives 12 and a side of 200 gives 22. The offset sets them 5 units inside the well.
            const double b = std::min(22.0, std::min(w, h) * 0.12), o = inset + 5;
            const double cx[2] = {x + o, x + w - o}, cy[2] = {y + o, y + h - o};
            for (int i = 0; i < 2; ++i)
                for (int j = 0; j < 2; ++j) {
                    // The signs turn both arms towards the middle of the panel, whichever corner
                    // is being drawn.
                    const double sx = i == 0 ? 1 : -1, sy = j == 0 ? 1 : -1;
                    // Each move starts a separate sub-path, which lets one stroke after the loops
                    // paint the four brackets together.
                    cairo_move_to(cr, cx[i], cy[j] + sy * b);
                    cairo_line_to(cr, cx[i], cy[j]);
                    cairo_line_to(cr, cx[i] + sx * b, cy[j]);
                }
            setColor(cr, withAlpha(CYAN, 0.55));
            cairo_set_line_width(cr, 2);
            cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
            cairo_stroke(cr);
        }
    });
}

void glossButton(cairo_t* cr, double x, double y, double w, double h, Color base) {
    const double r = h * 0.42;
    saved(cr, [&] {
        // A darker lip under the button gives it thickness.
        roundedRect(cr, x, y + 3, w, h - 3, r);
        // The lip ends at the full height and the face stops 5 units short of it, so at h = 60 the
        // face spans 0 to 55 and the lip shows below it down to 60.
        setColor(cr, darken(base, 0.55));
        cairo_fill_preserve(cr);
        inkStroke(cr);
        cairo_new_path(cr);
        roundedRect(cr, x, y, w, h - 5, r);
        linearSource(cr, 0, y, 0, y + h - 5,
                     {{0, lighten(base, 0.5)}, {0.45, base}, {1, darken(base, 0.25)}});
        cairo_fill_preserve(cr);
        inkStroke(cr);
        cairo_new_path(cr);
    });
    // Takes the height of the face, not of the whole button, so that the shine stays clear of the
    // lip.
    topShine(cr, x, y, w, h - 5, r, 0.5);
}

// The steel disc goes down whole and the coloured one at 0.8 r covers its middle, which leaves a
// ring 0.2 r wide. The first arc extends the current path, so callers should come with an empty
// one.
void medallion(cairo_t* cr, double cx, double cy, double r, Color base) {
    saved(cr, [&] {
        cairo_arc(cr, cx, cy, r, 0, 2 * PI);
        linearSource(cr, cx - r, cy - r, cx + r, cy + r,
                     {{0, lighten(STEEL, 0.6)}, {0.5, STEEL}, {1, STEEL_DARK}});
        cairo_fill_preserve(cr);
        inkStroke(cr);
        cairo_new_path(cr);
        cairo_arc(cr, cx, cy, r * 0.8, 0, 2 * PI);
        // The bright centre is moved up and to the left. The far edge of the disc is then about
        // 1.26 r away, past the end of the gradient, and takes its darkest colour.
        radialSource(cr, cx - r * 0.3, cy - r * 0.35, 0, r,
                     {{0, lighten(base, 0.5)}, {0.6, base}, {1, darken(base, 0.35)}});
        cairo_fill_preserve(cr);
        setColor(cr, withAlpha(INK, 0.8));
        cairo_set_line_width(cr, 1.5);
        cairo_stroke(cr);
        cairo_new_path(cr);
        cairo_save(cr);
        cairo_arc(cr, cx, cy, r * 0.8, 0, 2 * PI);
        cairo_clip(cr);
        // A circle as large as the medallion but centred near its top: its lower edge falls at
        // 0.05 r below the middle, so the gloss covers roughly the upper half and ends in a curve.
        cairo_arc(cr, cx - r * 0.1, cy - r * 0.95, r * 1.0, 0, 2 * PI);
        setColor(cr, withAlpha(WHITE, 0.22));
        cairo_fill(cr);
        cairo_restore(cr);
    });
}

void drawPlane(cairo_t* cr, double cx, double cy, double size, PlaneShape shape, Color body, Color accent) {
    // The silhouettes reach from -1 to 1, so scaling by half the size makes the plane fit a square
    // of that size around cx, cy.
    const double s = size / 2;
    const auto& half = planeHalf(shape);
    saved(cr, [&] {
        // Engine glow first so that the hull covers its root.
        glow(cr, cx, cy + s * 0.84, s * 0.15, ORANGE, 0.9); // inside the plane's box, so it never meets an edge
        planePath(cr, cx, cy, s, half);
        linearSource(cr, cx - s, cy - s, cx + s * 0.7, cy + s,
                     {{0, lighten(body, 0.65)}, {0.4, body}, {1, darken(body, 0.45)}});
        cairo_fill_preserve(cr);
        inkStroke(cr, std::max(1.5, size * 0.03));
        cairo_new_path(cr);
        // Spine shadow on the right half: light comes from the upper left.
        cairo_save(cr);
        // Filling and stroking are finished with the first outline, so it is built again to serve
        // as the clip for the shade and the stripes.
        planePath(cr, cx, cy, s, half);
        cairo_clip(cr);
        cairo_rectangle(cr, cx, cy - s, s, 2 * s);
        setColor(cr, withAlpha(darken(body, 0.5), 0.28));
        cairo_fill(cr);
        // Accent stripes across the wings.
        cairo_set_line_width(cr, s * 0.09);
        setColor(cr, accent);
        // The stripes begin at the full half-size, beyond the tip of a Dart wing at 0.92, and rely
        // on the clip to cut them off at the hull.
        cairo_move_to(cr, cx - s, cy + s * 0.3);
        cairo_line_to(cr, cx - s * 0.35, cy + s * 0.18);
        cairo_move_to(cr, cx + s, cy + s * 0.3);
        cairo_line_to(cr, cx + s * 0.35, cy + s * 0.18);
        cairo_stroke(cr);
        cairo_restore(cr);
        // Cockpit canopy.
        cairo_save(cr);
        // Only the path is built under the scale. It is undone before the ink stroke, which would
        // otherwise come out thicker up and down than across.
        cairo_translate(cr, cx, cy - s * 0.42);
        cairo_scale(cr, s * 0.11, s * 0.24);
        cairo_arc(cr, 0, 0, 1, 0, 2 * PI);
        cairo_restore(cr);
        linearSource(cr, cx - s * 0.1, cy - s * 0.65, cx + s * 0.1, cy - s * 0.2,
                     {{0, hexColor(0xE8FBFF)}, {0.35, CYAN}, {1, hexColor(0x0D3A7A)}});
        cairo_fill_preserve(cr);
        inkStroke(cr, std::max(1.2, size * 0.02));
        cairo_new_path(cr);
    });
}

} // namespace artgen

namespace artgen {

namespace {

// What sets one hero plane apart from another: its outline, its two colours and where nozzles and
// guns sit.
struct HeroLook {
    PlaneShape shape;
    Color body, trim;
    double engineX; // nozzle offset from the centre line, in half-sizes
    double gunX;    // wing gun position
};

// Line numbers outside 1 to 4 fall to the nearest look: 0 is drawn as 1 and 7 as 4. The table is
// static, so the caller may hold the reference.
const HeroLook& heroLook(int line) {
    static const HeroLook LOOKS[5] = {
        {PlaneShape::Dart, hexColor(0xE4F1FF), AZURE, 0.08, 0.5},
        {PlaneShape::Dart, hexColor(0xE4F1FF), AZURE, 0.08, 0.5},
        {PlaneShape::Delta, hexColor(0xC2B0FF), hexColor(0x7A3CF0), 0.1, 0.42},
        {PlaneShape::Heavy, hexColor(0xDDE6F2), ORANGE, 0.13, 0.62},
        {PlaneShape::Raptor, hexColor(0xFFE08A), hexColor(0xFF6A1F), 0.1, 0.46},
    };
    return LOOKS[std::clamp(line, 1, 4)];
}

} // namespace

// Works from back to front: nozzles and guns, then the hull that covers their roots, then surface
// detail clipped to the hull, and at last outline, canopy and tip lights outside the clip. The
// detail positions are shared by all four looks; the outline, nozzle offset and gun offset vary.
void drawHeroPlane(cairo_t* cr, double cx, double cy, double size, int line) {
    const HeroLook& look = heroLook(line);
    const double s = size / 2;
    const auto& half = planeHalf(look.shape);
    // Both widths scale with the plane down to a floor that keeps small sprites readable: size 200
    // gives 4.4 and 1.6, size 50 gives 1.5 and 1.
    const double ink = std::max(1.5, size * 0.022), thin = std::max(1.0, size * 0.008);
    const Color steel = hexColor(0x5A6A88);
    saved(cr, [&] {
        // Twin nozzles under the tail, their glow kept small so that it stays inside the sprite.
        for (int side = -1; side <= 1; side += 2) {
            const double nx = cx + side * look.engineX * s, ny = cy + s * 0.9;
            glow(cr, nx, ny + s * 0.04, s * 0.13, ORANGE, 0.9);
            cairo_new_path(cr);
            cairo_arc(cr, nx, ny, s * 0.055, 0, 2 * PI);
            setColor(cr, hexColor(0x2A3248));
            cairo_fill_preserve(cr);
            setColor(cr, INK);
            cairo_set_line_width(cr, thin);
            cairo_stroke(cr);
            cairo_arc(cr, nx, ny + s * 0.01, s * 0.03, 0, 2 * PI);
            setColor(cr, hexColor(0xFFD9A0));
            cairo_fill(cr);
        }
        // Wing guns: steel barrels ahead of the leading edge, drawn first so the wing covers their roots.
        // Where the leading edge crosses the gun's line, walking back from the nose.
        double edgeY = 0;
        // Finds the first edge that spans gunX going outwards and interpolates its height. For the
        // Dart, 0.5 lies between (0.15, -0.2) and (0.92, 0.22), so t is about 0.45 and edgeY about
        // -0.01. Stopping at the first match matters: the Raptor's tail fin spans its gun offset
        // as well and would put the guns at the stern.
        for (size_t i = 0; i + 1 < half.size(); ++i)
            if (half[i].x <= look.gunX && half[i + 1].x >= look.gunX) {
                // The lower limit on the divisor avoids dividing by zero when an edge runs
                // straight down exactly at gunX.
                const double t = (look.gunX - half[i].x) / std::max(1e-6, half[i + 1].x - half[i].x);
                edgeY = half[i].y + (half[i + 1].y - half[i].y) * t;
                break;
            }
        for (int side = -1; side <= 1; side += 2) {
            const double gx = cx + side * look.gunX * s;
            roundedRect(cr, gx - s * 0.03, cy + (edgeY - 0.14) * s, s * 0.06, s * 0.24, s * 0.025);
            // Runs across the barrel, bright on the left and steel on the right, which makes a
            // flat shape look round.
            linearSource(cr, gx - s * 0.03, 0, gx + s * 0.03, 0, {{0, hexColor(0xC8D2E2)}, {1, steel}});
            cairo_fill_preserve(cr);
            setColor(cr, INK);
            cairo_set_line_width(cr, thin);
            cairo_stroke(cr);
            cairo_new_path(cr);
        }
        // The hull, lit from the upper left.
        planePath(cr, cx, cy, s, half);
        linearSource(cr, cx - s, cy - s, cx + s * 0.8, cy + s,
                     {{0, lighten(look.body, 0.7)}, {0.45, look.body}, {1, darken(look.body, 0.42)}});
        cairo_fill(cr);
        // The clip set here lasts until the restore after the rim light. Everything in between can
        // be drawn with plain rectangles and overlong bands, since nothing shows outside the hull.
        cairo_save(cr);
        planePath(cr, cx, cy, s, half);
        cairo_clip(cr);
        // The right half in shade, softly.
        cairo_rectangle(cr, cx, cy - s, s, 2 * s);
        linearSource(
            cr, cx, 0, cx + s, 0,
            {{0, withAlpha(darken(look.body, 0.55), 0.28)}, {1, withAlpha(darken(look.body, 0.55), 0.12)}});
        cairo_fill(cr);
        // Trim inside each wing: a band along the leading edge, clipped to the hull so it never passes the
        // tip.
        for (int side = -1; side <= 1; side += 2) {
            cairo_new_path(cr);
            cairo_move_to(cr, cx + side * s * 0.18, cy - s * 0.12);
            cairo_line_to(cr, cx + side * s * 1.05, cy + s * 0.3);
            cairo_line_to(cr, cx + side * s * 1.05, cy + s * 0.4);
            cairo_line_to(cr, cx + side * s * 0.18, cy - s * 0.0);
            cairo_close_path(cr);
            // The gradient starts at the centre line and follows side outwards, so both bands are
            // light at the root and dark towards the tip.
            linearSource(cr, cx, cy - s * 0.12, cx + side * s, cy + s * 0.4,
                         {{0, lighten(look.trim, 0.25)}, {1, darken(look.trim, 0.2)}});
            cairo_fill(cr);
        }
        // Tail fins' trim.
        cairo_rectangle(cr, cx - s, cy + s * 0.7, 2 * s, s * 0.05);
        setColor(cr, withAlpha(look.trim, 0.8));
        cairo_fill(cr);
        // The raised spine from nose to tail.
        cairo_new_path(cr);
        cairo_move_to(cr, cx, cy - s * 0.95);
        cairo_curve_to(cr, cx + s * 0.09, cy - s * 0.6, cx + s * 0.08, cy + s * 0.4, cx + s * 0.06,
                       cy + s * 0.85);
        cairo_line_to(cr, cx - s * 0.06, cy + s * 0.85);
        cairo_curve_to(cr, cx - s * 0.08, cy + s * 0.4, cx - s * 0.09, cy - s * 0.6, cx, cy - s * 0.95);
        cairo_close_path(cr);
        // Changes only from left to right, so the strip reads as a ridge with its left flank lit.
        linearSource(cr, cx - s * 0.09, 0, cx + s * 0.09, 0,
                     {{0, lighten(look.body, 0.8)}, {0.5, look.body}, {1, darken(look.body, 0.3)}});
        cairo_fill(cr);
        // Intakes beside the canopy: dark mouths with a lit lip.
        for (int side = -1; side <= 1; side += 2) {
            cairo_new_path(cr);
            cairo_move_to(cr, cx + side * s * 0.1, cy - s * 0.18);
            cairo_line_to(cr, cx + side * s * 0.2, cy - s * 0.12);
            cairo_line_to(cr, cx + side * s * 0.19, cy + s * 0.08);
            cairo_line_to(cr, cx + side * s * 0.1, cy + s * 0.06);
            cairo_close_path(cr);
            setColor(cr, hexColor(0x1A2238));
            cairo_fill_preserve(cr);
            // The left lip is stronger because the light comes from that side; the highlights
            // along the wings below use the same rule.
            setColor(cr, withAlpha(WHITE, side < 0 ? 0.7 : 0.3));
            cairo_set_line_width(cr, thin);
            cairo_stroke(cr);
        }
        // Panel lines: fuselage sections, wing roots, flaps and the chord lines of the wings.
        cairo_new_path(cr);
        // Three short cross lines on each flank at these heights. Their outer ends sit 0.02 lower,
        // which gives the sections a slight sweep. They are collected in one path with the wing
        // lines that follow.
        for (double y : {-0.62, 0.18, 0.5})
            for (int side = -1; side <= 1; side += 2) {
                cairo_move_to(cr, cx + side * s * 0.06, cy + y * s);
                cairo_line_to(cr, cx + side * s * 0.2, cy + y * s + s * 0.02);
            }
        for (int side = -1; side <= 1; side += 2) {
            cairo_move_to(cr, cx + side * s * 0.21, cy - s * 0.1);
            cairo_line_to(cr, cx + side * s * 0.21, cy + s * 0.6);
            cairo_move_to(cr, cx + side * s * 0.35, cy + s * 0.1);
            cairo_line_to(cr, cx + side * s * 0.35, cy + s * 0.45);
            cairo_move_to(cr, cx + side * s * 0.55, cy + s * 0.2);
            cairo_line_to(cr, cx + side * s * 0.55, cy + s * 0.45);
            cairo_move_to(cr, cx + side * s * 0.25, cy + s * 0.42);
            cairo_line_to(cr, cx + side * s * 0.9, cy + s * 0.42);
        }
        // Engraved: each panel line a dark groove with a lit lip just below and to its right.
        cairo_save(cr);
        cairo_translate(cr, thin * 0.8, thin * 0.8);
        setColor(cr, withAlpha(WHITE, 0.22));
        cairo_set_line_width(cr, thin * 0.8);
        cairo_stroke_preserve(cr);
        cairo_restore(cr);
        setColor(cr, withAlpha(INK, 0.45));
        cairo_set_line_width(cr, thin);
        cairo_stroke(cr);
        // Access hatches and rows of rivets on the wings and the fuselage's flanks.
        for (int side = -1; side <= 1; side += 2) {
            // The box is placed by its left edge, so half its width is taken off after mirroring;
            // otherwise the two hatches would not be symmetrical.
            roundedRect(cr, cx + side * s * 0.44 - s * 0.05, cy + s * 0.26, s * 0.1, s * 0.1, s * 0.015);
            setColor(cr, withAlpha(INK, 0.4));
            cairo_set_line_width(cr, thin * 0.8);
            cairo_stroke(cr);
            for (int k = 0; k < 6; ++k) {
                // Six rivets run from 0.26 to 0.81 of the half-size, each a touch lower than the
                // last. Each fill clears the path, so the dots are not linked by lines.
                cairo_arc(cr, cx + side * s * (0.26 + k * 0.11), cy + s * (0.47 + 0.005 * k), s * 0.009, 0, 2 * PI);
                setColor(cr, withAlpha(INK, 0.4));
                cairo_fill(cr);
            }
            for (int k = 0; k < 5; ++k) {
                cairo_arc(cr, cx + side * s * 0.15, cy + s * (-0.3 + k * 0.16), s * 0.008, 0, 2 * PI);
                setColor(cr, withAlpha(INK, 0.35));
                cairo_fill(cr);
            }
        }
        // Shadow where the wings meet the fuselage, and the trailing edges darker than the leading ones.
        for (int side = -1; side <= 1; side += 2) {
            // A rectangle is given by its left edge, so the two sides need different starts to
            // cover the same strip, 0.1 to 0.34 out from the centre line. The gradient mirrors
            // through side and is darkest next to the fuselage.
            cairo_rectangle(cr, side < 0 ? cx - s * 0.34 : cx + s * 0.1, cy - s * 0.3, s * 0.24, s * 1.1);
            linearSource(cr, cx + side * s * 0.1, 0, cx + side * s * 0.34, 0,
                         {{0, withAlpha(INK, 0.28)}, {1, withAlpha(INK, 0)}});
            cairo_fill(cr);
        }
        cairo_rectangle(cr, cx - s, cy + s * 0.3, 2 * s, s * 0.7);
        // The darkening is complete at 0.75, and the rest of the rectangle down to the tail keeps
        // that last tone.
        linearSource(cr, 0, cy + s * 0.3, 0, cy + s * 0.75, {{0, withAlpha(INK, 0)}, {1, withAlpha(INK, 0.22)}});
        cairo_fill(cr);
        // Specular highlights: a glossy streak down the nose and along each wing's leading edge.
        saved(cr, [&] {
            cairo_translate(cr, cx - s * 0.05, cy - s * 0.35);
            cairo_scale(cr, s * 0.035, s * 0.32);
            // The gradient is set under the same scale as the circle, so it stretches into the
            // same narrow ellipse and fades out exactly at its edge.
            radialSource(cr, 0, 0, 0, 1, {{0, withAlpha(WHITE, 0.55)}, {1, withAlpha(WHITE, 0)}});
            cairo_arc(cr, 0, 0, 1, 0, 2 * PI);
            cairo_fill(cr);
        });
        for (int side = -1; side <= 1; side += 2) {
            cairo_new_path(cr);
            cairo_move_to(cr, cx + side * s * 0.22, cy - s * 0.08);
            cairo_line_to(cr, cx + side * s * 0.9, cy + s * 0.3);
            setColor(cr, withAlpha(WHITE, side < 0 ? 0.45 : 0.2));
            cairo_set_line_width(cr, thin * 1.6);
            cairo_stroke(cr);
        }
        // Rim light along the upper-left edges.
        planePath(cr, cx, cy, s, half);
        linearSource(cr, cx - s, cy - s, cx + s * 0.2, cy + s * 0.3,
                     {{0, withAlpha(WHITE, 0.95)}, {0.55, withAlpha(WHITE, 0.5)}, {1, withAlpha(WHITE, 0)}});
        // The clip removes the outer half of this stroke and the ink line drawn next covers part
        // of the rest. At size 200 the stroke is about 9.7 wide, 4.8 of it lies inside, and the
        // ink takes 2.2, which leaves a light edge of about 2.6.
        cairo_set_line_width(cr, ink * 2.2);
        cairo_stroke(cr);
        cairo_restore(cr);
        // Drawn after the restore so that the outline keeps its full width; under the clip its
        // outer half would be lost.
        planePath(cr, cx, cy, s, half);
        inkStroke(cr, ink);
        cairo_new_path(cr);
        // Canopy: a cyan glass drop with a shine.
        cairo_save(cr);
        cairo_translate(cr, cx, cy - s * 0.45);
        cairo_scale(cr, s * 0.1, s * 0.25);
        cairo_arc(cr, 0, 0, 1, 0, 2 * PI);
        cairo_restore(cr);
        linearSource(cr, cx - s * 0.1, cy - s * 0.7, cx + s * 0.1, cy - s * 0.2,
                     {{0, hexColor(0xE8FBFF)}, {0.35, CYAN}, {1, hexColor(0x0D3A7A)}});
        cairo_fill_preserve(cr);
        inkStroke(cr, std::max(1.2, size * 0.016));
        cairo_new_path(cr);
        cairo_save(cr);
        // A smaller ellipse up and to the left of the canopy's centre, painted last so that it
        // lies on the glass.
        cairo_translate(cr, cx - s * 0.035, cy - s * 0.55);
        cairo_scale(cr, s * 0.03, s * 0.09);
        cairo_arc(cr, 0, 0, 1, 0, 2 * PI);
        cairo_restore(cr);
        setColor(cr, withAlpha(WHITE, 0.85));
        cairo_fill(cr);
        // Wing-tip lights in the trim colour.
        const Pt tip = *std::max_element(half.begin(), half.end(), [](Pt a, Pt b) { return a.x < b.x; });
        // tip is the point farthest out, and the first of them on a tie, so the Dart yields the
        // front corner (0.92, 0.22). Moving in and back by 0.06 puts the centre of the light at
        // (0.86, 0.28), on the wing and not on its corner.
        for (int side = -1; side <= 1; side += 2)
            glow(cr, cx + side * (tip.x - 0.06) * s, cy + (tip.y + 0.06) * s, s * 0.08, CYAN, 0.9);
    });
}

} // namespace artgen
