// GdiWindow: settings, class names and their limit, creation, and what its
// default procedure paints and answers.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/config_file.h"
#include "engine/debug/gdi_window.h"
#include "engine/platform/gdi_paint.h"
#include "engine/platform/message_box.h"
#include "engine/platform/window_system.h"
#include "tests/support/test_support.h"

// LeakSanitizer's tracer crashes at the exit of this program now and then
// (signal 11 in the tracer after every test passed), so leaks are not counted
// here; address and undefined-behaviour checks stay on.
extern "C" const char* __asan_default_options() { return "detect_leaks=0"; }

namespace {

using test_support::TempDir;

// A class stays registered for the process: a case run again names its own anew.
std::string fresh_class_name(const std::string& stem) {
  // One counter serves every stem, so suffixes keep growing across stems: a first call with
  // "gdi_paint_test" gives "gdi_paint_test_0", and a later call with "gdi_click_test" gives
  // "gdi_click_test_1".
  static int made = 0;
  return stem + "_" + std::to_string(made++);
}

// Only this procedure's address is used: the test compares it with the procedure the window class
// was given.
platform::LResult other_proc(platform::Hwnd, unsigned, platform::WParam, platform::LParam) { return 7; }

class GdiWindowTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // Class numbers come from this global count. Without the reset, windows built by earlier tests
    // would shift "win_0" and reach the class limit early.
    gdi_window_count = 0;
    // The rectangle that RectangleComesFromWinApp reads back. The test that needs other keys
    // writes its own text over this.
    write_config("[WIN_APP]\nrectL=15\nrectT=25\nrectR=300\nrectB=200\n");
  }
  void write_config(const std::string& text) { test_support::write_file(dir.file("eng_config.cfi"), text); }
  TempDir dir;
};

// Each window takes a number from the count when it is built, whether or not it is given a class
// name.
TEST_F(GdiWindowTest, UnnamedWindowsGetNumberedClassesAndGivenNamesCountToo) {
  GdiWindow first(nullptr, nullptr, nullptr);
  GdiWindow second(nullptr, "Debug okno", nullptr);
  // The given name still uses up number 2, so the next unnamed window is "win_3", not "win_2".
  GdiWindow named(nullptr, nullptr, "muj_debug");
  GdiWindow fourth(nullptr, nullptr, nullptr);
  EXPECT_EQ(first.get_class_name(), "win_0");
  EXPECT_EQ(second.get_class_name(), "win_1");
  EXPECT_EQ(named.get_class_name(), "muj_debug");
  EXPECT_EQ(fourth.get_class_name(), "win_3");
  EXPECT_EQ(gdi_window_count, 4);
  EXPECT_EQ(first.get_title(), "Engine Base Code by Olvo");
  EXPECT_EQ(second.get_title(), "Debug okno");
  EXPECT_EQ(first.get_inactive_title(), "z Z z");
  EXPECT_EQ(first.get_window_class().class_name, "win_0");
  EXPECT_EQ(first.get_window_class().style, platform::CS_HREDRAW | platform::CS_VREDRAW);
}

TEST_F(GdiWindowTest, TheTenthClassIsTheLastAndLaterWindowsKeepAnEmptyOne) {
  std::vector<std::unique_ptr<GdiWindow>> windows;
  // With the count reset to 0, these windows use numbers 0 to MAX_GDI_WINDOWS - 1. The test
  // expects the last one to be "win_9".
  for (int i = 0; i < MAX_GDI_WINDOWS; ++i) windows.emplace_back(new GdiWindow(nullptr, nullptr, nullptr));
  EXPECT_EQ(windows.back()->get_class_name(), "win_9");
  // Past the limit, the given class name and title are both dropped, and the count does not grow.
  GdiWindow eleventh(nullptr, "ignored title", "ignored_name");
  EXPECT_EQ(eleventh.get_class_name(), "");
  EXPECT_EQ(eleventh.get_window_class().class_name, "");
  EXPECT_EQ(eleventh.get_title(), "Engine Base Code by Olvo") << "a title is taken only with the class";
  EXPECT_EQ(gdi_window_count, MAX_GDI_WINDOWS);
}

TEST_F(GdiWindowTest, RectangleComesFromWinApp) {
  GdiWindow window(nullptr, nullptr, nullptr);
  // rectL and rectT give x and y. rectR and rectB come back unchanged as width and height (300 and
  // 200), not as right minus left and bottom minus top (285 and 175).
  EXPECT_EQ(window.get_x(), 15);
  EXPECT_EQ(window.get_y(), 25);
  EXPECT_EQ(window.get_width(), 300);
  EXPECT_EQ(window.get_height(), 200);
}

