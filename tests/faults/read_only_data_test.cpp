// The real program with a Data folder that takes no new files: a research
// item bought with the pointer through the X server is saved at once. With
// the progress files read-only too, the save gives its report and ends the
// program, and no progress on disk is lost; with writable files the purchase
// is saved whole. A run by root runs the game as the user nobody, since root
// writes whatever the permissions say.
#include <sys/stat.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "game/screen_state.h"
#include "tests/faults/game_folder.h"
#include "tests/support/test_support.h"

namespace fs = std::filesystem;
using faults::GameRun;
using test_support::read_file;
using test_support::write_file;

namespace {

const std::string kSeparator = "/**************************************************/";
const std::string kUnlocks = "1\n1\n0\n0\n0\n0\n0\n0\n0\n0\n0\n0\n";
const std::string kResearch = "1000\n1\n1\n1\n1\n1\n1\n1\n1\n1\n1\n1\n1\n";
// After the first item (300 points) is bought.
const std::string kResearchBought = "700\n0\n1\n1\n1\n1\n1\n1\n1\n1\n1\n1\n1\n";
// The window size of the delivered "eng_config.cfi".
constexpr int kWidth = 1024;
constexpr int kHeight = 768;

std::vector<std::string> entries_of(const std::string& folder) {
  std::vector<std::string> names;
  for (const auto& entry : fs::directory_iterator(folder)) names.push_back(entry.path().filename().string());
  std::sort(names.begin(), names.end());
  return names;
}

// The centre of a control of a screen script, on the 640 x 480 virtual screen.
bool control_centre(const std::string& script, const std::string& id, int* x, int* y) {
  std::istringstream in(read_file(script));
  std::string word;
  bool found = false;
  while (in >> word) {
    if (word == "name") {
      in >> word;
      found = word == id;
    } else if (word == "rect" && found) {
      int left = 0, top = 0, width = 0, height = 0;
      in >> left >> top >> width >> height;
      *x = left + width / 2;
      *y = top + height / 2;
      return true;
    }
  }
  return false;
}

// The sanitizer build loads slowly, and a run beside others draws slowly;
// only a program that hangs takes this long.
constexpr int kHangSeconds = 240;

void click_control(GameRun& run, const std::string& script, const std::string& id) {
  int x = 0, y = 0;
  ASSERT_TRUE(control_centre(run.folder() + "/Data/Menu/" + script, id, &x, &y)) << id;
  run.click_virtual(x, y, kWidth, kHeight);
}

// From the logos to the research screen, each screen waited for, then a
// click on the first item.
void buy_first_research_item(GameRun& run) {
  ASSERT_TRUE(run.wait_for_screen({SCREEN_LOGOS}, kHangSeconds)) << run.output();
  run.press_key("Escape");
  ASSERT_TRUE(run.wait_for_screen({SCREEN_MAIN_MENU}, kHangSeconds)) << run.output();
  click_control(run, "menu.men", "ID_BUTTON1");
  ASSERT_TRUE(run.wait_for_screen({SCREEN_LEVEL_SELECT}, kHangSeconds)) << run.output();
  click_control(run, "menu_vyber.men", "ID_BUT_VYZ");
  ASSERT_TRUE(run.wait_for_screen({SCREEN_RESEARCH}, kHangSeconds)) << run.output();
  click_control(run, "menu_vyz.men", "ID_BUTTON1");
}

// Until the file holds the text; false when the program ended first or hung.
bool wait_for_file(GameRun& run, const std::string& path, const std::string& text) {
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(kHangSeconds);
  while (read_file(path) != text) {
    if (run.ended() || std::chrono::steady_clock::now() > deadline) return false;
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
  return true;
}

struct Case {
  const char* name;
  mode_t file_mode;
  bool refused;
};

}  // namespace

TEST(ReadOnlyData, AResearchPurchaseIsSavedOrReportedAndNoProgressIsLost) {
  if (!test_support::display_available()) GTEST_SKIP() << "no X display";
  const bool as_nobody = geteuid() == 0;
  const Case cases[] = {
      {"read-only folder and files: reported, nothing lost", 0444, true},
      {"read-only folder, writable files: saved in place", 0666, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    test_support::TempDir dir(false);
    const std::string folder = dir.file("game");
    faults::make_game_folder(folder, "", as_nobody);
    ASSERT_TRUE(write_file(folder + "/Data/data1.txt", kUnlocks));
    ASSERT_TRUE(write_file(folder + "/Data/data2.txt", kResearch));
    const std::vector<std::string> before = entries_of(folder + "/Data");
    // The game folder takes "cerr.txt" and the settings' scratch copy, Data/Log
    // the logs; Data itself and its progress files take no writes.
    ASSERT_EQ(0, chmod(dir.path().c_str(), 0755));
    ASSERT_EQ(0, chmod(folder.c_str(), 0777));
    ASSERT_EQ(0, chmod((folder + "/Data/Log").c_str(), 0777));
    ASSERT_EQ(0, chmod((folder + "/Data/data1.txt").c_str(), c.file_mode));
    ASSERT_EQ(0, chmod((folder + "/Data/data2.txt").c_str(), c.file_mode));
    ASSERT_EQ(0, chmod((folder + "/Data").c_str(), 0555));

    GameRun run(folder, {{"DRAVIK_MESSAGE_BOX", "ok"}, {"SDL_AUDIODRIVER", "dummy"}, {"LP_NUM_THREADS", "1"}},
                as_nobody);
    ASSERT_TRUE(run.wait_for_loading(kHangSeconds)) << run.output();
    buy_first_research_item(run);
    // A refused save ends the program; otherwise, once the purchase is saved,
    // ESC leads back out of the game.
    if (c.refused)
      EXPECT_TRUE(run.wait_for_end(kHangSeconds)) << run.output();
    else
      EXPECT_TRUE(wait_for_file(run, folder + "/Data/data2.txt", kResearchBought) &&
                  faults::escape_until_end(run, kHangSeconds))
          << run.output();
    const std::string output = run.output();
    EXPECT_EQ("", faults::sanitizer_report(output));
    EXPECT_EQ(c.refused ? 1 : 0, run.exit_status) << output;
    const std::string report = c.refused ? "  0 :error konec(1) T :Data/data2.txt L :Spatne ulozeni souboru\n" : "";
    EXPECT_EQ(kSeparator + "\nSTART\n" + report + "END\n" + kSeparator + "\n", read_file(folder + "/cerr.txt"));
    EXPECT_EQ(kUnlocks, read_file(folder + "/Data/data1.txt"));
    EXPECT_EQ(c.refused ? kResearch : kResearchBought, read_file(folder + "/Data/data2.txt"));
    EXPECT_EQ(before, entries_of(folder + "/Data")) << "no file was added to Data";
    chmod((folder + "/Data").c_str(), 0755);  // so that the folder can be removed
  }
}
