// Full-screen pictures and the title art: splash sky, home background, logo, start prompt, toast box.
#pragma once

#include <cairo.h>

namespace artgen {

void paintSplashSky(cairo_t* cr, double w, double h, int variant);
void paintHomeBackground(cairo_t* cr, double w, double h, int variant);
void paintTitleLogo(cairo_t* cr, double w, double h, int variant);
void paintStartPrompt(cairo_t* cr, double w, double h, int variant);
void paintToastBox(cairo_t* cr, double w, double h, int variant);

} // namespace artgen
