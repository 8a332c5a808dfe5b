// The five drop-downs of the setup dialog: their labels, choices and the
// settings each choice stands for.
#pragma once

#include <array>
#include <vector>

enum class SettingsFileId { engine, game };

struct ComboChoice {
  const char* text;          // shown in the drop-down
  const char* value;         // the file value that preselects it and that a save writes
  const char* second_value;  // written to the combo's second key, or null
};

struct ComboSetting {
  const char* label;
  SettingsFileId file;
  const char* section;
  const char* key;
  const char* second_key;  // read and written after key, or null
  std::vector<ComboChoice> choices;
};

constexpr int combo_count = 5;

// Combo1 to Combo5 in order.
const std::array<ComboSetting, combo_count>& combo_settings();

// Names of the two settings files in the program's folder.
extern const char* const engine_settings_file;
extern const char* const game_settings_file;
