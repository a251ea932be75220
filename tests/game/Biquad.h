// A second-order Butterworth filter section for measuring sounds in tests (bilinear transform), low- or
// high-pass: the tests' own yardstick, kept apart from the synthesiser it measures.
#pragma once
#include <cmath>

class Biquad {
  public:
    Biquad(double cutoff, int rate, bool high) {
        const double k = std::tan(M_PI * cutoff / rate), q = std::sqrt(0.5), n = 1 / (1 + k / q + k * k);
        b0_ = high ? n : k * k * n;
        b1_ = high ? -2 * n : 2 * k * k * n;
        b2_ = b0_;
        a1_ = 2 * (k * k - 1) * n;
        a2_ = (1 - k / q + k * k) * n;
    }
    double operator()(double x) {
        const double y = b0_ * x + b1_ * x1_ + b2_ * x2_ - a1_ * y1_ - a2_ * y2_;
        x2_ = x1_;
        x1_ = x;
        y2_ = y1_;
        y1_ = y;
        return y;
    }

  private:
    double b0_, b1_, b2_, a1_, a2_, x1_ = 0, x2_ = 0, y1_ = 0, y2_ = 0;
};
