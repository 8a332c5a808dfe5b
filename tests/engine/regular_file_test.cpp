// Opening regular files: anything else (a folder, a FIFO, a device) is refused
// at once, without waiting for a FIFO's other end.
#include "engine/platform/regular_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <cerrno>
#include <chrono>
#include <filesystem>
#include <functional>
#include <future>
#include <optional>
#include <string>
#include <thread>

#include "tests/support/permission_user.h"
#include "tests/support/test_support.h"

namespace fs = std::filesystem;
using namespace test_support;

namespace {

struct Opened {
  bool returned = false;  // within the time allowed
  bool opened = false;
  int error = 0;
};

// An open that returns at once has returned long before this, however loaded
// the machine; one still waiting then waits for the FIFO's other end.
constexpr int kWaitingSeconds = 30;

// Runs the open on a thread of its own. An open that is still waiting after
// kWaitingSeconds waits for the other end of the FIFO at the path: that end is
// opened (other_end, non-blocking), so the open returns and the thread ends.
Opened open_in_time(const std::function<bool(const std::string&)>& open_file, const std::string& path, int other_end) {
  std::packaged_task<Opened()> task([&] {
    Opened opened;
    opened.opened = open_file(path);
    opened.error = errno;
    return opened;
  });
  std::future<Opened> result = task.get_future();
  std::thread thread(std::move(task));
  const bool returned = result.wait_for(std::chrono::seconds(kWaitingSeconds)) == std::future_status::ready;
  int release = -1;
  if (!returned) release = open(path.c_str(), other_end | O_NONBLOCK);
  thread.join();
  if (release >= 0) close(release);
  Opened opened = result.get();
  opened.returned = returned;
  return opened;
}

bool closed(std::FILE* file) { return file && std::fclose(file) == 0; }

// Every way the engine opens a file for reading; true when it opened.
struct Opener {
  const char* name;
  std::function<bool(const std::string&)> opens;
};

const Opener kReaders[] = {
    {"open_regular_file", [](const std::string& path) { return closed(platform::open_regular_file(path, "rb")); }},
    {"can_open_regular_file", [](const std::string& path) { return platform::can_open_regular_file(path); }},
    {"read_regular_file",
     [](const std::string& path) {
       std::string bytes;
       return platform::read_regular_file(path, bytes);
     }},
};

struct RefusedCase {
  const char* name;
  std::function<void()> prepare;  // makes "f"
  const char* path;
  int error;
};

const RefusedCase kNoRegularFile[] = {
    {"missing", [] {}, "f", ENOENT},
    {"a folder", [] { fs::create_directory("f"); }, "f", EISDIR},
    {"a FIFO", [] { mkfifo("f", 0644); }, "f", EINVAL},
    {"a link to a FIFO", [] { mkfifo("g", 0644), fs::create_symlink("g", "f"); }, "f", EINVAL},
    {"a device", [] {}, "/dev/zero", EINVAL},
};

}  // namespace

TEST(OpenRegularFile, GivesARegularFileWithItsSize) {
  TempDir dir(false);
  ASSERT_TRUE(write_file("f", "twelve bytes"));
  std::size_t size = 0;
  std::FILE* file = platform::open_regular_file("f", "r", &size);
  ASSERT_NE(nullptr, file);
  EXPECT_EQ(12u, size);
  char text[16] = {};
  EXPECT_EQ(12u, std::fread(text, 1, sizeof text, file));
  EXPECT_STREQ("twelve bytes", text);
  // The descriptor blocks again: reading a regular file never gives EAGAIN.
  EXPECT_EQ(0, fcntl(fileno(file), F_GETFL) & O_NONBLOCK);
  std::fclose(file);
  std::string bytes;
  EXPECT_TRUE(platform::read_regular_file("f", bytes));
  EXPECT_EQ("twelve bytes", bytes);
}

TEST(OpenRegularFile, RefusesAtOnceWhatIsNoRegularFile) {
  for (const RefusedCase& c : kNoRegularFile) {
    for (const Opener& reader : kReaders) {
      SCOPED_TRACE(std::string(c.name) + ", " + reader.name);
      TempDir dir(false);
      c.prepare();
      const Opened opened = open_in_time(reader.opens, c.path, O_WRONLY);
      EXPECT_TRUE(opened.returned) << "the open waited for a writer";
      EXPECT_FALSE(opened.opened);
      EXPECT_EQ(c.error, opened.error);
    }
  }
}

