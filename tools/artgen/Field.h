// Per-pixel painting for the battle backdrops: value noise that tiles, cell patterns, and a pass that sets
// every pixel of an image from a colour function.
#pragma once

#include "Palette.h"

#include <cairo.h>
#include <cstdint>
#include <functional>

namespace artgen {

// Smooth value noise in 0..1 over a lattice of cellsX × cellsY cells stretched across a w × h picture;
// it repeats at the picture's edges, so a tile wraps without a seam.
class TileNoise {
  public:
    TileNoise(std::uint32_t seed, double w, double h) : seed_(seed), w_(w), h_(h) {}
    double at(double x, double y, int cellsX, int cellsY) const;
    // A sum of octaves that starts at cellsX × cellsY and doubles; 0..1.
    double fbm(double x, double y, int cellsX, int cellsY, int octaves, double gain = 0.5) const;

  private:
    double lattice(int ix, int iy, int salt) const;
    std::uint32_t seed_;
    double w_, h_;
};

// Distances to the nearest and second-nearest of jittered points (one per cell), wrapping both ways;
// id is a number for the nearest point's cell, so that each cell can get its own tone.
struct CellHit {
    double f1, f2;
    std::uint32_t id;
    double px, py; // the nearest point
};
CellHit cellsAt(double x, double y, double w, double h, int cellsX, int cellsY, std::uint32_t seed,
                double jitter = 0.8);

// Sets every pixel of the picture the context draws into (an image surface at its origin) to an opaque
// colour.
void shadePixels(cairo_t* cr, int w, int h, const std::function<Color(double x, double y)>& colourAt);

double smoothstep(double e0, double e1, double x);

// A lit sphere: oceans, land and clouds from noise over longitude and latitude on a tilted axis, light from
// the upper left with a soft terminator and darkening towards the limb. Drawn at (cx, cy) with radius r into
// any context.
struct PlanetLook {
    Color ocean, land, cloud;
    double landShare = 0.4, cloudShare = 0.3; // 0..1
    std::uint32_t seed = 1;
};
void shadedSphere(cairo_t* cr, double cx, double cy, double r, const PlanetLook& look);

} // namespace artgen
