// SDL's software triangle, row by row. SDL tests every pixel of the triangle's bounding box against its
// three edges and divides twice per pixel for the texel, then blends through its general per-pixel blit;
// here each row's covered run is found from the edges at once, the texels are stepped along it with a
// remainder, and the run is blended by the vector loop that gives SDL's general blit's pixels.
#include "engine/PixelTriangle.h"

#include <SDL.h>
#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace engine {

namespace {

using i64 = std::int64_t;

// Cross product AB x AC.
i64 cross(const SDL_Point& a, const SDL_Point& b, i64 cx, i64 cy) {
    return i64(b.x - a.x) * (cy - a.y) - i64(b.y - a.y) * (cx - a.x);
}

// The top-left rule: pixel centres on an edge belong to the triangle only on its top or left edges.
bool isTopLeft(const SDL_Point& a, const SDL_Point& b, bool clockwise) {
    if (clockwise) return (a.y == b.y && a.x < b.x) || b.y < a.y;
    return (a.y == b.y && b.x < a.x) || a.y < b.y;
}

i64 floorDiv(i64 n, i64 d) {
    const i64 q = n / d;
    return (n % d != 0 && (n < 0) != (d < 0)) ? q - 1 : q;
}

// SDL sums corners and texels in 32 bits: far enough inside these it never overflows, and its sums are
// the exact ones computed here in 64.
constexpr int FARTHEST_CORNER = 8192; // fixed point: 4096 pixels
constexpr i64 LARGEST_SUM = i64(1) << 31;

// A texel coordinate stepped one pixel at a time: its numerator over `area`, as quotient and remainder.
struct Stepper {
    i64 q = 0, r = 0, stepQ = 0, stepR = 0, area = 1;
    void start(i64 numerator, i64 step, i64 a) {
        area = a;
        q = numerator / a;
        r = numerator % a;
        stepQ = floorDiv(step, a);
        stepR = step - stepQ * a;
    }
    void next() {
        q += stepQ;
        r += stepR;
        if (r >= area) {
            r -= area;
            ++q;
        }
    }
};

} // namespace

std::optional<SdlTriangle> SdlTriangle::make(const SDL_Vertex& a, const SDL_Vertex& b, const SDL_Vertex& c,
                                             int pictureW, int pictureH) {
    SdlTriangle t;
    const SDL_Vertex* corners[3] = {&a, &b, &c};
    for (int i = 0; i < 3; ++i) {
        const SDL_Vertex& v = *corners[i];
        // Far off (or not a number): SDL's sums would overflow; it is left to SDL.
        if (!(std::fabs(v.position.x) < FARTHEST_CORNER / 2) || !(std::fabs(v.position.y) < FARTHEST_CORNER / 2))
            return std::nullopt;
        t.d_[i] = {int(v.position.x) * 2, int(v.position.y) * 2};
        t.s_[i] = {int(v.tex_coord.x * float(pictureW)), int(v.tex_coord.y * float(pictureH))};
    }
    const SDL_Point(&at)[3] = t.d_;
    const i64 area = cross(t.d_[0], t.d_[1], t.d_[2].x, t.d_[2].y);
    t.clockwise_ = area > 0;
    t.area_ = std::abs(area);
    if (area == 0) return t; // flat: SDL draws nothing
    // SDL interpolates up to the largest texel included, so it moves those in by one.
    const int minX = std::min({t.s_[0].x, t.s_[1].x, t.s_[2].x}), maxX = std::max({t.s_[0].x, t.s_[1].x, t.s_[2].x});
    const int minY = std::min({t.s_[0].y, t.s_[1].y, t.s_[2].y}), maxY = std::max({t.s_[0].y, t.s_[1].y, t.s_[2].y});
    for (SDL_Point& s : t.s_) {
        if (maxX > minX && s.x == maxX) --s.x;
        if (maxY > minY && s.y == maxY) --s.y;
        if (s.x < 0 || s.y < 0 || s.x >= pictureW || s.y >= pictureH) return std::nullopt;
    }
    if (i64(t.s_[2].x) * t.area_ >= LARGEST_SUM || i64(t.s_[2].y) * t.area_ >= LARGEST_SUM) return std::nullopt;
    const int left = std::min({at[0].x, at[1].x, at[2].x}), right = std::max({at[0].x, at[1].x, at[2].x});
    const int top = std::min({at[0].y, at[1].y, at[2].y}), bottom = std::max({at[0].y, at[1].y, at[2].y});
    // Back from fixed point, rounding down.
    t.bounds_ = {left >> 1, top >> 1, (right - left) >> 1, (bottom - top) >> 1};
    return t;
}

