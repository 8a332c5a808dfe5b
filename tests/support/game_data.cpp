#include "tests/support/game_data.h"

#include <filesystem>

namespace fs = std::filesystem;

namespace test_support {

GameDataDir::GameDataDir() : TempDir(true) {
  std::error_code ec;
  for (const fs::directory_entry& entry : fs::directory_iterator(DRAVIK_DATA_DIR, ec)) {
    const std::string name = entry.path().filename().string();
    if (name == "Log") continue;
    fs::create_symlink(entry.path(), fs::path(path()) / "Data" / name, ec);
  }
}

}  // namespace test_support
