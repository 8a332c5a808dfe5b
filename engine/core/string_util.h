// Text helpers: bounded printf-style formatting and the tail after a
// character, a file name's extension and lower-case letters.
#pragma once

#include <string>

// Longest text either function gives back.
constexpr int STRING_UTIL_MAX_LENGTH = 255;

// The formatted text, cut to 255 characters; a null format gives "".
std::string format_string(const char* format, ...) __attribute__((format(printf, 1, 2)));
// The characters after the last c, at most 255; "" when c is absent or last.
std::string text_after_last(const std::string& text, char c);
// The text after the last '.' of a path, unbounded; "" without a dot.
std::string file_extension(const std::string& path);
// The text with the ASCII letters in lower case.
std::string lower_case(std::string text);
