// The generator's own seeded random numbers, so every run draws the same pictures and sounds.
#pragma once
#include <cstdint>

namespace assetgen {

class Rng {
 public:
  explicit Rng(uint32_t seed) : state_(seed * 2654435761u + 12345u) {}
  uint32_t next() {
    state_ ^= state_ << 13;
    state_ ^= state_ >> 17;
    state_ ^= state_ << 5;
    return state_;
  }
  // Uniform in [0, 1).
  double uniform() { return (next() >> 8) * (1.0 / 16777216.0); }
  double range(double lo, double hi) { return lo + (hi - lo) * uniform(); }

 private:
  uint32_t state_;
};

}  // namespace assetgen
