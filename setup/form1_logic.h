// What the setup dialog does, apart from its widgets: what Form_Load reads and
// preselects, and what a save writes into the two settings files.
#pragma once

#include <array>
#include <string>
#include <vector>

#include "setup/cls_ini.h"
#include "setup/setup_choices.h"

class Form1Logic {
 public:
  // At load: names both settings files in folder and reads the six texts.
  void load(const std::string& folder);
  // Preselection: the choice of combo (0 to 4) whose file value equals the text read, or -1.
  int preselected(int combo) const;
  // The text read for the combo's key (for Combo1 the rectR text).
  const std::string& read_text(int combo) const { return read_texts[static_cast<std::size_t>(combo)]; }

  // The ulozitA click: for each combo the text it shows ("" without a selection)
  // writes the values of the choice it equals. Gives the settings files that
  // could not be written, each once.
  std::vector<std::string> save(const std::array<std::string, combo_count>& combo_texts) const;

  const clsINI& file(SettingsFileId id) const { return id == SettingsFileId::engine ? engine_file : game_file; }

 private:
  clsINI engine_file;
  clsINI game_file;
  std::array<std::string, combo_count> read_texts;
  std::string rectB_text;  // read like the others, but nothing uses it
};
