// Replacing a file's contents: the new bytes arrive whole, symbolic links are
// followed to their target, and what is no writable file is refused untouched.
#include "engine/platform/file_replace.h"

#include <sys/stat.h>

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>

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
