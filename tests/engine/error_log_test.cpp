// The error file, the message box and the exit of a fatal report, seen from a
// real child process.
#include <sys/stat.h>

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <thread>

#include "engine/core/error_log.h"
#include "engine/platform/message_box.h"
#include "tests/support/test_support.h"

using test_support::child_program;
using test_support::read_file;
using test_support::run_child;
using test_support::TempDir;

namespace {

const std::string kSeparator = "/**************************************************/\n";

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
  const auto result = run_report(dir, "fatal_box", "ok");
  EXPECT_EQ(1, result.exit_status);
  EXPECT_NE(std::string::npos, result.output.find(u8"[message box] gl_0: Nepodařilo se zaregistrovat třídu"));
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

// The box has the text as its message under the caption, the error icon and an OK button.
TEST(ErrorLog, TheBoxShowsTheTextUnderTheCaptionWithTheErrorIcon) {
  const char* answer = std::getenv("DRAVIK_MESSAGE_BOX");
  const std::string before = answer ? answer : "";
  setenv("DRAVIK_MESSAGE_BOX", "ok", 1);
  const int boxes = platform::message_box_count();
  error_log.report(3, false, true, "Titulek", "Zprava");
  ASSERT_EQ(boxes + 1, platform::message_box_count());
  EXPECT_EQ("Zprava", platform::last_message_box().text);
  EXPECT_EQ("Titulek", platform::last_message_box().caption);
  EXPECT_EQ(0x10u, platform::last_message_box().flags) << "OK (0) with the error icon (0x10)";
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
  const auto result =
      run_child(child_program("child_error_report"), {"fatal_box"}, dir.path(), {{"DRAVIK_MESSAGE_BOX", ""}}, 30);
  answer.join();
  EXPECT_NE(std::string::npos, answered.find("box")) << "no box came up to be answered";
  EXPECT_EQ(1, result.exit_status) << result.output;
  const auto lines = test_support::read_lines(dir.file("cerr.txt"));
  ASSERT_EQ(5u, lines.size());
  EXPECT_EQ("END", lines[3]);
}
