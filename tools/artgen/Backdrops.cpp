// The seven battle back tiles. Each keeps to a mid-to-dark, low-saturation value range with real ground
// structure, so that the saturated bullets, pickups and planes stay the brightest things on screen.
#include "Draw.h"
#include "Field.h"
#include "SceneArt.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <vector>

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

template <class F> void wrapped(double h, F&& body) {
    for (int k = -1; k <= 1; ++k)
        body(k * h);
}

Color add(Color a, Color b, double k) {
    return {a.r + b.r * k, a.g + b.g * k, a.b + b.b * k, 1};
}

double unitOf(std::uint32_t id) {
    return (id >> 8) / 16777216.0;
}

// A river or lane that meanders down the tile and meets itself at the top and bottom.
struct Meander {
    double x0, a1, p1, a2, p2, width, wp;
    double xAt(double y, double h) const {
        return x0 + a1 * std::sin(2 * PI * y / h + p1) + a2 * std::sin(4 * PI * y / h + p2);
    }
    double widthAt(double y, double h) const { return width * (1 + 0.35 * std::sin(6 * PI * y / h + wp)); }
};

// ---- 1: the open sea below the home coast ----------------------------------------------------------------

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
        setColor(cr, hexColor(0xB8A678));
        cairo_fill_preserve(cr);
        inkStroke(cr, LINE);
        outline(0.78);
        linearSource(cr, cx - r, cy - r, cx + r * 0.6, cy + r,
                     {{0, hexColor(0x5E9A55)}, {1, hexColor(0x1F4E2C)}});
        cairo_fill(cr);
        outline(0.45);
        linearSource(cr, cx - r, cy - r, cx + r, cy + r, {{0, hexColor(0x4E7A48)}, {1, hexColor(0x1A3A24)}});
        cairo_fill(cr);
    });
}

void paintOcean(cairo_t* cr, double w, double h) {
    const TileNoise n(101, w, h);
    shadePixels(cr, int(w), int(h), [&](double x, double y) {
        const double swell = n.fbm(x, y, 3, 5, 4);
        const double ridge = 1 - std::abs(2 * n.fbm(x, y * 1.0, 8, 28, 3) - 1);
        Color c = mix(hexColor(0x0B2740), hexColor(0x1B4A68), swell);
        c = add(c, hexColor(0x5A8AA8), 0.22 * std::pow(ridge, 6));
        return c;
    });
    Dice dice(7u);
    for (int i = 0; i < 4; ++i) {
        const double x = dice.range(80, w - 80), y = i * h / 4 + dice.range(30, h / 4 - 30),
                     r = dice.range(34, 66);
        Dice shape(static_cast<std::uint32_t>(i * 131 + 17));
        wrapped(h, [&](double dy) {
            saved(cr, [&] {
                cairo_translate(cr, x, y + dy);
                cairo_scale(cr, 1, 0.9);
                radialSource(cr, 0, 0, r * 0.8, r * 2.2,
                             {{0, hexColor(0x2E7A86, 0.6)}, {1, hexColor(0x2E7A86, 0)}});
                cairo_arc(cr, 0, 0, r * 2.2, 0, 2 * PI);
                cairo_fill(cr);
            });
            Dice s2 = shape;
            islandAt(cr, x, y + dy, r, s2);
        });
    }
}

// ---- 2: desert dunes
// ----------------------------------------------------------------------------------------

