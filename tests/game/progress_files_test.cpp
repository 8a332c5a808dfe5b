// The campaign progress files and the mission texts: their readers on short,
// damaged and odd fixtures, their writers, the fatal reports of files that
// cannot be read or written, and saves that are killed or refused.
#include <sys/stat.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "engine/core/random.h"
#include "game/mission_setup.h"
#include "game/research.h"
#include "game/side_state.h"
#include "tests/game/flag_digits.h"
#include "tests/support/progress_saver.h"
#include "tests/support/test_support.h"

namespace fs = std::filesystem;
using namespace test_support;

namespace {

// Frames the START and END block that the child writes to cerr.txt; fatal_error_file below builds
// the expected file from it.
const std::string kSeparator = "/**************************************************/";

// Names in a folder other than the given ones (left-over temporary files).
std::vector<std::string> other_entries(const std::string& folder, const std::vector<std::string>& known) {
  std::vector<std::string> others;
  for (const auto& entry : fs::directory_iterator(folder)) {
    const std::string name = entry.path().filename().string();
    // Every listed name, "Log" included, must be passed in known, or it counts as a left-over.
    if (std::find(known.begin(), known.end(), name) == known.end()) others.push_back(name);
  }
  return others;
}

// Its result tells a save that renamed a new file over the old one (the inode changes) from one
// that rewrote the file in place (the inode stays). The result of stat is not checked: on a path
// it cannot reach, st stays zero-initialised and 0 comes back.
ino_t inode_of(const std::string& path) {
  struct stat st {};
  stat(path.c_str(), &st);
  return st.st_ino;
}

}  // namespace

// ---------------------------------------------------------------- readers

TEST(LevelUnlockReader, ReadsFlagsKeepsWhatItCannotReadAndPicksTheHighestLevel) {
  // before and level_before are the flags and current_level ahead of the read; after and
  // level_after are what the reader must leave.
  struct Case {
    const char* name;
    std::string file;
    const char* before;
    int level_before;
    const char* after;
    int level_after;
  };
  // The level is taken from the flags after the read, even when nothing was read. "Empty file"
  // keeps 010000000000, so the highest set flag is index 1 and current_level goes from 3 to 1.
  // With no flag set ("all zeros"), 7 is kept. In "short file", 1 and 1 overwrite the first two
  // flags of 001000000001, giving 111000000001, so the level becomes 11.
  const Case cases[] = {
      {"1, 1, 1 and nine 0", flag_digits::file("111000000000"), "000000000000", 0, "111000000000", 2},
      {"all zeros: no level, current_level kept", flag_digits::file("000000000000"), "110000000000", 7, "000000000000",
       7},
      {"short file keeps the rest", "1\n1\n", "001000000001", 0, "111000000001", 11},
      {"CR LF line ends", flag_digits::file("101000000000", "\r\n"), "000000000000", 0, "101000000000", 2},
      {"blanks, tabs and blank lines", "\n  1 \t0\n\n1 0 0 0\n0 0 0 0 0 1", "000000000000", 0, "101000000001", 11},
      {"a 2 fails it and every later flag", "1\n2\n1\n1\n", "000000000010", 0, "100000000010", 10},
      {"a word fails it and every later flag", "1\nx\n1\n", "000000000000", 4, "100000000000", 0},
      {"a digit glued to a word is no flag", "1\n1x\n1\n", "000000000000", 4, "100000000000", 0},
      {"empty file keeps everything", "", "010000000000", 3, "010000000000", 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The relative Data paths below resolve inside this TempDir, which holds a Data folder.
    TempDir dir;
    ASSERT_TRUE(write_file("Data/data1.txt", c.file));
    bool flags[LEVEL_COUNT];
    flag_digits::set(flags, c.before);
    // current_level is a global, so each case sets it to see whether the reader keeps or changes
    // it.
    current_level = c.level_before;
    load_level_unlocks("Data/data1.txt", flags);
    EXPECT_EQ(c.after, flag_digits::of(flags));
    EXPECT_EQ(c.level_after, current_level);
  }
}

TEST(ResearchStateReader, ReadsPointsThenFlagsAndAFailedReadKeepsTheRest) {
  struct Case {
    const char* name;
    std::string file;
    int points_before;
    const char* before;
    int points_after;
    const char* after;
  };
  // A read stops at the first bad token and keeps every value after it. In "negative points, short
  // file", -40 replaces 5, the flags 0 and 1 replace the first two of twelve 1s, and the other ten
  // stay. A point count that overflows an int fails at once, so both the points and the flags keep
  // their old values.
  const Case cases[] = {
      {"points and twelve flags", "250\n" + flag_digits::file("111111111111"), 0, "000000000000", 250, "111111111111"},
      // Every item then counts as bought.
      {"a first token that is no number", "abc\n" + flag_digits::file("111111111111"), 0, "000000000000", 0,
       "000000000000"},
      {"negative points, short file", "-40\n0\n1\n", 5, "111111111111", -40, "011111111111"},
      {"CR LF line ends", "300\r\n" + flag_digits::file("010101010101", "\r\n"), 0, "000000000000", 300,
       "010101010101"},
      {"points beyond an int", "99999999999\n" + flag_digits::file("111111111111"), 7, "000000000000", 7,
       "000000000000"},
      {"a minus sign without digits is no number", "-\n" + flag_digits::file("111111111111"), 7, "000000000000", 7,
       "000000000000"},
      {"a flag 2 stops the reading", "10\n1\n2\n0\n", 0, "000000000000", 10, "100000000000"},
      {"empty file", "", 9, "000000000001", 9, "000000000001"},
  };
  // Remembered so each case can check that loading the research state leaves current_level alone.
  const int level = current_level;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TempDir dir;
    ASSERT_TRUE(write_file("Data/data2.txt", c.file));
    bool flags[RESEARCH_ITEM_COUNT];
    flag_digits::set(flags, c.before);
    int points = c.points_before;
    load_research_state("Data/data2.txt", flags, &points);
    EXPECT_EQ(c.points_after, points);
    EXPECT_EQ(c.after, flag_digits::of(flags));
    EXPECT_EQ(level, current_level) << "the research file does not touch the level";
  }
}

