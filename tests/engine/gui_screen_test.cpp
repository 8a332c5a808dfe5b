// The screen without drawing: mouse-button and hover dispatch (walk order,
// hits, focus), keys to the focused control, finding controls by id, the
// scaling from the 640 x 480 script space, clearing, and the screens' logs.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/core/string_util.h"
#include "engine/gui/gui_screen.h"
#include "tests/support/test_support.h"

using test_support::TempDir;

namespace {

// Writes every call it gets into a shared list.
class Probe : public GuiControl {
 public:
  // Takes the given id and rectangle with a zero tint; every override only appends "<name>
  // <event>" to the shared list, so tests compare the exact order of calls across controls.
  Probe(const std::string& id, float px, float py, float w, float h, std::vector<std::string>* calls)
      : GuiControl(id, px, py, w, h, 0, 0, 0), log(calls) {}
  void on_key(KeyStates) override { note("key"); }
  // %d prints the event's value; the tables below expect MOUSE_LEFT_DOWN as 0, MOUSE_RIGHT_DOWN as
  // 1, MOUSE_LEFT_DOUBLE as 3, MOUSE_LEFT_UP as 6 and MOUSE_MIDDLE_UP as 8.
  void on_mouse_button(MouseEvent e, int, int) override { note(format_string("button %d", e)); }
  void on_mouse_button_all(MouseEvent e, int, int) override { note(format_string("all %d", e)); }
  void on_hover(int, int) override { note("hover"); }
  void on_mouse_move(int, int) override { note("move"); }
  void on_mouse_leave() override { note("leave"); }
  void draw(bool focused) override { note(focused ? "draw focused" : "draw"); }

 private:
  void note(const std::string& what) { log->push_back(name + " " + what); }
  std::vector<std::string>* log;
};

class DispatchTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // Script order is PIC, BTN, TOP, OFF, HID, OVER, indices 0 to 5, which are what the dispatch
    // calls return for a hit.
    add("PIC", 0, 0, 100, 100);
    add("BTN", 10, 10, 50, 50)->enabled = false;  // a disabled button over the picture
    add("TOP", 200, 0, 50, 50);
    add("OFF", 400, 0, 50, 50)->enabled = false;  // disabled, over nothing
    add("HID", 200, 0, 50, 50)->visible = false;  // hidden, over TOP
    add("OVER", 50, 50, 100, 100);                // overlaps the picture's corner
  }
  // probes owns each Probe; screen.controls gets a non-owning pointer to it, appended last so the
  // reverse walks try it first.
  Probe* add(const std::string& id, float px, float py, float w, float h) {
    probes.push_back(std::make_unique<Probe>(id, px, py, w, h, &calls));
    screen.controls.push_back(probes.back().get());
    return probes.back().get();
  }
  // An empty name stands for no focus in the tables.
  GuiControl* by_name(const std::string& id) { return id.empty() ? nullptr : screen.get_control(id); }
  std::string focus_name() const { return screen.focused ? screen.focused->name : ""; }

  // Members are built in declaration order, so the temporary directory exists before the screen
  // opens its numbered log file.
  TempDir dir;
  GuiScreen screen;
  std::vector<std::unique_ptr<Probe>> probes;
  std::vector<std::string> calls;
};

std::vector<std::string> all_of(const std::vector<std::string>& names, int event) {
  std::vector<std::string> out;
  for (const std::string& n : names) out.push_back(n + format_string(" all %d", event));
  return out;
}

// Script order reversed: the control added last is tried first.
const std::vector<std::string> kWalk = {"OVER", "HID", "OFF", "TOP", "BTN", "PIC"};

}  // namespace