void paintDesert(cairo_t* cr, double w, double h) {
    const TileNoise n(202, w, h);
    const Color shadow = hexColor(0x31241A), mid = hexColor(0x5C4530), lit = hexColor(0x846849);
    // Dune height along a warped coordinate: a long windward rise and a short steep lee face.
    const auto dune = [](double u) {
        const double s = u - std::floor(u);
        return s < 0.78 ? s / 0.78 : (1 - s) / 0.22;
    };
    const auto heightAt = [&](double x, double y) {
        const double warp = (n.fbm(x, y, 2, 4, 3) - 0.5) * 150;
        const double u1 = (y + warp + 0.18 * x) / (h / 8);
        const double warp2 = (n.fbm(x + 91, y, 3, 5, 2) - 0.5) * 90;
        const double u2 = (y * 0.7 + warp2 - 0.45 * x) / (h * 0.7 / 13);
        const double blend = smoothstep(0.35, 0.65, n.fbm(x, y, 2, 3, 2));
        const double size = 0.4 + 0.9 * n.fbm(x, y, 2, 4, 2);
        return (dune(u1) * (1 - blend) + dune(u2) * 0.6 * blend) * size * 30;
    };
    // The height field once per pixel; slopes come from its neighbours (wrapping top to bottom).
    const int iw = int(w), ih = int(h);
    std::vector<double> field(static_cast<size_t>(iw) * ih);
    for (int y = 0; y < ih; ++y)
        for (int x = 0; x < iw; ++x)
            field[static_cast<size_t>(y) * iw + x] = heightAt(x + 0.5, y + 0.5);
    const auto at = [&](int x, int y) {
        return field[static_cast<size_t>((y + ih) % ih) * iw + std::clamp(x, 0, iw - 1)];
    };
    shadePixels(cr, iw, ih, [&](double fx, double fy) {
        const double x = fx, y = fy;
        const int px = int(fx), py = int(fy);
        const double hx = at(px + 1, py) - at(px - 1, py);
        const double hy = at(px, py + 1) - at(px, py - 1);
        // Light from the upper left: slopes rising towards it are lit.
        const double light = std::clamp(0.55 + (hx + hy) * 0.22, 0.0, 1.0);
        Color c = light < 0.5 ? mix(shadow, mid, light * 2) : mix(mid, lit, (light - 0.5) * 2);
        // Wind ripples and darker gravel flats.
        const double ripple = std::sin((y + 0.3 * x + 60 * n.fbm(x, y, 6, 10, 2)) * 0.45);
        c = add(c, hexColor(0xFFFFFF), 0.012 * ripple * n.at(x, y, 5, 9));
        const double flat = smoothstep(0.62, 0.75, n.fbm(x + 300, y, 3, 5, 3));
        c = mix(c, mix(hexColor(0x4A3A2C), hexColor(0x5A4836), n.at(x, y, 40, 70)), flat * 0.7);
        return c;
    });
    // Scattered dark outcrops with their shadows down and to the right.
    Dice dice(29u);
    for (int i = 0; i < 9; ++i) {
        const double x = dice.range(20, w - 20), y = dice.range(0, h), r = dice.range(7, 20);
        const int sides = 7 + static_cast<int>(dice.next() * 4);
        double radii[12];
        for (int k = 0; k < sides; ++k)
            radii[k] = r * dice.range(0.7, 1.05);
        wrapped(h, [&](double dy) {
            saved(cr, [&] {
                cairo_translate(cr, x + r * 0.45, y + dy + r * 0.5);
                cairo_scale(cr, 1.5, 1);
                radialSource(cr, 0, 0, 0, r, {{0, hexColor(0x1E140C, 0.6)}, {1, hexColor(0x1E140C, 0)}});
                cairo_arc(cr, 0, 0, r, 0, 2 * PI);
                cairo_fill(cr);
            });
            cairo_new_path(cr);
            for (int k = 0; k < sides; ++k) {
                const double a = k * 2 * PI / sides;
                cairo_line_to(cr, x + radii[k] * std::cos(a), y + dy + radii[k] * std::sin(a));
            }
            cairo_close_path(cr);
            linearSource(cr, x - r, y + dy - r, x + r, y + dy + r,
                         {{0, hexColor(0x6E5844)}, {0.5, hexColor(0x4A3A2C)}, {1, hexColor(0x261C14)}});
            cairo_fill_preserve(cr);
            setColor(cr, hexColor(0x1A120C, 0.9));
            cairo_set_line_width(cr, 1.5);
            cairo_stroke(cr);
        });
    }
}

