// What the setup dialog writes is read back by the engine's settings reader.
#include <gtest/gtest.h>

#include <string>

#include "engine/core/config_file.h"
#include "setup/form1_logic.h"
#include "tests/support/test_support.h"

using test_support::read_file;
using test_support::TempDir;
using test_support::write_file;

namespace {

// One setting the engine's reader must find: its section, key and the integer it must parse.
struct Expected {
  const char* section;
  const char* key;
  int value;
};

// Reads the file with the engine's own ConfigFile rather than comparing text, so any layout that
// reader accepts passes and a layout it rejects fails.
void expect_values(const std::string& file, std::initializer_list<Expected> values) {
  ConfigFile config(file);
  ASSERT_TRUE(config.load()) << file;
  for (const Expected& e : values) {
    // The sentinel is no value any test expects, so a get_int that returns true without writing
    // still fails the equality check.
    int value = -12345;
    EXPECT_TRUE(config.get_int(e.section, e.key, &value)) << e.section << " " << e.key;
    EXPECT_EQ(value, e.value) << e.section << " " << e.key;
  }
}

TEST(SetupConfigReadback, FilesCreatedByASaveReadBack) {
  TempDir dir;
  Form1Logic logic;
  logic.load(dir.path());
  // save returns the files it could not write; an empty list means both were written. The five
  // texts are in combo order: resolution, fullscreen, colour depth, detail, anisotropic.
  ASSERT_TRUE(logic.save({"1280x1024", "Ano", u8"24 bitů", u8"Střední", "Ne"}).empty());
  expect_values(
      "eng_config.cfi",
      {{"GL_APP", "rectR", 1280}, {"GL_APP", "rectB", 1024}, {"GL_APP", "fullscreen", 1}, {"GL_APP", "bpp", 24}});
  // The detail text u8"Střední" reads back as gfx 2 and "Ne" as anisotropic 0.
  expect_values("gam_config.cfi", {{"SETGFX", "gfx", 2}, {"SETGFX", "anisotropic", 0}});
}

TEST(SetupConfigReadback, RewrittenShippedFilesKeepTheirOtherSettings) {
  TempDir dir;
  // The shipped files are copied from the source tree's data folder, so this test follows whatever
  // they hold.
  const std::string data = std::string(DRAVIK_SOURCE_DIR) + "/data/";
  ASSERT_TRUE(write_file("eng_config.cfi", read_file(data + "eng_config.cfi")));
  ASSERT_TRUE(write_file("gam_config.cfi", read_file(data + "gam_config.cfi")));
  Form1Logic logic;
  logic.load(dir.path());
  ASSERT_TRUE(logic.save({"800x600", "Ne", u8"16 bitů", u8"Malé", "Ano"}).empty());
  // The save never writes WIN_APP; reading its keys back shows the rewrite keeps the other
  // section.
  expect_values("eng_config.cfi", {{"GL_APP", "rectR", 800},
                                   {"GL_APP", "rectB", 600},
                                   {"GL_APP", "fullscreen", 0},
                                   {"GL_APP", "bpp", 16},
                                   {"WIN_APP", "rectR", 320},
                                   {"WIN_APP", "rectB", 240}});
  expect_values("gam_config.cfi", {{"SETGFX", "gfx", 1}, {"SETGFX", "anisotropic", 1}});
}

TEST(SetupConfigReadback, AFileWhoseLastLineHasNoLineEndReadsBackWithTheNewValues) {
  TempDir dir;
  // The last line of each file has no line end, so a new or replaced value must still come out on
  // a line of its own to parse.
  ASSERT_TRUE(write_file("eng_config.cfi", "[GL_APP]\nrectR=800\nrectB=600\nbpp=16"));
  ASSERT_TRUE(write_file("gam_config.cfi", "[SETGFX]\ngfx=1"));
  Form1Logic logic;
  logic.load(dir.path());
  // Empty texts leave fullscreen and anisotropic untouched.
  ASSERT_TRUE(logic.save({"1024x768", "", u8"32 bitů", u8"Velké", ""}).empty());
  expect_values("eng_config.cfi", {{"GL_APP", "rectR", 1024}, {"GL_APP", "rectB", 768}, {"GL_APP", "bpp", 32}});
  expect_values("gam_config.cfi", {{"SETGFX", "gfx", 3}});
}

TEST(SetupConfigReadback, KeysAddedToAHandWrittenFileReadBack) {
  TempDir dir;
  // Comments, blanks and an empty line, as a player may leave them.
  ASSERT_TRUE(write_file("eng_config.cfi", "# okno hry\n[GL_APP]\nrectL = 0  # vlevo\n\n[WIN_APP]\nrectR=320\n"));
  Form1Logic logic;
  logic.load(dir.path());
  // rectL still reads as 0 despite its trailing comment, and the added keys must land under GL_APP
  // rather than after the WIN_APP header, or the GL_APP reads below would miss them.
  ASSERT_TRUE(logic.save({"1024x768", "", u8"32 bitů", "", ""}).empty());
  expect_values("eng_config.cfi", {{"GL_APP", "rectL", 0},
                                   {"GL_APP", "rectR", 1024},
                                   {"GL_APP", "rectB", 768},
                                   {"GL_APP", "bpp", 32},
                                   {"WIN_APP", "rectR", 320}});
}

}  // namespace