TEST_F(DispatchTest, MouseButtonTable) {
  struct Case {
    const char* what;
    MouseEvent event;
    int x, y;
    std::string focus_before;
    int result;
    std::string focus_after;
    std::vector<std::string> calls;
  };
  auto with = [](std::vector<std::string> v, const std::string& last) {
    v.push_back(last);
    return v;
  };
  // clang-format off
  const std::vector<Case> cases = {
      {"a disabled button over a picture", MOUSE_LEFT_DOWN, 20, 20, "TOP", 0, "PIC",
       with(all_of(kWalk, 0), "PIC button 0")},
      {"the later of two overlapping controls", MOUSE_LEFT_DOWN, 75, 75, "", 5, "OVER",
       {"OVER all 0", "OVER button 0"}},
      {"edges count as inside", MOUSE_LEFT_DOWN, 250, 50, "", 2, "TOP",
       with(all_of({"OVER", "HID", "OFF", "TOP"}, 0), "TOP button 0")},
      {"a disabled button over nothing", MOUSE_LEFT_DOWN, 420, 20, "PIC", -1, "", all_of(kWalk, 0)},
      {"a miss clears the focus", MOUSE_LEFT_DOWN, 1000, 1000, "PIC", -1, "", all_of(kWalk, 0)},
      {"right button", MOUSE_RIGHT_DOWN, 220, 20, "PIC", -1, "PIC", all_of(kWalk, 1)},
      {"middle up", MOUSE_MIDDLE_UP, 220, 20, "PIC", -1, "PIC", all_of(kWalk, 8)},
      {"left double click", MOUSE_LEFT_DOUBLE, 220, 20, "PIC", -1, "PIC", all_of(kWalk, 3)},
      {"left up focuses what it hits", MOUSE_LEFT_UP, 220, 20, "PIC", 2, "TOP",
       with(all_of({"OVER", "HID", "OFF", "TOP"}, 6), "TOP button 6")},
      {"a left up that misses keeps the focus", MOUSE_LEFT_UP, 1000, 1000, "PIC", -1, "PIC", all_of(kWalk, 6)},
  };
  // clang-format on
  for (const Case& c : cases) {
    // Left down and left up stop the walk at the first visible, enabled control containing the
    // point, edges included, send it on_mouse_button, focus it and return its index; each control
    // walked past, hidden or disabled, gets on_mouse_button_all first. Other events give every
    // control on_mouse_button_all only, return -1 and keep the focus. A left down that hits
    // nothing clears the focus; a left up keeps it.
    SCOPED_TRACE(c.what);
    screen.focused = by_name(c.focus_before);
    calls.clear();
    EXPECT_EQ(screen.on_mouse_button(c.event, c.x, c.y), c.result);
    EXPECT_EQ(focus_name(), c.focus_after);
    EXPECT_EQ(calls, c.calls);
  }
}

TEST_F(DispatchTest, HoverTable) {
  struct Case {
    int x, y;
    int result;
    std::vector<std::string> calls;
  };
  const std::vector<Case> cases = {
      // A disabled control is hovered; a hidden one is passed over.
      {20, 20, 1, {"OVER move", "HID move", "OFF move", "TOP move", "BTN move", "BTN hover"}},
      {220, 20, 2, {"OVER move", "HID move", "OFF move", "TOP move", "TOP hover"}},
      {75, 75, 5, {"OVER move", "OVER hover"}},
      {1000, 1000, -1, {"OVER move", "HID move", "OFF move", "TOP move", "BTN move", "PIC move"}},
  };
  // on_mouse_move sends on_mouse_move to each control in walk order and, at the first visible
  // control containing the point, on_hover too, then stops and returns its index; a miss returns
  // -1. The focus never changes.
  screen.focused = by_name("PIC");
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.x) + "," + std::to_string(c.y));
    calls.clear();
    EXPECT_EQ(screen.on_mouse_move(c.x, c.y), c.result);
    EXPECT_EQ(calls, c.calls);
    EXPECT_EQ(focus_name(), "PIC");
  }
}

// Every control hears that the cursor left, hidden and disabled ones too, in
// script order; the focus stays.
TEST_F(DispatchTest, ClearHoverTellsEveryControl) {
  screen.focused = by_name("TOP");
  screen.clear_hover();
  EXPECT_EQ(calls,
            (std::vector<std::string>{"PIC leave", "BTN leave", "TOP leave", "OFF leave", "HID leave", "OVER leave"}));
  EXPECT_EQ(focus_name(), "TOP");
}

TEST_F(DispatchTest, KeysGoToTheFocusedControlOnly) {
  // With no focus, on_key calls nothing; a disabled focused control still gets the keys.
  KeyStates keys = {};
  screen.on_key(keys);
  EXPECT_TRUE(calls.empty());
  screen.focused = by_name("BTN");
  screen.on_key(keys);
  EXPECT_EQ(calls, (std::vector<std::string>{"BTN key"}));
  std::vector<std::string> elsewhere_calls;
  Probe elsewhere("ELSE", 0, 0, 1, 1, &elsewhere_calls);
  screen.focused = &elsewhere;  // a control that this screen does not hold
  calls.clear();
  // The keys reach the focus only when it is among the screen's controls.
  screen.on_key(keys);
  EXPECT_TRUE(calls.empty());
  EXPECT_TRUE(elsewhere_calls.empty());
}

TEST_F(DispatchTest, FindControlByExactId) {
  EXPECT_EQ(screen.find_control("TOP"), 2);
  EXPECT_EQ(screen.get_control("TOP"), probes[2].get());
  // Ids match whole and case-sensitively; a miss gives GUI_NO_CONTROL from find_control and
  // nullptr from get_control.
  for (const char* missing : {"top", "TO", "TOPS", "", "TOP "}) {
    EXPECT_EQ(screen.find_control(missing), GUI_NO_CONTROL) << missing;
    EXPECT_EQ(screen.get_control(missing), nullptr) << missing;
  }
  // With a duplicate id the earlier control, at index 2, is still the one found.
  add("TOP", 0, 0, 1, 1);
  EXPECT_EQ(screen.find_control("TOP"), 2);
}

