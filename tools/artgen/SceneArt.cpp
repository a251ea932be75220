#include "SceneArt.h"

#include "Draw.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

namespace artgen {

namespace {

constexpr double PI = 3.14159265358979323846;

class Dice {
  public:
    explicit Dice(std::uint32_t seed) : s_(seed) {}
    double next() {
        s_ = s_ * 1664525u + 1013904223u;
        return (s_ >> 8) / 16777216.0;
    }
    double range(double a, double b) { return a + (b - a) * next(); }

  private:
    std::uint32_t s_;
};

struct SceneLook {
    Color deep, mid, light; // ground or sky colours, dark to light
    Color feature;          // what the middle and front layers are drawn in
    enum Kind { Ocean, Desert, Nebula, Ice, Lava, DeepSpace, City } kind;
};

const SceneLook SCENES[8] = {
    {},
    {hexColor(0x0B3F7A), hexColor(0x1C6FB8), hexColor(0x5BC0EE), WHITE, SceneLook::Ocean},
    {hexColor(0x7A4A1E), hexColor(0xC08A4A), hexColor(0xE8C48A), hexColor(0xFFF2D8), SceneLook::Desert},
    {hexColor(0x120A34), hexColor(0x3A1F6E), hexColor(0x8A4FC8), hexColor(0x9A8AB0), SceneLook::Nebula},
    {hexColor(0x2A4E7A), hexColor(0x7FB0D8), hexColor(0xDDF2FF), WHITE, SceneLook::Ice},
    {hexColor(0x200A0A), hexColor(0x5A1E14), hexColor(0xFF6A1F), hexColor(0x4A3A3A), SceneLook::Lava},
    {hexColor(0x03050F), hexColor(0x0B1640), hexColor(0x2A4FA0), hexColor(0x8FD8FF), SceneLook::DeepSpace},
    {hexColor(0x1A1E3A), hexColor(0x3A3F6A), hexColor(0xFF9A4A), hexColor(0x3A4A6A), SceneLook::City},
};

// Draws body at y and again one tile up and down, so that anything crossing an edge wraps.
template <class F> void wrapped(double h, F&& body) {
    for (int k = -1; k <= 1; ++k)
        body(k * h);
}

void blob(cairo_t* cr, double cx, double cy, double rx, double ry, Color c) {
    saved(cr, [&] {
        cairo_translate(cr, cx, cy);
        cairo_scale(cr, rx, ry);
        radialSource(cr, 0, 0, 0, 1, {{0, c}, {1, withAlpha(c, 0)}});
        cairo_arc(cr, 0, 0, 1, 0, 2 * PI);
        cairo_fill(cr);
    });
}

void puffCloud(cairo_t* cr, double cx, double cy, double width, Color c, Dice& dice) {
    cairo_push_group(cr);
    for (int i = 0; i < 7; ++i) {
        const double t = i / 6.0;
        const double r = width * (0.12 + 0.1 * std::sin(t * PI)) * dice.range(0.85, 1.15);
        cairo_new_sub_path(cr);
        cairo_arc(cr, cx - width / 2 + t * width, cy - r * 0.3 * std::sin(t * PI), r, 0, 2 * PI);
    }
    linearSource(cr, cx - width * 0.3, cy - width * 0.25, cx + width * 0.1, cy + width * 0.15,
                 {{0, c}, {0.6, mix(c, hexColor(0xBFD8F0), 0.3)}, {1, mix(c, hexColor(0x7FA6D0), 0.55)}});
    cairo_fill(cr);
    cairo_pop_group_to_source(cr);
    cairo_paint_with_alpha(cr, 0.92);
}

// A rocky island or asteroid seen from above, lit from the upper left.
void rock(cairo_t* cr, double cx, double cy, double r, Color base, Dice& dice, bool grass) {
    saved(cr, [&] {
        cairo_new_path(cr);
        const int n = 11;
        double radii[n];
        for (double& v : radii)
            v = r * dice.range(0.75, 1.0);
        for (int i = 0; i < n; ++i) {
            const double a = i * 2 * PI / n;
            cairo_line_to(cr, cx + radii[i] * std::cos(a), cy + radii[i] * std::sin(a));
        }
        cairo_close_path(cr);
        linearSource(cr, cx - r, cy - r, cx + r * 0.6, cy + r,
                     {{0, lighten(base, 0.45)}, {0.5, base}, {1, darken(base, 0.55)}});
        cairo_fill_preserve(cr);
        inkStroke(cr, LINE);
        cairo_new_path(cr);
        if (grass) {
            blob(cr, cx - r * 0.15, cy - r * 0.15, r * 0.62, r * 0.55, withAlpha(hexColor(0x5BC85A), 0.95));
            blob(cr, cx - r * 0.3, cy - r * 0.3, r * 0.3, r * 0.26, withAlpha(hexColor(0xA8F08A), 0.7));
        } else {
            for (int k = 0; k < 3; ++k) {
                const double kx = cx + dice.range(-0.4, 0.4) * r, ky = cy + dice.range(-0.4, 0.4) * r;
                const double kr = r * dice.range(0.12, 0.22);
                cairo_arc(cr, kx, ky, kr, 0, 2 * PI);
                setColor(cr, withAlpha(darken(base, 0.5), 0.7));
                cairo_fill(cr);
                cairo_arc(cr, kx - kr * 0.25, ky - kr * 0.25, kr * 0.6, PI, PI * 1.5);
                setColor(cr, withAlpha(WHITE, 0.25));
                cairo_set_line_width(cr, 1.5);
                cairo_stroke(cr);
            }
        }
    });
}

// An island from above: beach rim, green hills, lit from the upper left.
void islandAt(cairo_t* cr, double cx, double cy, double r, Dice& dice) {
    saved(cr, [&] {
        constexpr int N = 12;
        double radii[N];
        for (double& v : radii)
            v = r * dice.range(0.8, 1.05);
        const auto outline = [&](double k) {
            cairo_new_path(cr);
            for (int i = 0; i < N; ++i) {
                const double a = i * 2 * PI / N;
                cairo_line_to(cr, cx + radii[i] * k * std::cos(a), cy + radii[i] * k * std::sin(a));
            }
            cairo_close_path(cr);
        };
        outline(1);
        setColor(cr, hexColor(0xF2DFA6));
        cairo_fill_preserve(cr);
        inkStroke(cr, LINE);
        outline(0.78);
        linearSource(cr, cx - r, cy - r, cx + r * 0.6, cy + r,
                     {{0, hexColor(0x9BE88A)}, {1, hexColor(0x2F8A3E)}});
        cairo_fill(cr);
        blob(cr, cx - r * 0.2, cy - r * 0.2, r * 0.4, r * 0.32, withAlpha(hexColor(0xC8F5A8), 0.6));
    });
}

Color beamColor(int beam) {
    static const Color C[10] = {CYAN,  CYAN,  hexColor(0xB46BFF), hexColor(0xFFB02A), hexColor(0x4AE6A0),
                                GREEN, AZURE, hexColor(0x7A8CFF), hexColor(0xFF6AD8), hexColor(0xFFD84A)};
    return C[std::clamp(beam, 1, 9)];
}

} // namespace

void paintSceneBack(cairo_t* cr, double w, double h, int scene) {
    const SceneLook& look = SCENES[std::clamp(scene, 1, 7)];
    Dice dice(static_cast<std::uint32_t>(scene * 104729));
    // A flat base colour: a tile must match itself at top and bottom, so depth comes from features.
    setColor(cr, look.mid);
    cairo_paint(cr);
    // Broad soft patches of light and dark, wrapped.
    for (int i = 0; i < 14; ++i) {
        const double x = dice.range(0, w), y = dice.range(0, h), r = dice.range(120, 300);
        const Color c = withAlpha(i % 2 ? look.light : look.deep, dice.range(0.25, 0.5));
        wrapped(h, [&](double dy) { blob(cr, x, y + dy, r, r * dice.range(0.6, 1.0), c); });
    }
    switch (look.kind) {
    case SceneLook::Ocean:
        // Islands with sandy rims and shallow water round them, then wave glints on the open sea.
        for (int i = 0; i < 4; ++i) {
            const double x = dice.range(60, w - 60), y = i * h / 4 + dice.range(20, h / 4 - 20),
                         r = dice.range(34, 70);
            Dice shape(static_cast<std::uint32_t>(i * 131 + 17));
            wrapped(h, [&](double dy) {
                blob(cr, x, y + dy, r * 2.1, r * 1.8, withAlpha(hexColor(0x6FE0F0), 0.55));
                islandAt(cr, x, y + dy, r, shape);
            });
        }
        for (int i = 0; i < 220; ++i) {
            const double x = dice.range(0, w), y = dice.range(0, h), len = dice.range(8, 26);
            wrapped(h, [&](double dy) {
                cairo_move_to(cr, x, y + dy);
                cairo_curve_to(cr, x + len * 0.3, y + dy - 3, x + len * 0.7, y + dy - 3, x + len, y + dy);
            });
        }
        setColor(cr, withAlpha(WHITE, 0.28));
        cairo_set_line_width(cr, 1.6);
        cairo_stroke(cr);
        break;
    case SceneLook::Desert:
        // Crescent dunes lit from the upper left, and dark rocks with their shadows.
        for (int i = 0; i < 18; ++i) {
            const double x = dice.range(-40, w), y = dice.range(0, h), len = dice.range(110, 220);
            wrapped(h, [&](double dy) {
                const double yy = y + dy;
                cairo_move_to(cr, x, yy);
                cairo_curve_to(cr, x + len * 0.3, yy - 30, x + len * 0.7, yy - 30, x + len, yy);
                cairo_curve_to(cr, x + len * 0.7, yy + 18, x + len * 0.3, yy + 18, x, yy);
                cairo_close_path(cr);
                setColor(cr, withAlpha(darken(look.deep, 0.1), 0.45));
                cairo_fill(cr);
                cairo_move_to(cr, x, yy);
                cairo_curve_to(cr, x + len * 0.3, yy - 30, x + len * 0.7, yy - 30, x + len, yy);
                setColor(cr, withAlpha(look.feature, 0.7));
                cairo_set_line_width(cr, 3);
                cairo_stroke(cr);
            });
        }
        for (int i = 0; i < 12; ++i) {
            const double x = dice.range(0, w), y = dice.range(0, h), r = dice.range(8, 22);
            Dice shape(static_cast<std::uint32_t>(i * 71 + 5));
            wrapped(h, [&](double dy) {
                blob(cr, x + r * 0.5, y + dy + r * 0.5, r * 1.4, r, withAlpha(hexColor(0x3A2410), 0.5));
                rock(cr, x, y + dy, r, hexColor(0x8A6040), shape, false);
            });
        }
        break;
    case SceneLook::Ice:
        // Cracks in the ice sheet.
        for (int i = 0; i < 40; ++i) {
            double x = dice.range(0, w), y = dice.range(0, h);
            const double a0 = dice.range(0, 2 * PI);
            wrapped(h, [&](double dy) {
                cairo_move_to(cr, x, y + dy);
                double px = x, py = y;
                Dice d2(static_cast<std::uint32_t>(i * 31 + 7));
                for (int k = 0; k < 4; ++k) {
                    px += 30 * std::cos(a0 + d2.range(-0.6, 0.6));
                    py += 30 * std::sin(a0 + d2.range(-0.6, 0.6));
                    cairo_line_to(cr, px, py + dy);
                }
            });
        }
        setColor(cr, withAlpha(WHITE, 0.45));
        cairo_set_line_width(cr, 1.4);
        cairo_stroke(cr);
        break;
    case SceneLook::Lava:
        // Dark basalt plates floating on glowing lava: a jittered grid whose rows tile with the picture.
        {
            constexpr int COLS = 7, ROWS = 12;
            const double cw = w / COLS, rh = h / ROWS;
            for (int row = 0; row < ROWS; ++row)
                for (int col = 0; col < COLS; ++col) {
                    Dice cell(static_cast<std::uint32_t>(row * 97 + col * 13 + 1));
                    const double x = (col + 0.5 + (row % 2) * 0.5) * cw + cell.range(-8, 8);
                    const double y = (row + 0.5) * rh + cell.range(-8, 8);
                    const double r = std::min(cw, rh) * cell.range(0.3, 0.42);
                    wrapped(h, [&](double dy) {
                        for (double ox : {0.0, -w, w}) {
                            Dice shape(static_cast<std::uint32_t>(row * 31 + col * 7 + 3));
                            rock(cr, x + ox, y + dy, r, hexColor(0x3A2622), shape, false);
                        }
                    });
                }
            // Bright seams where the lava wells up.
            for (int i = 0; i < 10; ++i) {
                const double x = dice.range(0, w), y = dice.range(0, h);
                wrapped(h, [&](double dy) { glow(cr, x, y + dy, 40, hexColor(0xFFB040), 0.7); });
            }
        }
        break;
    case SceneLook::City:
        // A night city from above: lit streets on a grid that tiles, roofs of blocks between them.
        {
            constexpr int COLS = 4, ROWS = 6;
            const double bw = w / COLS, bh = h / ROWS;
            for (int row = 0; row < ROWS; ++row)
                for (int col = 0; col < COLS; ++col) {
                    Dice cell(static_cast<std::uint32_t>(row * 53 + col * 11 + 9));
                    const int buildings = 1 + static_cast<int>(cell.next() * 3);
                    for (int k = 0; k < buildings; ++k) {
                        const double x = col * bw + 14 + k * (bw - 28) / buildings;
                        const double y = row * bh + 14 + cell.range(0, 20);
                        const double ww = (bw - 28) / buildings - 6, hh = bh - 34 - cell.range(0, 30);
                        const Color roof = mix(hexColor(0x4A5278), hexColor(0x6A6F90), cell.next());
                        roundedRect(cr, x + 6, y + 8, ww, hh, 4);
                        setColor(cr, withAlpha(hexColor(0x0A0C1A), 0.6));
                        cairo_fill(cr);
                        roundedRect(cr, x, y, ww, hh, 4);
                        linearSource(cr, x, y, x + ww, y + hh,
                                     {{0, lighten(roof, 0.25)}, {1, darken(roof, 0.3)}});
                        cairo_fill_preserve(cr);
                        inkStroke(cr, 1.5);
                        cairo_new_path(cr);
                        // Roof details: a vent block, and on some a helipad or a red beacon.
                        cairo_rectangle(cr, x + ww * 0.15, y + hh * 0.15, ww * 0.3, hh * 0.2);
                        setColor(cr, withAlpha(darken(roof, 0.4), 0.9));
                        cairo_fill(cr);
                        if (cell.next() < 0.3 && ww > 40) {
                            cairo_arc(cr, x + ww * 0.6, y + hh * 0.6, std::min(ww, hh) * 0.22, 0, 2 * PI);
                            setColor(cr, withAlpha(WHITE, 0.5));
                            cairo_set_line_width(cr, 2);
                            cairo_stroke(cr);
                        } else {
                            glow(cr, x + ww * 0.8, y + hh * 0.2, 6, RED, 0.9);
                        }
                    }
                }
            // Street lights along the grid lines.
            for (int col = 0; col <= COLS; ++col)
                for (double y = 0; y < h; y += 38)
                    glow(cr, col * bw, y, 7, hexColor(0xFFB060), 0.8);
            for (int row = 0; row < ROWS; ++row)
                for (double x = 19; x < w; x += 38)
                    glow(cr, x, row * bh, 7, hexColor(0xFFB060), 0.8);
        }
        break;
    case SceneLook::Nebula:
    case SceneLook::DeepSpace:
        break;
    }
    // The ground recedes a little so that planes and bullets stand out against it.
    if (look.kind == SceneLook::Lava || look.kind == SceneLook::Desert || look.kind == SceneLook::City) {
        setColor(cr, withAlpha(SPACE, look.kind == SceneLook::Lava ? 0.35 : 0.15));
        cairo_paint(cr);
    }
    // Stars in every sky above the clouds; a few over the land scenes' haze would look wrong.
    if (look.kind == SceneLook::Nebula || look.kind == SceneLook::DeepSpace)
        for (int i = 0; i < 260; ++i) {
            const double x = dice.range(0, w), y = dice.range(0, h), r = dice.range(0.5, 1.8);
            const double a = dice.range(0.3, 1.0);
            wrapped(h, [&](double dy) {
                cairo_arc(cr, x, y + dy, r, 0, 2 * PI);
                setColor(cr, withAlpha(WHITE, a));
                cairo_fill(cr);
            });
            if (i % 40 == 0) wrapped(h, [&](double dy) { sparkle(cr, x, y + dy, 9, CYAN); });
        }
}

void paintSceneLayer(cairo_t* cr, double w, double h, int variant) {
    const int scene = variant / 100, layer = (variant / 10) % 10, n = variant % 10;
    const SceneLook& look = SCENES[std::clamp(scene, 1, 7)];
    Dice dice(static_cast<std::uint32_t>(variant * 7717 + 13));
    const bool tiles = scene == 2 || scene == 6 || scene == 7; // wrap like the back tiles
    if (tiles) {
        if (scene == 6 && layer == 1) {
            // A distant ringed planet drifts past in deep space, drawn wholly inside the tile.
            const double px = w * 0.3, py = h * 0.35, pr = w * 0.14;
            glow(cr, px, py, pr * 1.6, hexColor(0x6FA8FF), 0.3);
            // The ring's far half goes behind the planet, its near half in front.
            const auto ring = [&](double from, double to) {
                cairo_save(cr);
                cairo_translate(cr, px, py);
                cairo_rotate(cr, -0.35);
                cairo_scale(cr, 1, 0.28);
                cairo_new_path(cr);
                cairo_arc(cr, 0, 0, pr * 1.7, from, to);
                cairo_restore(cr);
                setColor(cr, withAlpha(hexColor(0xE8D8FF), 0.7));
                cairo_set_line_width(cr, 3);
                cairo_stroke(cr);
            };
            ring(PI, 2 * PI);
            saved(cr, [&] {
                cairo_arc(cr, px, py, pr, 0, 2 * PI);
                radialSource(cr, px - pr * 0.4, py - pr * 0.4, 0, pr * 1.5,
                             {{0, hexColor(0xC8B0FF)}, {0.5, hexColor(0x6A4FB0)}, {1, hexColor(0x1A1040)}});
                cairo_fill(cr);
            });
            ring(0, PI);
        }
        // Drifting haze, clouds or dust that wraps top to bottom.
        for (int i = 0; i < (layer == 1 ? 5 : 3); ++i) {
            const double x = dice.range(0, w), y = dice.range(0, h), cw = dice.range(w * 0.35, w * 0.6);
            wrapped(h, [&](double dy) {
                Dice puffs(static_cast<std::uint32_t>(i * 101 + variant));
                if (scene == 6) {
                    blob(cr, x, y + dy, cw * 0.5, cw * 0.3, withAlpha(look.light, 0.35));
                    sparkle(cr, x, y + dy, 6, WHITE);
                } else {
                    puffCloud(cr, x, y + dy, cw, withAlpha(look.feature, layer == 1 ? 0.55 : 0.8), puffs);
                }
            });
        }
        return;
    }
    const double cx = w / 2, cy = h / 2, r = std::min(w, h) * 0.42;
    if (scene == 1 && layer == 1) {
        // The home coast that the squadron leaves behind: beach, grass and a runway in the lower part, so
        // that the sea shows above it from the first frame.
        saved(cr, [&] {
            cairo_move_to(cr, 0, h);
            cairo_line_to(cr, 0, h * 0.58);
            cairo_curve_to(cr, w * 0.3, h * 0.63, w * 0.5, h * 0.52, w * 0.7, h * 0.6);
            cairo_curve_to(cr, w * 0.85, h * 0.65, w, h * 0.61, w, h * 0.63);
            cairo_line_to(cr, w, h);
            cairo_close_path(cr);
            setColor(cr, hexColor(0xF2DFA6));
            cairo_fill_preserve(cr);
            inkStroke(cr, LINE);
            cairo_new_path(cr);
            cairo_move_to(cr, 0, h);
            cairo_line_to(cr, 0, h * 0.62);
            cairo_curve_to(cr, w * 0.3, h * 0.67, w * 0.5, h * 0.56, w * 0.7, h * 0.64);
            cairo_curve_to(cr, w * 0.85, h * 0.69, w, h * 0.65, w, h * 0.67);
            cairo_line_to(cr, w, h);
            cairo_close_path(cr);
            linearSource(cr, 0, h * 0.55, w * 0.4, h, {{0, hexColor(0x8EE07A)}, {1, hexColor(0x2F8A3E)}});
            cairo_fill(cr);
            roundedRect(cr, w * 0.4, h * 0.7, w * 0.2, h * 0.3 + 10, 4);
            setColor(cr, hexColor(0x4A5260));
            cairo_fill_preserve(cr);
            inkStroke(cr, LINE_THIN);
            cairo_new_path(cr);
            for (double y = h * 0.73; y < h; y += 26)
                cairo_rectangle(cr, w / 2 - 2, y, 4, 12);
            setColor(cr, WHITE);
            cairo_fill(cr);
        });
        return;
    }
    if (layer == 2 && (scene == 1 || scene == 3)) {
        // Front clouds that sweep past quickly over the plane.
        puffCloud(cr, cx, cy + h * 0.08, w * 0.9, withAlpha(WHITE, 0.9), dice);
        puffCloud(cr, cx - w * 0.15, cy - h * 0.12, w * 0.5, withAlpha(WHITE, 0.8), dice);
        return;
    }
    // Middle layers of scenes 3, 4 and 5: islands of rock, ice floes or cooling lava crusts.
    const Color base = scene == 4 ? hexColor(0xCFE6F6) : scene == 5 ? hexColor(0x4A3030) : hexColor(0x7A6A8A);
    rock(cr, cx, cy, r, base, dice, scene != 4 && scene != 5 && n == 1);
    rock(cr, cx + r * 0.75, cy + r * 0.6, r * 0.32, base, dice, false);
    if (scene == 5) glow(cr, cx + r * 0.1, cy + r * 0.1, r * 0.4, ORANGE, 0.6);
}

void paintPlayerBeam(cairo_t* cr, double w, double h, int variant) {
    const int beam = variant / 10, frame = variant % 10;
    const Color c = beamColor(beam);
    setColor(cr, hexColor(0x000000));
    cairo_paint(cr);
    // Additive on screen: black adds nothing, so the strip needs no alpha.
    saved(cr, [&] {
        cairo_set_operator(cr, CAIRO_OPERATOR_ADD);
        const double cx = w / 2;
        linearSource(cr, 0, 0, w, 0,
                     {{0, withAlpha(c, 0)},
                      {0.3, withAlpha(darken(c, 0.2), 0.5)},
                      {0.42, withAlpha(c, 0.9)},
                      {0.5, WHITE},
                      {0.58, withAlpha(c, 0.9)},
                      {0.7, withAlpha(darken(c, 0.2), 0.5)},
                      {1, withAlpha(c, 0)}});
        cairo_rectangle(cr, 0, 0, w, h);
        cairo_fill(cr);
        // Energy knots travel up the strip from frame to frame.
        for (double y = h - std::fmod(frame * 47.0, 120.0); y > -60; y -= 120) {
            saved(cr, [&] {
                cairo_translate(cr, cx, y);
                cairo_scale(cr, 1, 2.2);
                radialSource(cr, 0, 0, 0, w * 0.28, {{0, withAlpha(WHITE, 0.7)}, {1, withAlpha(c, 0)}});
                cairo_arc(cr, 0, 0, w * 0.28, 0, 2 * PI);
                cairo_fill(cr);
            });
        }
        // Thin side filaments wobble with the frame.
        cairo_set_line_width(cr, 2);
        setColor(cr, withAlpha(lighten(c, 0.4), 0.7));
        for (int side = -1; side <= 1; side += 2) {
            cairo_move_to(cr, cx + side * w * 0.2, h);
            for (double y = h; y >= 0; y -= 20)
                cairo_line_to(cr, cx + side * w * (0.18 + 0.05 * std::sin(y * 0.03 + frame * 1.7 + side)), y);
            cairo_stroke(cr);
        }
    });
}

void paintBeamSpark(cairo_t* cr, double w, double h, int variant) {
    const int k = variant / 10, frame = variant % 10;
    const Color c = beamColor(k);
    glow(cr, w / 2, h / 2, w * 0.5, c, 0.9);
    saved(cr, [&] {
        cairo_set_operator(cr, CAIRO_OPERATOR_ADD);
        cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
        for (int i = 0; i < 10; ++i) {
            const double a = i * PI / 5 + (frame == 2 ? PI / 10 : 0);
            const double len = w * (i % 2 ? 0.3 : 0.45);
            cairo_move_to(cr, w / 2, h / 2);
            cairo_line_to(cr, w / 2 + len * std::cos(a), h / 2 + len * std::sin(a));
        }
        cairo_set_line_width(cr, 3);
        setColor(cr, withAlpha(WHITE, 0.85));
        cairo_stroke(cr);
    });
    sparkle(cr, w / 2, h / 2, w * 0.3, WHITE);
}

void paintEnemyBeam(cairo_t* cr, double w, double h, int variant) {
    const Color c = hexColor(0xFF2A5A);
    if (variant > 10) {
        // The warning: a pulsing red charge at the muzzle and a faint sight line.
        const int f = variant - 10;
        const double pulse = 0.5 + 0.5 * std::sin(f * PI / 3);
        glow(cr, w / 2, h * 0.15, w * (0.3 + 0.2 * pulse), c, 0.6 + 0.4 * pulse);
        saved(cr, [&] {
            cairo_rectangle(cr, w / 2 - 1.5, h * 0.15, 3, h * 0.85);
            linearSource(cr, 0, h * 0.15, 0, h, {{0, withAlpha(c, 0.9)}, {1, withAlpha(c, 0)}});
            cairo_fill(cr);
        });
        sparkle(cr, w / 2, h * 0.15, w * 0.25, WHITE);
        return;
    }
    saved(cr, [&] {
        linearSource(cr, 0, 0, w, 0,
                     {{0, withAlpha(c, 0)},
                      {0.3, withAlpha(c, 0.55)},
                      {0.45, withAlpha(lighten(c, 0.5), 1)},
                      {0.5, WHITE},
                      {0.55, withAlpha(lighten(c, 0.5), 1)},
                      {0.7, withAlpha(c, 0.55)},
                      {1, withAlpha(c, 0)}});
        cairo_rectangle(cr, 0, 0, w, h);
        cairo_fill(cr);
        for (double y = std::fmod(variant * 60.0, 120.0); y < h; y += 120) {
            cairo_rectangle(cr, w * 0.3, y, w * 0.4, 14);
            setColor(cr, withAlpha(WHITE, 0.35));
            cairo_fill(cr);
        }
    });
}

} // namespace artgen
