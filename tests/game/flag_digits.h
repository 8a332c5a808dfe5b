// Twelve progress flags written as a string of digits ("110000000000"), for
// the tests of the progress files and of the booking.
#pragma once

#include <string>

#include "game/research.h"

namespace flag_digits {

// One digit per line, each followed by the line end.
inline std::string file(const std::string& digits, const std::string& line_end = "\n") {
  std::string text;
  for (char d : digits) text += std::string(1, d) + line_end;
  return text;
}

inline void set(bool* flags, const std::string& digits) {
  for (int i = 0; i < LEVEL_COUNT; ++i) flags[i] = digits[i] == '1';
}

inline std::string of(const bool* flags) {
  std::string digits;
  for (int i = 0; i < LEVEL_COUNT; ++i) digits += flags[i] ? '1' : '0';
  return digits;
}

}  // namespace flag_digits
