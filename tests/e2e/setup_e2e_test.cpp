// The real setup program under X: choose values with the pointer and keyboard,
// save, quit, and look at both settings files it wrote beside itself.
#include <signal.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include "setup/form1_layout.h"
#include "tests/support/test_support.h"
#include "tests/support/x_driver.h"

namespace fs = std::filesystem;
using test_support::ChildResult;
using test_support::read_file;
using test_support::run_child;
using test_support::TempDir;
using test_support::write_file;

namespace {

const char* const xdotool = "/usr/bin/xdotool";

struct Point {
  int x, y;
};

Point centre(const PixelRect& r) { return {r.x + r.w / 2, r.y + r.h / 2}; }

bool black(const test_support::WindowPicture& shot, int x, int y) {
  return shot.at(x, y) == test_support::Rgb{0, 0, 0};
}

// A button's centre in window coordinates (the buttons sit inside nulovani).
Point button_centre(const TwipRect& button) {
  PixelRect panel = to_pixels(form1_layout::nulovani);
  Point p = centre(to_pixels(button));
  return {panel.x + p.x, panel.y + p.y};
}

// Longer than a loaded machine takes to open a drop-down's list (seen: 1.6 s).
constexpr int kReclickSeconds = 10;

// A copy of the program in a fresh folder, started there and driven by xdotool.
class SetupProgram {
 public:
  explicit SetupProgram(const TempDir& dir) : folder(dir.path()) {
    fs::copy_file(std::string(DRAVIK_DIST_DIR) + "/setup", dir.file("setup"));
    fs::permissions(dir.file("setup"), fs::perms::owner_all);
  }
  // A test that stopped early (a failed step) has not ended the program: it
  // is ended here, so the failure is reported now and not after its time limit.
  ~SetupProgram() {
    if (!runner.joinable()) return;
    if (!pid.empty()) kill(std::atoi(pid.c_str()), SIGKILL);
    runner.join();
  }

  // Starts the program and waits for its window.
  bool start() {
    runner = std::thread([this] {
      result = run_child(folder + "/setup", {}, folder, {{"DRAVIK_MESSAGE_BOX", "ok"}}, test_support::HANG_SECONDS);
    });
    ChildResult found =
        test_support::xdotool({"search", "--sync", "--onlyvisible", "--name", "^Pelmont Setup Kastrun 1.0$"});
    window = found.output.substr(0, found.output.find('\n'));
    if (found.exit_status != 0 || window.empty()) return false;
    pid = test_support::xdotool({"getwindowpid", window}).output;
    pid = pid.substr(0, pid.find('\n'));
    return !pid.empty();
  }

  // The program's visible windows: the form, and a drop-down's list while it is open.
  int visible_windows() {
    const std::string found = test_support::xdotool({"search", "--onlyvisible", "--pid", pid}).output;
    return static_cast<int>(std::count(found.begin(), found.end(), '\n'));
  }

  void xdo(std::vector<std::string> args) {
    ChildResult r = test_support::xdotool(args);
    EXPECT_EQ(r.exit_status, 0) << r.output;
  }

  void move(Point p) { xdo({"mousemove", "--sync", "--window", window, std::to_string(p.x), std::to_string(p.y)}); }

  // Opens the drop-down's list, goes to its first entry, then down to the
  // choice; each step waits for the list to be open, then closed again. A
  // click that comes while the list before still holds the pointer opens
  // nothing: the list is clicked again while it has not opened.
  void choose(int combo, int choice) {
    move(centre(to_pixels(form1_layout::combos[static_cast<std::size_t>(combo)])));
    auto clicked = std::chrono::steady_clock::now() - std::chrono::seconds(kReclickSeconds);
    ASSERT_TRUE(test_support::wait_until([&] {
      if (visible_windows() == 2) return true;
      if (std::chrono::steady_clock::now() - clicked >= std::chrono::seconds(kReclickSeconds)) {
        xdo({"click", "1"});
        clicked = std::chrono::steady_clock::now();
      }
      return false;
    })) << "the list of "
        << combo;
    xdo({"key", "Up", "Up", "Up", "Up"});
    for (int i = 0; i < choice; ++i) xdo({"key", "Down"});
    xdo({"key", "Return"});
    ASSERT_TRUE(test_support::wait_until([&] { return visible_windows() == 1; })) << "the list of " << combo;
  }