TEST_F(DispatchTest, ClearDropsEverything) {
  screen.focused = by_name("PIC");
  screen.descriptions.emplace_back();
  screen.clear();
  EXPECT_TRUE(screen.controls.empty());
  EXPECT_TRUE(screen.descriptions.empty());
  EXPECT_EQ(screen.focused, nullptr);
  // With no controls left, a left down walks nothing, calls no probe and returns -1.
  EXPECT_EQ(screen.on_mouse_button(MOUSE_LEFT_DOWN, 20, 20), -1);
  EXPECT_TRUE(calls.empty());
}

TEST(GuiScreenEmpty, AnswersNothing) {
  TempDir dir;
  GuiScreen screen;
  // find_control's miss value, -2, differs from the -1 the mouse calls return when nothing is hit;
  // screen_width stays 0 until set_screen_size.
  EXPECT_EQ(screen.find_control("ID_BUTTON1"), -2);
  EXPECT_EQ(screen.get_control("ID_BUTTON1"), nullptr);
  EXPECT_EQ(screen.on_mouse_button(MOUSE_LEFT_DOWN, 0, 0), -1);
  EXPECT_EQ(screen.on_mouse_button(MOUSE_LEFT_UP, 0, 0), -1);
  EXPECT_EQ(screen.on_mouse_move(0, 0), -1);
  KeyStates keys = {};
  screen.on_key(keys);
  EXPECT_EQ(screen.screen_width, 0.0f);
  EXPECT_EQ(screen.focused, nullptr);
}

TEST(GuiScreenScaling, FromTheScriptSpaceToTheWindow) {
  TempDir dir;
  struct Case {
    float width, height;
    RectF rect;
    int x, y;
  };
  // Each axis scales by its own factor, width / 640 and height / 480. At 1024 x 768 both are 1.6,
  // so (100, 100, 64, 48) becomes (160, 160, 102.4, 76.8); at 640 x 600 only y and height grow, by
  // 1.25.
  const std::vector<Case> cases = {
      {1024, 768, {160, 160, 102.4f, 76.8f}, 160, 160},
      {640, 480, {100, 100, 64, 48}, 100, 100},
      {0, 0, {0, 0, 0, 0}, 0, 0},
      {640, 600, {100, 125, 64, 60}, 100, 125},
      {800, 480, {125, 100, 80, 48}, 125, 100},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.width) + "x" + std::to_string(c.height));
    GuiScreen screen;
    // The 0 x 0 case skips set_screen_size, so a screen never sized scales everything to 0.
    if (c.width > 0) screen.set_screen_size(c.width, c.height);
    const RectF r = screen.scale_rect(100, 100, 64, 48);
    EXPECT_NEAR(r.x, c.rect.x, 1e-3);
    EXPECT_NEAR(r.y, c.rect.y, 1e-3);
    EXPECT_NEAR(r.width, c.rect.width, 1e-3);
    EXPECT_NEAR(r.height, c.rect.height, 1e-3);
    EXPECT_EQ(screen.scale_x(100), c.x);
    EXPECT_EQ(screen.scale_y(100), c.y);
  }
}

TEST(GuiScreenLogs, EachScreenNumbersItsOwnLog) {
  TempDir dir;
  // gui_log_counter is a global that each new screen advances by one, naming its log
  // GuiLog<counter>.txt; starting from its current value keeps the test independent of screens
  // made earlier.
  const int first = gui_log_counter;
  std::vector<std::string> names;
  {
    // The screens live only in this block, so all eight are destroyed before their log files are
    // read below, each expected to end with "end.".
    std::vector<std::unique_ptr<GuiScreen>> screens;
    for (int i = 0; i < 8; ++i) {
      screens.push_back(std::make_unique<GuiScreen>());
      names.push_back(format_string("GuiLog%d.txt", first + i));
      EXPECT_EQ(screens.back()->log.get_name(), names.back());
    }
  }
  EXPECT_EQ(gui_log_counter, first + 8);
  for (const std::string& n : names) {
    const std::vector<std::string> lines = test_support::read_lines("Data/Log/" + n);
    ASSERT_FALSE(lines.empty()) << n;
    EXPECT_EQ(lines.front(), "Start log file(Olvo Dravik) name : " + n + " ...OK");
    EXPECT_EQ(lines.back(), "end.");
  }
}