// ---- 3: violet nebula and 6: deep space
// --------------------------------------------------------------------

void starsOver(cairo_t* cr, double w, double h, int count, std::uint32_t seed) {
    Dice dice(seed);
    for (int i = 0; i < count; ++i) {
        const double x = dice.range(0, w), y = dice.range(0, h), r = dice.range(0.5, 1.6);
        const double a = dice.range(0.25, 0.85);
        wrapped(h, [&](double dy) {
            cairo_new_path(cr);
            cairo_arc(cr, x, y + dy, r, 0, 2 * PI);
            setColor(cr, withAlpha(mix(WHITE, hexColor(0xBFD0FF), dice.next() * 0.0), a));
            cairo_fill(cr);
        });
        if (i % 45 == 0) wrapped(h, [&](double dy) { sparkle(cr, x, y + dy, 7, hexColor(0x9FB8E8)); });
    }
}

void paintNebula(cairo_t* cr, double w, double h) {
    const TileNoise n(303, w, h);
    shadePixels(cr, int(w), int(h), [&](double x, double y) {
        const double cloud = smoothstep(0.35, 0.8, n.fbm(x, y, 2, 4, 5, 0.55));
        const double wisp = smoothstep(0.45, 0.75, n.fbm(x + 200, y, 3, 5, 5, 0.6));
        const double dust = smoothstep(0.55, 0.7, n.fbm(x, y + 50, 4, 7, 4));
        Color c = hexColor(0x0A0818);
        c = mix(c, hexColor(0x2E1F4E), cloud);
        c = mix(c, hexColor(0x1C3448), wisp * 0.7);
        c = add(c, hexColor(0x8A6AB0), 0.12 * cloud * wisp);
        c = mix(c, hexColor(0x06040C), dust * 0.6);
        return c;
    });
    starsOver(cr, w, h, 240, 33u);
}

void paintDeepSpace(cairo_t* cr, double w, double h) {
    const TileNoise n(606, w, h);
    shadePixels(cr, int(w), int(h), [&](double x, double y) {
        const double haze = smoothstep(0.4, 0.85, n.fbm(x, y, 2, 3, 5, 0.55));
        const double band = std::exp(-std::pow((x - w * 0.65 - 60 * std::sin(2 * PI * y / h)) / 160, 2));
        Color c = hexColor(0x03050D);
        c = mix(c, hexColor(0x0E1A3A), haze * 0.8);
        c = add(c, hexColor(0x1A2A50), 0.35 * band * n.fbm(x, y, 6, 10, 3));
        return c;
    });
    starsOver(cr, w, h, 320, 61u);
}

// ---- 4: dark sea ice --------------------------------------------------------------------------------------

