// Item pictures: quality frames, equipment icons, materials, resources, bomb and shield.
#pragma once

#include <cairo.h>

namespace artgen {

void paintQualityFrame(cairo_t* cr, double w, double h, int quality);
// variant 1..4: the icontype of the kind.
void paintPlaneIcon(cairo_t* cr, double w, double h, int variant);
void paintWeaponIcon(cairo_t* cr, double w, double h, int variant);
void paintWingmanIcon(cairo_t* cr, double w, double h, int variant);
void paintArmorIcon(cairo_t* cr, double w, double h, int variant);
// variant 1 Components, 2 UFO chip, 3 Blueprint.
void paintMaterialIcon(cairo_t* cr, double w, double h, int variant);
// variant: shape 1 spar, 2 stone, 3 gem, plus 10 × the quality 1..5 that colours it as its name says
// (green, blue, purple, orange, gold); quality 0 keeps the shape's own colour.
void paintResourceIcon(cairo_t* cr, double w, double h, int variant);
// variant 0: the round button picture; 1: the bare bomb of the goods card.
void paintBombIcon(cairo_t* cr, double w, double h, int variant);
void paintShieldIcon(cairo_t* cr, double w, double h, int variant);

} // namespace artgen
