// A seedable generator of our own, so the same seed gives the same numbers on every standard library.
#pragma once
#include <cstdint>

namespace engine {

class Random {
  public:
    explicit Random(std::uint64_t seed = 1) { seed_(seed); }
    void seed(std::uint64_t s) { seed_(s); }
    std::uint64_t next();    // 64 random bits
    double real();           // uniform in [0, 1)
    int range(int a, int b); // whole number uniform in [a, b], both included; a > b swaps them

  private:
    void seed_(std::uint64_t s);
    std::uint64_t s_[4]{};
};

} // namespace engine