  // Onto the black panel, onto the button, and a click once it has lit up:
  // the light shows that the form takes the pointer's events again (a list
  // that has just closed may still hold them for a moment).
  void press_button(const TwipRect& button) {
    PixelRect panel = to_pixels(form1_layout::nulovani);
    move({panel.x + 4, panel.y + 4});
    Point p = button_centre(button);
    const std::string unlit = button_pixels(button);
    ASSERT_FALSE(unlit.empty()) << "no picture of the window before the pointer came onto the button";
    move(p);
    move({p.x + 1, p.y});
    ASSERT_TRUE(test_support::wait_until([&] {
      const std::string now = button_pixels(button);
      return !now.empty() && now != unlit;
    })) << "the button did not light up";
    xdo({"click", "1"});
  }

  test_support::WindowPicture screenshot() { return test_support::take_window_picture(window, folder + "/window.ppm"); }

  // The button's pixels in a picture of the window, "" when none was taken.
  std::string button_pixels(const TwipRect& button) {
    const test_support::WindowPicture shot = screenshot();
    if (shot.empty()) return "";
    PixelRect panel = to_pixels(form1_layout::nulovani);
    PixelRect r = to_pixels(button);
    std::string pixels;
    for (int y = panel.y + r.y; y < panel.y + r.y + r.h; ++y)
      for (int x = panel.x + r.x; x < panel.x + r.x + r.w; ++x) {
        const test_support::Rgb c = shot.at(x, y);
        pixels += {static_cast<char>(c.r), static_cast<char>(c.g), static_cast<char>(c.b)};
      }
    return pixels;
  }

  // Waits for the program to end and gives its exit and output.
  ChildResult finish() {
    runner.join();
    return result;
  }

 private:
  std::string folder;
  std::string window;
  std::string pid;
  std::thread runner;
  ChildResult result;
};

const char* const engine_before =
    "[GL_APP]\nrectL=0\nrectT=0\nrectR=1024\nrectB=600\nfullscreen=2\nbpp=32\n"
    "[WIN_APP]\nrectL=0\nrectT=0\nrectR=320\nrectB=240\n";

bool wait_for_content(const std::string& path, const std::string& content) {
  return test_support::wait_until([&] { return read_file(path) == content; });
}

class SetupE2e : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!test_support::display_available()) GTEST_SKIP() << "no X display";
    ASSERT_TRUE(fs::exists(xdotool));
    ASSERT_TRUE(fs::exists(std::string(DRAVIK_DIST_DIR) + "/setup"));
  }
};

TEST_F(SetupE2e, ChosenValuesAreSavedIntoBothFiles) {
  TempDir dir;
  ASSERT_TRUE(write_file(dir.file("eng_config.cfi"), engine_before));
  SetupProgram setup(dir);
  ASSERT_TRUE(setup.start());

  ASSERT_NO_FATAL_FAILURE(setup.choose(0, 2));  // 1280x1024
  ASSERT_NO_FATAL_FAILURE(setup.choose(1, 0));  // Ano (the file's 2 showed nothing)
  ASSERT_NO_FATAL_FAILURE(setup.choose(3, 1));  // Střední
  ASSERT_NO_FATAL_FAILURE(setup.choose(4, 1));  // Ne
  // Nothing is written before the save button.
  EXPECT_EQ(read_file(dir.file("eng_config.cfi")), engine_before);
  EXPECT_FALSE(fs::exists(dir.file("gam_config.cfi")));

  ASSERT_NO_FATAL_FAILURE(setup.press_button(form1_layout::save_button));
  EXPECT_TRUE(wait_for_content(dir.file("eng_config.cfi"),
                               "[GL_APP]\nrectL=0\nrectT=0\nrectR=1280\nrectB=1024\nfullscreen=1\nbpp=32\n"
                               "[WIN_APP]\nrectL=0\nrectT=0\nrectR=320\nrectB=240\n"))
      << read_file(dir.file("eng_config.cfi"));
  EXPECT_TRUE(wait_for_content(dir.file("gam_config.cfi"), "[SETGFX]\ngfx=2\nanisotropic=0\n"))
      << read_file(dir.file("gam_config.cfi"));

  ASSERT_NO_FATAL_FAILURE(setup.press_button(form1_layout::quit_button));
  ChildResult result = setup.finish();
  EXPECT_EQ(result.signal, 0);
  EXPECT_EQ(result.exit_status, 0) << result.output;
}

