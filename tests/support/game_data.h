// A working folder that holds the generated game data: a TempDir whose Data
// folder links every entry of the generated Data folder except the logs, which
// stay the test's own. Tests that load screens, textures or models use it.
#pragma once

#include "tests/support/test_support.h"

namespace test_support {

class GameDataDir : public TempDir {
 public:
  GameDataDir();
};

}  // namespace test_support