// Keys of another section are not read; the missing ones keep 0, 0, 320, 240.
TEST_F(GdiWindowTest, MissingKeysKeepTheDefaultRectangle) {
  // engine_config is shared across tests. Replacing it with a fresh reader for the same file name
  // drops values read earlier, so the [WIN_APP] rectangle from SetUp cannot carry over.
  engine_config = ConfigFile(engine_config.get_file_name());  // the shared reader forgets earlier loads
  // The rectangle keys sit only under [GL_APP], and [WIN_APP] is empty.
  write_config("[WIN_APP]\n[GL_APP]\nrectL=15\nrectT=25\nrectR=300\nrectB=200\n");
  GdiWindow window(nullptr, nullptr, nullptr);
  EXPECT_EQ(window.get_x(), 0);
  EXPECT_EQ(window.get_y(), 0);
  EXPECT_EQ(window.get_width(), 320);
  EXPECT_EQ(window.get_height(), 240);
}

TEST_F(GdiWindowTest, TheGivenProcedureReplacesTheDefault) {
  GdiWindow own(other_proc, nullptr, nullptr);
  GdiWindow plain(nullptr, nullptr, nullptr);
  EXPECT_EQ(own.get_window_class().proc, &other_proc);
  EXPECT_EQ(plain.get_window_class().proc, &GdiWindow::default_window_proc);
}

TEST_F(GdiWindowTest, AnEleventhWindowFailsWithTheRegistrationReport) {
  // The child program builds eleven windows in the temporary folder, which holds the settings
  // file.
  const test_support::ChildResult result = test_support::run_child(
      test_support::child_program("child_gdi_window"), {"eleventh"}, dir.path(), {{"DRAVIK_MESSAGE_BOX", "ok"}});
  EXPECT_EQ(result.exit_status, 1) << result.output;
  // The eleventh window got the empty class name. Registering it fails, so the child never reaches
  // "created".
  EXPECT_NE(result.output.find("built 11, last class ''"), std::string::npos) << result.output;
  EXPECT_EQ(result.output.find("created"), std::string::npos) << result.output;
  const std::string errors = test_support::read_file(dir.file("cerr.txt"));
  // The report's text after "L :" is empty: the empty class name.
  EXPECT_NE(errors.find("  4 :error konec(1) T :Nepodařilo se zaregistrovat třídu L :\n"), std::string::npos) << errors;
}

TEST_F(GdiWindowTest, AMissingSettingsFileEndsTheProgramInTheConstructor) {
  // SetUp has already written the settings file, so it is removed here. The constructor is then
  // what ends the child, before "constructed" is printed.
  std::remove(dir.file("eng_config.cfi").c_str());
  const test_support::ChildResult result = test_support::run_child(
      test_support::child_program("child_gdi_window"), {"noconfig"}, dir.path(), {{"DRAVIK_MESSAGE_BOX", "ok"}});
  EXPECT_EQ(result.exit_status, 1) << result.output;
  EXPECT_EQ(result.output.find("constructed"), std::string::npos) << result.output;
  const std::string errors = test_support::read_file(dir.file("cerr.txt"));
  EXPECT_NE(errors.find("  0 :error konec(1) T :Chyba v programu L :Nemuzu nacist configuracni soubor"),
            std::string::npos)
      << errors;
}

// --- With a display -----------------------------------------------------------

void pump_messages() {
  platform::Msg msg;
  // Twenty passes, each draining the queue, so messages posted while others are handled are
  // dispatched too.
  for (int round = 0; round < 20; ++round) {
    while (platform::peek_message(&msg)) {
      platform::translate_message(msg);
      platform::dispatch_message(msg);
    }
  }
}

// Bounding box of the dark pixels of the client area; false when there are none.
bool dark_box(platform::Hwnd hwnd, platform::Rect* box) {
  platform::Rect client;
  platform::get_client_rect(hwnd, &client);
  bool found = false;
  // Pixels that cannot be read count as not dark, and only the red channel is compared. The box's
  // right and bottom are exclusive: one dark pixel at (3, 4) gives {3, 4, 4, 5}.
  for (int y = client.top; y < client.bottom; ++y)
    for (int x = client.left; x < client.right; ++x) {
      std::uint8_t r = 255, g = 255, b = 255;
      if (!platform::read_window_pixel(hwnd, x, y, &r, &g, &b) || r >= 128) continue;
      // The first dark pixel sets the whole box, so whatever the caller passed in is never used in
      // the result.
      if (!found) *box = platform::Rect{x, y, x + 1, y + 1};
      found = true;
      box->left = std::min(box->left, x);
      box->top = std::min(box->top, y);
      box->right = std::max(box->right, x + 1);
      box->bottom = std::max(box->bottom, y + 1);
    }
  return found;
}

class GdiWindowDisplayTest : public GdiWindowTest {
 protected:
  void SetUp() override {
    // The skip comes before the base SetUp, so without a display no settings file is written.
    if (!test_support::display_available()) GTEST_SKIP() << "no display";
    GdiWindowTest::SetUp();
    setenv("DRAVIK_MESSAGE_BOX", "ok", 1);
    // Clearing the registry lets the size check below see only this test's window.
    gdi_window_registry.clear();
  }
};