TEST(LevelTextReader, BuildsEachBriefingFromItsTokens) {
  struct Case {
    const char* name;
    std::string file;
    std::vector<std::string> texts;  // the first texts; the rest stay empty
  };
  // Each word is appended followed by a space, @n appends a bare "\n", and @end moves on to the
  // next text. The empty token at the end of the file adds one more space. So "no end marker
  // here\n" gives four words and then the empty token: "no end marker here  ", with two trailing
  // spaces.
  const Case cases[] = {
      {"a word, @n, a second word, @end", "word @n second @end", {"word \nsecond "}},
      {"the end of the file after a line end counts as one empty token", "a @end\nb @end\n", {"a ", "b ", " "}},
      {"a text without @end runs to the end of the file", "no end marker here\n", {"no end marker here  "}},
      {"only exact tokens count", "@END @n@ @nn x@n @end", {"@END @n@ @nn x@n "}},
      {"CR LF and tabs separate tokens", "a\r\n@n\r\n\tb @end\r\n", {"a \nb ", " "}},
      {"two line breaks in a row", "T @n @n x @end", {"T \n\nx "}},
      {"an empty file gives one blank", "", {" "}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TempDir dir;
    ASSERT_TRUE(write_file("Data/text.txt", c.file));
    // The texts start empty because the reader appends to them rather than replacing them.
    std::string texts[LEVEL_COUNT];
    load_level_texts("Data/text.txt", texts);
    for (int n = 0; n < LEVEL_COUNT; ++n) {
      // A case lists only its leading texts; every later one must stay empty.
      const std::string expected = n < static_cast<int>(c.texts.size()) ? c.texts[n] : "";
      EXPECT_EQ(expected, texts[n]) << "text " << n;
    }
  }
}

TEST(LevelTextReader, AppendsAndStopsAfterTwelveTexts) {
  TempDir dir;
  std::string file;
  // Fourteen texts, "t0 @end" to "t13 @end", two more than the reader takes.
  for (int n = 0; n < LEVEL_COUNT + 2; ++n) file += "t" + std::to_string(n) + " @end\n";
  ASSERT_TRUE(write_file("Data/text.txt", file));
  std::string texts[LEVEL_COUNT];
  // Shows that the reader appends: "old" must survive as the prefix of "oldt0 ".
  texts[0] = "old";
  load_level_texts("Data/text.txt", texts);
  EXPECT_EQ("oldt0 ", texts[0]);
  EXPECT_EQ("t11 ", texts[LEVEL_COUNT - 1]) << "texts 12 and 13 of the file are never read";
}

TEST(LevelTextReader, TheDeliveredBriefingsAreTwelveFinishedTexts) {
  // DRAVIK_DATA_DIR is the build's Data folder, so this reads the shipped text.txt, not a fixture.
  const std::string data = DRAVIK_DATA_DIR;
  ASSERT_TRUE(file_exists(data + "/text.txt")) << "no mission texts in the generated Data folder \"" << data << "\"";
  std::string texts[LEVEL_COUNT];
  load_level_texts(data + "/text.txt", texts);
  for (int n = 0; n < LEVEL_COUNT; ++n) {
    SCOPED_TRACE(n);
    // More than 20 characters, with no markers left and at least one line break from an @n, means
    // each briefing was parsed to the end.
    EXPECT_GT(texts[n].size(), 20u);
    EXPECT_EQ(std::string::npos, texts[n].find("@end"));
    EXPECT_EQ(std::string::npos, texts[n].find("@n"));
    EXPECT_NE(std::string::npos, texts[n].find('\n'));
  }
}

// ---------------------------------------------------------------- writers

TEST(ProgressWriters, WriteOneValuePerLineAndReplaceTheWholeOldFile) {
  TempDir dir;
  // 400 characters and a CR LF, longer than the new twelve lines, so a tail left after a save that
  // did not truncate would show in the comparison below.
  ASSERT_TRUE(write_file("Data/data1.txt", std::string(400, 'x') + "\r\n"));
  bool unlocks[LEVEL_COUNT];
  flag_digits::set(unlocks, "110000000001");
  save_level_unlocks("Data/data1.txt", unlocks);
  EXPECT_EQ(flag_digits::file("110000000001"), read_file("Data/data1.txt"));

  // save_research_state takes the points from player_side.research_points, not from an argument,
  // so the global is set here and put back after the save.
  const int points = player_side.research_points;
  player_side.research_points = -5;
  bool available[RESEARCH_ITEM_COUNT];
  flag_digits::set(available, "011111111110");
  save_research_state("Data/data2.txt", available);
  player_side.research_points = points;
  EXPECT_EQ("-5\n" + flag_digits::file("011111111110"), read_file("Data/data2.txt")) << "a missing file is created";

  // Both saves go through whatever temporary name the writer uses; only the two files and Log may
  // remain.
  EXPECT_TRUE(other_entries(dir.file("Data"), {"data1.txt", "data2.txt", "Log"}).empty())
      << "no temporary file is left behind";
}

TEST(ProgressWriters, KeepTheFilePermissionsAndGiveANewFileTheUsualOnes) {
  TempDir dir;
  ASSERT_TRUE(write_file("Data/data1.txt", "old\n"));
  // An unusual mode, so a save that replaces the file must copy it onto the new one.
  ASSERT_EQ(0, chmod("Data/data1.txt", 0640));
  bool unlocks[LEVEL_COUNT] = {true};
  save_level_unlocks("Data/data1.txt", unlocks);
  struct stat st {};
  ASSERT_EQ(0, stat("Data/data1.txt", &st));
  EXPECT_EQ(0640u, st.st_mode & 07777);

  // umask can only be read by setting it, so the old mask is set back at once.
  const mode_t mask = umask(0);
  umask(mask);
  save_level_unlocks("Data/new.txt", unlocks);
  ASSERT_EQ(0, stat("Data/new.txt", &st));
  // With the usual mask 022, for example, the new file must be 0666 & ~022 = 0644.
  EXPECT_EQ(0666u & ~mask, st.st_mode & 07777);
}

TEST(ProgressWriters, ASaveThroughASymbolicLinkWritesItsTarget) {
  TempDir dir;
  fs::create_directories("Saves");
  ASSERT_TRUE(write_file("Saves/data1.txt", flag_digits::file("100000000000")));
  // The link's target is relative to Data, so ../Saves/data1.txt names the file written above.
  fs::create_symlink("../Saves/data1.txt", "Data/data1.txt");
  bool unlocks[LEVEL_COUNT];
  flag_digits::set(unlocks, "111100000000");
  save_level_unlocks("Data/data1.txt", unlocks);
  EXPECT_TRUE(fs::is_symlink("Data/data1.txt")) << "the link stays a link";
  EXPECT_EQ(flag_digits::file("111100000000"), read_file("Saves/data1.txt"));
}

// ---------------------------------------------------------------- fatal reports and refused saves

namespace {

ChildResult run_progress_child(const TempDir& dir, const std::vector<std::string>& args, bool as_user = false) {
  std::map<std::string, std::string> env;
  // Tells the child to give up root once its statics have opened the error file, so that file
  // permissions apply to it.
  if (as_user) env["DRAVIK_DROP_ROOT"] = "1";
  return run_child(child_program("child_progress_files"), args, dir.path(), env, 60);
}

std::string fatal_error_file(const std::string& path, const std::string& caption) {
  // The expected cerr.txt after a fatal report: the report's line, which names the path and the
  // caption, framed by the separators and START and END.
  return kSeparator + "\nSTART\n  0 :error konec(1) T :" + path + " L :" + caption + "\nEND\n" + kSeparator + "\n";
}

}  // namespace

TEST(ProgressFileFailures, AFileThatCannotBeReadOrWrittenEndsTheProgramWithItsReport) {
  const std::string read_failed = "Spatne nacteni souboru";
  const std::string write_failed = "Spatne ulozeni souboru";
  // A directory at the file's path, so opening it as a file fails for reading and for writing
  // alike.
  auto folder = [](const std::string& path) { fs::create_directories(path); };
  auto nothing = [](const std::string&) {};
  struct Case {
    const char* name;
    std::vector<std::string> args;
    std::function<void(const std::string&)> prepare;  // given the path
    // A reference to the two local strings above, which outlive the cases array.
    const std::string& caption;
  };
  const Case cases[] = {
      {"missing unlock file", {"load_unlocks", "Data/data1.txt"}, nothing, read_failed},
      {"missing research file", {"load_research", "Data/data2.txt"}, nothing, read_failed},
      {"missing mission texts", {"load_texts", "Data/text.txt"}, nothing, read_failed},
      {"a folder named like the unlock file", {"load_unlocks", "Data/data1.txt"}, folder, read_failed},
      {"a folder named like the research file", {"load_research", "Data/data2.txt"}, folder, read_failed},
      {"a folder named like the mission texts", {"load_texts", "Data/text.txt"}, folder, read_failed},
      {"saving unlocks onto a folder", {"save_unlocks", "Data/data1.txt", "111111111111"}, folder, write_failed},
      {"saving research onto a folder", {"save_research", "Data/data2.txt", "5", "111111111111"}, folder, write_failed},
      {"saving into a missing folder", {"save_unlocks", "Data/none/data1.txt", "111111111111"}, nothing, write_failed},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TempDir dir;
    // prepare gets the path inside the temporary folder, not the relative one that the child is
    // given.
    c.prepare(dir.file(c.args[1]));
    const ChildResult result = run_progress_child(dir, c.args);
    EXPECT_EQ(1, result.exit_status) << result.output;
    EXPECT_EQ("", result.output) << "nothing runs after the report, and no box is shown";
    EXPECT_EQ(fatal_error_file(c.args[1], c.caption), read_file(dir.file("cerr.txt")));
  }
}

// Run by the user nobody when the tests run as root, so that permissions count.
TEST(ProgressFilePermissions, ASaveRenamesWritesInPlaceOrIsRefused) {
  enum Outcome { kRenamed, kInPlace, kRefused };
  struct Case {
    const char* name;
    mode_t folder;
    mode_t file;
    Outcome outcome;
  };
  // Whether the folder takes new files decides between renaming and rewriting in place. A
  // read-only file is refused even when the folder is writable, and its old contents stay.
  const Case cases[] = {
      {"writable folder: a new file takes the old one's name", 0777, 0666, kRenamed},
      {"read-only folder, writable file: the same file rewritten", 0555, 0666, kInPlace},
      {"read-only file: reported, old contents kept", 0777, 0444, kRefused},
      {"read-only folder and file", 0555, 0444, kRefused},
  };
  const std::string old_file = flag_digits::file("100000000000");
  const std::string new_file = flag_digits::file("111000000000");
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TempDir dir;
    // TempDir's folder may be closed to other users; the unprivileged child must be able to enter
    // it.
    ASSERT_EQ(0, chmod(dir.path().c_str(), 0755));  // the user nobody may enter
    ASSERT_TRUE(write_file("Data/data1.txt", old_file));
    ASSERT_EQ(0, chmod("Data/data1.txt", c.file));
    ASSERT_EQ(0, chmod("Data", c.folder));
    const ino_t before = inode_of("Data/data1.txt");

    const ChildResult result = run_progress_child(dir, {"save_unlocks", "Data/data1.txt", "111000000000"}, true);
    EXPECT_EQ(c.outcome == kRefused ? 1 : 0, result.exit_status) << result.output;
    EXPECT_EQ(c.outcome == kRefused ? old_file : new_file, read_file("Data/data1.txt"));
    // The inode changes only when a new file was renamed over the old one.
    EXPECT_EQ(c.outcome == kRenamed, before != inode_of("Data/data1.txt"));
    EXPECT_TRUE(other_entries("Data", {"data1.txt", "Log"}).empty());
    if (c.outcome == kRefused) {
      EXPECT_EQ(fatal_error_file("Data/data1.txt", "Spatne ulozeni souboru"), read_file("cerr.txt"));
    }
    chmod("Data", 0755);  // so that the folder can be removed
  }
}

