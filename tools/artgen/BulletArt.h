// The player's bullets: energy slugs, bolts, waves, needles, homing missiles and plasma orbs.
#pragma once

#include <cairo.h>

namespace artgen {

// variant = family × 10 + level (1..5); for missiles the level is the animation frame.
enum BulletFamily { BULLET_SLUG = 1, BULLET_BOLT, BULLET_WAVE, BULLET_NEEDLE, BULLET_MISSILE, BULLET_PLASMA };

void paintBullet(cairo_t* cr, double w, double h, int variant);

} // namespace artgen
