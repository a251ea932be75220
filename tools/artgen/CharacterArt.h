// People and goods pictures outside the atlases: the tutorial's pilot and the coin pile of the exchange.
#pragma once

#include <cairo.h>

namespace artgen {

// The guide character: a squadron pilot, helmet on, visor up enough to show a smile.
void paintGuidePilot(cairo_t* cr, double w, double h, int variant);
// A pile of gold coins.
void paintCoinPile(cairo_t* cr, double w, double h, int variant);

} // namespace artgen
