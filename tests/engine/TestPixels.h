// What the pixel-loop tests share: surfaces that free themselves, and pixels no neighbour can predict.
#pragma once
#include <SDL.h>
#include <cstdint>
#include <memory>

namespace testpixels {

struct SurfaceFree {
    void operator()(SDL_Surface* s) const { SDL_FreeSurface(s); }
};
using Surface = std::unique_ptr<SDL_Surface, SurfaceFree>;

// A small fixed hash, so that neighbouring pixels share nothing.
inline std::uint32_t mix(std::uint32_t v) {
    v ^= v >> 16;
    v *= 0x7feb352du;
    v ^= v >> 15;
    v *= 0x846ca68bu;
    return v ^ (v >> 16);
}

} // namespace testpixels
