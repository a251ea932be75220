#include "SceneArt.h"
#include "Dice.h"

#include "Draw.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

namespace artgen {

namespace {

constexpr double PI = 3.14159265358979323846;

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

Color beamColor(int beam) {
    static const Color C[10] = {CYAN,  CYAN,  hexColor(0xB46BFF), hexColor(0xFFB02A), hexColor(0x4AE6A0),
                                GREEN, AZURE, hexColor(0x7A8CFF), hexColor(0xFF6AD8), hexColor(0xFFD84A)};
    return C[std::clamp(beam, 1, 9)];
}

} // namespace

void paintSceneLayer(cairo_t* cr, double w, double h, int variant) {
    const int scene = variant / 100, layer = (variant / 10) % 10, n = variant % 10;
    const SceneLook& look = SCENES[std::clamp(scene, 1, 7)];
    Dice dice(static_cast<std::uint32_t>(variant * 7717 + 13));
    const bool tiles = scene == 2 || scene == 6 || scene == 7; // wrap like the back tiles
    if (tiles) {
        // Drifting haze, clouds or dust. The middle tiles wrap top to bottom. The front copies scroll 8 px a
        // frame, which the tile's 1140 is no multiple of, so after a wrap they overlap by a few pixels:
        // their puffs keep clear of the top and bottom edges, so that the overlap shows nothing.
        for (int i = 0; i < (layer == 1 ? 5 : 3); ++i) {
            const double spot = dice.range(0, 1), cw = dice.range(w * 0.35, w * 0.6);
            // A cloud of puffs stays clear of the tile's sides: the layer does not wrap sideways, and on a
            // screen wider than the tile a puff cut by its side would show a hard straight edge.
            const double side = scene == 6 ? 0 : 0.66 * cw + 2;
            const double x = side + spot * (w - 2 * side);
            const double clear = layer == 1 ? 0 : cw * 0.34 + 8;
            const double y = layer == 1 ? dice.range(0, h) : clear + dice.next() * (h - 2 * clear);
            const auto copies = [&](auto&& body) {
                if (layer == 1)
                    wrapped(h, body);
                else
                    body(0.0);
            };
            copies([&](double dy) {
                Dice puffs(static_cast<std::uint32_t>(i * 101 + variant));
                if (scene == 6) {
                    // Faint star dust drifting nearer than the stars of the back tile.
                    blob(cr, x, y + dy, cw * 0.5, cw * 0.3, withAlpha(look.light, 0.22));
                    Dice motes(static_cast<std::uint32_t>(i * 37 + 5));
                    for (int k = 0; k < 14; ++k) {
                        cairo_arc(cr, x + motes.range(-0.45, 0.45) * cw, y + dy + motes.range(-0.25, 0.25) * cw,
                                  motes.range(0.6, 1.4), 0, 2 * PI);
                        setColor(cr, withAlpha(hexColor(0xCFE0FF), motes.range(0.3, 0.8)));
                        cairo_fill(cr);
                    }
                } else {
                    // Desert dust is sand-coloured and thin; the city's smog stays its dark blue-grey.
                    const Color haze = scene == 2 ? hexColor(0xB89A70) : look.feature;
                    const double alpha = scene == 2 ? (layer == 1 ? 0.3 : 0.45) : (layer == 1 ? 0.55 : 0.8);
                    puffCloud(cr, x, y + dy, cw, withAlpha(haze, alpha), puffs);
                }
            });
        }
        return;
    }
    const double cx = w / 2, cy = h / 2, r = std::min(w, h) * 0.42;
    if (scene == 1 && layer == 1) {
        // The home coast that the squadron leaves behind: a rocky headland and dark pine woods, a pale
        // beach and the surf line, a harbour mole with its light. It fills the lower part, so the sea shows
        // above it from the first frame.
        const auto shore = [&](double lift) {
            cairo_new_path(cr);
            cairo_move_to(cr, 0, h);
            cairo_line_to(cr, 0, h * (0.5 - lift));
            cairo_curve_to(cr, w * 0.18, h * (0.47 - lift), w * 0.28, h * (0.6 - lift), w * 0.45, h * (0.58 - lift));
            cairo_curve_to(cr, w * 0.62, h * (0.56 - lift), w * 0.7, h * (0.7 - lift), w * 0.86, h * (0.66 - lift));
            cairo_curve_to(cr, w * 0.93, h * (0.64 - lift), w, h * (0.68 - lift), w, h * (0.7 - lift));
            cairo_line_to(cr, w, h);
            cairo_close_path(cr);
        };
        saved(cr, [&] {
            // Shallow water over sand, lighter near the shore.
            shore(0.05);
            linearSource(cr, 0, h * 0.42, 0, h * 0.7,
                         {{0, hexColor(0x1E5A6A, 0)}, {0.6, hexColor(0x2E7A80, 0.55)}, {1, hexColor(0x3E8A86, 0.8)}});
            cairo_fill(cr);
            // Surf: broken white lines following the shore.
            for (int k = 0; k < 3; ++k) {
                shore(0.012 + k * 0.012);
                const double dash[] = {18.0 + 6 * k, 9.0 + 4 * k};
                cairo_set_dash(cr, dash, 2, k * 7.0);
                cairo_set_line_width(cr, 2.2 - 0.5 * k);
                setColor(cr, withAlpha(WHITE, 0.55 - 0.15 * k));
                cairo_stroke(cr);
            }
            cairo_set_dash(cr, nullptr, 0, 0);
            // Beach, then land.
            shore(0);
            setColor(cr, hexColor(0xB8A882));
            cairo_fill(cr);
            cairo_save(cr);
            cairo_translate(cr, 0, h * 0.035);
            shore(0);
            cairo_restore(cr);
            linearSource(cr, 0, h * 0.5, w * 0.5, h,
                         {{0, hexColor(0x4E5A3A)}, {0.5, hexColor(0x3A4630)}, {1, hexColor(0x262E22)}});
            cairo_fill_preserve(cr);
            cairo_clip(cr);
            // Woods: dark crowns in clumps, each with a shadow down and to the right.
            Dice woods(404u);
            for (int t = 0; t < 150; ++t) {
                const double tx = woods.range(0, w), ty = woods.range(h * 0.52, h);
                if (woods.next() < 0.35 && ty < h * 0.75) continue;
                const double tr = woods.range(3, 6.5);
                cairo_arc(cr, tx + 2, ty + 2, tr, 0, 2 * PI);
                setColor(cr, hexColor(0x141A12, 0.6));
                cairo_fill(cr);
                cairo_arc(cr, tx, ty, tr, 0, 2 * PI);
                radialSource(cr, tx - tr * 0.4, ty - tr * 0.4, 0, tr * 1.3,
                             {{0, hexColor(0x5A6E44)}, {1, hexColor(0x2A3824)}});
                cairo_fill(cr);
            }
            // Grey cliffs on the headland's seaward face.
            for (int k = 0; k < 5; ++k) {
                const double rx = woods.range(w * 0.02, w * 0.3), ry = h * 0.53 + woods.range(0, h * 0.04);
                cairo_new_path(cr);
                cairo_move_to(cr, rx, ry);
                cairo_line_to(cr, rx + woods.range(14, 26), ry + woods.range(-4, 3));
                cairo_line_to(cr, rx + woods.range(10, 20), ry + woods.range(8, 14));
                cairo_line_to(cr, rx - woods.range(2, 6), ry + woods.range(6, 12));
                cairo_close_path(cr);
                linearSource(cr, rx, ry, rx + 20, ry + 12, {{0, hexColor(0x8A8A80)}, {1, hexColor(0x3E3E3A)}});
                cairo_fill(cr);
            }
        });
        // The harbour mole reaching out into the water, with a red light at its head.
        saved(cr, [&] {
            const double mx = w * 0.62, my = h * 0.6;
            cairo_new_path(cr);
            cairo_move_to(cr, mx, my + 6);
            cairo_line_to(cr, mx + 8, my - h * 0.1);
            cairo_line_to(cr, mx + 15, my - h * 0.1);
            cairo_line_to(cr, mx + 9, my + 6);
            cairo_close_path(cr);
            setColor(cr, hexColor(0x6A6A66));
            cairo_fill_preserve(cr);
            setColor(cr, hexColor(0x1A1C20, 0.8));
            cairo_set_line_width(cr, 1.2);
            cairo_stroke(cr);
            glow(cr, mx + 11.5, my - h * 0.1, 7, hexColor(0xFF4A3A), 0.9);
        });
        return;
    }
    if (layer == 2 && scene == 3) {
        // Wisps of glowing gas that sweep past over the plane: violet and teal, soft, with no edge.
        saved(cr, [&] {
            cairo_set_operator(cr, CAIRO_OPERATOR_ADD);
            for (int i = 0; i < 9; ++i) {
                const double t = i / 8.0;
                const double px = w * (0.15 + 0.7 * t) + dice.range(-12, 12);
                const double py = cy + std::sin(t * PI * 1.6 + n) * h * 0.18 + dice.range(-8, 8);
                const Color c = mix(hexColor(0x7A4FC8), hexColor(0x2E9AAE), (n == 1 ? t : 1 - t));
                blob(cr, px, py, w * dice.range(0.14, 0.22), h * dice.range(0.14, 0.24), withAlpha(c, 0.28));
            }
            for (int i = 0; i < 6; ++i)
                blob(cr, dice.range(w * 0.25, w * 0.75), dice.range(h * 0.3, h * 0.7), 2.2, 2.2,
                     withAlpha(WHITE, 0.9));
        });
        return;
    }
    if (layer == 2 && scene == 1) {
        // Front clouds that sweep past quickly over the plane.
        // Sized so that every puff ends inside the frame: the cloud floats free.
        puffCloud(cr, cx, cy + h * 0.1, w * 0.68, withAlpha(WHITE, 0.9), dice);
        puffCloud(cr, cx - w * 0.1, cy - h * 0.08, w * 0.4, withAlpha(WHITE, 0.8), dice);
        return;
    }
    // Middle layers of scenes 3, 4 and 5: islands of rock, ice floes or cooling lava crusts.
    const Color base = scene == 4 ? hexColor(0x4E8A94) : scene == 5 ? hexColor(0x2E2220) : hexColor(0x5A4E6A);
    if (scene == 4) {
        // Ice floes: flat plates with a lit upper-left rim and snow drifts, not cratered rocks.
        for (int k = 0; k < 2; ++k) {
            const double fx = k ? cx + r * 0.75 : cx, fy = k ? cy + r * 0.6 : cy, fr = k ? r * 0.32 : r;
            constexpr int N = 9;
            double radii[N];
            for (double& v : radii)
                v = fr * dice.range(0.72, 1.0);
            const auto outline = [&](double scale, double ox, double oy) {
                cairo_new_path(cr);
                for (int i = 0; i < N; ++i) {
                    const double a = i * 2 * PI / N;
                    cairo_line_to(cr, fx + ox + radii[i] * scale * std::cos(a),
                                  fy + oy + radii[i] * scale * std::sin(a));
                }
                cairo_close_path(cr);
            };
            outline(1, 0, 0);
            linearSource(cr, fx - fr, fy - fr, fx + fr * 0.6, fy + fr,
                         {{0, lighten(base, 0.3)}, {0.5, base}, {1, darken(base, 0.4)}});
            cairo_fill_preserve(cr);
            inkStroke(cr, LINE);
            saved(cr, [&] {
                outline(1, 0, 0);
                cairo_clip(cr);
                outline(0.55, -fr * 0.12, -fr * 0.1);
                setColor(cr, withAlpha(hexColor(0x9ACBD2), 0.45));
                cairo_fill(cr);
                outline(1, 2, 2);
                setColor(cr, withAlpha(WHITE, 0.3));
                cairo_set_line_width(cr, 3);
                cairo_stroke(cr);
            });
        }
        return;
    }
    rock(cr, cx, cy, r, base, dice, false);
    rock(cr, cx + r * 0.75, cy + r * 0.6, r * 0.32, base, dice, false);
    if (scene == 5) glow(cr, cx + r * 0.1, cy + r * 0.1, r * 0.4, ORANGE, 0.6);
}

void paintPlayerBeam(cairo_t* cr, double w, double h, int variant) {
    const int beam = variant / 10, frame = variant % 10;
    const Color c = beamColor(beam);
    setColor(cr, hexColor(0x000000));
    cairo_paint(cr);
    // Additive on screen: black adds nothing, so the strip needs no alpha. The light keeps off the outer
    // 16 px on each side, so that the picture's blocks there code pure black and the strip shows no frame.
    const double edge = 16, span = w - 2 * edge;
    saved(cr, [&] {
        cairo_rectangle(cr, edge, 0, span, h);
        cairo_clip(cr);
        cairo_set_operator(cr, CAIRO_OPERATOR_ADD);
        const double cx = w / 2;
        linearSource(cr, edge, 0, w - edge, 0,
                     {{0, withAlpha(c, 0)},
                      {0.12, withAlpha(darken(c, 0.3), 0.12)},
                      {0.3, withAlpha(darken(c, 0.2), 0.5)},
                      {0.42, withAlpha(c, 0.9)},
                      {0.5, WHITE},
                      {0.58, withAlpha(c, 0.9)},
                      {0.7, withAlpha(darken(c, 0.2), 0.5)},
                      {0.88, withAlpha(darken(c, 0.3), 0.12)},
                      {1, withAlpha(c, 0)}});
        cairo_rectangle(cr, 0, 0, w, h);
        cairo_fill(cr);
        // Energy knots travel up the strip from frame to frame.
        for (double y = h - std::fmod(frame * 47.0, 120.0); y > -60; y -= 120) {
            saved(cr, [&] {
                cairo_translate(cr, cx, y);
                cairo_scale(cr, 1, 2.2);
                radialSource(cr, 0, 0, 0, span * 0.33, {{0, withAlpha(WHITE, 0.7)}, {1, withAlpha(c, 0)}});
                cairo_arc(cr, 0, 0, span * 0.33, 0, 2 * PI);
                cairo_fill(cr);
            });
        }
        // Thin side filaments wobble with the frame.
        cairo_set_line_width(cr, 2);
        setColor(cr, withAlpha(lighten(c, 0.4), 0.7));
        for (int side = -1; side <= 1; side += 2) {
            cairo_move_to(cr, cx + side * span * 0.24, h);
            for (double y = h; y >= 0; y -= 20)
                cairo_line_to(cr, cx + side * span * (0.22 + 0.06 * std::sin(y * 0.03 + frame * 1.7 + side)), y);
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
