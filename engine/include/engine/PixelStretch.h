// The software renderer's smoothed stretch of a picture, made for one area of the stretched picture at a
// time, so that a picture scaled far past the frame costs only the part that is seen.
#pragma once
#include "engine/PixelBlend.h"
#include <cstdint>
#include <vector>

namespace engine {

// The steps of each output column and one row of blended source pixels, kept between calls.
struct StretchScratch {
    std::vector<std::int32_t> columns; // per output column: source column << 7 | its fraction
    std::vector<std::uint16_t> row;    // source columns blended between two rows, 4 channels each
    std::vector<std::int32_t> reads;   // per output column: where in `row` its pixel starts
    std::vector<std::int32_t> weights; // per output column: the next pixel's weight << 16 | its own
};

// Writes `area` (pixels of the stretched picture, inside 0..w × 0..h) of `part` of the 32-bit picture `src`
// stretched to w × h into `out`, rows `outPitch` bytes apart, with exactly the pixels SDL_SoftStretchLinear
// gives there when it stretches the whole part: source positions in 16.16 fixed point from (step + 1) / 2
// less half a pixel, edges held at the first and last pixel, fractions of 7 bits, the rows blended first and
// the result of both blends rounded down once. Channels are blended alike, whatever their order.
void stretchLinearArea(const PixelView& src, const SDL_Rect& part, int w, int h, const SDL_Rect& area,
                       void* out, int outPitch, StretchScratch& scratch);

// True when the SDL this runs with stretches as stretchLinearArea does, tried once on a small picture (its
// vector loops round so; a build without them rounds the rows' blend separately).
bool stretchMatchesSdl();

} // namespace engine
