// Helpers for the game's tests that read the generated Data folder.
#pragma once

#include <string>

#include "engine/model/texture_source.h"
#include "tests/support/test_support.h"

namespace test_support {

// Fills the folder's Data (the working folder's by default) with the
// generated folder's entries: its sub-folders linked (read only), its files
// copied; Data/Log stays the folder's own.
void link_data_folder(const std::string& folder = ".");

// Puts the campaign progress files that the game ships ("Data/data1.txt" and
// "Data/data2.txt" of the sources) into the folder's Data, over the copies that
// link_data_folder took from the generated folder, where earlier runs of the
// game may have changed them.
void install_shipped_progress(const std::string& folder = ".");

// Copies a game program (the built Dravik1 by default) into a folder as
// Dravik1 and fills its Data there (the program changes into its own folder
// at start, so it must not be a link); answers the copy's path. The settings
// files are the caller's.
std::string install_game_program(const std::string& folder, const std::string& program);
std::string install_game_program(const std::string& folder);

// A fresh working folder (a TempDir) whose Data is filled by link_data_folder.
class GameDataDir : public TempDir {
 public:
  GameDataDir();
};

// A texture source for laying out screens without pictures: every request
// answers handle 0 and GL name 0, and nothing touches OpenGL.
class NoTextures : public TextureSource {
 public:
  void set_color_key(int, int, int, unsigned char) override {}
  int add_texture(const std::string&, int, bool) override { return 0; }
  bool load_all(bool) override { return true; }
  unsigned int gl_id(int) override { return 0; }
  void delete_texture(int) override {}
};

}  // namespace test_support
