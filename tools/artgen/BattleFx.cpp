#include "BattleFx.h"

#include "Draw.h"
#include "Text.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

namespace artgen {

namespace {

constexpr double PI = 3.14159265358979323846;

// A small fixed generator: the same debris on every run.
struct Dice {
    std::uint32_t s;
    double next() {
        s = s * 1664525u + 1013904223u;
        return (s >> 8) / 16777216.0;
    }
};

void puff(cairo_t* cr, double cx, double cy, double r, Color inner, Color outer) {
    cairo_arc(cr, cx, cy, r, 0, 2 * PI);
    radialSource(cr, cx - r * 0.25, cy - r * 0.3, 0, r,
                 {{0, inner}, {0.6, mix(inner, outer, 0.6)}, {1, outer}});
    cairo_fill(cr);
}

void wordArt(cairo_t* cr, const char* text, double w, double h, double size, Stops fill) {
    selectFont(cr, size, Weight::Bold);
    const double fit = std::min(1.0, (w - 16) / measureText(cr, text).x_advance);
    selectFont(cr, size * fit, Weight::Bold);
    const double baseline = h / 2 + size * fit * 0.36;
    drawFancyText(cr, text, w / 2 + 3, baseline + 3, {{0, withAlpha(INK, 0.7)}, {1, withAlpha(INK, 0.7)}},
                  size * fit * 0.09, withAlpha(INK, 0.5));
    drawFancyText(cr, text, w / 2, baseline, fill, size * fit * 0.08);
}

const Stops GOLD_TEXT = {{0, hexColor(0xFFFBE0)}, {0.5, GOLD}, {1, ORANGE}};
const Stops SKY_TEXT = {{0, WHITE}, {0.55, hexColor(0xD8F4FF)}, {1, hexColor(0x6FC4FF)}};
const Stops RED_TEXT = {{0, hexColor(0xFFE0E0)}, {0.5, hexColor(0xFF6A6A)}, {1, hexColor(0xB01A2A)}};
const Stops GREEN_TEXT = {{0, hexColor(0xEFFFE8)}, {0.5, hexColor(0x8CF08A)}, {1, hexColor(0x2FA63E)}};

void wing(cairo_t* cr, double w, double h, Color base, int feathers) {
    // A wing of stacked blades, root at the right, tips to the upper left.
    for (int f = feathers - 1; f >= 0; --f) {
        const double y = h * 0.18 + f * h * 0.17;
        cairo_new_path(cr);
        cairo_move_to(cr, w * 0.98, y + h * 0.12);
        cairo_line_to(cr, w * (0.06 + f * 0.12), y - h * 0.06);
        cairo_line_to(cr, w * (0.16 + f * 0.12), y + h * 0.16);
        cairo_line_to(cr, w * 0.98, y + h * 0.3);
        cairo_close_path(cr);
        linearSource(cr, 0, y - h * 0.1, 0, y + h * 0.3,
                     {{0, lighten(base, 0.7)}, {0.5, base}, {1, darken(base, 0.45)}});
        cairo_fill_preserve(cr);
        inkStroke(cr, LINE);
    }
}

void banner(cairo_t* cr, double w, double h, Color base) {
    saved(cr, [&] {
        cairo_new_path(cr);
        cairo_move_to(cr, 6, h / 2);
        cairo_line_to(cr, h * 0.4, 6);
        cairo_line_to(cr, w - h * 0.4, 6);
        cairo_line_to(cr, w - 6, h / 2);
        cairo_line_to(cr, w - h * 0.4, h - 6);
        cairo_line_to(cr, h * 0.4, h - 6);
        cairo_close_path(cr);
        linearSource(cr, 0, 6, 0, h - 6, {{0, lighten(base, 0.35)}, {0.5, base}, {1, darken(base, 0.5)}});
        cairo_fill_preserve(cr);
        inkStroke(cr, 3);
        cairo_new_path(cr);
        roundedRect(cr, h * 0.4, 14, w - h * 0.8, h - 28, 8);
        setColor(cr, withAlpha(lighten(base, 0.6), 0.6));
        cairo_set_line_width(cr, 2);
        cairo_stroke(cr);
    });
    topShine(cr, h * 0.4, 6, w - h * 0.8, h - 12, 8, 0.3);
}

// Item capsules: glossy badge with a symbol drawn in white.
void itemCapsule(cairo_t* cr, double w, double h, Color base, int kind, int frame) {
    const double pulse = 1 + 0.05 * std::sin(frame * PI / 2);
    const double cx = w / 2, cy = h / 2, r = std::min(w, h) * 0.38 * pulse;
    glow(cr, cx, cy, r * 1.35, base, 0.5 + 0.1 * (frame % 2));
    medallion(cr, cx, cy, r, base);
    saved(cr, [&] {
        setColor(cr, WHITE);
        cairo_set_line_width(cr, r * 0.16);
        cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
        cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
        if (kind == 4 || kind == 5) {
            // One or two chevrons pointing up.
            const int n = kind == 4 ? 1 : 2;
            for (int k = 0; k < n; ++k) {
                const double y = cy + r * 0.25 - k * r * 0.38 + (n == 1 ? -r * 0.12 : 0);
                cairo_move_to(cr, cx - r * 0.38, y + r * 0.18);
                cairo_line_to(cr, cx, y - r * 0.2);
                cairo_line_to(cr, cx + r * 0.38, y + r * 0.18);
            }
            cairo_stroke(cr);
        } else if (kind == 6) {
            cairo_new_path(cr);
            cairo_move_to(cr, cx, cy - r * 0.45);
            cairo_line_to(cr, cx + r * 0.38, cy - r * 0.3);
            cairo_curve_to(cr, cx + r * 0.38, cy + r * 0.1, cx + r * 0.2, cy + r * 0.35, cx, cy + r * 0.5);
            cairo_curve_to(cr, cx - r * 0.2, cy + r * 0.35, cx - r * 0.38, cy + r * 0.1, cx - r * 0.38,
                           cy - r * 0.3);
            cairo_close_path(cr);
            cairo_fill(cr);
        } else {
            cairo_rectangle(cr, cx - r * 0.14, cy - r * 0.45, r * 0.28, r * 0.9);
            cairo_rectangle(cr, cx - r * 0.45, cy - r * 0.14, r * 0.9, r * 0.28);
            cairo_fill(cr);
        }
    });
    sparkle(cr, cx - r * 0.6 + frame * r * 0.3, cy - r * 0.7, r * 0.28, WHITE);
}

} // namespace

void paintExplosion(cairo_t* cr, double w, double h, int frame) {
    // Six frames at 0.1 s: a white flash, a boiling fireball that cools from yellow to deep red, smoke
    // that rises out of it and drifts, sparks, and debris flung out on hot trails.
    const double cx = w / 2, cy = h / 2, R = std::min(w, h) / 2 - 4;
    const double t = (frame - 1) / 5.0; // 0 .. 1 over the six frames
    // The same puffs and debris in every frame, so that they move rather than jump.
    Dice layout{2024};
    // A broad flash on the first frames, under everything.
    glow(cr, cx, cy, R, hexColor(0xFFC060), std::max(0.0, 1.0 - 1.3 * t));
    if (frame == 1) glow(cr, cx, cy, R * 0.75, WHITE, 0.9);
    // The fireball: overlapping puffs, hot in the middle, each with a darker rim as it cools.
    saved(cr, [&] {
        const double size = R * (0.7 + 0.3 * std::sqrt(t)) * (1 - 0.5 * t * t);
        const Color hot = mix(hexColor(0xFFF3B0), hexColor(0xFF9A2A), std::min(1.0, t * 1.4));
        const Color rim = mix(hexColor(0xFF5A14), hexColor(0x6A1E1A), t);
        const double alpha = t < 0.75 ? 1.0 : 1 - (t - 0.75) * 3.2;
        for (int i = 0; i < 11; ++i) {
            const double a = layout.next() * 2 * PI, d = layout.next();
            const double r = size * (0.36 + 0.22 * layout.next());
            puff(cr, cx + size * 0.55 * d * std::cos(a), cy + size * 0.55 * d * std::sin(a), r,
                 withAlpha(hot, alpha), withAlpha(rim, alpha * 0.85));
        }
        // The white-hot heart burns out by the middle of the animation.
        if (t < 0.6) {
            cairo_set_operator(cr, CAIRO_OPERATOR_ADD);
            glow(cr, cx, cy, size * 0.8 * (1 - t), WHITE, 1 - t / 0.6);
        }
    });
    // Smoke: grey-brown puffs that swell out of the cooling fireball, rise a little and thin out.
    saved(cr, [&] {
        for (int i = 0; i < 9; ++i) {
            const double a = layout.next() * 2 * PI, d = 0.25 + 0.35 * layout.next();
            const double grow = 0.2 + 0.65 * t;
            const double r = R * (0.24 + 0.12 * layout.next()) * (0.6 + 1.0 * t);
            const double x = cx + R * d * grow * std::cos(a), y = cy + R * d * grow * std::sin(a) - R * 0.15 * t;
            const double alpha = t < 0.3 ? 0 : std::min(1.0, (t - 0.3) * 2.5) * (1.1 - t) * 0.8;
            if (alpha <= 0) continue;
            puff(cr, x, y, std::min(r, R * 0.5), withAlpha(hexColor(0xB8ACA4), alpha),
                 withAlpha(hexColor(0x4A4048), alpha * 0.7));
        }
    });
    // Sparks: thin bright streaks that outrun the fireball in the first frames; the frames are drawn at
    // twice their size on screen, so these stay sharp hairlines.
    saved(cr, [&] {
        cairo_set_operator(cr, CAIRO_OPERATOR_ADD);
        cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
        for (int i = 0; i < 16; ++i) {
            const double a = layout.next() * 2 * PI, speed = 0.6 + 0.4 * layout.next();
            const double head = R * speed * (0.35 + 1.1 * t), tail = head - R * 0.28 * (1 - t);
            if (t > 0.6 || head > R * 0.98) continue;
            cairo_move_to(cr, cx + std::max(0.0, tail) * std::cos(a), cy + std::max(0.0, tail) * std::sin(a));
            cairo_line_to(cr, cx + head * std::cos(a), cy + head * std::sin(a));
            cairo_set_line_width(cr, 0.9 * (1 - t));
            setColor(cr, withAlpha(mix(hexColor(0xFFF6D0), hexColor(0xFFA040), t / 0.6), 1 - t / 0.6));
            cairo_stroke(cr);
        }
    });
    // Debris: dark chunks with glowing trails, flying out along straight lines.
    saved(cr, [&] {
        cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
        for (int i = 0; i < 8; ++i) {
            const double a = layout.next() * 2 * PI, speed = 0.55 + 0.4 * layout.next();
            const double spin = layout.next() * 2 * PI;
            const double d = R * speed * (0.25 + 0.75 * t);
            if (d > R * 0.92) continue;
            const double x = cx + d * std::cos(a), y = cy + d * std::sin(a);
            const double tail = R * 0.22 * (1 - 0.5 * t);
            saved(cr, [&] {
                cairo_set_operator(cr, CAIRO_OPERATOR_ADD);
                cairo_move_to(cr, x - tail * std::cos(a), y - tail * std::sin(a));
                cairo_line_to(cr, x, y);
                cairo_set_line_width(cr, 2.2);
                setColor(cr, withAlpha(hexColor(0xFFB040), 0.9 * (1 - t)));
                cairo_stroke(cr);
            });
            saved(cr, [&] {
                cairo_translate(cr, x, y);
                cairo_rotate(cr, spin + t * 4);
                const double s = R * (0.045 + 0.03 * (i % 3));
                cairo_move_to(cr, -s, -s * 0.6);
                cairo_line_to(cr, s * 0.9, -s * 0.8);
                cairo_line_to(cr, s * 0.6, s * 0.7);
                cairo_line_to(cr, -s * 0.8, s * 0.5);
                cairo_close_path(cr);
                setColor(cr, withAlpha(mix(hexColor(0xFF8A3A), hexColor(0x2A2230), std::min(1.0, t * 1.6)),
                                       1 - 0.6 * t));
                cairo_fill(cr);
            });
        }
    });
}

void paintHitSpark(cairo_t* cr, double w, double h, int frame) {
    // Five quick frames: a hot white pop where the shot struck, sharp sparks of unequal length splashing
    // out of it and cooling from yellow to orange, and a few embers left at the end.
    const double cx = w / 2, cy = h / 2, R = std::min(w, h) / 2 - 4;
    const double t = (frame - 1) / 4.0;
    Dice layout{77};
    saved(cr, [&] {
        cairo_set_operator(cr, CAIRO_OPERATOR_ADD);
        glow(cr, cx, cy, R * (0.7 + 0.3 * t), hexColor(0xFFB347), 1.2 - 0.9 * t);
        cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
        for (int i = 0; i < 7; ++i) {
            const double a = layout.next() * 2 * PI, reach = 0.6 + 0.4 * layout.next();
            const double head = R * reach * (0.45 + 0.55 * std::sqrt(t));
            const double tail = head - R * reach * 0.45 * (1 - 0.6 * t);
            if (head > R) continue;
            cairo_move_to(cr, cx + std::max(0.0, tail) * std::cos(a), cy + std::max(0.0, tail) * std::sin(a));
            cairo_line_to(cr, cx + head * std::cos(a), cy + head * std::sin(a));
            cairo_set_line_width(cr, 3.2 * (1 - 0.5 * t));
            setColor(cr, withAlpha(mix(hexColor(0xFFF4C0), hexColor(0xFF7A20), t), 1 - 0.6 * t));
            cairo_stroke(cr);
        }
        // The pop itself: a white core, squashed a little across the line of fire.
        if (t < 0.7) {
            saved(cr, [&] {
                cairo_translate(cr, cx, cy);
                cairo_scale(cr, 1.3, 0.8);
                radialSource(cr, 0, 0, 0, R * 0.6 * (1 - t),
                             {{0, withAlpha(WHITE, 1 - t)}, {0.5, withAlpha(hexColor(0xFFE890), 0.8 * (1 - t))},
                              {1, withAlpha(hexColor(0xFF9A30), 0)}});
                cairo_arc(cr, 0, 0, R * 0.6 * (1 - t), 0, 2 * PI);
                cairo_fill(cr);
            });
        }
        // Embers on the last frames.
        for (int i = 0; i < 5 && t > 0.4; ++i) {
            const double a = layout.next() * 2 * PI, d = R * (0.4 + 0.45 * layout.next()) * t;
            cairo_arc(cr, cx + d * std::cos(a), cy + d * std::sin(a), 1.3, 0, 2 * PI);
            setColor(cr, withAlpha(hexColor(0xFF9A40), 1.2 - t));
            cairo_fill(cr);
        }
    });
}

void paintBombFlash(cairo_t* cr, double w, double h, int frame) {
    // The game shows this frame six times larger, so it is built only of broad soft shapes that hold up
    // at that scale: a white-gold core that burns out early, and a shock ring that keeps growing to the
    // frame's edge while it fades, with a cyan echo behind it.
    const double cx = w / 2, cy = h / 2, R = std::min(w, h) / 2 - 4;
    const double t = (frame - 1) / 20.0;
    const double rise = std::min(1.0, frame / 3.0);
    const double core = rise * std::pow(std::max(0.0, 1 - t / 0.55), 1.5);
    const double fade = rise * std::pow(1 - t, 1.2);
    saved(cr, [&] {
        cairo_set_operator(cr, CAIRO_OPERATOR_ADD);
        radialSource(cr, cx, cy, 0, R * (0.35 + 0.4 * t),
                     {{0, withAlpha(WHITE, core)},
                      {0.4, withAlpha(hexColor(0xFFE9A0), 0.7 * core)},
                      {1, withAlpha(GOLD, 0)}});
        cairo_paint(cr);
        // The ring: a band with a soft inside and a crisper (but still several pixels wide) outer edge.
        const auto ringBand = [&](double radius, double width, Color c, double alpha) {
            const double in = std::max(0.0, radius - width), out = radius + width * 0.35;
            radialSource(cr, cx, cy, in, out,
                         {{0, withAlpha(c, 0)}, {0.72, withAlpha(c, alpha)}, {1, withAlpha(c, 0)}});
            cairo_arc(cr, cx, cy, out, 0, 2 * PI);
            cairo_fill(cr);
        };
        const double radius = R * (0.14 + 0.82 * t);
        ringBand(radius, R * (0.22 - 0.1 * t), hexColor(0xFFE6A8), 1.0 * fade);
        ringBand(radius * 0.72, R * 0.12, CYAN, 0.5 * fade);
        // A faint warm haze inside the ring, so that the wave reads as light rather than a hoop.
        radialSource(cr, cx, cy, 0, std::max(1.0, radius),
                     {{0, withAlpha(hexColor(0xFFE9A0), 0.25 * fade)}, {1, withAlpha(GOLD, 0)}});
        cairo_arc(cr, cx, cy, std::max(1.0, radius), 0, 2 * PI);
        cairo_fill(cr);
    });
}

void paintGameOver(cairo_t* cr, double w, double h, int part) {
    switch (part) {
    case GO_WIN_TEXT1:
        wordArt(cr, "MISSION", w, h, h * 0.8, GOLD_TEXT);
        break;
    case GO_WIN_TEXT2:
        wordArt(cr, "COMPLETE", w, h, h * 0.8, GOLD_TEXT);
        break;
    case GO_WIN_BG:
        banner(cr, w, h, hexColor(0x1F5FD0));
        break;
    case GO_WIN_LIGHT:
        saved(cr, [&] {
            const double cx = w / 2, cy = h / 2, R = std::min(w, h) / 2;
            for (int i = 0; i < 16; ++i) {
                const double a = i * PI / 8;
                cairo_move_to(cr, cx, cy);
                cairo_line_to(cr, cx + R * std::cos(a - 0.09), cy + R * std::sin(a - 0.09));
                cairo_line_to(cr, cx + R * std::cos(a + 0.09), cy + R * std::sin(a + 0.09));
                cairo_close_path(cr);
            }
            radialSource(cr, cx, cy, 0, R,
                         {{0, withAlpha(hexColor(0xFFF3B0), 0.9)},
                          {0.5, withAlpha(GOLD, 0.45)},
                          {1, withAlpha(GOLD, 0)}});
            cairo_fill(cr);
        });
        break;
    case GO_WIN_WING:
        wing(cr, w, h, hexColor(0xFFD257), 4);
        break;
    case GO_LOSE_TEXT:
        wordArt(cr, "MISSION FAILED", w, h, h * 0.7, RED_TEXT);
        break;
    case GO_LOSE_BG:
        banner(cr, w, h, hexColor(0x4A4F63));
        break;
    case GO_LOSE_WING:
        wing(cr, w, h, STEEL, 3);
        break;
    }
}

void paintCountdown(cairo_t* cr, double w, double h, int digit) {
    const char text[2] = {static_cast<char>('0' + digit), 0};
    glow(cr, w / 2, h / 2, std::min(w, h) * 0.5, CYAN, 0.5);
    selectFont(cr, h * 0.85, Weight::Bold);
    drawFancyText(cr, text, w / 2, h * 0.8, SKY_TEXT, h * 0.05);
}

void paintWarning(cairo_t* cr, double w, double h, int part) {
    const Color hazard = hexColor(0xFF2E3A);
    switch (part) {
    case WARN_ARROW:
        // A chevron pointing right; the layer turns half of them round.
        saved(cr, [&] {
            cairo_move_to(cr, w * 0.15, h * 0.1);
            cairo_line_to(cr, w * 0.9, h * 0.5);
            cairo_line_to(cr, w * 0.15, h * 0.9);
            cairo_line_to(cr, w * 0.4, h * 0.5);
            cairo_close_path(cr);
            fillLit(cr, 0, h, hazard, 0.5, 0.3);
            setColor(cr, darken(hazard, 0.6));
            cairo_set_line_width(cr, 1.5);
            cairo_stroke(cr);
        });
        break;
    case WARN_E:
    case WARN_C:
        // A hazard tape band.
        saved(cr, [&] {
            cairo_rectangle(cr, 0, h * 0.15, w, h * 0.7);
            setColor(cr, part == WARN_E ? hexColor(0x2A0A12, 0.85) : hexColor(0x3A0A10, 0.85));
            cairo_fill(cr);
            cairo_rectangle(cr, 0, h * 0.15, w, h * 0.7);
            cairo_clip(cr);
            // A whole number of stripes across the band, so that bands laid end to end continue the pattern.
            const double period = w / std::round(w / (h * 0.9));
            for (double x = -2 * period; x < w + h; x += period) {
                cairo_move_to(cr, x, h * 0.85);
                cairo_line_to(cr, x + h * 0.45, h * 0.85);
                cairo_line_to(cr, x + h * 0.45 + h * 0.7, h * 0.15);
                cairo_line_to(cr, x + h * 0.7, h * 0.15);
                cairo_close_path(cr);
            }
            setColor(cr, part == WARN_E ? hazard : hexColor(0xFFC020));
            cairo_fill(cr);
        });
        saved(cr, [&] {
            cairo_rectangle(cr, 0, h * 0.15, w, 2);
            cairo_rectangle(cr, 0, h * 0.85 - 2, w, 2);
            setColor(cr, withAlpha(WHITE, 0.7));
            cairo_fill(cr);
        });
        break;
    case WARN_IMG: {
        // A warning triangle with an exclamation mark.
        const double cx = w / 2;
        glow(cr, cx, h * 0.55, w * 0.5, hazard, 0.6);
        saved(cr, [&] {
            cairo_move_to(cr, cx, h * 0.08);
            cairo_line_to(cr, w * 0.94, h * 0.9);
            cairo_line_to(cr, w * 0.06, h * 0.9);
            cairo_close_path(cr);
            fillLit(cr, h * 0.08, h * 0.9, hexColor(0xFFB020), 0.5, 0.3);
            inkStroke(cr, 4);
            cairo_new_path(cr);
            roundedRect(cr, cx - w * 0.06, h * 0.32, w * 0.12, h * 0.34, w * 0.05);
            cairo_arc(cr, cx, h * 0.77, w * 0.065, 0, 2 * PI);
            setColor(cr, INK);
            cairo_fill(cr);
        });
        break;
    }
    case WARN_WHITE:
    case WARN_BLACK:
        saved(cr, [&] {
            roundedRect(cr, 4, 4, w - 8, h - 8, 12);
            setColor(cr, part == WARN_WHITE ? hexColor(0xFFFFFF, 0.18) : hexColor(0x200006, 0.7));
            cairo_fill_preserve(cr);
            setColor(cr, part == WARN_WHITE ? withAlpha(WHITE, 0.9) : hazard);
            cairo_set_line_width(cr, 4);
            cairo_stroke(cr);
        });
        wordArt(cr, "WARNING", w, h, h * 0.6,
                part == WARN_WHITE ? Stops{{0, WHITE}, {1, hexColor(0xFFD0D0)}} : RED_TEXT);
        break;
    }
}

void paintPickup(cairo_t* cr, double w, double h, int variant) {
    const int kind = variant / 10, frame = variant % 10;
    if (kind == 8) {
        // The ring that turns round every item.
        saved(cr, [&] {
            const double cx = w / 2, cy = h / 2, r = std::min(w, h) * 0.45;
            cairo_set_line_width(cr, 3);
            cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
            for (int i = 0; i < 3; ++i) {
                cairo_arc(cr, cx, cy, r, i * 2 * PI / 3, i * 2 * PI / 3 + PI * 0.45);
                setColor(cr, withAlpha(WHITE, 0.85));
                cairo_stroke(cr);
            }
            glow(cr, cx + r, cy, r * 0.2, CYAN, 0.8);
        });
        return;
    }
    if (kind <= 3) {
        // Stars twinkle: each frame turns the glint and swells the glow a little.
        static const Color STAR[4] = {WHITE, hexColor(0x5BE86A), hexColor(0x4AB8FF), hexColor(0xC070FF)};
        const Color c = STAR[kind];
        const double cx = w / 2, cy = h / 2, r = std::min(w, h) * 0.4;
        const double pulse = 0.85 + 0.15 * std::cos((frame - 1) * PI / 3);
        glow(cr, cx, cy, r * 1.25 * pulse, c, 0.7);
        litStar(cr, cx, cy, r * pulse, c, 0.48);
        sparkle(cr, cx + r * 0.35 * std::cos(frame * PI / 3), cy - r * 0.35, r * 0.4, WHITE);
        return;
    }
    const Color base = kind == 4 ? ORANGE : kind == 5 ? hexColor(0xFF4A2A) : kind == 6 ? AZURE : GREEN;
    itemCapsule(cr, w, h, base, kind, frame);
}

void paintWordLabel(cairo_t* cr, double w, double h, int word) {
    switch (word) {
    case WORD_POWERFUL:
        wordArt(cr, "MAX POWER!", w, h, h * 0.7, RED_TEXT);
        break;
    case WORD_LEVEL_UP:
        wordArt(cr, "POWER UP", w, h, h * 0.7, GOLD_TEXT);
        break;
    case WORD_HP:
        wordArt(cr, "REPAIR", w, h, h * 0.7, GREEN_TEXT);
        break;
    case WORD_SHIELD:
        wordArt(cr, "SHIELD", w, h, h * 0.7, SKY_TEXT);
        break;
    case WORD_BOMB:
        wordArt(cr, "NOVA BOMB", w, h, h * 0.7, GOLD_TEXT);
        break;
    case WORD_SUPER_SHIELD:
        wordArt(cr, "SUPER SHIELD", w, h, h * 0.7, SKY_TEXT);
        break;
    }
}

} // namespace artgen
