#include "engine/core/string_util.h"

#include <cstdarg>
#include <cstdio>

std::string format_string(const char* format, ...) {
  if (format == nullptr) return std::string();
  char buffer[STRING_UTIL_MAX_LENGTH + 1];
  va_list args;
  va_start(args, format);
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
