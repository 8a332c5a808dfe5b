/*
 * Text helpers that return new strings: formatting goes through a fixed 256-byte buffer, and the
 * other helpers search from the end of the text.
 */
#include "engine/core/string_util.h"

#include <cctype>
#include <cstdarg>
#include <cstdio>

std::string format_string(const char* format, ...) {
  if (format == nullptr) return std::string();
  char buffer[STRING_UTIL_MAX_LENGTH + 1];
  va_list args;
  va_start(args, format);
  // vsnprintf stops at 255 characters plus the terminator; a negative length means an output
  // error.
  int length = std::vsnprintf(buffer, sizeof buffer, format, args);
  va_end(args);
  if (length < 0) return std::string();
  return std::string(buffer);
}

std::string text_after_last(const std::string& text, char c) {
  std::string::size_type position = text.rfind(c);
  if (position == std::string::npos) return std::string();
  return text.substr(position + 1, STRING_UTIL_MAX_LENGTH);
}

std::string file_extension(const std::string& path) {
  const std::size_t dot = path.rfind('.');
  return dot == std::string::npos ? std::string() : path.substr(dot + 1);
}

std::string lower_case(std::string text) {
  // The unsigned char cast keeps tolower defined for bytes above 127.
  for (char& c : text) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return text;
}
