/*
 * Paints the pictures and animation frames of the world map, the lottery, the showcase and the
 * maker's logo straight onto a cairo context, with the origin at the top left. Each painter works
 * out a centre and sizes from w and h, then layers back to front, so the order of the calls
 * decides what covers what. The last int picks a picture or a frame; frames that become a progress
 * value t count from 1. Scattered details come from dice with set seeds, so that a picture can be
 * made again.
 */
#include "WorldArt.h"
#include "Dice.h"

#include "Draw.h"
#include "Field.h"
#include "Text.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

namespace artgen {

namespace {

constexpr double PI = 3.14159265358979323846;

// Draws a unit circle in a scaled space, which stretches the round gradient into an ellipse along
// with the shape. The rim has the same colour at alpha 0, so no edge shows. Neither rx nor ry may
// be 0, since cairo can't work with a scale of 0.
void softBlob(cairo_t* cr, double cx, double cy, double rx, double ry, Color c) {
    saved(cr, [&] {
        cairo_translate(cr, cx, cy);
        cairo_scale(cr, rx, ry);
        radialSource(cr, 0, 0, 0, 1, {{0, c}, {1, withAlpha(c, 0)}});
        cairo_arc(cr, 0, 0, 1, 0, 2 * PI);
        cairo_fill(cr);
    });
}

// A lit sphere with an outline: planets and moons.
void planet(cairo_t* cr, double cx, double cy, double r, Color base, Color band) {
    // The halo goes down first and reaches 1.35 r, so the sphere covers its middle and just the
    // outer part shows.
    glow(cr, cx, cy, r * 1.35, lighten(base, 0.3), 0.35);
    shadedSphere(cr, cx, cy, r, {darken(base, 0.35), darken(band, 0.15), hexColor(0xF2F8FF), 0.42, 0.35, 3u});
    cairo_new_path(cr);
    cairo_arc(cr, cx, cy, r, 0, 2 * PI);
    inkStroke(cr, LINE);
    // Leaves no path behind, or the next shape a caller adds would be joined to this circle.
    cairo_new_path(cr);
}

} // namespace

// The radius is 0.42 of the shorter side, which leaves a margin of 8% there for outlines and soft
// edges. The seed comes from decor, so each kind rolls its own sequence, and adding a roll to one
// kind leaves the others as they are. A value without a case paints nothing.
void paintWorldDecor(cairo_t* cr, double w, double h, int decor) {
    const double cx = w / 2, cy = h / 2, r = std::min(w, h) * 0.42;
    Dice dice(static_cast<std::uint32_t>(decor * 9176));
    switch (decor) {
    case DECOR_EARTH:
        planet(cr, cx, cy, r * 0.92, hexColor(0x2F8CFF), hexColor(0x59D66A));
        break;
    case DECOR_PRO_STAR:
        glow(cr, cx, cy, r * 1.15, GOLD, 0.8);
        sparkle(cr, cx, cy, r, WHITE);
        break;
    case DECOR_GALAXY:
        // A spiral galaxy: two arms of dots around a bright core.
        softBlob(cr, cx, cy, r, r * 0.9, withAlpha(PURPLE, 0.35));
        for (int arm = 0; arm < 2; ++arm)
            for (int i = 0; i < 90; ++i) {
                // Runs from 0 at the core to 89/90 at the tip. Meanwhile the angle turns 1.6 times
                // and the distance grows from 0.12 r to about 0.96 r, which makes the spiral; the
                // second arm starts half a turn on.
                const double t = i / 90.0;
                const double a = arm * PI + t * 3.2 * PI;
                const double d = r * (0.12 + 0.85 * t);
                const double x = cx + d * std::cos(a) + dice.range(-4, 4),
                             y = cy + d * std::sin(a) * 0.9 + dice.range(-4, 4);
                // Dots shrink from 3.3 to about 0.8 towards the tip and fade from 0.9 to about
                // 0.4, so the arms thin out instead of ending abruptly.
                cairo_arc(cr, x, y, (1 - t) * 2.5 + 0.8, 0, 2 * PI);
                setColor(cr, withAlpha(mix(WHITE, hexColor(0xC79BFF), t), 0.9 - 0.5 * t));
                cairo_fill(cr);
            }
        glow(cr, cx, cy, r * 0.35, WHITE, 0.9);
        break;
    case DECOR_BIG_STONE:
    case DECOR_SMALL_STAR:
        // Both kinds share this label; the star is finished here and leaves the switch, so the
        // code below draws just the stone.
        if (decor == DECOR_SMALL_STAR) {
            glow(cr, cx, cy, r, CYAN, 0.7);
            sparkle(cr, cx, cy, r * 0.8, WHITE);
            break;
        }
        saved(cr, [&] {
            cairo_new_path(cr);
            // Twelve corners 30 degrees apart, each pulled in by up to a fifth of r, give the
            // ragged outline; the factor 0.8 on y flattens it. With the path empty, the first
            // line_to acts as a move_to.
            for (int i = 0; i < 12; ++i) {
                const double a = i * PI / 6;
                const double d = r * dice.range(0.8, 1.0);
                cairo_line_to(cr, cx + d * std::cos(a), cy + d * std::sin(a) * 0.8);
            }
            cairo_close_path(cr);
            linearSource(cr, cx - r, cy - r, cx + r * 0.6, cy + r,
                         {{0, hexColor(0xB8A89A)}, {0.5, hexColor(0x7A6A60)}, {1, hexColor(0x3A3230)}});
            cairo_fill_preserve(cr);
            inkStroke(cr, LINE);
            // The outline has to go before the pits are added, as cairo_arc would draw a line to
            // the first pit from the path's last point.
            cairo_new_path(cr);
            for (int k = 0; k < 4; ++k) {
                cairo_arc(cr, cx + dice.range(-0.5, 0.5) * r, cy + dice.range(-0.4, 0.4) * r,
                          r * dice.range(0.1, 0.2), 0, 2 * PI);
                setColor(cr, withAlpha(hexColor(0x2A2220), 0.5));
                cairo_fill(cr);
            }
        });
        break;
    case DECOR_CLUSTER:
        for (int i = 0; i < 40; ++i) {
            // The square root spreads the stars evenly over the disc instead of crowding them in
            // the middle: a roll of 0.25 gives half the radius, and the circle of half the radius
            // holds a quarter of the area.
            const double a = dice.range(0, 2 * PI), d = r * std::sqrt(dice.next());
            cairo_arc(cr, cx + d * std::cos(a), cy + d * std::sin(a), dice.range(0.8, 2.6), 0, 2 * PI);
            setColor(cr, withAlpha(WHITE, dice.range(0.5, 1)));
            cairo_fill(cr);
        }
        sparkle(cr, cx, cy, r * 0.4, hexColor(0x9FE8FF));
        break;
    case DECOR_NEBULA:
        // Twelve blobs take the three colours in turn, four each. At alpha 0.35 they show through
        // one another, so the cloud grows denser where they overlap.
        for (int i = 0; i < 12; ++i)
            softBlob(cr, cx + dice.range(-0.5, 0.5) * w * 0.7, cy + dice.range(-0.4, 0.4) * h * 0.6,
                     w * dice.range(0.12, 0.25), h * dice.range(0.15, 0.3),
                     withAlpha(i % 3 == 0   ? hexColor(0xFF6AD8)
                               : i % 3 == 1 ? PURPLE
                                            : AZURE,
                               0.35));
        break;
    }
}

void paintWorldMap(cairo_t* cr, double w, double h, int) {
    // Deep space: flat base (the tile repeats upward), nebula patches and stars wrapped at the edges.
    setColor(cr, hexColor(0x0A1033));
    // Fills everything inside the current clip, not a w by h rectangle.
    cairo_paint(cr);
    // One sequence serves patches and stars alike, so a change to the number of patches or to
    // their rolls moves every star.
    Dice dice(424242);
    for (int i = 0; i < 12; ++i) {
        const double x = dice.range(0, w), y = dice.range(0, h), r = dice.range(120, 260);
        const Color c = withAlpha(i % 3 == 0   ? hexColor(0x3A1F6E)
                                  : i % 3 == 1 ? hexColor(0x123A7A)
                                               : hexColor(0x1E0F3A),
                                  0.6);
        // Draws the patch one tile higher and one tile lower as well, so what is cut off at one
        // edge comes in at the other. A patch at h − 50 that reaches 140 down loses 90 below the
        // edge, and its copy at −50 fills the top 90. Nothing is repeated sideways.
        for (int k = -1; k <= 1; ++k)
            softBlob(cr, x, y + k * h, r, r * 0.7, c);
    }
    for (int i = 0; i < 320; ++i) {
        const double x = dice.range(0, w), y = dice.range(0, h), r = dice.range(0.5, 1.7),
                     a = dice.range(0.3, 1);
        // Position, size and alpha are rolled outside this loop, so the three copies match and a
        // star on the seam stays whole.
        for (int k = -1; k <= 1; ++k) {
            cairo_arc(cr, x, y + k * h, r, 0, 2 * PI);
            setColor(cr, withAlpha(WHITE, a));
            cairo_fill(cr);
        }
    }
}

void paintWorldTwinkle(cairo_t* cr, double w, double h, int frame) {
    // Frame 1 gives 0, frames 5 and 6 both give about 0.98, and frame 10 is back at 0, so the last
    // frame looks like the first.
    const double t = std::sin((frame - 1) * PI / 9); // up and back down over the ten frames
    // The glow never goes out: at t = 0 it still has a quarter of the shorter side as its radius
    // and an alpha of 0.4.
    glow(cr, w / 2, h / 2, std::min(w, h) * (0.25 + 0.25 * t), hexColor(0x9FE8FF), 0.4 + 0.6 * t);
    sparkle(cr, w / 2, h / 2, std::min(w, h) * (0.15 + 0.3 * t), WHITE);
}

void paintFireBall(cairo_t* cr, double w, double h, int frame) {
    // A comet, head at the top, its tail flickering from frame to frame.
    const double cx = w / 2, hy = w * 0.45;
    saved(cr, [&] {
        for (int k = 0; k < 3; ++k) {
            // The tip swings by up to 8% of the width. The step of 2.1 is about a third of a full
            // turn, so the three tongues swing out of time with each other.
            const double sway = std::sin(frame * 0.9 + k * 2.1) * w * 0.08;
            // Each tongue is narrower than the one before, 0.3, 0.22 and 0.14 of w to either side,
            // so the hotter colours lie inside the red. Both ends at hy ignore the sway, which
            // keeps the tail fixed to the head.
            cairo_move_to(cr, cx - w * (0.3 - k * 0.08), hy);
            cairo_curve_to(cr, cx - w * 0.2 + sway, h * 0.5, cx + sway * 1.5, h * 0.8, cx + sway, h);
            cairo_curve_to(cr, cx + sway * 0.5, h * 0.8, cx + w * 0.2 + sway, h * 0.5,
                           cx + w * (0.3 - k * 0.08), hy);
            cairo_close_path(cr);
            const Color c = k == 0 ? hexColor(0xFF5A1A) : k == 1 ? ORANGE : GOLD;
            // Reaches alpha 0 at the bottom edge, so the tip dissolves there.
            linearSource(cr, 0, hy, 0, h, {{0, withAlpha(c, 0.9)}, {1, withAlpha(c, 0)}});
            cairo_fill(cr);
        }
    });
    // Painted over the tail but under the head, to hide the place where the tongues begin.
    glow(cr, cx, hy, w * 0.5, ORANGE, 0.9);
    saved(cr, [&] {
        cairo_arc(cr, cx, hy, w * 0.22, 0, 2 * PI);
        radialSource(cr, cx - w * 0.06, hy - w * 0.06, 0, w * 0.24,
                     {{0, WHITE}, {0.5, hexColor(0xFFE08A)}, {1, ORANGE}});
        cairo_fill(cr);
    });
}

void paintNodeGlow(cairo_t* cr, double w, double h, int frame) {
    const double cx = w / 2, cy = h / 2, R = std::min(w, h) / 2;
    // Frame 16 gives t = 1, a full turn, where arcs and glow are back at their state in frame 1.
    const double t = (frame - 1) / 15.0;
    glow(cr, cx, cy, R, WHITE, 0.35 + 0.15 * std::sin(t * 2 * PI));
    saved(cr, [&] {
        // Adding colours makes light build up on whatever is already painted, where normal
        // blending would cover it.
        cairo_set_operator(cr, CAIRO_OPERATOR_ADD);
        cairo_set_line_width(cr, 4);
        cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
        for (int k = 0; k < 3; ++k) {
            // The three arcs start 120 degrees apart and cover 63 degrees each, which leaves gaps
            // of 57 degrees that make the turning visible.
            const double a = t * 2 * PI + k * 2 * PI / 3;
            cairo_arc(cr, cx, cy, R * 0.82, a, a + PI * 0.35);
            setColor(cr, withAlpha(WHITE, 0.85));
            cairo_stroke(cr);
        }
        // A ring that widens from 0.6 R to 0.9 R and fades from 0.5 to 0. Being invisible at t =
        // 1, it can start again small without a visible jump.
        cairo_arc(cr, cx, cy, R * (0.6 + 0.3 * t), 0, 2 * PI);
        setColor(cr, withAlpha(WHITE, 0.5 * (1 - t)));
        cairo_set_line_width(cr, 2);
        cairo_stroke(cr);
    });
}

void paintUnlockBurst(cairo_t* cr, double w, double h, int frame) {
    const double cx = w / 2, cy = h / 2, R = std::min(w, h) / 2;
    const double t = (frame - 1) / 5.0; // frame 1 a bright core, frame 6 a faint wide ring
    // Falls from 1 to 0.2, so the last frame is faint but not empty.
    const double fade = 1 - 0.8 * t;
    glow(cr, cx, cy, R * (0.35 + 0.45 * t), WHITE, 0.9 * fade);
    saved(cr, [&] {
        cairo_set_operator(cr, CAIRO_OPERATOR_ADD);
        cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
        // Eight rays that shoot outward and thin as the burst spreads.
        for (int k = 0; k < 8; ++k) {
            // The extra 22.5 degrees keep the rays off the horizontal and vertical axes.
            const double a = k * PI / 4 + PI / 8;
            // Both ends move outward, the inner from 0.15 R to 0.6 R and the outer from 0.45 R to
            // 0.95 R, so the ray flies away from the centre instead of just growing.
            const double r0 = R * (0.15 + 0.45 * t), r1 = R * (0.45 + 0.5 * t);
            cairo_move_to(cr, cx + r0 * std::cos(a), cy + r0 * std::sin(a));
            cairo_line_to(cr, cx + r1 * std::cos(a), cy + r1 * std::sin(a));
            cairo_set_line_width(cr, 7 * (1 - t) + 1.5);
            setColor(cr, withAlpha(WHITE, 0.95 * fade));
            cairo_stroke(cr);
        }
        // The ring ends at 0.95 R, level with the ray tips, while its line thins from 11 to 2.
        cairo_arc(cr, cx, cy, R * (0.25 + 0.7 * t), 0, 2 * PI);
        cairo_set_line_width(cr, 9 * (1 - t) + 2);
        setColor(cr, withAlpha(WHITE, fade));
        cairo_stroke(cr);
    });
}

void paintConsolidateBurst(cairo_t* cr, double w, double h, int frame) {
    const double cx = w / 2, cy = h / 2, R = std::min(w, h) / 2;
    const double t = (frame - 1) / 8.0;
    // Squaring t holds the brightness early and drops it late: about 0.79 at the halfway frame 5,
    // then 0.15 at frame 9.
    const double fade = 1 - 0.85 * t * t; // the last frame keeps a faint ring
    glow(cr, cx, cy, R * (0.5 + 0.5 * t), GOLD, 0.8 * fade);
    saved(cr, [&] {
        cairo_set_operator(cr, CAIRO_OPERATOR_ADD);
        cairo_arc(cr, cx, cy, R * (0.2 + 0.75 * t), 0, 2 * PI);
        cairo_set_line_width(cr, 8 * (1 - t) + 2);
        setColor(cr, withAlpha(hexColor(0xFFF0B0), fade));
        cairo_stroke(cr);
        // Rising sparks: the item drinks in the power.
        Dice dice(77);
        // The dice start from the same seed in each frame, so the same 14 sparks come back and t
        // alone moves them. A seed that changed with the frame would make them jump about.
        for (int i = 0; i < 14; ++i) {
            // The factor at the end draws each spark in to half its distance by t = 1, while the
            // shift in y lifts it by up to 0.3 R; y grows downward, hence the minus.
            const double a = dice.range(0, 2 * PI), d = R * (0.3 + 0.6 * dice.next()) * (1 - 0.5 * t);
            const double x = cx + d * std::cos(a), y = cy + d * std::sin(a) - R * 0.3 * t;
            cairo_arc(cr, x, y, 3 * fade + 1, 0, 2 * PI);
            setColor(cr, withAlpha(i % 2 ? CYAN : GOLD, fade));
            cairo_fill(cr);
        }
    });
    // The sparkle shrinks from 0.5 R to 0.25 R over the first five frames, then leaves the ring
    // and sparks alone.
    if (frame <= 5) sparkle(cr, cx, cy, R * 0.5 * (1 - t), WHITE);
}

void paintLotteryDoorLight(cairo_t* cr, double w, double h, int variant) {
    if (variant == 3) {
        // A cone of light from the corner.
        saved(cr, [&] {
            cairo_move_to(cr, 0, 0);
            cairo_line_to(cr, w, h * 0.7);
            cairo_line_to(cr, w * 0.7, h);
            cairo_close_path(cr);
            // The gradient is centred on the corner and reaches alpha 0 at the distance of the
            // opposite corner.
            radialSource(cr, 0, 0, 0, std::hypot(w, h),
                         {{0, withAlpha(WHITE, 0.9)},
                          {0.5, withAlpha(hexColor(0xC79BFF), 0.45)},
                          {1, withAlpha(PURPLE, 0)}});
            cairo_fill(cr);
        });
        return;
    }
    // Half of the scanner that sits across the doors' seam: variant 1 its left half, 2 its right; the
    // halves part with the doors.
    cairo_rectangle(cr, variant == 1 ? 0 : w / 2, 0, w / 2, h);
    // The full scanner is drawn for either half and the clip keeps one side, so the two halves fit
    // at the seam. The clip is still set on return, so a caller that goes on drawing with this
    // context must save and restore it.
    cairo_clip(cr);
    saved(cr, [&] {
        metalPanel(cr, 6, 6, w - 12, h - 12, 14, hexColor(0x6E5AA8));
        roundedRect(cr, w * 0.3, h * 0.15, w * 0.4, h * 0.7, 10);
        linearSource(cr, 0, h * 0.15, 0, h * 0.85, {{0, hexColor(0x2A0F5A)}, {1, hexColor(0x12062A)}});
        cairo_fill_preserve(cr);
        inkStroke(cr, LINE);
        cairo_new_path(cr);
    });
    glow(cr, w / 2, h / 2, w * 0.3, PURPLE, 0.8);
    saved(cr, [&] {
        // Lies across the seam, 3 units to each side, so each half keeps a strip of it.
        cairo_rectangle(cr, w / 2 - 3, h * 0.2, 6, h * 0.6);
        setColor(cr, withAlpha(hexColor(0xE8D8FF), 0.9));
        cairo_fill(cr);
    });
    for (int k = 0; k < 3; ++k) {
        // Places the lamps on the outer side of the half that is kept; on the other side the clip
        // would remove them.
        const double x = variant == 1 ? w * 0.16 : w * 0.84;
        glow(cr, x, h * (0.3 + 0.2 * k), 8, k == 0 ? GREEN : CYAN, 0.9);
    }
}

void paintLotteryVault(cairo_t* cr, double w, double h, int variant) {
    if (variant == 1) {
        // One door half, its seam on the left: armour plates, rivets and half of the vault's emblem. It is
        // drawn with the seam on the right and turned over.
        cairo_translate(cr, w, 0);
        // Together with the translation this maps x to w − x: the seam, drawn at x = w, lands at
        // 0. The flip remains on the context after the return, so the caller has to restore it.
        cairo_scale(cr, -1, 1);
        // The panel runs on to w + 22, past the seam, so its right rim and round corners fall
        // outside and the door ends in a straight cut.
        metalPanel(cr, 2, 2, w + 20, h - 4, 18, STEEL_DARK);
        saved(cr, [&] {
            roundedRect(cr, 22, 22, w - 30, h - 44, 12);
            linearSource(cr, 0, 22, 0, h - 22,
                         {{0, hexColor(0x4A5C86)}, {0.5, hexColor(0x2C3860)}, {1, hexColor(0x1A2244)}});
            cairo_fill_preserve(cr);
            inkStroke(cr, 2);
            cairo_new_path(cr);
            // Three grooves divide the plate into four equal bands; k = 2 lies at h / 2. They are
            // collected in one path and stroked together.
            for (int k = 1; k <= 3; ++k) {
                const double y = 22 + (h - 44) * k / 4.0;
                cairo_move_to(cr, 30, y);
                cairo_line_to(cr, w - 16, y);
            }
            setColor(cr, withAlpha(INK, 0.6));
            cairo_set_line_width(cr, 3);
            cairo_stroke(cr);
        });
        for (double y : {34.0, h - 34})
            for (double x : {34.0, w * 0.55}) {
                cairo_new_path(cr);
                cairo_arc(cr, x, y, 5, 0, 2 * PI);
                setColor(cr, STEEL);
                cairo_fill_preserve(cr);
                inkStroke(cr, 1.5);
            }
        cairo_new_path(cr);
        saved(cr, [&] {
            // The emblem is centred on the seam, and this clip cuts away the half beyond it.
            cairo_rectangle(cr, 0, 0, w, h);
            cairo_clip(cr);
            const double r = std::min(w, h) * 0.36;
            cairo_arc(cr, w, h / 2, r, 0, 2 * PI);
            radialSource(cr, w, h / 2, 0, r,
                         {{0, hexColor(0x5A2E9E)}, {0.7, hexColor(0x2A1656)}, {1, hexColor(0x1A0E3A)}});
            cairo_fill_preserve(cr);
            setColor(cr, GOLD);
            cairo_set_line_width(cr, 5);
            cairo_stroke(cr);
            cairo_arc(cr, w, h / 2, r * 0.62, 0, 2 * PI);
            setColor(cr, withAlpha(CYAN, 0.85));
            cairo_set_line_width(cr, 3);
            cairo_stroke(cr);
            glow(cr, w, h / 2, r * 0.5, PURPLE, 0.6);
        });
        return;
    }
    // The vault behind the doors: a steel rim round a deep chamber lit from within.
    metalPanel(cr, 2, 2, w - 4, h - 4, 26, STEEL);
    saved(cr, [&] {
        roundedRect(cr, 18, 18, w - 36, h - 36, 16);
        // The radius follows the longer side, so the light fades gradually along the whole chamber
        // and the ends stay dark.
        radialSource(cr, w / 2, h / 2, 0, std::max(w, h) * 0.6,
                     {{0, hexColor(0x3A1E78)}, {0.6, hexColor(0x150A34)}, {1, hexColor(0x090418)}});
        cairo_fill_preserve(cr);
        inkStroke(cr, 2.5);
    });
    glow(cr, w / 2, h / 2, std::min(w, h) * 0.4, PURPLE, 0.5);
}

void paintWormhole(cairo_t* cr, double w, double h, int frame) {
    const double cx = w / 2, cy = h / 2, R = std::min(w, h) / 2;
    // This is 12 degrees a frame. With the arms 60 degrees apart, five steps bring each arm to the
    // place of the next, so frame 6 matches frame 1.
    const double spin = (frame - 1) * PI / 5 / 3; // a third of an arm's spacing per frame
    glow(cr, cx, cy, R, PURPLE, 0.6);
    saved(cr, [&] {
        cairo_set_operator(cr, CAIRO_OPERATOR_ADD);
        cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
        for (int arm = 0; arm < 6; ++arm) {
            for (int i = 0; i < 24; ++i) {
                // Here 0 is the outer end: dots run inward from 0.95 R to about 0.14 R over 1.1
                // turns, getting smaller, whiter and more opaque.
                const double t = i / 24.0;
                const double a = spin + arm * PI / 3 + t * 2.2 * PI;
                const double d = R * (0.95 - 0.85 * t);
                cairo_arc(cr, cx + d * std::cos(a), cy + d * std::sin(a), 1 + 3 * (1 - t), 0, 2 * PI);
                setColor(cr, withAlpha(mix(hexColor(0x9A6BFF), WHITE, t), 0.3 + 0.6 * t));
                cairo_fill(cr);
            }
        }
    });
    // Stands outside the block that set ADD, since adding a nearly black colour would change
    // almost nothing. The disc covers the innermost dots.
    saved(cr, [&] {
        cairo_arc(cr, cx, cy, R * 0.16, 0, 2 * PI);
        setColor(cr, hexColor(0x05020F));
        cairo_fill(cr);
    });
    glow(cr, cx, cy, R * 0.3, WHITE, 0.5);
}

void paintShowcase(cairo_t* cr, double w, double h, int variant) {
    switch (variant) {
    case 1:
        glassPanel(cr, 4, 4, w - 8, h - 8, 18, STEEL);
        saved(cr, [&] {
            // A hangar grid receding into the well.
            cairo_set_line_width(cr, 1.2);
            setColor(cr, withAlpha(CYAN, 0.25));
            for (int k = 0; k <= 10; ++k) {
                cairo_move_to(cr, w / 2 + (k - 5) * w * 0.04, h * 0.35);
                cairo_line_to(cr, w / 2 + (k - 5) * w * 0.16, h - 14);
            }
            for (int k = 0; k < 6; ++k) {
                // Squaring k widens the gaps towards the viewer, in steps of 1, 3, 5, 7 and 9
                // twenty-fifths, from 0.35 h down to h − 14.
                const double y = h * 0.35 + (h * 0.65 - 14) * (k * k) / 25.0;
                cairo_move_to(cr, 14, y);
                cairo_line_to(cr, w - 14, y);
            }
            cairo_stroke(cr);
        });
        break;
    case 2:
        saved(cr, [&] {
            cairo_save(cr);
            cairo_translate(cr, w / 2, h * 0.45);
            // The 6 units taken off the half width leave room for the outline at the sides.
            cairo_scale(cr, w / 2 - 6, h * 0.4);
            cairo_arc(cr, 0, 0, 1, 0, 2 * PI);
            cairo_restore(cr); // the path stays; the outline is drawn unscaled
            linearSource(cr, 0, 0, 0, h, {{0, lighten(STEEL, 0.5)}, {0.5, STEEL}, {1, STEEL_DARK}});
            cairo_fill_preserve(cr);
            inkStroke(cr, LINE);
        });
        glow(cr, w / 2, h * 0.42, w * 0.35, CYAN, 0.45);
        break;
    default:
        saved(cr, [&] {
            // A beam a fifth of the width at the top and the full width at the bottom, where it
            // has faded out.
            cairo_move_to(cr, w * 0.4, 0);
            cairo_line_to(cr, w * 0.6, 0);
            cairo_line_to(cr, w, h);
            cairo_line_to(cr, 0, h);
            cairo_close_path(cr);
            linearSource(cr, 0, 0, 0, h, {{0, withAlpha(WHITE, 0.7)}, {1, withAlpha(CYAN, 0)}});
            cairo_fill(cr);
        });
        break;
    }
}

void paintMakerLogo(cairo_t* cr, double w, double h, int) {
    // A weather vane: an arrow on a post, a kestrel with swept wings perched over it, the name below.
    const double cx = w / 2, rodY = h * 0.5;
    // The vane and bird are drawn in fixed units around cx and rodY, and don't scale with w. The
    // arrow alone spans 132 units to the left and 122 to the right, plus its outline.
    saved(cr, [&] {
        cairo_rectangle(cr, cx - 3, rodY, 6, h * 0.2);
        fillLit(cr, rodY, rodY + h * 0.2, STEEL);
        inkStroke(cr, 2);
        cairo_new_path(cr);
        // The arrow: a rod, a head on the right, feathers on the left.
        cairo_rectangle(cr, cx - 110, rodY - 3, 200, 6);
        cairo_move_to(cr, cx + 90, rodY - 14);
        cairo_line_to(cr, cx + 122, rodY);
        cairo_line_to(cr, cx + 90, rodY + 14);
        cairo_close_path(cr);
        cairo_move_to(cr, cx - 110, rodY - 3);
        cairo_line_to(cr, cx - 132, rodY - 18);
        cairo_line_to(cr, cx - 118, rodY);
        cairo_line_to(cr, cx - 132, rodY + 18);
        cairo_line_to(cr, cx - 110, rodY + 3);
        cairo_close_path(cr);
        // Rod, head and feathers are filled as one path, so they share one gradient from top to
        // bottom.
        fillLit(cr, rodY - 18, rodY + 18, GOLD, 0.5, 0.35);
        inkStroke(cr, 2.5);
        cairo_new_path(cr);
        // The kestrel: body, head with a hooked beak, two wings swept up and back, a fanned tail.
        const double by = rodY - 26;
        cairo_move_to(cr, cx + 14, by - 6);
        cairo_curve_to(cr, cx + 10, by - 30, cx - 6, by - 44, cx - 26, by - 52);
        cairo_curve_to(cr, cx - 16, by - 34, cx - 6, by - 18, cx + 2, by - 4);
        cairo_close_path(cr);
        // The far wing is darker and is finished first, so the body and the near wing cover its
        // root.
        fillLit(cr, by - 52, by, darken(ORANGE, 0.25), 0.4, 0.35);
        inkStroke(cr, 2.5);
        cairo_new_path(cr);
        // Body, near wing and tail are collected in one path, so one fill lights them as a single
        // shape.
        cairo_move_to(cr, cx - 40, by + 4);
        cairo_curve_to(cr, cx - 20, by - 10, cx + 20, by - 12, cx + 34, by - 6);
        cairo_line_to(cr, cx + 46, by - 2);
        cairo_line_to(cr, cx + 36, by + 4);
        cairo_curve_to(cr, cx + 20, by + 14, cx - 10, by + 14, cx - 40, by + 4);
        cairo_close_path(cr);
        cairo_move_to(cr, cx + 8, by - 6);
        cairo_curve_to(cr, cx - 10, by - 34, cx - 40, by - 52, cx - 70, by - 58);
        cairo_curve_to(cr, cx - 50, by - 42, cx - 30, by - 20, cx - 14, by - 4);
        cairo_close_path(cr);
        cairo_move_to(cr, cx - 38, by + 2);
        cairo_line_to(cr, cx - 70, by - 8);
        cairo_line_to(cr, cx - 66, by + 12);
        cairo_close_path(cr);
        fillLit(cr, by - 70, by + 14, ORANGE, 0.5, 0.35);
        inkStroke(cr, 2.5);
        cairo_new_path(cr);
        cairo_arc(cr, cx + 28, by - 4, 2.5, 0, 2 * PI);
        setColor(cr, INK);
        cairo_fill(cr);
    });
    // The name is measured at full size first, then the size is reduced if it is wider than w −
    // 30. If w is 330 and the text measures 400, the factor is 0.75 and the size 39; min keeps a
    // wide picture from enlarging it.
    selectFont(cr, 52, Weight::Bold);
    selectFont(cr, 52 * std::min(1.0, (w - 30) / measureText(cr, "KESTRELVANE").x_advance), Weight::Bold);
    drawFancyText(cr, "KESTRELVANE", cx, h * 0.88,
                  {{0, WHITE}, {0.5, hexColor(0xD8F4FF)}, {1, hexColor(0x6FC4FF)}}, 4);
}

void paintTipSpark(cairo_t* cr, double w, double h, int) {
    // Half the shorter side as the radius lets the glow reach the nearest edges.
    glow(cr, w / 2, h / 2, std::min(w, h) / 2, WHITE, 1.0);
}

} // namespace artgen
