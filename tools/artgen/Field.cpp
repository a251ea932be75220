/*
 * Computes pictures pixel by pixel from repeatable pseudo-random fields. An integer hash gives
 * each lattice point or cell a fixed value; TileNoise blends those values into smooth noise and
 * cellsAt turns them into scattered points. Both wrap their cell indices before hashing, which is
 * what makes opposite edges match. shadePixels writes a colour function straight into the target's
 * image, while shadedSphere builds its planet on a scratch surface and composites that. The same
 * seed and sizes give the same result, as no random state is kept.
 */
#include "Field.h"

#include <algorithm>
#include <cmath>

namespace artgen {

namespace {

// Unsigned arithmetic wraps, so overflow is harmless here. The offsets on b and c keep their terms
// from vanishing at zero, and the shift and multiply rounds spread each input bit over the whole
// word.
std::uint32_t hash3(std::uint32_t a, std::uint32_t b, std::uint32_t c) {
    std::uint32_t h = a * 0x9E3779B1u ^ (b + 0x7F4A7C15u) * 0x85EBCA77u ^ (c + 0x165667B1u) * 0xC2B2AE3Du;
    h ^= h >> 15;
    h *= 0x2C1B3C6Du;
    h ^= h >> 12;
    h *= 0x297A2D39u;
    h ^= h >> 15;
    return h;
}

// Uses the top 24 bits over 2^24, so the result can be 0 but stays below 1.
double unit(std::uint32_t h) {
    return (h >> 8) / 16777216.0;
}

// The remainder of a negative number is negative in C++, hence the second step: -1 with n = 5
// gives -1, then 4. n must be positive.
int wrapIndex(int i, int n) {
    return ((i % n) + n) % n;
}

} // namespace

// Eases from 0 at e0 to 1 at e1 with a flat slope at both ends. The edges must differ, or the
// division has no meaning.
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
    // Only the indices wrap; tx and ty were taken before that, so x and x + w_ land on the same
    // corners with the same blend.
    const int ix = wrapIndex(static_cast<int>(x0), cellsX), iy = wrapIndex(static_cast<int>(y0), cellsY);
    const int jx = (ix + 1) % cellsX, jy = (iy + 1) % cellsY;
    // Ties the lattice to its cell counts, so octaves of fbm do not reuse each other's values: 5 ×
    // 3 gives 658 and 10 × 6 gives 1316.
    const int salt = cellsX * 131 + cellsY;
    const double a = lattice(ix, iy, salt), b = lattice(jx, iy, salt);
    const double c = lattice(ix, jy, salt), d = lattice(jx, jy, salt);
    // Blends along x on both rows, then along y. The weights lie in 0..1, so the result cannot
    // leave the range of the four corners.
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
            // The hash takes the wrapped cell but the position below uses the unwrapped one, so a
            // neighbour across the edge keeps its id and jitter while its distance stays short.
            // The returned px, py can therefore lie outside the picture.
            const std::uint32_t hh = hash3(wx, wy, seed);
            const double px = (gx + 0.5 + (unit(hh) - 0.5) * jitter) * cw;
            const double py = (gy + 0.5 + (unit(hash3(hh, wy, seed + 1)) - 0.5) * jitter) * ch;
            const double d = std::hypot(x - px, y - py);
            if (d < hit.f1) {
                // The old nearest becomes the second nearest and has to be copied before hit is
                // overwritten.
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
    // Cairo must finish pending drawing before its pixels are touched directly, and be told
    // afterwards that they changed. Writing this way ignores the context's transform, clip and
    // operator. The surface must hold 32-bit pixels.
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
            // Samples at the pixel's centre; the colour's alpha is dropped.
            const Color c = colourAt(x + 0.5, y + 0.5);
            row[x] = 0xFF000000u | byte(c.r) << 16 | byte(c.g) << 8 | byte(c.b);
        }
    }
    cairo_surface_mark_dirty(s);
}