void paintIce(cairo_t* cr, double w, double h) {
    const TileNoise n(404, w, h);
    shadePixels(cr, int(w), int(h), [&](double x, double y) {
        const CellHit big = cellsAt(x, y, w, h, 5, 9, 44u, 0.9);
        const double edge = big.f2 - big.f1;
        // Cracks, here and there opened into channels of dark water.
        const double gap = 2.5 + 16 * smoothstep(0.5, 0.85, n.fbm(x, y, 4, 7, 2));
        const double lane = smoothstep(0.37, 0.31, n.fbm(x, y, 2, 4, 3));
        const Color water = mix(hexColor(0x061820), hexColor(0x0C2830), n.fbm(x, y, 8, 14, 3));
        if (edge < gap || lane > 0.5) {
            // Brash ice: small plates drifting in the open water, clear of the floes' edges.
            const CellHit small = cellsAt(x, y, w, h, 36, 64, 45u, 0.9);
            const double se = small.f2 - small.f1;
            if (se > 2.5 && unitOf(small.id) < 0.3 && (edge > 5 || lane > 0.5)) {
                const double lit = smoothstep(2.5, 5, se);
                return mix(hexColor(0x1E4650), hexColor(0x3A6E78), lit * unitOf(small.id * 7u));
            }
            return water;
        }
        // The floe: its own tone, a lit rim on the side that faces the upper left, a shaded one opposite.
        const double tone = unitOf(big.id);
        Color c = mix(hexColor(0x1E4650), hexColor(0x32626C), tone);
        const double dx = x - big.px, dy = y - big.py, len = std::max(1.0, std::hypot(dx, dy));
        const double facing = (-dx - dy) / (len * std::sqrt(2.0));
        const double rim = 1 - smoothstep(gap, gap + 7, edge);
        if (facing > 0) c = add(c, hexColor(0x9AD0D8), rim * facing * 0.35);
        if (facing < 0) c = mix(c, hexColor(0x0E2C34), rim * -facing * 0.6);
        // Snow drifts and faint pressure ridges on the floe.
        const double snow = smoothstep(0.55, 0.8, n.fbm(x, y, 4, 7, 4));
        c = mix(c, hexColor(0x4E8088), snow * 0.5);
        const double ridge = 1 - std::abs(2 * n.fbm(x + 17, y, 5, 9, 3) - 1);
        c = add(c, hexColor(0x7AB0B8), 0.05 * std::pow(ridge, 8));
        return mix(water, c, std::clamp(1 - lane * 2, 0.0, 1.0));
    });
}

// ---- 5: lava field
// ------------------------------------------------------------------------------------------

void paintLava(cairo_t* cr, double w, double h) {
    const TileNoise n(505, w, h);
    const std::array<Meander, 3> flows = {{
        {w * 0.22, 60, 0.3, 25, 1.7, 20, 0.2},
        {w * 0.7, 80, 2.1, 30, 0.4, 13, 1.9},
        {w * 0.48, 40, 4.0, 35, 2.8, 7, 3.3},
    }};
    shadePixels(cr, int(w), int(h), [&](double x, double y) {
        const double rough = n.fbm(x, y, 6, 11, 5);
        Color c = mix(hexColor(0x0C0909), hexColor(0x2A201C), rough);
        // Cooled crust plates, parted by cracks; some cracks still glow.
        const double wx = x + (n.at(x, y, 16, 28) - 0.5) * 14, wy = y + (n.at(x + 50, y, 16, 28) - 0.5) * 14;
        const CellHit cell = cellsAt(wx, wy, w, h, 8, 14, 55u, 0.85);
        const double crack = cell.f2 - cell.f1;
        const double plateTone = unitOf(cell.id);
        c = mix(c, hexColor(0x1A1412), 0.35 * plateTone);
        const double hot = smoothstep(0.5, 0.75, n.fbm(x, y, 3, 5, 3));
        const double crackLine = std::exp(-crack / 1.3);
        c = mix(c, hexColor(0x050303), crackLine * 0.8 * (1 - hot));
        c = add(c, hexColor(0xC8461A), crackLine * hot * 0.85);
        c = add(c, hexColor(0x5A1606), std::exp(-crack / 6) * hot * 0.45);
        // Lava flows winding down the field: a bright core, a crusted skin, a glow on the rock around.
        double glowSum = 0;
        for (const Meander& f : flows) {
            const double d = std::abs(x - f.xAt(y, h)), fw = f.widthAt(y, h);
            if (d < fw) {
                const double core = 1 - d / fw;
                Color lava = mix(hexColor(0x5E1808), hexColor(0xB8461A), smoothstep(0.1, 0.8, core));
                lava = mix(lava, hexColor(0xE08038), smoothstep(0.8, 1.0, core) * 0.5);
                // Dark crust rafts float on the flow.
                const double skin = smoothstep(0.5, 0.62, n.fbm(x, y, 16, 40, 3));
                lava = mix(lava, hexColor(0x2A1210), skin * 0.85);
                c = mix(c, lava, smoothstep(0, 2, fw - d));
            } else {
                glowSum += std::exp(-(d - fw) / 22) * std::min(1.0, fw / 14);
            }
        }
        c = add(c, hexColor(0x4A1206), std::min(1.0, glowSum) * 0.5);
        return c;
    });
}

