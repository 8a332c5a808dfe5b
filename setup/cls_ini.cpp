/*
 * Reads and writes single values of the settings file named by FileName through the platform's
 * profile-string calls.
 */
#include "setup/cls_ini.h"

#include "engine/platform/profile_file.h"

namespace {
constexpr std::size_t value_buffer_size = 50;
const char* const missing_value = "x";
}  // namespace

std::string clsINI::GetValue(const std::string& Sekce, const std::string& PodSekce) const {
  char buffer[value_buffer_size] = {};
  platform::get_private_profile_string(Sekce, PodSekce, missing_value, buffer, value_buffer_size, FileName);
  // The value ends at its first character of code 32 or less (the zero included).
  for (std::size_t i = 0; i < value_buffer_size; ++i) {
    if (static_cast<unsigned char>(buffer[i]) <= 32) return std::string(buffer, i);
  }
  return std::string();
}

bool clsINI::SetValue(const std::string& Sekce, const std::string& PodSekce, const std::string& Co) const {
  return platform::write_private_profile_string(Sekce, PodSekce, Co, FileName);
}