// ---------------------------------------------------------------- a save killed at any moment

// Each kill comes at a moment picked at random, not at one of the saver's
// steps: up to 3 ms after its second pass began, in the middle of whatever
// it does then. The saver's own count of steps tells where it died, and so
// what each file may hold.
TEST(ProgressFileKill, AKilledSaveLeavesTheOldOrTheNewFile) {
  constexpr int kKills = 200;
  constexpr int kLongestDelayUs = 3000;
  // The step count at which the saver's second pass begins; each kill is timed from there.
  constexpr std::int64_t kSecondPass = 5;
  TempDir dir;
  ASSERT_TRUE(progress_saver::write_files_before());
  // A fixed seed makes the 200 delays, and so the moments of the kills, the same on every run.
  seed_random(17);
  progress_saver::SavingProgram saver;
  progress_saver::Kills kills;
  for (int kill = 0; kill < kKills; ++kill) {
    SCOPED_TRACE(kill);
    // kill_saving_at returns how many steps the saver had counted when it died, which tells which
    // files may be old, new or temporary.
    const std::int64_t steps = saver.kill_saving_at(kSecondPass, random_int(kLongestDelayUs));
    // A count below the second pass means the kill came before the moment it was timed from.
    ASSERT_GE(steps, kSecondPass) << "no saving process, or it did not get there";
    // Checks the files against the step count and adds this kill to the tallies in kills.
    progress_saver::expect_files_after_kill(steps, kills);
  }
  RecordProperty("kills_within_a_save", kills.within_a_save);
  RecordProperty("new_state", kills.new_research);
  RecordProperty("leftover_temporary_files", static_cast<int>(kills.leftover));
  // The random delays must land within a save at least once, and must yield both the old and the
  // new research state, or the test proved nothing about a kill in the middle.
  EXPECT_GT(kills.within_a_save, 0) << "no kill came within a save";
  EXPECT_GT(kills.new_research, 0);
  EXPECT_LT(kills.new_research, kKills);
}