TEST_F(GdiWindowDisplayTest, CreatedWindowShowsTheVersionTextCentred) {
  GdiWindow window(nullptr, "Debug okno", fresh_class_name("gdi_paint_test").c_str());
  // Clearing the records first means the text checked below comes from this window's own painting.
  platform::clear_text_out_records();
  ASSERT_TRUE(window.create());
  ASSERT_NE(window.get_hwnd(), nullptr);
  EXPECT_TRUE(platform::is_window(window.get_hwnd()));
  EXPECT_EQ(platform::get_window_text(window.get_hwnd()), "Debug okno");
  ASSERT_EQ(gdi_window_registry.size(), 1u);
  EXPECT_EQ(gdi_window_registry[0], &window);
  // The text is recorded during create itself, before any message is pumped.
  ASSERT_FALSE(platform::text_out_records().empty()) << "created windows are painted at once";
  EXPECT_EQ(platform::text_out_records().back().text, "Olvo Engine ver. 1.0.0.0");

  pump_messages();
  platform::Rect client;
  ASSERT_TRUE(platform::get_client_rect(window.get_hwnd(), &client));
  platform::Rect text;
  ASSERT_TRUE(dark_box(window.get_hwnd(), &text)) << "the text is on the surface";
  const int text_centre_x = (text.left + text.right) / 2;
  const int text_centre_y = (text.top + text.bottom) / 2;
  EXPECT_NEAR(text_centre_x, (client.right - client.left) / 2, 4);
  EXPECT_NEAR(text_centre_y, (client.bottom - client.top) / 2, 6);
  EXPECT_GT(text.right - text.left, 100) << "one line of some 24 characters";
  EXPECT_LT(text.bottom - text.top, 30) << "on one line";
  std::uint8_t r = 0, g = 0, b = 0;
  // Pixel (2, 2) lies in a corner, away from the centred text, so it shows the background.
  ASSERT_TRUE(platform::read_window_pixel(window.get_hwnd(), 2, 2, &r, &g, &b));
  EXPECT_EQ(r, 255);
  EXPECT_EQ(g, 255);
  EXPECT_EQ(b, 255) << "white background";
}

TEST_F(GdiWindowDisplayTest, LeftClickOnARegisteredWindowShowsItsClassName) {
  const std::string class_name = fresh_class_name("gdi_click_test");
  GdiWindow window(nullptr, nullptr, class_name.c_str());
  ASSERT_TRUE(window.create());
  pump_messages();
  const int boxes_before = platform::message_box_count();
  // Button 3 (right) must open no message box. The count check below allows exactly one box, the
  // one from the left click.
  platform::inject_mouse_button(window.get_hwnd(), 3, true, 20, 20);  // right: nothing
  platform::inject_mouse_button(window.get_hwnd(), 1, true, 20, 20);
  pump_messages();
  EXPECT_EQ(platform::message_box_count(), boxes_before + 1);
  // The box's caption is the class name, and its text is empty.
  EXPECT_EQ(platform::last_message_box().caption, class_name);
  EXPECT_EQ(platform::last_message_box().text, "");
  EXPECT_EQ(platform::last_message_box().flags, platform::MB_OK);
}

TEST_F(GdiWindowDisplayTest, DefaultProcedureAnswersOnlyForRegisteredWindows) {
  // A native window of a class using the default procedure, but not a GdiWindow.
  platform::WindowClass window_class;
  // The window class uses GdiWindow's default procedure, but the window is never added to
  // gdi_window_registry.
  window_class.proc = GdiWindow::default_window_proc;
  window_class.class_name = fresh_class_name("gdi_unlisted");
  ASSERT_TRUE(platform::register_class(window_class));
  platform::Hwnd hwnd =
      platform::create_window(0, window_class.class_name, "x", platform::WS_OVERLAPPEDWINDOW, 0, 0, 200, 100);
  ASSERT_NE(hwnd, nullptr);
  const int boxes_before = platform::message_box_count();
  // The default procedure answers 0 and opens no box for a window that is not in the registry.
  EXPECT_EQ(platform::send_message(hwnd, platform::WM_LBUTTONDOWN, 0, platform::make_lparam(5, 5)), 0);
  EXPECT_EQ(platform::message_box_count(), boxes_before);
  EXPECT_EQ(platform::send_message(hwnd, platform::WM_CREATE, 0, 0), 0);
  EXPECT_EQ(platform::send_message(hwnd, platform::WM_DESTROY, 0, 0), 0);
  EXPECT_TRUE(platform::is_window(hwnd)) << "WM_DESTROY itself destroys nothing";
  // WM_CLOSE is not handled by the default procedure. It falls through to the default handling,
  // which destroys the window, as the next check shows.
  platform::send_message(hwnd, platform::WM_CLOSE, 0, 0);
  EXPECT_FALSE(platform::is_window(hwnd)) << "other messages get the default handling";
}

}  // namespace
