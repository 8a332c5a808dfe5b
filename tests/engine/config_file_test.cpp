// The .cfi reader: the format's cases as one table, the load's failures and
// the scratch copy.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <climits>
#include <optional>
#include <string>

#include "engine/core/config_file.h"
#include "tests/support/permission_user.h"
#include "tests/support/test_support.h"

using test_support::file_exists;
using test_support::TempDir;
using test_support::write_file;

namespace {

// One query against a loaded file: the section and key passed to get_int, and the value it must
// report, or nullopt when the lookup must fail.
struct Lookup {
  const char* section;
  const char* key;
  std::optional<int> expected;  // nullopt: no entry answers
};

// A file body with the lookups it must answer. The name only labels the case; case_name turns it
// into the test's suffix.
struct FormatCase {
  const char* name;
  const char* content;
  std::vector<Lookup> lookups;
};

// clang-format off
const FormatCase kFormatCases[] = {
    {"three lines", "[GL_APP]\nrectR=1024\nrectB=768\n",
     {{"GL_APP", "rectR", 1024}, {"GL_APP", "rectB", 768}, {"GL_APP", "rectL", std::nullopt}}},
    {"blanks dropped everywhere", "[GL_APP]\nrect R = 1 024\n", {{"GL_APP", "rectR", 1024}}},
    {"value then comment", "[GL_APP]\nrectR=1024 # width\n", {{"GL_APP", "rectR", 1024}}},
    {"blank in a header", "[GL APP]\nbpp=32\n", {{"GLAPP", "bpp", 32}, {"GL_APP", "bpp", std::nullopt}}},
    {"names are case-sensitive", "[gl_app]\nbpp=32\n", {{"GL_APP", "bpp", std::nullopt}, {"gl_app", "bpp", 32}}},
    {"digits then letters", "[A]\nbpp=16bit\n", {{"A", "bpp", 16}}},
    {"letters only", "[A]\nbpp=abc\n", {{"A", "bpp", 0}}},
    {"negative value", "[A]\nx=-25\n", {{"A", "x", -25}}},
    {"plus sign", "[A]\nx=+7\n", {{"A", "x", 7}}},
    {"tab before the value kept and skipped", "[A]\nx=\t42\n", {{"A", "x", 42}}},
    {"tab in a key is part of the key", "[A]\nk\tey=3\n", {{"A", "k\tey", 3}, {"A", "key", std::nullopt}}},
    {"the same key twice", "[A]\nx=1\nx=2\n", {{"A", "x", 1}}},
    {"settings before the first header", "x=5\n[A]\ny=6\n", {{"", "x", std::nullopt}, {"A", "x", std::nullopt}, {"A", "y", 6}}},
    {"last line without a line end", "[GL_APP]\nrectR=800\nbpp=32", {{"GL_APP", "rectR", 800}, {"GL_APP", "bpp", std::nullopt}}},
    {"comments only", "# one\n# two\n", {{"", "", std::nullopt}, {"A", "x", std::nullopt}}},
    {"empty and comment lines under a header", "[A]\nx=1\n[B]\n\n# x=9\nx=2\n", {{"A", "x", 1}, {"B", "x", 2}}},
    {"two equals signs", "[A]\nkey=other=5\n", {{"A", "other", 5}, {"A", "key", std::nullopt}}},
    {"text behind the bracket ignored", "[A]junk\nx=1\n", {{"A", "x", 1}}},
    {"a second bracket appends", "[A] [B]\nx=1\n", {{"AB", "x", 1}}},
    {"unclosed header runs over the line end", "[A\nB]\nx=1\n", {{"A\nB", "x", 1}}},
    {"at sign dropped", "[A]\nx@y=1@2\n", {{"A", "xy", 12}}},
    {"header without a line end never takes effect", "[A]\nx=1\n[B]", {{"A", "x", 1}}},
    {"second section", "[GL_APP]\nrectL=5\n[WIN_APP]\nrectL=7\n", {{"GL_APP", "rectL", 5}, {"WIN_APP", "rectL", 7}}},
    {"CR LF line ends", "[GL_APP]\r\nrectR=1024\r\nrectB=768\r\n", {{"GL_APP", "rectR", 1024}, {"GL_APP", "rectB", 768}}},
    {"overflow is clamped", "[A]\nbig=99999999999\nsmall=-99999999999\n", {{"A", "big", INT_MAX}, {"A", "small", INT_MIN}}},
    {"line without equals adds nothing", "[A]\njusttext\nx=3\n", {{"A", "justtext", std::nullopt}, {"A", "x", 3}}},
};
// clang-format on

class ConfigFormat : public ::testing::TestWithParam<FormatCase> {};

// Each case runs in a fresh temporary folder. It writes the body to settings.cfi, loads it once,
// then checks every lookup against that single load.
TEST_P(ConfigFormat, AnswersAsTheFormatSays) {
  TempDir dir;
  const FormatCase& c = GetParam();
  ASSERT_TRUE(write_file("settings.cfi", c.content));
  ConfigFile config("settings.cfi");
  ASSERT_TRUE(config.load());
  for (const Lookup& lookup : c.lookups) {
    // -12345 is a sentinel that shows whether get_int wrote through the pointer. A failed lookup
    // must leave the caller's value untouched.
    int value = -12345;
    const bool found = config.get_int(lookup.section, lookup.key, &value);
    if (lookup.expected) {
      EXPECT_TRUE(found) << lookup.section << "/" << lookup.key;
      EXPECT_EQ(*lookup.expected, value) << lookup.section << "/" << lookup.key;
    } else {
      EXPECT_FALSE(found) << lookup.section << "/" << lookup.key;
      EXPECT_EQ(-12345, value) << "a missing key leaves the caller's default";
    }
  }
  // A successful load must not leave its scratch copy behind in the working folder.
  EXPECT_FALSE(file_exists("configtemp.txt"));
}

// gtest accepts only letters, digits and '_' in a parameter name, so every other character becomes
// '_'. For example, "CR LF line ends" becomes "CR_LF_line_ends". The cast to unsigned char keeps
// isalnum defined for bytes above 127.
std::string case_name(const ::testing::TestParamInfo<FormatCase>& info) {
  std::string name;
  for (const char* p = info.param.name; *p; ++p) name += std::isalnum(static_cast<unsigned char>(*p)) ? *p : '_';
  return name;
}

INSTANTIATE_TEST_SUITE_P(Cases, ConfigFormat, ::testing::ValuesIn(kFormatCases), case_name);

TEST(ConfigFile, LoadFailures) {
  TempDir dir;
  // An empty name and a missing file both fail before any scratch copy exists. The check below
  // confirms that no configtemp.txt appears.
  ConfigFile unnamed("");
  EXPECT_FALSE(unnamed.load());
  ConfigFile missing("missing.cfi");
  EXPECT_FALSE(missing.load());
  EXPECT_FALSE(file_exists("configtemp.txt"));

  // A folder of that name opens but cannot be read: no settings, no scratch copy left.
  ASSERT_EQ(0, mkdir("folder.cfi", 0755));
  ConfigFile folder("folder.cfi");
  EXPECT_FALSE(folder.load());
  EXPECT_FALSE(file_exists("configtemp.txt"));

  // The scratch copy cannot be written: the load fails and leaves the file alone.
  ASSERT_TRUE(write_file("settings.cfi", "[A]\nx=1\n"));
  // A directory named configtemp.txt takes the scratch path, so the copy cannot be created. The
  // get_int that follows shows the failed load added no entries.
  ASSERT_EQ(0, mkdir("configtemp.txt", 0755));
  ConfigFile blocked("settings.cfi");
  EXPECT_FALSE(blocked.load());
  int value = 0;
  EXPECT_FALSE(blocked.get_int("A", "x", &value));

  // Nor into a FIFO, even one with a reader: the FIFO gets nothing and stays.
  ASSERT_EQ(0, rmdir("configtemp.txt"));
  // The reader is opened with O_NONBLOCK so that opening a FIFO for reading does not wait for a
  // writer. read then returns 0 or -1 rather than blocking, and any positive count would mean the
  // load wrote into it.
  ASSERT_EQ(0, mkfifo("configtemp.txt", 0644));
  const int reader = open("configtemp.txt", O_RDONLY | O_NONBLOCK);
  ASSERT_LE(0, reader);
  ConfigFile fifo("settings.cfi");
  EXPECT_FALSE(fifo.load());
  char byte = 0;
  EXPECT_GE(0, read(reader, &byte, 1)) << "the scratch copy went into the FIFO";
  close(reader);
  struct stat info {};
  EXPECT_TRUE(stat("configtemp.txt", &info) == 0 && S_ISFIFO(info.st_mode));
}

// The real causes of a settings file that cannot be read and of a scratch
// copy that cannot be written or read back, as the user whose permissions
// count, in a working folder of its own.
TEST(ConfigFile, LoadFailuresOfTheirRealCauses) {
  // One permission setup: modes for the working folder, settings.cfi and an optional earlier
  // configtemp.txt, plus the load's expected outcome and what the scratch file holds afterwards.
  struct Case {
    const char* name;
    mode_t folder_mode;
    mode_t settings_mode;
    mode_t scratch_mode;  // a "configtemp.txt" there before, 0 for none
    const char* outcome;
    const char* scratch_after;  // "configtemp.txt" afterwards, nullptr for none
  };
  // 0222 on settings.cfi makes it write-only, so it cannot be read. A 0444 scratch file refuses
  // the copy and keeps "old". A 0555 folder refuses the new file. A 0222 scratch file takes the
  // copy, which then cannot be read back, so its text stays.
  const Case cases[] = {
      {"everything readable and writable", 0777, 0666, 0, "loaded x=1", nullptr},
      {"a settings file that cannot be read", 0777, 0222, 0, "failed", nullptr},
      {"a scratch copy that cannot be written", 0777, 0666, 0444, "failed", "old"},
      {"a folder that takes no new file", 0555, 0666, 0, "failed", nullptr},
      {"a scratch copy written, but not to be read back", 0777, 0666, 0222, "failed", "[A]\nx=1\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TempDir dir;
    // The temporary folder is opened to 0755 so the other user can reach the "game" folder inside
    // it.
    ASSERT_EQ(0, chmod(dir.path().c_str(), 0755));
    const std::string folder = dir.file("game");
    ASSERT_EQ(0, mkdir(folder.c_str(), 0755));
    ASSERT_TRUE(write_file(folder + "/settings.cfi", "[A]\nx=1\n"));
    ASSERT_EQ(0, chmod((folder + "/settings.cfi").c_str(), c.settings_mode));
    const std::string scratch = folder + "/configtemp.txt";
    if (c.scratch_mode != 0) {
      ASSERT_TRUE(write_file(scratch, "old"));
      ASSERT_EQ(0, chmod(scratch.c_str(), c.scratch_mode));
    }
    // The folder's mode is set only after the files are in place, because a 0555 folder would stop
    // the test itself from creating them.
    ASSERT_EQ(0, chmod(folder.c_str(), c.folder_mode));
    // The lambda runs under the permission user and changes into the folder itself, so the
    // relative names settings.cfi and configtemp.txt resolve there. If no outcome comes back, the
    // case fails.
    const std::optional<std::string> outcome = test_support::as_permission_user([&] {
      if (chdir(folder.c_str()) != 0) return std::string("no folder");
      ConfigFile config("settings.cfi");
      std::string text = config.load() ? "loaded" : "failed";
      int value = 0;
      if (config.get_int("A", "x", &value)) text += " x=" + std::to_string(value);
      return text;
    });
    // Modes are restored before checking, so the test's own user can read the scratch copy and the
    // settings file.
    ASSERT_EQ(0, chmod(folder.c_str(), 0755));
    chmod(scratch.c_str(), 0644);  // for the test's own user to read
    ASSERT_TRUE(outcome.has_value());
    EXPECT_EQ(c.outcome, *outcome);
    if (c.scratch_after)
      EXPECT_EQ(c.scratch_after, test_support::read_file(scratch));
    else
      EXPECT_FALSE(file_exists(scratch));
    chmod((folder + "/settings.cfi").c_str(), 0644);
    EXPECT_EQ("[A]\nx=1\n", test_support::read_file(folder + "/settings.cfi")) << "the settings file stays";
  }
}

// A second load appends its entries to the first ones instead of replacing them. That gives three
// entries, and x still answers 1, because a lookup finds the first matching entry (the "same key
// twice" case shows this).
TEST(ConfigFile, SecondLoadAppendsAndFirstValuesKeepAnswering) {
  TempDir dir;
  ASSERT_TRUE(write_file("settings.cfi", "[A]\nx=1\n"));
  ConfigFile config("settings.cfi");
  ASSERT_TRUE(config.load());
  ASSERT_TRUE(write_file("settings.cfi", "[A]\nx=2\ny=3\n"));
  ASSERT_TRUE(config.load());
  int x = 0, y = 0;
  EXPECT_TRUE(config.get_int("A", "x", &x));
  EXPECT_EQ(1, x);
  EXPECT_TRUE(config.get_int("A", "y", &y));
  EXPECT_EQ(3, y);
  EXPECT_EQ(3u, config.get_entries().size());
}

// preprocess writes configtemp.txt and reports its name. Every blank becomes '@', and everything
// from '#' to the line end becomes '#'. So "k = 1 # a b" turns into "k@=@1@" followed by five '#'.
TEST(ConfigFile, ScratchCopyMarksBlanksAndComments) {
  TempDir dir;
  ASSERT_TRUE(write_file("settings.cfi", "[G L]\nk = 1 # a b\n"));
  ConfigFile config("settings.cfi");
  std::string temp;
  ASSERT_TRUE(config.preprocess(&temp));
  EXPECT_EQ("configtemp.txt", temp);
  EXPECT_EQ("[G@L]\nk@=@1@#####\n", test_support::read_file(temp));
}

// parse_value skips leading tabs, reads an optional sign and the digits that follow, and stops at
// the first other character. It gives 0 when there are no digits and clamps to the int range:
// "2147483648" gives INT_MAX, while a long zero-padded "42" still gives 42.
TEST(ConfigFile, ValueConversion) {
  const struct {
    const char* token;
    int value;
    // clang-format off
  } cases[] = {{"", 0}, {"-", 0}, {"12ab", 12}, {"\t\t8", 8}, {"-0", 0}, {"2147483647", INT_MAX},
               {"2147483648", INT_MAX}, {"-2147483648", INT_MIN}, {"-2147483649", INT_MIN},
               {"000000000000000000000000042", 42}};
  // clang-format on
  for (const auto& c : cases) EXPECT_EQ(c.value, ConfigFile::parse_value(c.token)) << c.token;
}

}  // namespace
