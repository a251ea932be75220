// Battle backgrounds and beams: the seven scrolling scenes (back tiles and their middle and front
// layers), the player's beam strips with their tip sparks, and the enemy beam with its warning glow.
#pragma once

#include <cairo.h>

namespace artgen {

// variant: sceneID 1..7. Tiles seamlessly from its bottom edge to its top edge.
void paintSceneBack(cairo_t* cr, double w, double h, int scene);
// variant: scene × 100 + layer × 10 + n, layer 1 middle ("mg_n"), 2 front ("fg_n").
void paintSceneLayer(cairo_t* cr, double w, double h, int variant);
// variant: beam (1..9) × 10 + frame; drawn on black, the game adds it onto the screen.
void paintPlayerBeam(cairo_t* cr, double w, double h, int variant);
// variant: spark k (1..3) × 10 + frame (1..2).
void paintBeamSpark(cairo_t* cr, double w, double h, int variant);
// variant: frame 1..2 of the enemy beam; 10 + frame (1..6) of its warning glow.
void paintEnemyBeam(cairo_t* cr, double w, double h, int variant);

} // namespace artgen
