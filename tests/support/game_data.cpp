/*
 * Prepares folders for tests that need the game's data. link_data_folder fills a folder's Data
 * from DRAVIK_DATA_DIR; install_shipped_progress copies two progress files over it from
 * DRAVIK_SOURCE_DIR; install_game_program copies a program and then fills Data beside it.
 * GameDataDir runs link_data_folder on "." once its TempDir base is built.
 */
#include "tests/support/game_data.h"

#include <filesystem>

namespace test_support {

namespace fs = std::filesystem;

void link_data_folder(const std::string& folder) {
  const fs::path data = fs::path(folder) / "Data";
  fs::create_directories(data / "Log");
  // Entries already present are skipped; symlink_status makes a dangling link count as present
  // too. So a repeat call keeps what the folder already had.
  for (const auto& entry : fs::directory_iterator(DRAVIK_DATA_DIR)) {
    if (entry.path().filename() == "Log") continue;
    const fs::path target = data / entry.path().filename();
    if (fs::exists(fs::symlink_status(target))) continue;
    if (entry.is_directory())
      fs::create_directory_symlink(entry.path(), target);
    else
      fs::copy_file(entry.path(), target);
  }
}

void install_shipped_progress(const std::string& folder) {
  const fs::path data = fs::path(folder) / "Data";
  fs::create_directories(data);
  // overwrite_existing is needed because link_data_folder may already have copied these files.
  for (const char* name : {"data1.txt", "data2.txt"})
    fs::copy_file(fs::path(DRAVIK_SOURCE_DIR) / "data" / name, data / name, fs::copy_options::overwrite_existing);
}

std::string install_game_program(const std::string& folder) {
  return install_game_program(folder, std::string(DRAVIK_DIST_DIR) + "/Dravik1");
}

std::string install_game_program(const std::string& folder, const std::string& source) {
  fs::create_directories(folder);
  // Made absolute so the returned path still works after the caller changes folder.
  const fs::path program = fs::absolute(fs::path(folder) / "Dravik1");
  fs::copy_file(source, program, fs::copy_options::overwrite_existing);
  // Adds the owner's read, write and execute bits, so the copy can be run even if the source
  // lacked them.
  fs::permissions(program, fs::perms::owner_all, fs::perm_options::add);
  link_data_folder(folder);
  return program.string();
}

}  // namespace test_support

namespace test_support {

GameDataDir::GameDataDir() : TempDir(true) { link_data_folder(); }

}  // namespace test_support
