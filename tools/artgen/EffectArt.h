// Frame animations of the interface: the touch spark, a loading spinner, a glow pulse and a light sweep.
#pragma once

#include <cairo.h>

namespace artgen {

// variant: frame 1..7.
void paintTouchSpark(cairo_t* cr, double w, double h, int frame);
// variant: frame 1..8.
void paintLoadingSpinner(cairo_t* cr, double w, double h, int frame);
// variant: frame 1..6.
void paintGlowPulse(cairo_t* cr, double w, double h, int frame);
// variant: frame 1..6.
void paintLightSweep(cairo_t* cr, double w, double h, int frame);

} // namespace artgen
