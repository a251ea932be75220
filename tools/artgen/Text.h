// Text for logos, fonts and contact-sheet labels, set in DejaVu Sans with fixed rendering options.
#pragma once

#include "Draw.h"

#include <string_view>

namespace artgen {

enum class Weight { Regular, Bold };

// Selects DejaVu Sans at the size, with hinting off so that every machine lays out the same pixels.
void selectFont(cairo_t* cr, double size, Weight weight = Weight::Bold);
cairo_text_extents_t measureText(cairo_t* cr, std::string_view text);
// Outlined, gradient-filled text centred on cx with its baseline at y (the font must be selected).
void drawFancyText(cairo_t* cr, std::string_view text, double cx, double baseline, Stops fill,
                   double outlineWidth, Color outline = INK);
// Plain text, left-aligned at (x, baseline).
void drawPlainText(cairo_t* cr, std::string_view text, double x, double baseline, Color c);

} // namespace artgen
