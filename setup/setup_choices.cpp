/*
 * Holds the names of the two settings files and the table behind the setup drop-downs. Each entry
 * gives a caption, a file, a section and a key. Each choice pairs its text with the value written
 * there, and the resolution entry also writes a second key.
 */
#include "setup/setup_choices.h"

const char* const engine_settings_file = "eng_config.cfi";
const char* const game_settings_file = "gam_config.cfi";

// The table is a function-local static, built on the first call and shared by every later caller.
// For example, choosing 1280x1024 gives rectR the value 1280 and rectB the value 1024.
const std::array<ComboSetting, combo_count>& combo_settings() {
  // clang-format off
  static const std::array<ComboSetting, combo_count> settings = {{
      {"Rozlišení", SettingsFileId::engine, "GL_APP", "rectR", "rectB",
       {{"800x600", "800", "600"}, {"1024x768", "1024", "768"}, {"1280x1024", "1280", "1024"}}},
      {"Fullscreen", SettingsFileId::engine, "GL_APP", "fullscreen", nullptr,
       {{"Ano", "1", nullptr}, {"Ne", "0", nullptr}}},
      {"Barevná Hloubka", SettingsFileId::engine, "GL_APP", "bpp", nullptr,
       {{"16 bitů", "16", nullptr}, {"24 bitů", "24", nullptr}, {"32 bitů", "32", nullptr}}},
      {"Detaily", SettingsFileId::game, "SETGFX", "gfx", nullptr,
       {{"Malé", "1", nullptr}, {"Střední", "2", nullptr}, {"Velké", "3", nullptr}}},
      {"Anisotrop. vyhl.", SettingsFileId::game, "SETGFX", "anisotropic", nullptr,
       {{"Ano", "1", nullptr}, {"Ne", "0", nullptr}}},
  }};
  // clang-format on
  return settings;
}
