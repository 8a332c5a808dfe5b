/*
 * Holds the two settings files and the texts read from them. load must run first: it names both
 * files and fills read_texts in the order of combo_settings. preselected matches those texts
 * against each choice's value, and save goes back from a shown text to that choice's values.
 */
#include "setup/form1_logic.h"

#include <algorithm>

void Form1Logic::load(const std::string& folder) {
  engine_file.FileName = folder + "/" + engine_settings_file;
  game_file.FileName = folder + "/" + game_settings_file;
  // Read order: rectR, rectB, fullscreen, bpp, gfx, anisotropic.
  for (int i = 0; i < combo_count; ++i) {
    const ComboSetting& setting = combo_settings()[static_cast<std::size_t>(i)];
    const clsINI& ini = file(setting.file);
    read_texts[static_cast<std::size_t>(i)] = ini.GetValue(setting.section, setting.key);
    // The one extra key is read into rectB_text and nothing else reads it.
    if (setting.second_key) rectB_text = ini.GetValue(setting.section, setting.second_key);
  }
}

int Form1Logic::preselected(int combo) const {
  const ComboSetting& setting = combo_settings()[static_cast<std::size_t>(combo)];
  for (std::size_t i = 0; i < setting.choices.size(); ++i) {
    // The first equal value wins. A missing key reads as "x", which gives -1 unless a choice's
    // value is "x", and the combo is then left without a selection.
    if (read_text(combo) == setting.choices[i].value) return static_cast<int>(i);
  }
  return -1;
}

std::vector<std::string> Form1Logic::save(const std::array<std::string, combo_count>& combo_texts) const {
  std::vector<std::string> failed;
  // A file is listed once however many of its keys fail. Two failed writes to the engine file give
  // one entry.
  auto write = [&](const clsINI& ini, const char* section, const char* key, const char* value) {
    if (ini.SetValue(section, key, value)) return;
    if (std::find(failed.begin(), failed.end(), ini.FileName) == failed.end()) {
      failed.push_back(ini.FileName);
    }
  };
  for (int i = 0; i < combo_count; ++i) {
    const ComboSetting& setting = combo_settings()[static_cast<std::size_t>(i)];
    for (const ComboChoice& choice : setting.choices) {
      // A combo whose text equals no choice writes nothing, so its keys keep their values.
      if (combo_texts[static_cast<std::size_t>(i)] != choice.text) continue;
      write(file(setting.file), setting.section, setting.key, choice.value);
      if (setting.second_key) write(file(setting.file), setting.section, setting.second_key, choice.second_value);
    }
  }
  return failed;
}
