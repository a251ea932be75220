// The seven battle back tiles. Each keeps to a mid-to-dark, low-saturation value range with real ground
// structure, so that the saturated bullets, pickups and planes stay the brightest things on screen.
#include "Dice.h"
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
        // Seen from high up: a rim of surf, a dull beach, dark scrub and bare rock, no outline.
        outline(1.08);
        setColor(cr, hexColor(0xC8D8DC, 0.35));
        cairo_set_line_width(cr, 2);
        cairo_stroke(cr);
        outline(1);
        setColor(cr, hexColor(0x8A8064));
        cairo_fill(cr);
        outline(0.85);
        linearSource(cr, cx - r, cy - r, cx + r * 0.6, cy + r,
                     {{0, hexColor(0x4A5A3C)}, {1, hexColor(0x1E2A1E)}});
        cairo_fill(cr);
        outline(0.4);
        linearSource(cr, cx - r, cy - r, cx + r, cy + r, {{0, hexColor(0x6A6458)}, {1, hexColor(0x2A2824)}});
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
        // Deeper water in broad dark patches, and the shadows of clouds far above: depth under the waves.
        const double deep = smoothstep(0.45, 0.7, n.fbm(x + 400, y, 2, 3, 3));
        c = mix(c, hexColor(0x06182A), deep * 0.45);
        const double shade = smoothstep(0.55, 0.7, n.fbm(x + 900, y + 300, 2, 4, 4));
        c = mix(c, hexColor(0x04101C), shade * 0.35);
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
                             {{0, hexColor(0x2A6A72, 0.5)}, {1, hexColor(0x2A6A72, 0)}});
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
        // The galaxy's band crosses the tile at a slant, with dark dust lanes through its glow.
        const double bx = x - w * 0.6 - 90 * std::sin(2 * PI * y / h) - 40 * std::sin(4 * PI * y / h + 1);
        const double band = std::exp(-std::pow(bx / 150, 2));
        const double core = std::exp(-std::pow(bx / 55, 2));
        const double lanes = smoothstep(0.5, 0.7, n.fbm(x, y, 5, 9, 4));
        const double glowNoise = n.fbm(x, y, 6, 10, 4);
        Color c = hexColor(0x03050D);
        c = mix(c, hexColor(0x0E1A3A), haze * 0.8);
        c = add(c, hexColor(0x2A3C70), 0.9 * band * glowNoise);
        c = add(c, hexColor(0x6A5A7A), 0.45 * core * glowNoise);
        c = mix(c, hexColor(0x020308), band * lanes * 0.75);
        // A faint rust-coloured cloud on the far side, so the two halves differ.
        const double rust = smoothstep(0.55, 0.8, n.fbm(x + 500, y, 2, 4, 4));
        c = add(c, hexColor(0x3A1A22), rust * (1 - band) * 0.6);
        return c;
    });
    starsOver(cr, w, h, 320, 61u);
    // More, smaller stars packed into the band.
    Dice dice(62u);
    for (int i = 0; i < 500; ++i) {
        const double y = dice.range(0, h);
        const double x = w * 0.6 + 90 * std::sin(2 * PI * y / h) + 40 * std::sin(4 * PI * y / h + 1) + dice.range(-1, 1) * dice.range(0, 150);
        const double r = dice.range(0.4, 1.0), a = dice.range(0.2, 0.7);
        wrapped(h, [&](double dy) {
            cairo_new_path(cr);
            cairo_arc(cr, x, y + dy, r, 0, 2 * PI);
            setColor(cr, withAlpha(hexColor(0xDDE6FF), a));
            cairo_fill(cr);
        });
    }
}

// ---- 4: dark sea ice --------------------------------------------------------------------------------------

