/*
 * Paints the large backdrops and title pictures of a game onto a Cairo context, sized by the w and
 * h passed in. Two sky painters layer the small helpers for stars, clouds, light rays and planes;
 * the other painters draw a logo, a prompt and a stretchable box. The order of calls decides what
 * covers what: the sky gradient comes first and the nearest cloud bank last. Random placement
 * comes from a Scatter built inside a helper from the caller's seed, so reseeding one bank leaves
 * the others alone.
 */
#include "Backgrounds.h"

#include "Draw.h"
#include "Field.h"
#include "Text.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

namespace artgen {

namespace {

constexpr double PI = 3.14159265358979323846;

// Fixed-seed generator for scattering stars and clouds: the same sky every build.
class Scatter {
  public:
    explicit Scatter(std::uint32_t seed) : state_(seed) {}
    double next() {
        state_ = state_ * 1664525u + 1013904223u;
        // The low bits of this kind of generator repeat in short cycles, so 8 are dropped. The
        // remaining 24 bits divided by 2^24 give a value from 0 up to, but not including, 1.
        return (state_ >> 8) / 16777216.0;
    }
    double range(double a, double b) { return a + (b - a) * next(); }

  private:
    std::uint32_t state_;
};

void starField(cairo_t* cr, double w, double top, double bottom, int count, std::uint32_t seed) {
    Scatter rnd(seed);
    for (int i = 0; i < count; ++i) {
        // One star takes six draws: x, y, size, tint, alpha and the sparkle test. Adding or
        // removing a draw moves the stars after it.
        const double x = rnd.range(0, w), y = rnd.range(top, bottom);
        // Falls from 1 at top to 0 at bottom, so a star at the top gets an alpha between 0.35 and
        // 0.95 and one at the bottom stays at 0.35. The two bounds must differ, as their distance
        // is the divisor.
        const double fadeDown = 1 - (y - top) / (bottom - top);
        const double size = rnd.range(0.6, 1.8);
        cairo_new_path(cr);
        cairo_arc(cr, x, y, size, 0, 2 * PI);
        setColor(cr, withAlpha(mix(WHITE, SKY_LOW, rnd.next() * 0.5), 0.35 + 0.6 * fadeDown * rnd.next()));
        cairo_fill(cr);
        if (rnd.next() < 0.05) sparkle(cr, x, y, size * 5, CYAN);
    }
}

void cloud(cairo_t* cr, double cx, double cy, double width, double alpha, Scatter& rnd) {
    // A cluster of puffs lit from the top left, shaded blue underneath.
    const int puffs = 7;
    saved(cr, [&] {
        cairo_new_path(cr);
        for (int i = 0; i < puffs; ++i) {
            const double t = i / double(puffs - 1);
            const double x = cx - width / 2 + t * width;
            // The sine is 0 at both ends and 1 in the middle, so the puffs swell towards the
            // centre: a width of 200 gives radii from 24 to 44, before up to 15 percent of jitter
            // either way.
            const double r = width * (0.12 + 0.1 * std::sin(t * PI)) * rnd.range(0.85, 1.15);
            cairo_new_sub_path(cr);
            cairo_arc(cr, x, cy - r * 0.3 * std::sin(t * PI), r, 0, 2 * PI);
        }
        cairo_new_sub_path(cr);
        roundedRect(cr, cx - width / 2, cy - width * 0.05, width, width * 0.14, width * 0.07);
        linearSource(cr, cx - width * 0.3, cy - width * 0.25, cx + width * 0.1, cy + width * 0.12,
                     {{0, withAlpha(WHITE, alpha)},
                      {0.6, withAlpha(hexColor(0xDDEEFF), alpha)},
                      {1, withAlpha(hexColor(0x9CC4EE), alpha)}});
        // The winding rule keeps overlapping puffs solid; even-odd would cut holes where two
        // circles cross.
        cairo_set_fill_rule(cr, CAIRO_FILL_RULE_WINDING);
        cairo_fill(cr);
    });
}

void cloudBank(cairo_t* cr, double w, double y, double spread, int count, double alpha, std::uint32_t seed) {
    Scatter rnd(seed);
    // Drawn opaque into a group and faded as one, so overlapping puffs do not show seams.
    cairo_push_group(cr);
    for (int i = 0; i < count; ++i) {
        // Spreads the clouds from edge to edge with jitter of up to 0.3 of a step. For w 720 and
        // count 5 the step is 180 and the jitter at most 54. The divisor means count must be at
        // least 2.
        const double x = (i + rnd.range(-0.3, 0.3)) * w / (count - 1);
        cloud(cr, x, y + rnd.range(-spread, spread), rnd.range(180, 300), 1.0, rnd);
    }
    cairo_pop_group_to_source(cr);
    cairo_paint_with_alpha(cr, alpha);
}

void lightRays(cairo_t* cr, double w, double h, double alpha) {
    // Light pours in from the upper left, as on every sprite.
    saved(cr, [&] {
        cairo_set_operator(cr, CAIRO_OPERATOR_ADD);
        for (int i = 0; i < 5; ++i) {
            // Wedges 0.06 radians wide start 0.16 apart, leaving gaps of 0.10. Cairo's y grows
            // downwards, so these positive angles point down into the picture.
            const double a0 = 0.35 + i * 0.16, a1 = a0 + 0.06;
            cairo_new_path(cr);
            cairo_move_to(cr, -40, -40);
            cairo_line_to(cr, -40 + 2000 * std::cos(a0), -40 + 2000 * std::sin(a0));
            cairo_line_to(cr, -40 + 2000 * std::cos(a1), -40 + 2000 * std::sin(a1));
            cairo_close_path(cr);
            radialSource(cr, -40, -40, 0, h, {{0, withAlpha(WHITE, alpha)}, {1, withAlpha(WHITE, 0)}});
            cairo_fill(cr);
        }
    });
}

void planet(cairo_t* cr, double cx, double cy, double r) {
    glow(cr, cx, cy, r * 1.12, CYAN, 0.35);
    // A lit sphere: ocean, a little land, bands of cloud; the terminator on the lower right.
    shadedSphere(cr, cx, cy, r, {hexColor(0x1A5AC8), hexColor(0x3A9A8A), hexColor(0xEAF6FF), 0.3, 0.42, 7u});
}

void flyingPlane(cairo_t* cr, double x, double y, double size, double angle, int line) {
    saved(cr, [&] {
        // Move first, then turn: from here the origin is the plane's centre and positive y runs
        // back along the contrail, whatever the angle.
        cairo_translate(cr, x, y);
        cairo_rotate(cr, angle);
        // Contrail behind the plane.
        cairo_new_path(cr);
        cairo_move_to(cr, -size * 0.08, size * 0.45);
        cairo_line_to(cr, 0, size * 2.6);
        cairo_line_to(cr, size * 0.08, size * 0.45);
        cairo_close_path(cr);
        linearSource(cr, 0, size * 0.45, 0, size * 2.6,
                     {{0, withAlpha(WHITE, 0.7)}, {1, withAlpha(WHITE, 0)}});
        cairo_fill(cr);
        drawHeroPlane(cr, 0, 0, size, line);
    });
}

} // namespace

void paintSplashSky(cairo_t* cr, double w, double h, int variant) {
    // Space at the top where the title sits, into a bright morning sky over clouds.
    linearSource(cr, 0, 0, 0, h,
                 {{0, SPACE},
                  {0.25, SKY_TOP},
                  {0.52, hexColor(0x1E58C0)},
                  {0.7, SKY_MID},
                  {0.86, SKY_LOW},
                  {1, hexColor(0xE6F6FF)}});
    cairo_paint(cr);
    // Nebula glow behind the title.
    glow(cr, w * 0.3, h * 0.12, w * 0.55, PURPLE, 0.3);
    glow(cr, w * 0.75, h * 0.2, w * 0.45, CYAN, 0.18);
    starField(cr, w, 0, h * 0.55, 260, 7u);
    planet(cr, w * 0.82, h * 0.36, 120);
    lightRays(cr, w, h, 0.12);
    // This thin bank is painted before the planes and so lies behind them; the three denser banks
    // further down are painted over them.
    cloudBank(cr, w, h * 0.7, 20, 5, 0.55, 11u);
    flyingPlane(cr, w * 0.3, h * 0.5, 90, 0.12, 1);
    flyingPlane(cr, w * 0.16, h * 0.6, 56, 0.12, 2);
    flyingPlane(cr, w * 0.48, h * 0.62, 56, 0.12, 2);
    cloudBank(cr, w, h * 0.8, 24, 6, 0.85, 23u);
    cloudBank(cr, w, h * 0.9, 20, 6, 1.0, 31u);
    cloudBank(cr, w, h * 0.98, 10, 5, 1.0, 37u);
}

void paintHomeBackground(cairo_t* cr, double w, double h, int variant) {
    // Calmer than the splash: the menus sit on it. A high sky, soft cloud layers, a faint hangar grid.
    linearSource(cr, 0, 0, 0, h,
                 {{0, hexColor(0x0E2A72)},
                  {0.35, hexColor(0x2462C8)},
                  {0.7, hexColor(0x5AAEF0)},
                  {1, hexColor(0xBFE6FF)}});
    cairo_paint(cr);
    starField(cr, w, 0, h * 0.3, 90, 3u);
    glow(cr, w * 0.2, h * 0.08, w * 0.6, CYAN, 0.15);
    lightRays(cr, w, h, 0.08);
    cloudBank(cr, w, h * 0.45, 30, 5, 0.35, 41u);
    cloudBank(cr, w, h * 0.62, 30, 6, 0.5, 43u);
    // A perspective grid for the hangar floor, fading towards the horizon.
    saved(cr, [&] {
        const double horizon = h * 0.7;
        cairo_rectangle(cr, 0, horizon, w, h - horizon);
        linearSource(cr, 0, horizon, 0, h, {{0, hexColor(0x2A5AA8, 0.0)}, {1, hexColor(0x1A3A7A, 0.85)}});
        cairo_fill(cr);
        cairo_set_line_width(cr, 1.5);
        for (int i = -8; i <= 8; ++i) {
            cairo_move_to(cr, w / 2 + i * 12, horizon);
            cairo_line_to(cr, w / 2 + i * 140, h);
        }
        for (int j = 1; j <= 8; ++j) {
            // The power crowds the cross lines near the horizon: j = 1 lands about 2 percent of
            // the way down the floor, j = 4 about 29 percent, and j = 8 on the bottom edge.
            const double y = horizon + (h - horizon) * std::pow(j / 8.0, 1.8);
            cairo_move_to(cr, 0, y);
            cairo_line_to(cr, w, y);
        }
        linearSource(cr, 0, horizon, 0, h, {{0, withAlpha(CYAN, 0.0)}, {1, withAlpha(CYAN, 0.45)}});
        // The grid is one path stroked once, so its half-transparent lines do not brighten where
        // they cross.
        cairo_stroke(cr);
    });
    cloudBank(cr, w, h * 0.74, 16, 6, 0.4, 47u);
}

void paintTitleLogo(cairo_t* cr, double w, double h, int variant) {
    // Wings behind the name.
    saved(cr, [&] {
        // An oval halo that fades out before the picture's edges.
        saved(cr, [&] {
            cairo_translate(cr, w / 2, h * 0.42);
            cairo_scale(cr, 2.3, 1);
            glow(cr, 0, 0, h * 0.4, CYAN, 0.35);
        });
        for (int side = -1; side <= 1; side += 2) {
            // Counts down so that the top feather, the longest at 262 from the centre, is painted
            // last and overlaps the shorter ones below it.
            for (int f = 2; f >= 0; --f) {
                cairo_new_path(cr);
                const double y = h * 0.2 + f * 16;
                cairo_move_to(cr, w / 2 + side * 40, y + 10);
                cairo_line_to(cr, w / 2 + side * (262 - f * 40), y - 30 + f * 10);
                cairo_line_to(cr, w / 2 + side * (236 - f * 40), y + 4 + f * 4);
                cairo_line_to(cr, w / 2 + side * 40, y + 34);
                cairo_close_path(cr);
                linearSource(cr, 0, y - 40, 0, y + 30,
                             {{0, lighten(STEEL, 0.7)}, {0.5, STEEL}, {1, STEEL_DARK}});
                cairo_fill_preserve(cr);
                inkStroke(cr);
            }
        }
    });
    // The name in chrome: white top, steel blue middle, a bright horizon line, warm bottom.
    // The largest size that leaves a margin on both sides.
    selectFont(cr, 76, Weight::Bold);
    // Text width grows with font size, so the ratio of free to measured width gives the fit, and
    // min stops it growing past 76. If the name measures 687.5 and w is 600, the factor is 550 /
    // 687.5 = 0.8 and the size 60.8.
    selectFont(cr, 76 * std::min(1.0, (w - 50) / measureText(cr, "HALVORINTH").x_advance), Weight::Bold);
    const Stops chrome = {{0, WHITE},
                          {0.42, hexColor(0xA8D8FF)},
                          {0.5, hexColor(0x2A5AB0)},
                          {0.52, hexColor(0xEAF6FF)},
                          {0.8, hexColor(0xFFD36A)},
                          {1, hexColor(0xE07A10)}};
    // The drop shadow, 3 right and 4 down, has to come before the chrome copy that partly covers
    // it.
    drawFancyText(cr, "HALVORINTH", w / 2 + 3, h * 0.52 + 4, {{0, INK}, {1, INK}}, 5, withAlpha(INK, 0.6));
    drawFancyText(cr, "HALVORINTH", w / 2, h * 0.52, chrome, 4.5);
    // Subtitle on a banner.
    const double by = h * 0.64, bw = 300, bh = 52;
    saved(cr, [&] {
        cairo_new_path(cr);
        cairo_move_to(cr, w / 2 - bw / 2 - 24, by + bh / 2);
        cairo_line_to(cr, w / 2 - bw / 2, by);
        cairo_line_to(cr, w / 2 + bw / 2, by);
        cairo_line_to(cr, w / 2 + bw / 2 + 24, by + bh / 2);
        cairo_line_to(cr, w / 2 + bw / 2, by + bh);
        cairo_line_to(cr, w / 2 - bw / 2, by + bh);
        cairo_close_path(cr);
        fillLit(cr, by, by + bh, hexColor(0xE8541E), 0.5);
        inkStroke(cr, 3);
    });
    topShine(cr, w / 2 - bw / 2, by, bw, bh, 8, 0.35);
    selectFont(cr, 30, Weight::Bold);
    drawFancyText(cr, "Sky Squadron", w / 2, by + 37, {{0, WHITE}, {1, hexColor(0xFFE3A0)}}, 3);
    sparkle(cr, w * 0.2, h * 0.3, 22, WHITE);
    sparkle(cr, w * 0.84, h * 0.6, 16, CYAN);
}

void paintStartPrompt(cairo_t* cr, double w, double h, int variant) {
    saved(cr, [&] {
        cairo_translate(cr, w / 2, h / 2);
        // Stretches the round glow to the canvas shape: at 480 by 120 the factor is 4, so the
        // radius of 57.6 reaches 230.4 sideways, just inside the half width of 240.
        cairo_scale(cr, w / h, 1);
        glow(cr, 0, 0, h * 0.48, CYAN, 0.25);
    });
    selectFont(cr, 42, Weight::Bold);
    drawFancyText(cr, "TAP TO START", w / 2, h * 0.7, {{0, WHITE}, {0.55, hexColor(0xFFF0A0)}, {1, ORANGE}},
                  3.5);
}

void paintToastBox(cairo_t* cr, double w, double h, int variant) {
    // Stretched by a narrow centre column, so the corners stay within 10 px.
    roundedRect(cr, 1.5, 1.5, w - 3, h - 3, 8);
    linearSource(cr, 0, 0, 0, h, {{0, hexColor(0x1A3070, 0.9)}, {1, hexColor(0x0A1434, 0.9)}});
    cairo_fill_preserve(cr);
    setColor(cr, withAlpha(CYAN, 0.85));
    cairo_set_line_width(cr, 2);
    cairo_stroke(cr);
    cairo_move_to(cr, 9, 6);
    cairo_line_to(cr, w - 9, 6);
    setColor(cr, withAlpha(WHITE, 0.4));
    cairo_set_line_width(cr, 1.5);
    cairo_stroke(cr);
}

} // namespace artgen
