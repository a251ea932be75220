// The drawing toolkit shared by every picture: paths, gradients, glows, panels, buttons, stars and planes.
#pragma once

#include "Palette.h"

#include <cairo.h>
#include <initializer_list>
#include <utility>

namespace artgen {

using Stops = std::initializer_list<std::pair<double, Color>>;

void setColor(cairo_t* cr, Color c);
void roundedRect(cairo_t* cr, double x, double y, double w, double h, double r);
// Sources: set a gradient as the current source.
void linearSource(cairo_t* cr, double x0, double y0, double x1, double y1, Stops stops);
void radialSource(cairo_t* cr, double cx, double cy, double r0, double r1, Stops stops);
// Fills the current path with a top-lit vertical gradient of base, keeping the path.
void fillLit(cairo_t* cr, double y0, double y1, Color base, double light = 0.45, double shade = 0.35);
// Strokes the current path with the dark outline, keeping the path.
void inkStroke(cairo_t* cr, double width = LINE);
// A soft round glow; additive so that glows brighten what is under them.
void glow(cairo_t* cr, double cx, double cy, double r, Color c, double strength = 1.0);
// A four-pointed twinkle.
void sparkle(cairo_t* cr, double cx, double cy, double r, Color c);
void starPath(cairo_t* cr, double cx, double cy, double outer, double inner, int points = 5,
              double rotation = 0);
// A filled, outlined, top-lit star.
void litStar(cairo_t* cr, double cx, double cy, double outer, Color base, double innerRatio = 0.45);
// Glossy rounded panel: metal body, rim light on the upper left, dark outline.
void metalPanel(cairo_t* cr, double x, double y, double w, double h, double r, Color base);
// A framed glass panel for dialogs and rows: dark translucent centre, metallic frame.
void glassPanel(cairo_t* cr, double x, double y, double w, double h, double r, Color frame);
// A glossy capsule button.
void glossButton(cairo_t* cr, double x, double y, double w, double h, Color base);
// A round glossy medallion (icon buttons).
void medallion(cairo_t* cr, double cx, double cy, double r, Color base);
// The white shine across the upper half of a rounded shape.
void topShine(cairo_t* cr, double x, double y, double w, double h, double r, double alpha = 0.45);

enum class PlaneShape { Dart, Delta, Heavy, Raptor, Drone };
// Fighter seen from above, nose up, centred on (cx, cy), fitting a box of the given size.
void drawPlane(cairo_t* cr, double cx, double cy, double size, PlaneShape shape, Color body, Color accent);

// The player's body lines 1..4 (dart, violet delta, heavy hawk, gold raptor) in full detail: spine, intakes,
// panel lines, trim inside the wings, wing guns, twin engines, a rim light and the cyan canopy. The plane
// sprites, their icons and the splash fighters all come from here, in the same colours.
void drawHeroPlane(cairo_t* cr, double cx, double cy, double size, int line);

// Runs body with the surface's state saved and restored.
template <class F> void saved(cairo_t* cr, F&& body) {
    cairo_save(cr);
    body();
    cairo_restore(cr);
}

} // namespace artgen
