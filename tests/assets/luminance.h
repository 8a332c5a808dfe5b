// How light a pixel looks and how well two lightnesses stand apart, for the checks that a
// text stays readable over what is drawn under it.
#pragma once

#include <algorithm>
#include <cmath>

namespace test_support {

// Relative luminance (0 black .. 1 white) of an sRGB pixel.
inline double luminance(const unsigned char* p) {
  auto linear = [](unsigned char c) {
    const double v = c / 255.0;
    return v <= 0.04045 ? v / 12.92 : std::pow((v + 0.055) / 1.055, 2.4);
  };
  return 0.2126 * linear(p[0]) + 0.7152 * linear(p[1]) + 0.0722 * linear(p[2]);
}

// The contrast ratio of two luminances (1 to 21).
inline double contrast(double a, double b) { return (std::max(a, b) + 0.05) / (std::min(a, b) + 0.05); }

}  // namespace test_support
