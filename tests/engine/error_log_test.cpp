// The error file, the message box and the exit of a fatal report, seen from a
// real child process.
#include <sys/stat.h>

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <thread>

#include "engine/core/error_log.h"
#include "engine/platform/message_box.h"
#include "tests/support/permission_user.h"
#include "tests/support/test_support.h"

using test_support::child_program;
using test_support::read_file;
using test_support::run_child;
using test_support::TempDir;

namespace {

const std::string kSeparator = "/**************************************************/\n";
// The error reporter's box in the box log: its icon and buttons.
const std::string kErrorBox = "error\t[OK: ok, Enter, Esc]";

test_support::ChildResult run_report(const TempDir& dir, const std::string& mode, const std::string& box = "") {
  std::map<std::string, std::string> env;
  if (!box.empty()) env["DRAVIK_MESSAGE_BOX"] = box;
  return run_child(child_program("child_error_report"), {mode}, dir.path(), env);
}

}  // namespace

TEST(ErrorLog, FatalReportWritesItsLineEndsWithStatusOneAndClosesTheLogs) {
  TempDir dir;
  const auto result = run_report(dir, "fatal");
  EXPECT_EQ(1, result.exit_status);
  EXPECT_EQ(kSeparator + "START\n" + "  0 :error konec(1) T :Chyba v programu L :Nemuzu nacist configuracni soubor\n" +
                "END\n" + kSeparator,
            read_file(dir.file("cerr.txt")));
  EXPECT_EQ(std::string::npos, result.output.find("[message box]")) << "show_box false shows no box";
  const std::string log = read_file(dir.file("Data/Log/EngineLog.log"));
  EXPECT_NE(std::string::npos, log.find("main started\n"));
  EXPECT_EQ(std::string::npos, log.find("not reached"));
  ASSERT_GE(log.size(), 5u);
  EXPECT_EQ("end.\n", log.substr(log.size() - 5));
}

TEST(ErrorLog, FatalReportWithBoxShowsItBeforeEnding) {
  TempDir dir;
  const auto result = run_child(child_program("child_error_report"), {"fatal_box"}, dir.path(),
                                {{"DRAVIK_MESSAGE_BOX", "ok"}, {"DRAVIK_MESSAGE_BOX_LOG", dir.file("boxes.txt")}});
  EXPECT_EQ(1, result.exit_status);
  EXPECT_NE(std::string::npos, result.output.find(u8"[message box] gl_0: Nepodařilo se zaregistrovat třídu"));
  EXPECT_EQ(kErrorBox + u8"\tgl_0\tNepodařilo se zaregistrovat třídu\n", read_file(dir.file("boxes.txt")));
  EXPECT_EQ(kSeparator + "START\n" + "  4 :error konec(1) T :Nepoda\xF8ilo se zaregistrovat t\xF8\xED" +
                "du L :gl_0\n" + "END\n" + kSeparator,
            read_file(dir.file("cerr.txt")));
}

TEST(ErrorLog, NonFatalReportsReturnAndTextsAreLiteral) {
  TempDir dir;
  const auto result = run_report(dir, "nonfatal");
  EXPECT_EQ(0, result.exit_status);
  EXPECT_EQ(kSeparator + "START\n" + "  5 :error konec(0) T : L :\n" +
                "  6 :error konec(0) T :text %s L :caption %d\n" + "END\n" + kSeparator,
            read_file(dir.file("cerr.txt")));
}

