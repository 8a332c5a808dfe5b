// Matching one line of a screen script against a pattern in the manner of
// sscanf: a blank in the pattern matches any run of blanks, tabs and line
// breaks (also none); %s reads a word (at most 255 characters), %d a decimal
// integer with an optional sign, %f a decimal number (integer, fraction and
// exponent forms); every other character must match exactly. Matching stops at
// the first mismatch, and the values read before it are kept.
#pragma once

#include <string>
#include <vector>

constexpr int SCRIPT_WORD_MAX = 255;

struct ScannedValue {
  std::string word;  // %s
  int integer = 0;   // %d: the low 32 bits of the number written
  float number = 0;  // %f
};

// The values read, in the order of the pattern's conversions.
std::vector<ScannedValue> scan_pattern(const std::string& text, const char* pattern);
