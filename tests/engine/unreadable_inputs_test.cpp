// The engine's loaders against a good file that may not be read, run by the
// user whose permissions count: each gives the report and the box of a file
// it cannot open, as for a missing one. (Elsewhere a folder in the file's
// place stands for the same fault, which on Linux is a fault of its own: a
// folder opens like a file.)
#include <sys/stat.h>

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "engine/platform/message_box.h"
#include "engine/video/avi_player.h"
#include "tests/support/permission_user.h"
#include "tests/support/test_support.h"

namespace fs = std::filesystem;
using namespace test_support;

namespace {

const std::string kSeparator = "/**************************************************/\n";

struct Case {
  const char* loader;     // the child program
  const char* data_file;  // a good file of the generated Data folder
  const char* name;       // its name in the working folder
  const char* report;     // the report in "cerr.txt": text, then caption
  const char* box;        // the box in the box log: title and message
};

const Case kCases[] = {
    {"child_texture_store", "Gfx/Earth02.bmp", "picture.bmp",
     "  1 :error konec(1) T :Soubor picture.bmp nenalezen L :Error - nemuze najit soubor",
     "Error - nemuze najit soubor\tSoubor picture.bmp nenalezen"},
    {"child_font", "Fonts/font1.ttf", "font.ttf",
     "  6 :error konec(1) T :FT_New_Face failed (there is probably a problem with your font file) L :font.ttf",
     "font.ttf\tFT_New_Face failed (there is probably a problem with your font file)"},
    {"child_model", "Models/DHrad1.qfo", "model.qfo", "  0 :error konec(1) T :begin L :Model error(BIN) model.qfo ",
     "Model error(BIN) model.qfo \tbegin"},
    {"child_gui_script", "Menu/menu.men", "screen.men", "  0 :error konec(1) T :screen.men L :Error loading Menu",
     "Error loading Menu\tscreen.men"},
};

TEST(UnreadableInputs, EachLoaderReportsAGoodFileThatMayNotBeReadAndEnds) {
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.loader);
    TempDir dir(false);
    ASSERT_EQ(0, chmod(dir.path().c_str(), 0755));
    const std::string program = copy_program(child_program(c.loader), dir.path());
    const std::string boxes = dir.file("boxes.txt");
    ASSERT_TRUE(write_file(boxes, ""));
    ASSERT_EQ(0, chmod(boxes.c_str(), 0666));
    const std::string folder = dir.file("game");
    fs::create_directories(folder + "/Data/Log");
    for (const char* open : {"", "/Data", "/Data/Log"}) ASSERT_EQ(0, chmod((folder + open).c_str(), 0777));
    const std::string file = folder + "/" + c.name;
    fs::copy_file(std::string(DRAVIK_DATA_DIR) + "/" + c.data_file, file);
    const std::string content = read_file(file);
    ASSERT_FALSE(content.empty());
    ASSERT_EQ(0, chmod(file.c_str(), 0222));
    const ChildResult result = run_child_as_permission_user(
        program, {c.name}, folder, {{"DRAVIK_MESSAGE_BOX", "ok"}, {"DRAVIK_MESSAGE_BOX_LOG", boxes}});
    EXPECT_EQ(1, result.exit_status) << result.output;
    EXPECT_EQ(kSeparator + "START\n" + c.report + "\nEND\n" + kSeparator, read_file(folder + "/cerr.txt"));
    EXPECT_EQ(std::string("error\t[OK: ok, Enter, Esc]\t") + c.box + "\n", read_file(boxes));
    chmod(file.c_str(), 0644);  // for the test's own user to read
    EXPECT_EQ(content, read_file(file)) << "the file stays as it was";
  }
}

// The video player shows its box and stays closed; the program goes on.
TEST(UnreadableInputs, AVideoThatMayNotBeReadShowsTheBoxOfAStreamThatCannotBeOpened) {
  TempDir dir;
  ASSERT_EQ(0, chmod(dir.path().c_str(), 0755));
  ASSERT_EQ(0, chmod(dir.file("Data").c_str(), 0755));
  ASSERT_EQ(0, chmod(dir.file("Data/Log").c_str(), 0777));
  fs::copy_file(std::string(DRAVIK_DATA_DIR) + "/Avi/intro.avi", dir.file("video.avi"));
  ASSERT_EQ(0, chmod(dir.file("video.avi").c_str(), 0222));
  setenv("DRAVIK_MESSAGE_BOX", "ok", 1);
  const std::optional<std::string> shown = as_permission_user([] {
    AviPlayer player;
    const bool opened = player.open("video.avi", 16, 16, 1);
    const platform::MessageBoxRecord& box = platform::last_message_box();
    return std::string(opened ? "opened" : "closed") + ", " + box.icon + " " + box.buttons + " " + box.title + ": " +
           box.message;
  });
  ASSERT_TRUE(shown.has_value());
  EXPECT_EQ("closed, warning [OK: ok, Enter, Esc] Error: Failed To Open The AVI Stream", *shown);
}

}  // namespace
