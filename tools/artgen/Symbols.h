// White pictograms with a dark outline for icon buttons, badges and markers.
#pragma once

#include "Palette.h"

#include <cairo.h>

namespace artgen {

enum class Symbol {
    Plus,
    Close,
    Globe,
    Wrench,
    Gift,
    Box,
    Cart,
    Scroll,
    Gear,
    Play,
    ArrowLeft,
    ArrowRight,
    ArrowDown,
    Bolt,
    Lock,
    Skull,
    Exclaim,
    Check,
    SoundOn,
    SoundOff,
    Plane,
    Pause,
    Shield
};

// Draws the symbol centred on (cx, cy) within a square of the given size.
void drawSymbol(cairo_t* cr, Symbol symbol, double cx, double cy, double size, Color fill = WHITE);

} // namespace artgen
