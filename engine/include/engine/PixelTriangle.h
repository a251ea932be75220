// A textured triangle with the pixels SDL's software renderer gives it (SDL_RenderGeometry), drawn a row
// at a time: the same pixels covered, the same texel for each, blended by SDL's own rounding.
#pragma once
#include "engine/PixelBlend.h"
#include <SDL_rect.h>
#include <SDL_render.h>
#include <cstdint>
#include <optional>
#include <vector>

namespace engine {

class SdlTriangle {
  public:
    // The triangle of three vertices (output pixels, texture coordinates 0..1 of a picture of that size) as
    // SDL's software renderer takes it: positions and texels truncated, the positions then in its fixed
    // point of half pixels. Nothing when SDL would draw it otherwise than this does: corners so far off
    // that its 32-bit sums could overflow, or texels outside the picture.
    static std::optional<SdlTriangle> make(const SDL_Vertex& a, const SDL_Vertex& b, const SDL_Vertex& c,
                                           int pictureW, int pictureH);
    // Draws the part inside `clip` (which lies inside `dst`, an ARGB8888 surface) with modulation `mod`
    // and `blend`; `row` is scratch, grown to the widest row.
    void draw(const PixelView& picture, SDL_Surface* dst, const SDL_Rect& clip, Color4B mod, BlendMode blend,
              std::vector<std::uint32_t>& row) const;

  private:
    SdlTriangle() = default;
    // Corners in fixed point, their bounding pixels; the texels with the largest column and row each moved
    // in by one (SDL's texels stop short of them).
    SDL_Point d_[3]{}, s_[3]{};
    SDL_Rect bounds_{};
    std::int64_t area_ = 0;
    bool clockwise_ = true;
};

} // namespace engine
