// The settings dialog's box for files it could not save, read as it is shown:
// an exclamation box under the dialog's caption, one OK button that Enter and
// Escape press, and the files it names, each on a line of its own.
#include <gtest/gtest.h>

#include <atomic>
#include <cstdlib>
#include <string>
#include <thread>
#include <vector>

#include "setup/error_box.h"
#include "tests/support/test_support.h"
#include "tests/support/x_driver.h"

using test_support::read_file;
using test_support::TempDir;

namespace {

const char* const kCaption = "Pelmont Setup Kastrun 1.0";  // the dialog's own caption

// The line of the box log, written from what the rules give.
std::string expected_line(const std::string& message) {
  return std::string("warning\t[OK: ok, Enter, Esc]\t") + kCaption + "\t" + message + "\n";
}

class SetupSaveFailureBox : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!test_support::display_available()) GTEST_SKIP() << "no X display";
    log = dir.file("boxes.log");
  }
  void TearDown() override {
    unsetenv("DRAVIK_MESSAGE_BOX");
    unsetenv("DRAVIK_MESSAGE_BOX_LOG");
  }
  TempDir dir;
  std::string log;
};

}  // namespace

// Built, shown and answered by the test's answer: each list of files gives
// its box, and no file gives no box.
TEST_F(SetupSaveFailureBox, NamesEachFileThatCouldNotBeSaved) {
  struct Case {
    std::vector<std::string> files;
    std::string line;
  };
  const Case cases[] = {
      {{"/hra/eng_config.cfi"}, expected_line(u8"Nastavení nelze uložit do souboru:\\n/hra/eng_config.cfi")},
      {{"/hra/eng_config.cfi", "/hra/gam_config.cfi"},
       expected_line(u8"Nastavení nelze uložit do souboru:\\n/hra/eng_config.cfi\\n/hra/gam_config.cfi")},
      {{}, ""},
  };
  for (const char* answer : {"ok", "no"}) {
    for (const Case& c : cases) {
      SCOPED_TRACE(std::string(answer) + ", files: " + std::to_string(c.files.size()));
      std::remove(log.c_str());
      setenv("DRAVIK_MESSAGE_BOX", answer, 1);
      setenv("DRAVIK_MESSAGE_BOX_LOG", log.c_str(), 1);
      report_save_failure(c.files);
      EXPECT_EQ(read_file(log), c.line);
    }
  }
}

// As a player meets it: the box stays up until Enter is pressed on it.
TEST_F(SetupSaveFailureBox, WaitsForThePlayersEnter) {
  std::atomic<bool> ended{false};
  test_support::ChildResult result;
  std::thread child([&] {
    result = test_support::run_child(test_support::child_program("child_save_failure_box"), {"/hra/gam_config.cfi"},
                                     dir.path(), {{"DRAVIK_MESSAGE_BOX", ""}, {"DRAVIK_MESSAGE_BOX_LOG", log}},
                                     test_support::HANG_SECONDS);
    ended = true;
  });
  // The box is recorded once it is up, and its window found by the child's
  // process id whatever its title; the child has not ended: the box waits.
  std::string window;
  test_support::wait_until([&] {
    if (ended) return true;
    if (read_file(log).empty()) return false;
    const std::string pid = read_file(dir.file("child.pid"));
    const std::string found = test_support::xdotool({"search", "--onlyvisible", "--pid", pid}).output;
    window = found.substr(0, found.find('\n'));
    return !window.empty();
  });
  const bool waited = !ended;
  if (waited) test_support::xdotool({"key", "--window", window, "Return"});
  child.join();
  EXPECT_TRUE(waited) << "the box was not up waiting for the player: " << result.output;
  EXPECT_EQ(read_file(log), expected_line(u8"Nastavení nelze uložit do souboru:\\n/hra/gam_config.cfi"));
  EXPECT_EQ(result.exit_status, 0) << result.output;
  EXPECT_NE(result.output.find("the box has gone\n"), std::string::npos) << result.output;
  EXPECT_EQ(result.output.find(kCaption), std::string::npos) << "the player's box prints nothing: " << result.output;
}