void paintIce(cairo_t* cr, double w, double h) {
    const TileNoise n(404, w, h);
    shadePixels(cr, int(w), int(h), [&](double ox, double oy) {
        // The pack is warped before it is cut into floes, so that their edges wander like broken ice
        // rather than run straight like paving.
        const double x = ox + (n.fbm(ox, oy, 3, 5, 3) - 0.5) * 70, y = oy + (n.fbm(ox + 70, oy, 3, 5, 3) - 0.5) * 70;
        // Floes of two sizes: the big pack, broken here and there into smaller pieces.
        const CellHit pack = cellsAt(x, y, w, h, 4, 7, 44u, 0.95);
        const CellHit broken = cellsAt(x, y, w, h, 9, 16, 46u, 0.95);
        const bool small = n.fbm(ox + 40, oy, 2, 3, 2) > 0.55;
        const CellHit big = small ? broken : pack;
        const double edge = big.f2 - big.f1;
        // Cracks, here and there opened into wide leads of dark water.
        const double gap = 4 + 44 * smoothstep(0.35, 0.8, n.fbm(ox, oy, 3, 5, 2));
        const double lane = smoothstep(0.44, 0.36, n.fbm(ox, oy, 2, 4, 3));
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
        return mix(hexColor(0x111218), hexColor(0x1C1D24), n.fbm(x, y, 20, 36, 3));
    });
    // Columns of blocks either side of the avenue; each column has its own cross streets, so the grid is
    // not a lattice, and its blocks add up to the tile's height so that it wraps.
    constexpr double COLS[] = {0, 150, 304, 346, 494, 640}; // 304..346 is the avenue
    constexpr double STREET = 12;
    Dice dice(77u);
    const Color warm = hexColor(0xFFB868);
    struct Roof {
        Color base;
        double glass; // 0..1: how much it reflects the sky
    };
    const Roof ROOFS[] = {{hexColor(0x4A4A4E), 0},   {hexColor(0x3A3E48), 0},   {hexColor(0x2A2C34), 0},
                          {hexColor(0x24384A), 1},   {hexColor(0x4A3632), 0},   {hexColor(0x2E3A30), 0},
                          {hexColor(0x56524A), 0}};
    for (int col = 0; col + 1 < 6; ++col) {
        if (col == 2) continue;
        std::vector<double> rows;
        double total = 0;
        while (total < h - 60) {
            rows.push_back(dice.range(90, 190));
            total += rows.back();
        }
        double y = dice.range(0, 60); // the column's streets start at their own offset
        for (double& r : rows)
            r *= h / total;
        for (double rh : rows) {
            const double bx = COLS[col] + STREET / 2, by = y + STREET / 2;
            const double bw = COLS[col + 1] - COLS[col] - STREET, bh = rh - STREET;
            y += rh;
            const double kind = dice.next();
            const int parts = 1 + static_cast<int>(dice.next() * 4);
            const bool vertical = bh > bw * 0.8 && dice.next() < 0.7;
            struct Lot {
                double x0, y0, x1, y1, tall;
                int roof;
                bool lit;
            };
            std::vector<Lot> lots;
            for (int k = 0; k < parts; ++k) {
                const double f0 = double(k) / parts, f1 = double(k + 1) / parts;
                Lot l{bx + 3, by + 3, bx + bw - 3, by + bh - 3, dice.range(4, 26),
                      static_cast<int>(dice.next() * 7), dice.next() < 0.3};
                if (vertical) {
                    l.y0 = by + 3 + (bh - 6) * f0 + 1.5;
                    l.y1 = by + 3 + (bh - 6) * f1 - 1.5;
                } else {
                    l.x0 = bx + 3 + (bw - 6) * f0 + 1.5;
                    l.x1 = bx + 3 + (bw - 6) * f1 - 1.5;
                }
                const double inset = dice.range(0, 5);
                l.x0 += inset, l.y0 += inset, l.x1 -= inset, l.y1 -= inset;
                lots.push_back(l);
            }
            const double treesSeed = dice.next();
            wrapped(h, [&](double dy) {
                // The pavement of the block, lighter than the street.
                roundedRect(cr, bx, by + dy, bw, bh, 3);
                setColor(cr, hexColor(0x26272E));
                cairo_fill(cr);
                if (kind < 0.12) {
                    // A park: lawns and clumps of trees.
                    roundedRect(cr, bx + 3, by + dy + 3, bw - 6, bh - 6, 4);
                    setColor(cr, hexColor(0x17221A));
                    cairo_fill(cr);
                    Dice trees(static_cast<std::uint32_t>(treesSeed * 1e6));
                    for (int t = 0; t < 22; ++t) {
                        const double tx = bx + trees.range(8, bw - 8), ty = by + dy + trees.range(8, bh - 8);
                        const double tr = trees.range(4, 8);
                        cairo_arc(cr, tx + 3, ty + 3, tr, 0, 2 * PI);
                        setColor(cr, hexColor(0x07090A, 0.7));
                        cairo_fill(cr);
                        cairo_arc(cr, tx, ty, tr, 0, 2 * PI);
                        radialSource(cr, tx - tr * 0.4, ty - tr * 0.4, 0, tr * 1.3,
                                     {{0, hexColor(0x3A5238)}, {1, hexColor(0x17261A)}});
                        cairo_fill(cr);
                    }
                    return;
                }
                // Shadows first, falling down and to the right by each building's height.
                for (const Lot& l : lots) {
                    cairo_new_path(cr);
                    cairo_move_to(cr, l.x1, l.y0 + dy);
                    cairo_line_to(cr, l.x1 + l.tall * 0.6, l.y0 + dy + l.tall);
                    cairo_line_to(cr, l.x1 + l.tall * 0.6, l.y1 + dy + l.tall);
                    cairo_line_to(cr, l.x0 + l.tall * 0.6, l.y1 + dy + l.tall);
                    cairo_line_to(cr, l.x0, l.y1 + dy);
                    cairo_line_to(cr, l.x1, l.y1 + dy);
                    cairo_close_path(cr);
                    setColor(cr, hexColor(0x050608, 0.6));
                    cairo_fill(cr);
                }
                for (const Lot& l : lots) {
                    const Roof& roof = ROOFS[l.roof];
                    const double x0 = l.x0, y0 = l.y0 + dy, x1 = l.x1, y1 = l.y1 + dy;
                    cairo_rectangle(cr, x0, y0, x1 - x0, y1 - y0);
                    linearSource(cr, x0, y0, x1, y1,
                                 {{0, lighten(roof.base, 0.15)}, {1, darken(roof.base, 0.3)}});
                    cairo_fill(cr);
                    if (roof.glass > 0) {
                        // A glass tower: the sky's glow slides over it, mullions run down it.
                        linearSource(cr, x0, y0, x1, y1,
                                     {{0, hexColor(0x6A8AB0, 0.3)}, {0.5, hexColor(0x6A8AB0, 0)},
                                      {0.7, hexColor(0x6A8AB0, 0.15)}, {1, hexColor(0x6A8AB0, 0)}});
                        cairo_rectangle(cr, x0, y0, x1 - x0, y1 - y0);
                        cairo_fill(cr);
                        for (double mx = x0 + 5; mx < x1 - 2; mx += 6)
                            cairo_rectangle(cr, mx, y0 + 2, 0.8, y1 - y0 - 4);
                        setColor(cr, hexColor(0x0C1420, 0.6));
                        cairo_fill(cr);
                    } else {
                        // Parapet: the roof's edge catches the light on its upper-left sides.
                        cairo_move_to(cr, x0 + 1, y1 - 1);
                        cairo_line_to(cr, x0 + 1, y0 + 1);
                        cairo_line_to(cr, x1 - 1, y0 + 1);
                        setColor(cr, withAlpha(lighten(roof.base, 0.45), 0.7));
                        cairo_set_line_width(cr, 1.2);
                        cairo_stroke(cr);
                        // Plant on the roof: a box or two with their own small shadows.
                        Dice plant(static_cast<std::uint32_t>((x0 + 3 * l.y0) * 13));
                        for (int v = 0; v < 2 && x1 - x0 > 16 && y1 - y0 > 16; ++v) {
                            const double vw = plant.range(4, 9), vh = plant.range(4, 9);
                            const double vx = plant.range(x0 + 3, x1 - vw - 3), vy = plant.range(y0 + 3, y1 - vh - 3);
                            cairo_rectangle(cr, vx + 2, vy + 2, vw, vh);
                            setColor(cr, hexColor(0x07080C, 0.5));
                            cairo_fill(cr);
                            cairo_rectangle(cr, vx, vy, vw, vh);
                            setColor(cr, lighten(roof.base, 0.2));
                            cairo_fill(cr);
                        }
                    }
                    if (l.lit) {
                        Dice lights(static_cast<std::uint32_t>((x0 + 7 * l.y0) * 31));
                        const int count = 2 + static_cast<int>(lights.next() * 4);
                        for (int k = 0; k < count; ++k) {
                            const double lx = lights.range(x0 + 3, std::max(x0 + 3, x1 - 7));
                            const double ly = lights.range(y0 + 3, std::max(y0 + 3, y1 - 7));
                            cairo_rectangle(cr, lx, ly, 4, 4);
                            setColor(cr, withAlpha(warm, lights.range(0.5, 0.85)));
                            cairo_fill(cr);
                        }
                    }
                }
            });
            // Street lights at the block's corners pool their warm light on the streets.
            const double cornerY = by - STREET / 2;
            wrapped(h, [&](double dy) {
                glow(cr, COLS[col] + 2, cornerY + dy, 14, warm, 0.28);
                glow(cr, COLS[col + 1] - 2, cornerY + dy + rh / 2, 12, warm, 0.22);
            });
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
    for (int k = 0; k < 10; ++k) {
        const double y = k * h / 10;
        wrapped(h, [&](double dy) {
            glow(cr, COLS[2] + 3, y + dy, 18, warm, 0.26);
            glow(cr, COLS[3] - 3, y + dy + h / 20, 18, warm, 0.26);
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
