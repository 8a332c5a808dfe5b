// Screenshots against the real causes of a file that cannot be written, in a
// real process run by the user whose permissions count: a screenshot that may
// not be written and a folder that takes no new file each get the report of a
// failed save, the program goes on, and what was on disk stays.
#include <sys/stat.h>

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "tests/support/permission_user.h"
#include "tests/support/test_support.h"

using namespace test_support;

namespace {

const std::string kSeparator = "/**************************************************/\n";

std::string error_file(const std::string& report) { return kSeparator + "START\n" + report + "END\n" + kSeparator; }

struct Case {
  const char* name;
  const char* shot;    // the name saved, in the working folder
  mode_t file_mode;    // a file of that name holding "old" there before, 0 for none
  mode_t folder_mode;  // of the shot's folder
  bool saved;
};

const Case kCases[] = {
    {"a writable folder", "image0.jpg", 0, 0777, true},
    {"a screenshot that cannot be written", "image0.jpg", 0444, 0777, false},
    {"a folder that takes no new file", "shots/image0.jpg", 0, 0555, false},
};

TEST(ScreenshotAccess, AShotThatCannotBeWrittenIsReportedAndTheProgramGoesOn) {
  if (!display_available()) GTEST_SKIP() << "no display";
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.name);
    TempDir dir(false);
    ASSERT_EQ(0, chmod(dir.path().c_str(), 0755));
    const std::string program = copy_program(child_program("child_screenshot"), dir.path());
    const std::string folder = dir.file("game");
    std::filesystem::create_directories(folder + "/Data/Log");
    std::filesystem::create_directories(folder + "/shots");
    for (const char* open : {"", "/Data", "/Data/Log"}) ASSERT_EQ(0, chmod((folder + open).c_str(), 0777));
    const std::string shot = folder + "/" + c.shot;
    const std::string shot_folder = std::filesystem::path(shot).parent_path();
    if (c.file_mode != 0) {
      ASSERT_TRUE(write_file(shot, "old"));
      ASSERT_EQ(0, chmod(shot.c_str(), c.file_mode));
    }
    ASSERT_EQ(0, chmod(shot_folder.c_str(), c.folder_mode));
    const ChildResult result = run_child_as_permission_user(program, {c.shot}, folder);
    ASSERT_EQ(0, chmod(shot_folder.c_str(), 0755));
    EXPECT_EQ(0, result.exit_status) << result.output;
    EXPECT_EQ(c.saved ? "saved\n" : "refused\n", result.output);
    const std::string report =
        c.saved ? "" : "  5 :error konec(0) T :Nepodařilo se uložit ScreenShot. L :" + std::string(c.shot) + "\n";
    EXPECT_EQ(error_file(report), read_file(folder + "/cerr.txt"));
    if (c.saved)
      EXPECT_EQ(0u, read_file(shot).find("\xFF\xD8\xFF")) << "a JPEG picture";
    else if (c.file_mode != 0)
      EXPECT_EQ("old", read_file(shot)) << "the file stays as it was";
    else
      EXPECT_FALSE(file_exists(shot));
  }
}

}  // namespace