// Each picture fills its place to the last column, the black panel shows right
// beside the buttons, and no label spills out of its box.
TEST_F(SetupE2e, PicturesAndLabelsStandExactlyInTheirPlaces) {
  TempDir dir;
  SetupProgram setup(dir);
  ASSERT_TRUE(setup.start());
  PixelRect panel = to_pixels(form1_layout::nulovani);
  PixelRect banner = to_pixels(form1_layout::picture1);
  test_support::WindowPicture shot;
  test_support::wait_until([&] {
    shot = setup.screenshot();
    return !shot.empty() && !black(shot, banner.x, banner.h / 2);
  });
  ASSERT_EQ(shot.width, to_pixels(form1_layout::form).w);
  ASSERT_EQ(shot.height, to_pixels(form1_layout::form).h);
  EXPECT_FALSE(black(shot, banner.x, banner.h / 2));
  EXPECT_FALSE(black(shot, banner.x + banner.w - 1, banner.h / 2));
  for (const TwipRect* button : {&form1_layout::save_button, &form1_layout::quit_button}) {
    PixelRect r = to_pixels(*button);
    int left = panel.x + r.x, right = left + r.w - 1, middle = panel.y + r.y + r.h / 2;
    EXPECT_TRUE(black(shot, left - 1, middle)) << left;
    EXPECT_FALSE(black(shot, left, middle)) << left;
    EXPECT_FALSE(black(shot, right, middle)) << right;
    EXPECT_TRUE(black(shot, right + 1, middle)) << right;
  }
  // Each label stays on its one line: its text is drawn in its box, and
  // nothing in the rows from the bottom of its box down to the next label (or
  // the window's bottom).
  for (std::size_t i = 0; i < form1_layout::labels.size(); ++i) {
    PixelRect r = to_pixels(form1_layout::labels[i]);
    int next = i + 1 < form1_layout::labels.size() ? to_pixels(form1_layout::labels[i + 1]).y : shot.height;
    int inside = 0, below = 0;
    for (int y = r.y; y < next; ++y) {
      for (int x = r.x; x < r.x + r.w; ++x) (y < r.y + r.h ? inside : below) += !black(shot, x, y);
    }
    EXPECT_GT(inside, r.h) << "label " << i + 1 << " shows no text";
    EXPECT_EQ(below, 0) << "label " << i + 1;
  }
  ASSERT_NO_FATAL_FAILURE(setup.press_button(form1_layout::quit_button));
  EXPECT_EQ(setup.finish().exit_status, 0);
}

TEST_F(SetupE2e, UnwritableFileIsReportedAndTheDialogStaysOpen) {
  TempDir dir;
  fs::create_directory(dir.file("eng_config.cfi"));  // cannot be read or written
  SetupProgram setup(dir);
  ASSERT_TRUE(setup.start());

  ASSERT_NO_FATAL_FAILURE(setup.choose(2, 0));  // 16 bitů
  ASSERT_NO_FATAL_FAILURE(setup.choose(3, 2));  // Velké
  ASSERT_NO_FATAL_FAILURE(setup.press_button(form1_layout::save_button));
  EXPECT_TRUE(wait_for_content(dir.file("gam_config.cfi"), "[SETGFX]\ngfx=3\n"));
  EXPECT_TRUE(fs::is_empty(dir.file("eng_config.cfi")));

  ASSERT_NO_FATAL_FAILURE(setup.press_button(form1_layout::quit_button));
  ChildResult result = setup.finish();
  EXPECT_EQ(result.exit_status, 0);
  EXPECT_NE(result.output.find(u8"Pelmont Setup Kastrun 1.0: Nastavení nelze uložit do souboru:\n" +
                               dir.file("eng_config.cfi")),
            std::string::npos)
      << result.output;
}

}  // namespace
