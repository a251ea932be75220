// Pixel loops the software renderer runs one pixel at a time, done four at a time with its own rounding,
// so a frame drawn either way has the same pixels.
#pragma once
#include "engine/Types.h"
#include <cstdint>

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

// An ARGB8888 picture's pixels, read only; `pitch` in bytes.
struct PixelView {
    const void* pixels = nullptr;
    int pitch = 0, w = 0, h = 0;
};

// Copies `part` of `src` to (x, y) of the ARGB8888 surface `dst` as SDL_BlitSurface does from an ARGB8888
// surface with colour and alpha modulation `mod` and blend mode `blend` (None, Normal, Additive): `part` cut
// to the picture, then the copy cut to `clip`, which must lie inside `dst`. SDL runs one of two loops:
// - Normal without modulation: alpha 0 keeps d, alpha 255 copies s, else each channel becomes
//   s × a / 256 + d × (255 − a) / 256 and alpha a × 255 / 256 + d × (255 − a) / 256, each term rounded down;
// - otherwise s and a are first multiplied by the modulation (÷ 255), s then by a (÷ 255, not for None), and
//   Normal gives s + d × (255 − a) / 255 (alpha likewise), Additive min(s + d, 255) keeping d's alpha, None
//   s; every division rounded down. Without modulation None is a plain copy.
void copyPicture(const PixelView& src, SDL_Rect part, SDL_Surface* dst, const SDL_Rect& clip, int x, int y,
                 Color4B mod, BlendMode blend);

// Draws `w` ARGB8888 pixels over `dst` with SDL's general loop, the second one copyPicture describes, whatever
// the modulation `mod` (white: none): the loop SDL's software renderer runs for every pixel of a triangle.
void modulatedRow(const std::uint32_t* src, std::uint32_t* dst, int w, Color4B mod, BlendMode blend);

// Blends the RGBA32 picture `src`, its corner at (x, y), over the ARGB8888 surface `dst` within `clip`
// (inside `dst`) as SDL_BlitSurface does from an RGBA32 surface in blend mode Normal: alpha 0 keeps d, alpha
// 255 copies s, else each channel becomes d + (s − d) × a / 256 and alpha a + d × (255 − a) / 256, rounded
// down.
void blendRgbaPicture(const PixelView& src, SDL_Surface* dst, const SDL_Rect& clip, int x, int y);

// Writes `w` × `h` RGBA32 pixels as ARGB8888, the bytes SDL_ConvertPixels writes (red and blue swapped);
// pitches in bytes. A picture's upload runs it over every pixel.
void rgbaToArgb(const void* src, int srcPitch, void* dst, int dstPitch, int w, int h);

} // namespace engine