void shadedSphere(cairo_t* cr, double cx, double cy, double r, const PlanetLook& look) {
    const int pad = 2, size = static_cast<int>(std::ceil(2 * r)) + 2 * pad;
    cairo_surface_t* s = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, size, size);
    unsigned char* data = cairo_image_surface_get_data(s);
    const int stride = cairo_image_surface_get_stride(s);
    const TileNoise n(look.seed, 1, 1);
    constexpr double PI = 3.14159265358979323846, TILT = 0.3;
    // Light from the upper left and a little in front.
    const double lx = -0.55, ly = -0.6, lz = 0.58;
    const double ox = size / 2.0;
    for (int y = 0; y < size; ++y)
        for (int x = 0; x < size; ++x) {
            // Scales to a unit sphere, so d2 is 1 on the rim.
            const double px = (x + 0.5 - ox) / r, py = (y + 0.5 - ox) / r, d2 = px * px + py * py;
            auto* out = reinterpret_cast<std::uint32_t*>(data + static_cast<std::ptrdiff_t>(y) * stride) + x;
            // Antialiased edge over the last pixel.
            const double cover = std::clamp((1 - std::sqrt(d2)) * r + 0.5, 0.0, 1.0);
            if (cover <= 0) {
                *out = 0;
                continue;
            }
            // Height towards the viewer. Edge pixels just outside the rim have d2 above 1 and
            // would otherwise give the root of a negative number.
            const double pz = std::sqrt(std::max(0.0, 1 - d2));
            // Turn the point into the planet's frame (axis tilted towards the viewer) for its map position.
            const double ty = py * std::cos(TILT) - pz * std::sin(TILT),
                         tz = py * std::sin(TILT) + pz * std::cos(TILT);
            const double lat = std::asin(std::clamp(-ty, -1.0, 1.0));
            const double lon = std::atan2(px, tz) + PI;
            // Both map coordinates run over 0..1 and the noise was built for a 1 × 1 picture, so
            // longitude 0 and 2 PI meet without a seam.
            const double u = lon / (2 * PI), v = (lat / PI + 0.5);
            const double landN = n.fbm(u, v, 5, 3, 5);
            // A larger share lowers the threshold: 0.4 puts the coast between 0.56 and 0.64 of the
            // noise.
            const double land = smoothstep(1 - look.landShare - 0.04, 1 - look.landShare + 0.04, landN);
            Color c = mix(look.ocean, look.land, land);
            c = mix(c, darken(look.land, 0.3), land * smoothstep(0.6, 0.9, n.fbm(u + 0.3, v, 12, 6, 3)));
            // Clouds stretched along the latitude lines.
            const double cloudN = n.fbm(u + 0.5, v, 8, 8, 4);
            const double cl = smoothstep(1 - look.cloudShare, 1 - look.cloudShare + 0.2, cloudN);
            c = mix(c, look.cloud, cl * 0.85);
            // Ice caps hide where the map pinches at the poles.
            c = mix(c, lighten(look.cloud, 0.2), smoothstep(0.82, 0.93, std::abs(std::sin(lat))));
            // Lambert light with a soft terminator, a touch of ambient, and darkening at the limb.
            const double lambert = std::max(0.0, px * lx + py * ly + pz * lz);
            const double shade = 0.12 + 0.88 * smoothstep(0.0, 0.75, lambert);
            const double limb = 0.75 + 0.25 * pz;
            c = {c.r * shade * limb, c.g * shade * limb, c.b * shade * limb, 1};
            // Atmosphere: a blue haze thickening towards the rim on the lit side.
            const double rim = std::pow(1 - pz, 3) * smoothstep(-0.2, 0.5, lambert);
            c = mix(c, hexColor(0x9FE8FF), std::min(0.7, rim));
            const auto byte = [&](double ch) {
                // ARGB32 stores premultiplied colour, so each channel is scaled by the coverage
                // that byte(1) stores as alpha.
                return static_cast<std::uint32_t>(std::lround(std::clamp(ch, 0.0, 1.0) * cover * 255));
            };
            *out = byte(1) << 24 | byte(c.r) << 16 | byte(c.g) << 8 | byte(c.b);
        }
    cairo_surface_mark_dirty(s);
    cairo_save(cr);
    // Shifts the scratch image so that its centre lands on (cx, cy).
    cairo_set_source_surface(cr, s, cx - ox, cy - ox);
    cairo_paint(cr);
    cairo_restore(cr);
    cairo_surface_destroy(s);
}

} // namespace artgen
