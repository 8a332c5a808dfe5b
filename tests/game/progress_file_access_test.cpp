// The progress files and the mission texts against the real causes of a file
// that cannot be read or written, in a real process run by the user whose
// permissions count: a file that may not be read ends the program with the
// reader's report and stays as it was, and a folder that takes no new file
// gets none and ends the program with the writer's report.
#include <sys/stat.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "tests/game/flag_digits.h"
#include "tests/support/test_support.h"

namespace fs = std::filesystem;
using namespace test_support;

namespace {

const std::string kSeparator = "/**************************************************/";
const std::string kReadFailed = "Spatne nacteni souboru";
const std::string kWriteFailed = "Spatne ulozeni souboru";

std::string error_file(const std::string& report) {
  return kSeparator + "\nSTART\n" + report + "END\n" + kSeparator + "\n";
}

std::string fatal_report(const std::string& path, const std::string& caption) {
  return "  0 :error konec(1) T :" + path + " L :" + caption + "\n";
}

std::vector<std::string> entries_of(const std::string& folder) {
  std::vector<std::string> names;
  for (const auto& entry : fs::directory_iterator(folder)) names.push_back(entry.path().filename().string());
  std::sort(names.begin(), names.end());
  return names;
}

struct Case {
  const char* name;
  std::vector<std::string> args;  // for the child; args[1] is the file
  const char* content;            // of the file before, nullptr for none
  mode_t file_mode;
  mode_t folder_mode;          // of Data
  const char* output;          // what the child prints after a good read or save
  const std::string* caption;  // of the fatal report, nullptr for none
};

const std::string kUnlocks = flag_digits::file("111000000000");
const std::string kResearch = "250\n" + flag_digits::file("011111111111");
const std::string kTexts = "Prvni @n mise @end Druha @end\n";

const Case kCases[] = {
    {"a readable unlock file",
     {"load_unlocks", "Data/data1.txt"},
     kUnlocks.c_str(),
     0444,
     0755,
     "2 111000000000\n",
     nullptr},
    {"an unlock file that cannot be read",
     {"load_unlocks", "Data/data1.txt"},
     kUnlocks.c_str(),
     0222,
     0755,
     "",
     &kReadFailed},
    {"a research file that cannot be read",
     {"load_research", "Data/data2.txt"},
     kResearch.c_str(),
     0222,
     0755,
     "",
     &kReadFailed},
    {"mission texts that cannot be read",
     {"load_texts", "Data/text.txt"},
     kTexts.c_str(),
     0222,
     0755,
     "",
     &kReadFailed},
    {"a new unlock file in a writable folder",
     {"save_unlocks", "Data/data1.txt", "110000000000"},
     nullptr,
     0,
     0777,
     "saved\n",
     nullptr},
    {"a new unlock file in a folder that takes no new file",
     {"save_unlocks", "Data/data1.txt", "110000000000"},
     nullptr,
     0,
     0555,
     "",
     &kWriteFailed},
    {"a new research file in a folder that takes no new file",
     {"save_research", "Data/data2.txt", "5", "111111111111"},
     nullptr,
     0,
     0555,
     "",
     &kWriteFailed},
};

TEST(ProgressFileAccess, AFileThatMayNotBeReadOrMadeEndsTheProgramWithItsReport) {
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.name);
    TempDir dir;
    ASSERT_EQ(0, chmod(dir.path().c_str(), 0755));
    const std::string file = dir.file(c.args[1]);
    if (c.content) {
      ASSERT_TRUE(write_file(file, c.content));
      ASSERT_EQ(0, chmod(file.c_str(), c.file_mode));
    }
    ASSERT_EQ(0, chmod(dir.file("Data").c_str(), c.folder_mode));
    // The child becomes the user once its statics have opened the error file.
    const ChildResult result =
        run_child(child_program("child_progress_files"), c.args, dir.path(), {{"DRAVIK_DROP_ROOT", "1"}});
    ASSERT_EQ(0, chmod(dir.file("Data").c_str(), 0755));
    chmod(file.c_str(), 0644);  // for the test's own user to read
    EXPECT_EQ(c.caption ? 1 : 0, result.exit_status) << result.output;
    EXPECT_EQ(c.output, result.output);
    EXPECT_EQ(error_file(c.caption ? fatal_report(c.args[1], *c.caption) : ""), read_file(dir.file("cerr.txt")));
    if (c.content) {
      EXPECT_EQ(c.content, read_file(file)) << "the file stays as it was";
    } else {
      const bool saved = c.caption == nullptr;
      std::vector<std::string> expected = {"Log"};
      if (saved) expected.push_back(fs::path(file).filename().string());
      EXPECT_EQ(expected, entries_of(dir.file("Data"))) << "a new file only where the folder takes one";
      if (saved) {
        EXPECT_EQ(flag_digits::file("110000000000"), read_file(file));
      }
    }
  }
}

}  // namespace