// The box has the text as its message under the caption, the error icon and
// an OK button, as it is built for the screen.
TEST(ErrorLog, TheBoxShowsTheTextUnderTheCaptionWithTheErrorIcon) {
  const char* answer = std::getenv("DRAVIK_MESSAGE_BOX");
  const std::string before = answer ? answer : "";
  setenv("DRAVIK_MESSAGE_BOX", "ok", 1);
  const int boxes = platform::message_box_count();
  error_log.report(3, false, true, "Chyba čtení", "Soubor nenalezen: ďábel.bmp");
  ASSERT_EQ(boxes + 1, platform::message_box_count());
  const platform::MessageBoxRecord& box = platform::last_message_box();
  EXPECT_EQ("Soubor nenalezen: ďábel.bmp", box.text);
  EXPECT_EQ("Chyba čtení", box.caption);
  EXPECT_EQ(0x10u, box.flags) << "OK (0) with the error icon (0x10)";
  EXPECT_EQ("error", box.icon);
  EXPECT_EQ("[OK: ok, Enter, Esc]", box.buttons);
  EXPECT_EQ(u8"Chyba čtení", box.title);
  EXPECT_EQ(u8"Soubor nenalezen: ďábel.bmp", box.message);
  error_log.report(3, false, false, "Titulek", "Zprava");
  EXPECT_EQ(boxes + 1, platform::message_box_count()) << "no box without show_box";
  if (answer)
    setenv("DRAVIK_MESSAGE_BOX", before.c_str(), 1);
  else
    unsetenv("DRAVIK_MESSAGE_BOX");
}

// FIFOs that nobody reads in place of the error file and the engine log: the
// program neither waits for a reader nor writes into them; its reports are lost.
TEST(ErrorLog, FifosInPlaceOfTheErrorFileAndTheLogLoseTheReportsWithoutWaiting) {
  TempDir dir;
  ASSERT_EQ(0, mkfifo(dir.file("cerr.txt").c_str(), 0644));
  ASSERT_EQ(0, mkfifo(dir.file("Data/Log/EngineLog.log").c_str(), 0644));
  const auto result = run_child(child_program("child_error_report"), {"fatal"}, dir.path(), {}, 20);
  EXPECT_EQ(1, result.exit_status) << "the program waited on a FIFO";
  EXPECT_TRUE(std::filesystem::is_fifo(dir.file("cerr.txt")));
  EXPECT_TRUE(std::filesystem::is_fifo(dir.file("Data/Log/EngineLog.log")));
}

TEST(ErrorLog, FatalReportWhileExitingDoesNotExitAgain) {
  TempDir dir;
  const auto result = run_report(dir, "fatal_at_exit", "ok");
  EXPECT_EQ(0, result.exit_status) << result.output;
  EXPECT_EQ(kSeparator + "START\n" + "  0 :error konec(1) T :Release Rendering Context Failed L :SHUTDOWN ERROR\n" +
                "END\n" + kSeparator,
            read_file(dir.file("cerr.txt")));
  EXPECT_NE(std::string::npos, result.output.find("[message box] SHUTDOWN ERROR"));
}

// An error file that cannot be made, as the user whose permissions count:
// the reports are lost, and the box and the end of the program still come; a
// file that cannot be written keeps what it held.
TEST(ErrorLog, AnErrorFileThatCannotBeMadeLosesTheReportsButNotTheBoxOrTheEnd) {
  const std::string report = kSeparator + "START\n" +
                             "  4 :error konec(1) T :Nepoda\xF8ilo se zaregistrovat t\xF8\xED" + "du L :gl_0\n" +
                             "END\n" + kSeparator;
  struct Case {
    const char* name;
    mode_t folder_mode;
    mode_t file_mode;        // a "cerr.txt" holding "old\n" there before, 0 for none
    const char* error_file;  // afterwards, nullptr for none; "" for the report
  };
  const Case cases[] = {
      {"a writable folder", 0777, 0, ""},
      {"an error file that cannot be written", 0777, 0444, "old\n"},
      {"a folder that takes no new file", 0555, 0, nullptr},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TempDir dir(false);
    ASSERT_EQ(0, chmod(dir.path().c_str(), 0755));
    const std::string program = test_support::copy_program(child_program("child_error_report"), dir.path());
    const std::string boxes = dir.file("boxes.txt");
    ASSERT_TRUE(test_support::write_file(boxes, ""));
    ASSERT_EQ(0, chmod(boxes.c_str(), 0666));
    const std::string folder = dir.file("game");
    std::filesystem::create_directories(folder + "/Data/Log");
    ASSERT_EQ(0, chmod((folder + "/Data").c_str(), 0755));
    ASSERT_EQ(0, chmod((folder + "/Data/Log").c_str(), 0777));
    const std::string error_file = folder + "/cerr.txt";
    if (c.file_mode != 0) {
      ASSERT_TRUE(test_support::write_file(error_file, "old\n"));
      ASSERT_EQ(0, chmod(error_file.c_str(), c.file_mode));
    }
    ASSERT_EQ(0, chmod(folder.c_str(), c.folder_mode));
    const auto result = test_support::run_child_as_permission_user(
        program, {"fatal_box"}, folder, {{"DRAVIK_MESSAGE_BOX", "ok"}, {"DRAVIK_MESSAGE_BOX_LOG", boxes}});
    ASSERT_EQ(0, chmod(folder.c_str(), 0755));
    EXPECT_EQ(1, result.exit_status) << result.output;
    EXPECT_EQ(kErrorBox + u8"\tgl_0\tNepodařilo se zaregistrovat třídu\n", read_file(boxes));
    if (!c.error_file)
      EXPECT_FALSE(test_support::file_exists(error_file));
    else
      EXPECT_EQ(*c.error_file ? c.error_file : report, read_file(error_file));
  }
}

