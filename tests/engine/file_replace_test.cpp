// Replacing a file's contents: the new bytes arrive whole, symbolic links are
// followed to their target, and what is no writable file is refused untouched.
#include "engine/platform/file_replace.h"

#include <sys/stat.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "tests/support/permission_user.h"
#include "tests/support/test_support.h"

namespace fs = std::filesystem;
using namespace test_support;

TEST(ReplaceFileContents, WritesTheBytesThroughAnyChainOfLinks) {
  struct Case {
    const char* name;
    std::function<void()> prepare;
    const char* written;  // the file that gets the bytes
  };
  const Case cases[] = {
      {"an existing file", [] { write_file("f.txt", "old old old"); }, "f.txt"},
      {"a new file", [] {}, "f.txt"},
      {"a relative link",
       [] {
         fs::create_directories("real");
         write_file("real/t.txt", "old");
         fs::create_symlink("real/t.txt", "f.txt");
       },
       "real/t.txt"},
      {"a chain of an absolute and a relative link",
       [] {
         fs::create_directories("a/b");
         write_file("a/b/t.txt", "old");
         fs::create_symlink("b/t.txt", "a/link");
         fs::create_symlink(fs::absolute("a/link"), "f.txt");
       },
       "a/b/t.txt"},
      {"a dangling link creates its target", [] { fs::create_symlink("made.txt", "f.txt"); }, "made.txt"},
  };
  const std::string bytes("new\n\0binary\r\n", 13);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TempDir dir(false);
    c.prepare();
    ASSERT_TRUE(platform::replace_file_contents("f.txt", bytes));
    EXPECT_EQ(bytes, read_file(c.written));
    if (std::string(c.written) != "f.txt") {
      EXPECT_TRUE(fs::is_symlink("f.txt")) << "the link stays";
    }
    for (const auto& entry : fs::recursive_directory_iterator(dir.path()))
      EXPECT_NE('.', entry.path().filename().string()[0]) << "left behind: " << entry.path();
  }
}

TEST(ReplaceFileContents, RefusesWhatIsNoWritableFile) {
  struct Case {
    const char* name;
    std::function<void()> prepare;
    const char* path;
  };
  const Case cases[] = {
      {"a folder", [] { fs::create_directories("f.txt/inside"); }, "f.txt"},
      // Refused before any open, which would wait for the FIFO's reader.
      {"a FIFO", [] { mkfifo("f.txt", 0644); }, "f.txt"},
      {"a missing folder", [] {}, "none/f.txt"},
      {"a loop of links", [] { fs::create_symlink("g.txt", "f.txt"), fs::create_symlink("f.txt", "g.txt"); }, "f.txt"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TempDir dir(false);
    c.prepare();
    EXPECT_FALSE(platform::replace_file_contents(c.path, "bytes"));
  }
}

// Permissions, as the user whose permissions count: a file that may not be
// written is refused even where the folder would take a new file in its
// place, and a folder that takes no new file has its writable file rewritten
// in place (the same file) but gets no new one.
TEST(ReplaceFileContents, KeepsToThePermissions) {
  enum Outcome { kRenamed, kInPlace, kRefused };
  struct Case {
    const char* name;
    mode_t folder_mode;
    mode_t file_mode;  // "f.txt" holding "old", 0 for none
    Outcome outcome;
  };
  const Case cases[] = {
      {"writable folder and file: a new file takes the name", 0777, 0666, kRenamed},
      {"a file that cannot be written", 0777, 0444, kRefused},
      {"a file that cannot be read, but written", 0777, 0222, kRenamed},
      {"a folder that takes no new file: written in place", 0555, 0666, kInPlace},
      {"a file that cannot be written in such a folder", 0555, 0444, kRefused},
      {"a missing file in such a folder", 0555, 0, kRefused},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TempDir dir(false);
    ASSERT_EQ(0, chmod(dir.path().c_str(), 0755));
    fs::create_directory("d");
    ino_t before = 0;
    if (c.file_mode != 0) {
      ASSERT_TRUE(write_file("d/f.txt", "old"));
      ASSERT_EQ(0, chmod("d/f.txt", c.file_mode));
      struct stat st {};
      ASSERT_EQ(0, stat("d/f.txt", &st));
      before = st.st_ino;
    }
    ASSERT_EQ(0, chmod("d", c.folder_mode));
    const std::optional<std::string> replaced = as_permission_user(
        [] { return std::string(platform::replace_file_contents("d/f.txt", "new") ? "replaced" : "refused"); });
    ASSERT_EQ(0, chmod("d", 0755));
    ASSERT_TRUE(replaced.has_value());
    EXPECT_EQ(c.outcome == kRefused ? "refused" : "replaced", *replaced);
    std::vector<std::string> entries;
    for (const auto& entry : fs::directory_iterator("d")) entries.push_back(entry.path().filename());
    if (c.file_mode == 0) {
      EXPECT_TRUE(entries.empty()) << entries.front();
      continue;
    }
    EXPECT_EQ(std::vector<std::string>{"f.txt"}, entries) << "nothing left beside the file";
    struct stat st {};
    ASSERT_EQ(0, stat("d/f.txt", &st));
    EXPECT_EQ(c.outcome == kInPlace || c.outcome == kRefused, st.st_ino == before) << "the same file";
    EXPECT_EQ(c.file_mode, st.st_mode & 07777) << "the permissions stay";
    chmod("d/f.txt", 0644);  // for the test's own user to read
    EXPECT_EQ(c.outcome == kRefused ? "old" : "new", read_file("d/f.txt"));
  }
}

// Every fresh name the unnamed file could take is in use: the bytes go into a
// named temporary file instead, with the file's permissions, and the names in
// use are left as they were.
TEST(ReplaceFileContents, WithEveryFreshNameTakenANamedTemporaryFileServes) {
  TempDir dir(false);
  ASSERT_TRUE(write_file("f.txt", "old"));
  ASSERT_EQ(0, chmod("f.txt", 0640));
  std::vector<std::string> taken;
  for (int n = 0; n < 100; ++n) {
    taken.push_back(".f.txt." + std::to_string(getpid()) + "-" + std::to_string(n));
    ASSERT_TRUE(write_file(taken.back(), "in use"));
  }
  ASSERT_TRUE(platform::replace_file_contents("f.txt", "new"));
  EXPECT_EQ("new", read_file("f.txt"));
  struct stat st {};
  ASSERT_EQ(0, stat("f.txt", &st));
  EXPECT_EQ(0640u, st.st_mode & 07777);
  int others = 0;
  for (const auto& entry : fs::directory_iterator(".")) {
    const std::string name = entry.path().filename();
    if (name == "f.txt") continue;
    if (std::find(taken.begin(), taken.end(), name) == taken.end()) {
      ADD_FAILURE() << "left behind: " << name;
      continue;
    }
    EXPECT_EQ("in use", read_file(name)) << name;
    ++others;
  }
  EXPECT_EQ(100, others);
}