void SdlTriangle::draw(const PixelView& picture, SDL_Surface* dst, const SDL_Rect& clip, Color4B mod,
                       BlendMode blend, std::vector<std::uint32_t>& row) const {
    if (area_ == 0) return;
    const SDL_Rect whole{0, 0, dst->w, dst->h};
    SDL_Rect r{};
    if (!SDL_IntersectRect(&bounds_, &whole, &r) || !SDL_IntersectRect(&r, &clip, &r)) return;
    const SDL_Point &d0 = d_[0], &d1 = d_[1], &d2 = d_[2];
    const int sign = clockwise_ ? 1 : -1;
    // Each edge's function at the first pixel's centre and its steps along a row and down a column.
    const i64 px = i64(r.x) * 2 + 1, py = i64(r.y) * 2 + 1;
    i64 rowW[3] = {sign * cross(d1, d2, px, py), sign * cross(d2, d0, px, py), sign * cross(d0, d1, px, py)};
    const i64 stepX[3] = {sign * 2 * i64(d1.y - d2.y), sign * 2 * i64(d2.y - d0.y), sign * 2 * i64(d0.y - d1.y)};
    const i64 stepY[3] = {sign * 2 * i64(d2.x - d1.x), sign * 2 * i64(d0.x - d2.x), sign * 2 * i64(d1.x - d0.x)};
    const int bias[3] = {isTopLeft(d1, d2, clockwise_) ? 0 : -1, isTopLeft(d2, d0, clockwise_) ? 0 : -1,
                         isTopLeft(d0, d1, clockwise_) ? 0 : -1};
    // Texel numerators over the area: w0 × (s0 − s2) + w1 × (s1 − s2) + s2 × area.
    const SDL_Point &s0 = s_[0], &s1 = s_[1], &s2 = s_[2];
    const i64 s20x = s0.x - s2.x, s21x = s1.x - s2.x, s20y = s0.y - s2.y, s21y = s1.y - s2.y;
    const i64 baseX = i64(s2.x) * area_, baseY = i64(s2.y) * area_;
    const i64 stepNx = stepX[0] * s20x + stepX[1] * s21x, stepNy = stepX[0] * s20y + stepX[1] * s21y;
    if (row.size() < std::size_t(r.w)) row.resize(std::size_t(r.w));
    const auto* pixels = static_cast<const std::uint8_t*>(picture.pixels);
    for (int y = 0; y < r.h; ++y) {
        // The run of pixels whose centres pass all three edges (with the rule's bias).
        i64 from = 0, to = r.w;
        for (int e = 0; e < 3 && from < to; ++e) {
            const i64 a = rowW[e] + bias[e], s = stepX[e];
            if (s > 0) {
                if (a < 0) from = std::max(from, (-a + s - 1) / s);
            } else if (s < 0) {
                to = a < 0 ? 0 : std::min(to, a / -s + 1);
            } else if (a < 0) {
                to = 0;
            }
        }
        if (from < to) {
            const i64 w0 = rowW[0] + from * stepX[0], w1 = rowW[1] + from * stepX[1];
            const i64 nx = w0 * s20x + w1 * s21x + baseX, ny = w0 * s20y + w1 * s21y + baseY;
            const int n = int(to - from);
            // Inside, every edge function is at least 0 and together they make the area: the numerators are
            // sums of texel coordinates (never negative) so stepping and dividing agree.
            Stepper tx, ty;
            tx.start(nx, stepNx, area_);
            ty.start(ny, stepNy, area_);
            for (int i = 0; i < n; ++i) {
                row[std::size_t(i)] =
                    reinterpret_cast<const std::uint32_t*>(pixels + std::ptrdiff_t(ty.q) * picture.pitch)[tx.q];
                tx.next();
                ty.next();
            }
            auto* out = reinterpret_cast<std::uint32_t*>(static_cast<std::uint8_t*>(dst->pixels) +
                                                         std::ptrdiff_t(r.y + y) * dst->pitch) +
                        r.x + from;
            modulatedRow(row.data(), out, n, mod, blend);
        }
        for (int e = 0; e < 3; ++e)
            rowW[e] += stepY[e];
    }
}

} // namespace engine