TEST(EngineStatics, ComeBeforeTheProgramsOwnAndGoAfterThem) {
  TempDir dir;
  const auto result = run_child(child_program("child_static_order"), {}, dir.path());
  EXPECT_EQ(0, result.exit_status);
  EXPECT_EQ(kSeparator + "START\n" + "  9 :error konec(0) T :built after the error log L :order\n" +
                "  9 :error konec(0) T :destroyed before the error log L :order\n" + "END\n" + kSeparator,
            read_file(dir.file("cerr.txt")));
  EXPECT_EQ(
      "Start log file(Olvo Dravik) name : EngineLog.log ...OK\n\n"
      "later static built\nlater static destroyed\nend.\n",
      read_file(dir.file("Data/Log/EngineLog.log")));
  const std::string ext = read_file(dir.file("Data/Log/ExtLog.txt"));
  EXPECT_EQ(0u, ext.find("Start log file(Olvo Dravik) name : ExtLog.txt ...OK\n"));
  EXPECT_EQ("end.\n", ext.substr(ext.size() - 5));
}

// Without the test answer the box really shows and the program waits for OK.
TEST(ErrorLog, TheBoxIsShownAndWaitsForTheUser) {
  if (!test_support::display_available() ||
      std::system("command -v xdotool > /dev/null && command -v xwininfo > /dev/null") != 0)
    GTEST_SKIP() << "no display, xdotool or xwininfo";
  TempDir dir;
  std::string answered;
  std::thread answer([&answered] {
    // Press Enter on the box once it is on the screen: on this private X
    // server the box is the only window besides the root, which the search
    // finds too (the toolkit names the box in a way xdotool's name search
    // does not see). Says "box" when it found one.
    answered = test_support::command_output(
        "root=$(printf '%d' $(xwininfo -root | awk '/Window id:/ {print $4}')); "
        "for i in $(seq 1 150); do id=$(xdotool search --classname '' 2>/dev/null | grep -vx \"$root\" | tail -1); "
        "if [ -n \"$id\" ]; then echo box; xdotool windowfocus $id key Return 2>/dev/null; sleep 0.2; "
        "xwininfo -id $id > /dev/null 2>&1 || break; else sleep 0.2; fi; done");
  });
  const auto result = run_child(child_program("child_error_report"), {"fatal_box"}, dir.path(),
                                {{"DRAVIK_MESSAGE_BOX", ""}, {"DRAVIK_MESSAGE_BOX_LOG", dir.file("boxes.txt")}}, 30);
  answer.join();
  EXPECT_NE(std::string::npos, answered.find("box")) << "no box came up to be answered";
  EXPECT_EQ(kErrorBox + u8"\tgl_0\tNepodařilo se zaregistrovat třídu\n", read_file(dir.file("boxes.txt")))
      << "the box shown";
  EXPECT_EQ(1, result.exit_status) << result.output;
  const auto lines = test_support::read_lines(dir.file("cerr.txt"));
  ASSERT_EQ(5u, lines.size());
  EXPECT_EQ("END", lines[3]);
}
