// The tutorial's pieces: the highlight hole, its frame, the pointer arrow, the text box and the ring.
#pragma once

#include <cairo.h>

namespace artgen {

void paintGuideHole(cairo_t* cr, double w, double h, int variant);
void paintGuideFrame(cairo_t* cr, double w, double h, int variant);
void paintGuideArrow(cairo_t* cr, double w, double h, int variant);
void paintGuideTextBox(cairo_t* cr, double w, double h, int variant);
// A pale ring, tinted by the code that shows it.
void paintGuideRing(cairo_t* cr, double w, double h, int variant);

} // namespace artgen