// ---- 7: night city
// --------------------------------------------------------------------------------------------

void paintCity(cairo_t* cr, double w, double h) {
    const TileNoise n(707, w, h);
    shadePixels(cr, int(w), int(h), [&](double x, double y) {
        return mix(hexColor(0x0E1018), hexColor(0x191C26), n.fbm(x, y, 20, 36, 3));
    });
    // Blocks between streets; the rows add up to the tile's height so that the street grid wraps.
    constexpr double COLS[] = {0, 168, 318, 346, 492, 640}; // 318..346 is the avenue
    constexpr int ROWS = 7;
    const double rowH = h / ROWS;
    Dice dice(77u);
    const Color warm = hexColor(0xFFB868);
    for (int row = 0; row < ROWS; ++row)
        for (int col = 0; col + 1 < 6; ++col) {
            if (col == 2) continue; // the avenue
            const double street = 14;
            const double bx = COLS[col] + street / 2, by = row * rowH + street / 2;
            const double bw = COLS[col + 1] - COLS[col] - street, bh = rowH - street;
            // Pavement of the block.
            roundedRect(cr, bx, by, bw, bh, 3);
            setColor(cr, hexColor(0x1C1F2A));
            cairo_fill(cr);
            if (dice.next() < 0.12) {
                // A small park: dark trees.
                roundedRect(cr, bx + 4, by + 4, bw - 8, bh - 8, 4);
                setColor(cr, hexColor(0x15241C));
                cairo_fill(cr);
                for (int t = 0; t < 14; ++t) {
                    const double tx = bx + dice.range(12, bw - 12), ty = by + dice.range(12, bh - 12);
                    const double tr = dice.range(5, 9);
                    cairo_arc(cr, tx + 2, ty + 2, tr, 0, 2 * PI);
                    setColor(cr, hexColor(0x0A120E, 0.8));
                    cairo_fill(cr);
                    cairo_arc(cr, tx, ty, tr, 0, 2 * PI);
                    radialSource(cr, tx - tr * 0.4, ty - tr * 0.4, 0, tr * 1.3,
                                 {{0, hexColor(0x2E4A36)}, {1, hexColor(0x18281E)}});
                    cairo_fill(cr);
                }
                continue;
            }
            // Buildings: split the block into two to four roofs of different heights (shadow length).
            const int parts = 2 + static_cast<int>(dice.next() * 3);
            const bool vertical = bh > bw * 0.9 && dice.next() < 0.6;
            for (int k = 0; k < parts; ++k) {
                const double f0 = double(k) / parts, f1 = double(k + 1) / parts;
                double x0 = bx + 4, y0 = by + 4, x1 = bx + bw - 4, y1 = by + bh - 4;
                if (vertical) {
                    y0 = by + 4 + (bh - 8) * f0 + 2;
                    y1 = by + 4 + (bh - 8) * f1 - 2;
                } else {
                    x0 = bx + 4 + (bw - 8) * f0 + 2;
                    x1 = bx + 4 + (bw - 8) * f1 - 2;
                }
                const double inset = dice.range(0, 6);
                x0 += inset;
                y0 += inset;
                x1 -= inset;
                y1 -= inset;
                const double tall = dice.range(3, 12);
                roundedRect(cr, x0 + tall, y0 + tall, x1 - x0, y1 - y0, 2);
                setColor(cr, hexColor(0x06070C, 0.75));
                cairo_fill(cr);
                const Color roof = mix(hexColor(0x222634), hexColor(0x323748), dice.next());
                roundedRect(cr, x0, y0, x1 - x0, y1 - y0, 2);
                linearSource(cr, x0, y0, x1, y1, {{0, lighten(roof, 0.12)}, {1, darken(roof, 0.25)}});
                cairo_fill_preserve(cr);
                setColor(cr, hexColor(0x090A12));
                cairo_set_line_width(cr, 1.5);
                cairo_stroke(cr);
                // Roof plant: a vent box or two.
                for (int v = 0; v < 2; ++v) {
                    const double vw = (x1 - x0) * dice.range(0.15, 0.3),
                                 vh = (y1 - y0) * dice.range(0.12, 0.25);
                    const double vx = dice.range(x0 + 3, x1 - vw - 3), vy = dice.range(y0 + 3, y1 - vh - 3);
                    cairo_rectangle(cr, vx, vy, vw, vh);
                    setColor(cr, lighten(roof, 0.08));
                    cairo_fill_preserve(cr);
                    setColor(cr, hexColor(0x0A0B12, 0.8));
                    cairo_set_line_width(cr, 1);
                    cairo_stroke(cr);
                }
                // Only some roofs have lit skylights: a few warm windows, not a grid of lights.
                if (dice.next() < 0.3) {
                    const int lights = 2 + static_cast<int>(dice.next() * 4);
                    const double lx = dice.range(x0 + 4, std::max(x0 + 4, x1 - 4 - lights * 7));
                    const double ly = dice.range(y0 + 4, std::max(y0 + 4, y1 - 10));
                    for (int l = 0; l < lights; ++l) {
                        if (dice.next() < 0.25) continue;
                        cairo_rectangle(cr, lx + l * 7, ly, 4, 5);
                        setColor(cr, withAlpha(warm, dice.range(0.55, 0.85)));
                        cairo_fill(cr);
                    }
                }
                if (dice.next() < 0.08) glow(cr, x1 - 5, y0 + 5, 5, hexColor(0xD0303A), 0.7);
            }
        }
    // The avenue: lane marks, sparse street lamps and a few cars' lights.
    const double ax = (COLS[2] + COLS[3]) / 2;
    cairo_set_line_width(cr, 1.2);
    setColor(cr, hexColor(0x4A4A52, 0.8));
    for (double y = 6; y < h; y += 30) {
        cairo_move_to(cr, ax, y);
        cairo_line_to(cr, ax, y + 14);
    }
    cairo_stroke(cr);
    for (int row = 0; row < ROWS; ++row) {
        const double y = row * rowH + rowH / 2;
        wrapped(h, [&](double dy) {
            glow(cr, COLS[2] + 2, y + dy, 16, withAlpha(warm, 1), 0.22);
            glow(cr, COLS[3] - 2, y + dy + rowH / 4, 16, withAlpha(warm, 1), 0.22);
        });
    }
    for (int i = 0; i < 9; ++i) {
        const double y = dice.range(0, h);
        const bool down = dice.next() < 0.5;
        const double x = down ? ax - 7 : ax + 7;
        const Color lamp = down ? hexColor(0xFFF2D0) : hexColor(0xE03A3A);
        wrapped(h, [&](double dy) {
            glow(cr, x - 2.5, y + dy, 3, lamp, 0.8);
            glow(cr, x + 2.5, y + dy, 3, lamp, 0.8);
        });
    }
}

} // namespace

void paintSceneBack(cairo_t* cr, double w, double h, int scene) {
    switch (std::clamp(scene, 1, 7)) {
    case 1:
        paintOcean(cr, w, h);
        break;
    case 2:
        paintDesert(cr, w, h);
        break;
    case 3:
        paintNebula(cr, w, h);
        break;
    case 4:
        paintIce(cr, w, h);
        break;
    case 5:
        paintLava(cr, w, h);
        break;
    case 6:
        paintDeepSpace(cr, w, h);
        break;
    default:
        paintCity(cr, w, h);
        break;
    }
}

} // namespace artgen
