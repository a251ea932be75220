#include "Field.h"

#include <algorithm>
#include <cmath>

namespace artgen {

namespace {

std::uint32_t hash3(std::uint32_t a, std::uint32_t b, std::uint32_t c) {
    std::uint32_t h = a * 0x9E3779B1u ^ (b + 0x7F4A7C15u) * 0x85EBCA77u ^ (c + 0x165667B1u) * 0xC2B2AE3Du;
    h ^= h >> 15;
    h *= 0x2C1B3C6Du;
    h ^= h >> 12;
    h *= 0x297A2D39u;
    h ^= h >> 15;
    return h;
}

double unit(std::uint32_t h) {
    return (h >> 8) / 16777216.0;
}

int wrapIndex(int i, int n) {
    return ((i % n) + n) % n;
}

} // namespace

double smoothstep(double e0, double e1, double x) {
    const double t = std::clamp((x - e0) / (e1 - e0), 0.0, 1.0);
    return t * t * (3 - 2 * t);
}

double TileNoise::lattice(int ix, int iy, int salt) const {
    return unit(hash3(static_cast<std::uint32_t>(ix), static_cast<std::uint32_t>(iy), seed_ + salt * 7919u));
}

double TileNoise::at(double x, double y, int cellsX, int cellsY) const {
    const double fx = x / w_ * cellsX, fy = y / h_ * cellsY;
    const double x0 = std::floor(fx), y0 = std::floor(fy);
    const double tx = fx - x0, ty = fy - y0;
    const double sx = tx * tx * (3 - 2 * tx), sy = ty * ty * (3 - 2 * ty);
    const int ix = wrapIndex(static_cast<int>(x0), cellsX), iy = wrapIndex(static_cast<int>(y0), cellsY);
    const int jx = (ix + 1) % cellsX, jy = (iy + 1) % cellsY;
    const int salt = cellsX * 131 + cellsY;
    const double a = lattice(ix, iy, salt), b = lattice(jx, iy, salt);
    const double c = lattice(ix, jy, salt), d = lattice(jx, jy, salt);
    return (a + (b - a) * sx) + ((c + (d - c) * sx) - (a + (b - a) * sx)) * sy;
}

double TileNoise::fbm(double x, double y, int cellsX, int cellsY, int octaves, double gain) const {
    double sum = 0, weight = 1, total = 0;
    for (int o = 0; o < octaves; ++o) {
        sum += at(x, y, cellsX << o, cellsY << o) * weight;
        total += weight;
        weight *= gain;
    }
    return sum / total;
}

CellHit cellsAt(double x, double y, double w, double h, int cellsX, int cellsY, std::uint32_t seed,
                double jitter) {
    const double cw = w / cellsX, ch = h / cellsY;
    const int cx = static_cast<int>(std::floor(x / cw)), cy = static_cast<int>(std::floor(y / ch));
    CellHit hit{1e18, 1e18, 0, 0, 0};
    for (int dy = -1; dy <= 1; ++dy)
        for (int dx = -1; dx <= 1; ++dx) {
            const int gx = cx + dx, gy = cy + dy;
            const auto wx = static_cast<std::uint32_t>(wrapIndex(gx, cellsX));
            const auto wy = static_cast<std::uint32_t>(wrapIndex(gy, cellsY));
            const std::uint32_t hh = hash3(wx, wy, seed);
            const double px = (gx + 0.5 + (unit(hh) - 0.5) * jitter) * cw;
            const double py = (gy + 0.5 + (unit(hash3(hh, wy, seed + 1)) - 0.5) * jitter) * ch;
            const double d = std::hypot(x - px, y - py);
            if (d < hit.f1) {
                hit.f2 = hit.f1;
                hit = {d, hit.f2, hh, px, py};
            } else if (d < hit.f2) {
                hit.f2 = d;
            }
        }
    return hit;
}

void shadePixels(cairo_t* cr, int w, int h, const std::function<Color(double x, double y)>& colourAt) {
    cairo_surface_t* s = cairo_get_target(cr);
    cairo_surface_flush(s);
    unsigned char* data = cairo_image_surface_get_data(s);
    const int stride = cairo_image_surface_get_stride(s);
    w = std::min(w, cairo_image_surface_get_width(s));
    h = std::min(h, cairo_image_surface_get_height(s));
    const auto byte = [](double v) {
        return static_cast<std::uint32_t>(std::lround(std::clamp(v, 0.0, 1.0) * 255));
    };
    for (int y = 0; y < h; ++y) {
        auto* row = reinterpret_cast<std::uint32_t*>(data + static_cast<std::ptrdiff_t>(y) * stride);
        for (int x = 0; x < w; ++x) {
            const Color c = colourAt(x + 0.5, y + 0.5);
            row[x] = 0xFF000000u | byte(c.r) << 16 | byte(c.g) << 8 | byte(c.b);
        }
    }
    cairo_surface_mark_dirty(s);
}

} // namespace artgen
