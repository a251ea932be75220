// Pixel loops the software renderer runs one pixel at a time, done four at a time with its own rounding,
// so a frame drawn either way has the same pixels.
#pragma once
#include "engine/Types.h"

struct SDL_Surface;
struct SDL_Rect;

namespace engine {

// Blends `c` (straight alpha) over `area` of an ARGB8888 surface as SDL_BlendFillRect does:
// each channel d becomes d × (255 − a) / 255 + c × a / 255, alpha likewise with c = 255, both divisions
// rounded down. `area` must lie inside the surface.
void blendFillRect(SDL_Surface* s, const SDL_Rect& area, Color4B c);

// Blends `c` (straight alpha) over `area` of an ARGB8888 surface as SDL's blended one-to-one copy of an
// RGBA32 picture of that one colour does: each channel d becomes d + (c − d) × a / 256, alpha
// a + d × (255 − a) / 256, rounded down; alpha 0 leaves d, alpha 255 copies c.
void blendCopyColour(SDL_Surface* s, const SDL_Rect& area, Color4B c);

} // namespace engine
