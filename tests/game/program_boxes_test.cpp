// The boxes of the real game program, as it builds them (read from the box
// log): the error box of the missing game settings, and the question that a
// fullscreen mode the display lacks asks, whose No ends the program before
// the game runs.
#include <gtest/gtest.h>

#include <string>

#include "tests/support/game_data.h"
#include "tests/support/test_support.h"

using test_support::read_file;
using test_support::write_file;

namespace {

const std::string kSeparator = "/**************************************************/\n";

std::string engine_settings(int width, int height, int fullscreen) {
  return "[GL_APP]\nrectR=" + std::to_string(width) + "\nrectB=" + std::to_string(height) +
         "\nfullscreen=" + std::to_string(fullscreen) + "\nbpp=32\n";
}

class ProgramBoxes : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!test_support::display_available()) GTEST_SKIP() << "no display";
    program = test_support::install_game_program(dir.path());
  }
  test_support::ChildResult run(const char* answer) {
    return test_support::run_child(program, {}, dir.path(),
                                   {{"DRAVIK_MESSAGE_BOX", answer}, {"DRAVIK_MESSAGE_BOX_LOG", dir.file("boxes.txt")}});
  }
  test_support::TempDir dir;
  std::string program;
};

TEST_F(ProgramBoxes, WithoutTheGameSettingsTheErrorBoxShows) {
  ASSERT_TRUE(write_file(dir.file("eng_config.cfi"), engine_settings(640, 480, 0)));
  const test_support::ChildResult result = run("ok");
  EXPECT_EQ(1, result.exit_status) << result.output;
  EXPECT_EQ("error\t[OK: ok, Enter, Esc]\tConfiguracni soubor\tNebyl nalezen conf. soubor gam_config.cfi\n",
            read_file(dir.file("boxes.txt")));
}

// The test display has only its own mode of 1280 x 1024.
TEST_F(ProgramBoxes, AFullscreenModeTheDisplayLacksAsksAndNoEndsTheProgram) {
  ASSERT_TRUE(write_file(dir.file("eng_config.cfi"), engine_settings(1000, 700, 1)));
  ASSERT_TRUE(write_file(dir.file("gam_config.cfi"), "[SETGFX]\ngfx=1\nanisotropic=0\n"));
  const test_support::ChildResult result = run("no");
  EXPECT_EQ(1, result.exit_status) << result.output;
  EXPECT_EQ(
      "warning\t[Ano: yes, Enter] [Ne: no, Esc]\tDravik\tTento mod neni podporovan vasi grafickou kartou. Zmente "
      "nastaveni v Setupu. \\n Chcete spustit program v okne?\n",
      read_file(dir.file("boxes.txt")));
  EXPECT_EQ(kSeparator + "START\nEND\n" + kSeparator, read_file(dir.file("cerr.txt"))) << "nothing to report";
}

}  // namespace
