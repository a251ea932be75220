// Battle sprites: enemy planes and their bullets and hit-point bars, the player's plane, wingmen, gun
// points, glows, exhausts and shield bubbles.
#pragma once

#include <cairo.h>

namespace artgen {

// variant: the number n of the enemy texture "x" + n (1..17, 101..103). Enemies point down.
void paintEnemyPlane(cairo_t* cr, double w, double h, int variant);
// variant: 1..14, the enemy bullet textures "z1".."z14": round, hot and outlined, never like the player's.
void paintEnemyBullet(cairo_t* cr, double w, double h, int variant);
// variant 0: the hp bar's frame; 1: its fill.
// An enemy's hp bar: its frame (variant 0), its fill (1), or both in one picture (HP_BAR_BOTH) for the
// game to draw the bar from one texture: the frame at the top left, the fill under it from row
// HP_BAR_FILL_Y, in a canvas whose sides are powers of two (so that texture coordinates are exact).
constexpr int HP_BAR_BOTH = 2;
constexpr int HP_BAR_FRAME_W = 80, HP_BAR_FRAME_H = 12, HP_BAR_FILL_W = 76, HP_BAR_FILL_H = 8;
constexpr int HP_BAR_FILL_Y = 14, HP_BAR_CANVAS_W = 128, HP_BAR_CANVAS_H = 32;
void paintEnemyHpBar(cairo_t* cr, double w, double h, int variant);
// variant: body series 1..4.
void paintPlayerPlane(cairo_t* cr, double w, double h, int variant);
// variant: wingman series 1..3.
void paintWingman(cairo_t* cr, double w, double h, int variant);
// variant: body series 1..4.
void paintGunPoint(cairo_t* cr, double w, double h, int variant);
// variant: quality 1..5, the ring under the plane.
void paintPlaneGlow(cairo_t* cr, double w, double h, int variant);
// variant: 0 white-orange, 1 blue, 2 purple; 10 + k: frame k of the flicker atlas.
void paintJetFlame(cairo_t* cr, double w, double h, int variant);
// variant: frame 1..2 of the engine spark.
void paintPotSpark(cairo_t* cr, double w, double h, int variant);
// variant: bubble n (1..3) × 10 + frame (1..8).
void paintShieldBubble(cairo_t* cr, double w, double h, int variant);

} // namespace artgen
