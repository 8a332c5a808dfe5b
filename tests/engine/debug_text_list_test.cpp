// The debug line list: where its lines are painted, what a switched-off list
// does, and the repaint of an attached window.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/debug/debug_text_list.h"
#include "engine/platform/gdi_paint.h"
#include "engine/platform/window_system.h"
#include "tests/support/test_support.h"

namespace {

using platform::text_out_records;

std::vector<std::string> numbered_lines(int count) {
  std::vector<std::string> lines;
  for (int i = 0; i < count; ++i) lines.push_back("line " + std::to_string(i));
  return lines;
}

class DebugTextListTest : public ::testing::Test {
 protected:
  void SetUp() override { platform::clear_text_out_records(); }
  DebugTextList list;
};

TEST_F(DebugTextListTest, StartsEnabledWithoutLinesOrWindow) {
  EXPECT_TRUE(list.enabled);
  EXPECT_TRUE(list.lines.empty());
  EXPECT_EQ(list.window, nullptr);
}

// Line i lies at y 20 i minus the scroll, so the last ten lines stay in view;
// the lines above them lie wholly above the window and are not drawn (with 12
// lines, line 0 would lie at y -40).
TEST_F(DebugTextListTest, ScrollsSoTheLastTenLinesStayInViewAndDrawsOnlyThose) {
  struct Case {
    int count;
    int first_drawn;  // the first line in view
  };
  const Case cases[] = {{1, 0}, {10, 0}, {11, 1}, {12, 2}, {30, 20}, {1000, 990}};
  for (const Case& c : cases) {
    platform::clear_text_out_records();
    list.lines = numbered_lines(c.count);
    list.draw(nullptr);
    const auto& records = text_out_records();
    ASSERT_EQ(records.size(), static_cast<std::size_t>(c.count - c.first_drawn)) << c.count << " lines";
    const int scroll = c.count > 10 ? 20 * c.count - 200 : 0;
    for (std::size_t k = 0; k < records.size(); ++k) {
      const int i = c.first_drawn + static_cast<int>(k);
      EXPECT_EQ(records[k].x, 10);
      EXPECT_EQ(records[k].y, 20 * i - scroll) << "line " << i << " of " << c.count;
      EXPECT_EQ(records[k].text, list.lines[i]);
    }
    EXPECT_EQ(records.front().y, 0);
    EXPECT_EQ(records.back().y, 20 * (c.count - 1) - scroll);
  }
}

TEST_F(DebugTextListTest, AddNumberAppendsTheDecimalDirectlyAfterTheText) {
  list.add_line("Skript nacten");
  list.add_number("mana: ", 42);
  list.add_number("x", -7);
  list.add_number("", 0);
  const std::vector<std::string> expected = {"Skript nacten", "mana: 42", "x-7", "0"};
  EXPECT_EQ(list.lines, expected);
}

TEST_F(DebugTextListTest, ASwitchedOffListAddsAndPaintsNothing) {
  list.add_line("kept");
  list.enabled = false;
  list.add_line("dropped");
  list.add_number("dropped", 42);
  EXPECT_EQ(list.lines, std::vector<std::string>{"kept"});
  list.draw(nullptr);
  EXPECT_TRUE(text_out_records().empty());
  list.enabled = true;
  list.draw(nullptr);
  EXPECT_EQ(text_out_records().size(), 1u);
}

TEST_F(DebugTextListTest, TheOneGlobalListIsThere) {
  EXPECT_TRUE(debug_text_list.enabled);
  EXPECT_EQ(debug_text_list.window, nullptr);
}

// --- With a real window -------------------------------------------------------

int paint_messages = 0;
DebugTextList* painted_list = nullptr;

platform::LResult list_window_proc(platform::Hwnd hwnd, unsigned message, platform::WParam wparam,
                                   platform::LParam lparam) {
  if (message == platform::WM_PAINT) {
    ++paint_messages;
    if (painted_list) painted_list->draw(hwnd);
    return 0;
  }
  return platform::def_window_proc(hwnd, message, wparam, lparam);
}

void pump_messages() {
  platform::Msg msg;
  while (platform::peek_message(&msg)) {
    platform::translate_message(msg);
    platform::dispatch_message(msg);
  }
}

// A plain window of its own class with the list's procedure, shown and painted once.
platform::Hwnd shown_window(const std::string& class_name, int width, int height) {
  platform::WindowClass window_class;
  window_class.proc = list_window_proc;
  window_class.class_name = class_name;
  // A class stays registered for the process: a case run again takes it up.
  if (!platform::is_class_registered(class_name) && !platform::register_class(window_class)) return nullptr;
  platform::Hwnd hwnd =
      platform::create_window(0, class_name, "Debug okno", platform::WS_OVERLAPPEDWINDOW, 0, 0, width, height);
  if (hwnd) platform::show_window(hwnd, platform::SW_SHOW);
  pump_messages();
  return hwnd;
}

bool dark_pixel_in(platform::Hwnd hwnd, int left, int top, int right, int bottom) {
  for (int y = top; y < bottom; ++y)
    for (int x = left; x < right; ++x) {
      std::uint8_t r = 255, g = 255, b = 255;
      if (platform::read_window_pixel(hwnd, x, y, &r, &g, &b) && r < 128 && g < 128 && b < 128) return true;
    }
  return false;
}

TEST_F(DebugTextListTest, AnAttachedWindowIsRepaintedWithTheLines) {
  if (!test_support::display_available()) GTEST_SKIP() << "no display";
  const platform::Hwnd hwnd = shown_window("debug_list_test", 320, 240);
  ASSERT_NE(hwnd, nullptr);
  painted_list = &list;
  paint_messages = 0;

  list.add_line("nothing attached yet");
  pump_messages();
  EXPECT_EQ(paint_messages, 0) << "no window: lines are only collected";

  list.window = hwnd;
  list.add_line("Olvo");
  pump_messages();
  EXPECT_GE(paint_messages, 1);
  EXPECT_TRUE(dark_pixel_in(hwnd, 10, 20, 60, 40)) << "the second line is drawn at y 20";
  EXPECT_FALSE(dark_pixel_in(hwnd, 10, 60, 100, 100)) << "below the lines the background stays white";

  // Twelve lines: the first two scroll out of view, the last sits at y 180.
  for (int i = 0; i < 10; ++i) list.add_number("radek ", i);
  pump_messages();
  EXPECT_TRUE(dark_pixel_in(hwnd, 10, 180, 60, 200));
  EXPECT_FALSE(dark_pixel_in(hwnd, 10, 205, 100, 240));

  // Many lines at once: their repaint requests merge into one paint, which
  // draws only the ten lines in view.
  paint_messages = 0;
  platform::clear_text_out_records();
  for (int i = 0; i < 1000; ++i) list.add_number("hromada ", i);
  pump_messages();
  EXPECT_EQ(paint_messages, 1);
  EXPECT_EQ(text_out_records().size(), 10u);
  EXPECT_EQ(text_out_records().back().text, "hromada 999");

  painted_list = nullptr;
  platform::destroy_window(hwnd);
}

// A glyph adds its ink only: the blank corners of its box do not erase what the
// glyph before it drew, so a text drawn with one more letter is nowhere lighter.
TEST_F(DebugTextListTest, EachGlyphOnlyAddsInk) {
  if (!test_support::display_available()) GTEST_SKIP() << "no display";
  const platform::Hwnd hwnd = shown_window("debug_ink_test", 400, 300);
  ASSERT_NE(hwnd, nullptr);
  const std::string text = "fjrjTjyjVAWAffgjLT/j";
  auto grey = [&](int x, int y) {
    std::uint8_t r = 255, g = 255, b = 255;
    platform::read_window_pixel(hwnd, x, y, &r, &g, &b);
    return static_cast<int>(r);
  };
  int lighter = 0;
  for (std::size_t k = 1; k < text.size(); ++k) {
    platform::PaintDc dc = platform::get_paint_dc(hwnd);
    platform::text_out(dc, 10, 10, text.substr(0, k));
    platform::text_out(dc, 10, 40, text.substr(0, k + 1));
    platform::release_paint_dc(hwnd, dc);
    const platform::Point size = platform::text_extent(text.substr(0, k));
    for (int y = 0; y < size.y; ++y)
      for (int x = 0; x < size.x; ++x) lighter += grey(10 + x, 40 + y) > grey(10 + x, 10 + y) + 8;
  }
  EXPECT_EQ(lighter, 0) << "pixels that a later glyph made lighter";
  platform::destroy_window(hwnd);
}

}  // namespace
