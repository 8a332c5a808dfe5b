// Log files: banner, literal texts, "end.", silence without a file.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "engine/core/log_file.h"
#include "tests/support/permission_user.h"
#include "tests/support/test_support.h"

using test_support::read_file;
using test_support::TempDir;

TEST(LogFile, WritesBannerLiteralTextsAndEnd) {
  TempDir dir;
  LogFile log;
  ASSERT_TRUE(log.open("test.log"));
  log.write_line("100% done %d %s");
  log.write_line(std::string());
  log.write_line(static_cast<const char*>(nullptr));
  log.write_line("");
  // Every kind of write takes its text literally, percent signs included.
  log.write("part one 5% %s, ");
  log.write(std::string());
  log.write("part two");
  log.write_line(std::string(" ok %d"));
  log.write_value("count %s", -3);
  log.write_value("", 5);
  log.close();
  log.write_line("after close");
  log.close();
  EXPECT_EQ(
      "Start log file(Olvo Dravik) name : test.log ...OK\n\n"
      "100% done %d %s\n"
      "\n"
      "part one 5% %s, part two ok %d\n"
      "count %s -3\n"
      "end.\n",
      read_file("Data/Log/test.log"));
}

TEST(LogFile, StaysSilentWithoutItsFolderOrWithTooLongAPath) {
  TempDir dir(false);
  LogFile log("missing.log");
  EXPECT_FALSE(log.is_open());
  log.write_line("nothing");
  log.write_value("x", 1);
  log.close();

  TempDir with_folder;
  LogFile long_name;
  const std::string name(255 - 9 + 1, 'x');  // "Data/Log/" + name is 256 characters
  EXPECT_FALSE(long_name.open(name.c_str()));
  const std::string fits(255 - 9, 'y');
  LogFile fitting;
  EXPECT_TRUE(fitting.open(fits.c_str()));
  fitting.close();

  // A FIFO in its place, even one with a reader, gets no banner and no lines.
  ASSERT_EQ(0, mkfifo("Data/Log/fifo.log", 0644));
  const int reader = open("Data/Log/fifo.log", O_RDONLY | O_NONBLOCK);
  ASSERT_LE(0, reader);
  LogFile fifo("fifo.log");
  EXPECT_FALSE(fifo.is_open());
  fifo.write_line("nothing");
  fifo.close();
  char byte = 0;
  EXPECT_GE(0, read(reader, &byte, 1)) << "the log went into the FIFO";
  close(reader);
}

// A log that cannot be written and a log folder that takes no new file, as
// the user whose permissions count: the log stays silent and what is on disk
// stays as it was.
TEST(LogFile, StaysSilentWhereItCannotWrite) {
  struct Case {
    const char* name;
    mode_t folder_mode;
    mode_t file_mode;  // a log there before, 0 for none
    bool opens;
    const char* after;  // the log afterwards, nullptr for none
  };
  const Case cases[] = {
      {"a writable folder", 0777, 0, true, "Start log file(Olvo Dravik) name : test.log ...OK\n\nline\nend.\n"},
      {"a log that cannot be written", 0777, 0444, false, "old"},
      {"a folder that takes no new file", 0555, 0, false, nullptr},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TempDir dir;
    ASSERT_EQ(0, chmod(dir.path().c_str(), 0755));
    ASSERT_EQ(0, chmod("Data", 0755));
    const std::string log_path = dir.file("Data/Log/test.log");
    if (c.file_mode != 0) {
      ASSERT_TRUE(test_support::write_file(log_path, "old"));
      ASSERT_EQ(0, chmod(log_path.c_str(), c.file_mode));
    }
    ASSERT_EQ(0, chmod("Data/Log", c.folder_mode));
    const std::optional<std::string> opened = test_support::as_permission_user([] {
      LogFile log;
      const bool open = log.open("test.log");
      log.write_line("line");
      log.close();
      return std::string(open ? "opened" : "silent");
    });
    ASSERT_EQ(0, chmod("Data/Log", 0755));
    ASSERT_TRUE(opened.has_value());
    EXPECT_EQ(c.opens ? "opened" : "silent", *opened);
    if (c.after)
      EXPECT_EQ(c.after, read_file(log_path));
    else
      EXPECT_FALSE(test_support::file_exists(log_path));
  }
}