TEST(CreateRegularFile, EmptiesOrCreatesARegularFile) {
  TempDir dir(false);
  ASSERT_TRUE(write_file("old", "old contents, longer than the new"));
  for (const char* name : {"old", "new"}) {
    SCOPED_TRACE(name);
    std::FILE* file = platform::create_regular_file(name, "w");
    ASSERT_NE(nullptr, file);
    EXPECT_EQ(0, fcntl(fileno(file), F_GETFL) & O_NONBLOCK);
    struct stat info {};
    ASSERT_EQ(0, fstat(fileno(file), &info));
    EXPECT_EQ(0, info.st_size) << "empty before anything is written";
    std::fputs("new", file);
    EXPECT_EQ(0, std::fclose(file));
    EXPECT_EQ("new", read_file(name));
  }
}

TEST(CreateRegularFile, RefusesAtOnceWhatIsNoRegularFileAndLeavesItAlone) {
  const auto create = [](const std::string& path) { return closed(platform::create_regular_file(path, "wb")); };
  for (const RefusedCase& c : kNoRegularFile) {
    if (c.error == ENOENT) continue;  // a missing file is created
    SCOPED_TRACE(c.name);
    TempDir dir(false);
    c.prepare();
    const Opened opened = open_in_time(create, c.path, O_RDONLY);
    EXPECT_TRUE(opened.returned) << "the open waited for a reader";
    EXPECT_FALSE(opened.opened);
    // A FIFO without a reader refuses a writer by itself.
    EXPECT_TRUE(opened.error == c.error || (c.error == EINVAL && opened.error == ENXIO)) << opened.error;
  }
  // With a reader at the other end the FIFO would take the bytes: it is refused all the same.
  TempDir dir(false);
  ASSERT_EQ(0, mkfifo("f", 0644));
  const int reader = open("f", O_RDONLY | O_NONBLOCK);
  ASSERT_LE(0, reader);
  const Opened opened = open_in_time(create, "f", O_RDONLY);
  EXPECT_TRUE(opened.returned && !opened.opened);
  EXPECT_EQ(EINVAL, opened.error);
  char byte = 0;
  EXPECT_GE(0, read(reader, &byte, 1)) << "nothing was written";
  close(reader);
  EXPECT_TRUE(fs::is_fifo("f"));
}

// The real causes of a file that cannot be opened, as the user whose
// permissions count: each opener fails with EACCES, and a file that cannot
// be written is not emptied.
TEST(RegularFileAccess, AFileThatMayNotBeOpenedIsRefusedAndKept) {
  struct Case {
    const char* name;
    mode_t folder_mode;
    mode_t file_mode;     // a file "f" holding "old", 0 for none
    const char* outcome;  // each reader's result, then the creator's
    const char* after;    // "f" afterwards, nullptr for none
  };
  const Case cases[] = {
      {"readable and writable", 0777, 0666, "ok ok ok, ok", "new"},
      {"a file that cannot be read", 0777, 0222, "EACCES EACCES EACCES, ok", "new"},
      {"a file that cannot be written", 0777, 0444, "ok ok ok, EACCES", "old"},
      {"a folder that takes no new file", 0555, 0, "ENOENT ENOENT ENOENT, EACCES", nullptr},
      {"a writable file in such a folder", 0555, 0666, "ok ok ok, ok", "new"},
  };
  const auto result = [](bool opened) {
    return opened ? std::string("ok") : errno == EACCES ? std::string("EACCES") : errno == ENOENT ? "ENOENT" : "other";
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TempDir dir(false);
    ASSERT_EQ(0, chmod(dir.path().c_str(), 0755));
    fs::create_directory("d");
    if (c.file_mode != 0) {
      ASSERT_TRUE(write_file("d/f", "old"));
      ASSERT_EQ(0, chmod("d/f", c.file_mode));
    }
    ASSERT_EQ(0, chmod("d", c.folder_mode));
    const std::optional<std::string> outcome = as_permission_user([&] {
      std::string text;
      for (const Opener& reader : kReaders) text += (text.empty() ? "" : " ") + result(reader.opens("d/f"));
      std::FILE* created = platform::create_regular_file("d/f", "wb");
      text += ", " + result(created != nullptr);
      if (created) std::fputs("new", created);
      if (created) std::fclose(created);
      return text;
    });
    ASSERT_EQ(0, chmod("d", 0755));
    chmod("d/f", 0644);  // for the test's own user to read
    ASSERT_TRUE(outcome.has_value());
    EXPECT_EQ(c.outcome, *outcome);
    if (c.after)
      EXPECT_EQ(c.after, read_file("d/f"));
    else
      EXPECT_FALSE(file_exists("d/f"));
  }
}
