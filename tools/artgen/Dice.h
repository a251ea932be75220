// The pictures' own seeded numbers: a small linear congruential generator, so that every run draws the
// same scatter of rocks, stars and windows.
#pragma once
#include <cstdint>

namespace artgen {

class Dice {
  public:
    explicit Dice(std::uint32_t seed) : s_(seed) {}
    double next() {
        s_ = s_ * 1664525u + 1013904223u;
        return (s_ >> 8) / 16777216.0;
    }
    double range(double a, double b) { return a + (b - a) * next(); }

  private:
    std::uint32_t s_;
};

} // namespace artgen
