// Bounded text helpers: printf-style formatting and the tail after a character.
#pragma once

#include <string>

// Longest text either function gives back.
constexpr int STRING_UTIL_MAX_LENGTH = 255;

// The formatted text, cut to 255 characters; a null format gives "".
std::string format_string(const char* format, ...) __attribute__((format(printf, 1, 2)));
// The characters after the last c, at most 255; "" when c is absent or last.
std::string text_after_last(const std::string& text, char c);
