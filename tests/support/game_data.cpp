#include "tests/support/game_data.h"

#include <filesystem>

namespace test_support {

namespace fs = std::filesystem;

void link_data_folder()
{
  fs::create_directories("Data/Log");
  for (const auto& entry : fs::directory_iterator(DRAVIK_DATA_DIR)) {
    if (entry.path().filename() == "Log") continue;
    const fs::path target = fs::path("Data") / entry.path().filename();
    if (fs::exists(fs::symlink_status(target))) continue;
    if (entry.is_directory())
      fs::create_directory_symlink(entry.path(), target);
    else
      fs::copy_file(entry.path(), target);
  }
}

}  // namespace test_support

namespace test_support {

GameDataDir::GameDataDir() : TempDir(true) { link_data_folder(); }

}  // namespace test_support
