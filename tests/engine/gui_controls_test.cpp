// The control logic that needs no drawing: button hover, leave and press,
// check box debounce, radio groups and their registry, and the slider's keys,
// press creep, dragging, limits and its guards against division by zero.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/gui/gui_button.h"
#include "engine/gui/gui_checkbox.h"
#include "engine/gui/gui_radio_button.h"
#include "engine/gui/gui_slider.h"
#include "engine/platform/win_types.h"
#include "tests/support/test_support.h"

namespace {

// Distinct texture names compared only by value: these tests make no GL context, so they only show
// which picture a control has picked.
constexpr GLuint kNormal = 11, kHover = 12, kPressed = 13;
constexpr GLuint kOff = 21, kOn = 22;

// From (10, 20) to (110, 70).
GuiButton make_button() { return GuiButton("ID_B", kNormal, kHover, kPressed, 10, 20, 100, 50, 255, 255, 255); }

// The thumb rectangle as a draw leaves it (x + (width - hod_arr) / max_arr * akt_arr).
void place_thumb(GuiSlider& s) {
  // For the slider used below (x 100, width 200, thumb 20, max_arr 100, akt_arr 50) this gives 100
  // + 180 / 100 * 50 = 190, as the drag test asserts.
  s.thumb_x = s.x + (s.width - s.thumb_width) / static_cast<float>(s.max_arr) * static_cast<float>(s.akt_arr);
  s.thumb_y = s.y;
  s.thumb_height = s.height;
}

class ControlsTest : public ::testing::Test {
 protected:
  // radio_registry and checkbox_debounce are globals shared by all controls; clearing them keeps
  // one test's registered buttons, pointers to its destroyed locals, and a held press out of the
  // next test.
  void SetUp() override {
    radio_registry.clear();
    checkbox_debounce = false;
  }
};

}  // namespace

TEST_F(ControlsTest, ButtonHoverLeaveAndPress) {
  GuiButton b = make_button();
  EXPECT_EQ(b.current, kNormal);
  b.on_hover(20, 30);
  EXPECT_TRUE(b.hover);
  EXPECT_EQ(b.current, kHover);
  EXPECT_EQ(b.hover_x, 20);
  EXPECT_EQ(b.hover_y, 30);
  b.on_mouse_move(110, 70);  // the far corner is still inside
  EXPECT_TRUE(b.hover);
  b.on_mouse_button(MOUSE_LEFT_DOWN, 20, 30);
  EXPECT_TRUE(b.pressed);
  // Only a left down presses; a right down or a left double click neither presses nor releases.
  b.on_mouse_button(MOUSE_RIGHT_DOWN, 20, 30);
  b.on_mouse_button(MOUSE_LEFT_DOUBLE, 20, 30);
  EXPECT_TRUE(b.pressed);
  b.on_mouse_move(110, 71);  // leaving ends the press as well as the hover
  EXPECT_FALSE(b.hover);
  EXPECT_FALSE(b.pressed);
  EXPECT_EQ(b.current, kNormal);
  b.on_mouse_button(MOUSE_LEFT_DOWN, 20, 30);
  b.on_mouse_button(MOUSE_LEFT_UP, 20, 30);
  EXPECT_FALSE(b.pressed);
}

// The cursor gone, wherever it went: as a move outside the button.
TEST_F(ControlsTest, ButtonLeftWithoutAPosition) {
  // An enabled button drops its press and returns to the normal picture on leaving; a disabled one
  // only loses the hover, keeping pressed and the pressed picture as they were.
  for (bool enabled : {true, false}) {
    SCOPED_TRACE(enabled);
    GuiButton b = make_button();
    b.on_hover(20, 30);
    b.pressed = true;
    b.current = kPressed;
    b.set_enabled(enabled);
    b.on_mouse_leave();
    EXPECT_FALSE(b.hover);
    EXPECT_EQ(!enabled, b.pressed);
    EXPECT_EQ(enabled ? kNormal : kPressed, b.current);
  }
}

TEST_F(ControlsTest, DisabledButtonIsHoveredButNeitherPressedNorRepainted) {
  GuiButton b = make_button();
  b.set_enabled(false);
  b.on_hover(20, 30);
  EXPECT_TRUE(b.hover);
  EXPECT_EQ(b.current, kNormal);
  b.on_mouse_button(MOUSE_LEFT_DOWN, 20, 30);
  EXPECT_FALSE(b.pressed);
  b.pressed = true;
  b.current = kPressed;
  b.on_mouse_move(0, 0);
  EXPECT_FALSE(b.hover);
  EXPECT_TRUE(b.pressed);
  EXPECT_EQ(b.current, kPressed);
}

TEST_F(ControlsTest, CheckboxTogglesOncePerPress) {
  struct Case {
    std::vector<MouseEvent> events;
    bool checked;
    bool debounce;
  };
  // Only a left down toggles, and only while the shared debounce is clear; it then sets the
  // debounce until a left up clears it. So down, up, down toggles twice, ending unchecked with the
  // debounce still held.
  const std::vector<Case> cases = {
      {{MOUSE_LEFT_DOWN}, true, true},
      {{MOUSE_LEFT_DOWN, MOUSE_LEFT_DOWN}, true, true},
      {{MOUSE_LEFT_DOWN, MOUSE_LEFT_DOWN, MOUSE_LEFT_UP}, true, false},
      {{MOUSE_LEFT_DOWN, MOUSE_LEFT_UP, MOUSE_LEFT_DOWN}, false, true},
      {{MOUSE_LEFT_DOWN, MOUSE_LEFT_UP, MOUSE_LEFT_DOWN, MOUSE_LEFT_UP}, false, false},
      {{MOUSE_LEFT_UP, MOUSE_RIGHT_DOWN, MOUSE_LEFT_DOUBLE}, false, false},
  };
  for (std::size_t i = 0; i < cases.size(); ++i) {
    SCOPED_TRACE(i);
    checkbox_debounce = false;
    GuiCheckbox box("ID_C", kOff, kOn, 0, 0, 10, 10, 255, 255, 255);
    for (MouseEvent e : cases[i].events) box.on_mouse_button(e, 5, 5);
    EXPECT_EQ(box.is_checked(), cases[i].checked);
    EXPECT_EQ(box.texture, cases[i].checked ? kOn : kOff);
    EXPECT_EQ(checkbox_debounce, cases[i].debounce);
  }
}

// The shared debounce starts clear: the first press of a fresh program (its
// own process, as the game starts) toggles the box.
TEST(CheckboxAtStart, TheProgramsFirstPressTogglesTheBox) {
  // The child program is expected to print "checked" and exit 0; a process of its own shows the
  // debounce's starting value, which tests in this process set and reset.
  const test_support::ChildResult result =
      test_support::run_child(test_support::child_program("child_checkbox_start"), {}, ".");
  EXPECT_EQ(result.exit_status, 0);
  EXPECT_EQ(result.output, "checked\n");
}

TEST_F(ControlsTest, DebounceIsSharedByAllCheckboxesAndPictureFollowsSetChecked) {
  GuiCheckbox first("ID_1", kOff, kOn, 0, 0, 10, 10, 255, 255, 255);
  GuiCheckbox second("ID_2", kOff, kOn, 0, 0, 10, 10, 255, 255, 255);
  first.on_mouse_button(MOUSE_LEFT_DOWN, 1, 1);
  // The first box's left down set the shared debounce, so the second box's down is ignored; the
  // second box's left up then clears it for every box.
  second.on_mouse_button(MOUSE_LEFT_DOWN, 1, 1);
  EXPECT_TRUE(first.is_checked());
  EXPECT_FALSE(second.is_checked());
  second.on_mouse_button(MOUSE_LEFT_UP, 1, 1);
  EXPECT_FALSE(checkbox_debounce);
  second.set_checked(true);
  EXPECT_EQ(second.texture, kOn);
  second.set_checked(false);
  EXPECT_EQ(second.texture, kOff);
}

TEST_F(ControlsTest, RadioGroupKeepsOneRegisteredButtonChecked) {
  GuiRadioButton a("ID_A", kOff, kOn, 0, 0, 10, 10, "LEVEL", 255, 255, 255);
  GuiRadioButton b("ID_B", kOff, kOn, 20, 0, 10, 10, "LEVEL", 255, 255, 255);
  GuiRadioButton never_registered("ID_N", kOff, kOn, 40, 0, 10, 10, "LEVEL", 255, 255, 255);
  GuiRadioButton other_case("ID_O", kOff, kOn, 60, 0, 10, 10, "level", 255, 255, 255);
  // set_checked changes only this button and registers nothing; set_checked_in_group registers the
  // button, as the registry size of 1 shows.
  never_registered.set_checked(true);
  other_case.set_checked_in_group(true);
  ASSERT_EQ(radio_registry.size(), 1u);

  // Each click checks the clicked button, unchecks the other registered buttons with exactly the
  // same group name, and leaves the clicked button in the registry twice more, duplicates kept.
  for (GuiRadioButton* clicked : {&b, &a}) {
    clicked->on_mouse_button(MOUSE_LEFT_DOWN, 1, 1);
    clicked->on_mouse_button(MOUSE_LEFT_UP, 1, 1);
  }
  EXPECT_TRUE(a.is_checked());
  EXPECT_EQ(a.texture, kOn);
  EXPECT_FALSE(b.is_checked());
  EXPECT_EQ(b.texture, kOff);
  EXPECT_TRUE(never_registered.is_checked());
  EXPECT_TRUE(other_case.is_checked());
  EXPECT_EQ(radio_registry, (std::vector<GuiRadioButton*>{&other_case, &b, &b, &a, &a}));

  b.set_checked_in_group(true);
  EXPECT_TRUE(b.is_checked());
  EXPECT_FALSE(a.is_checked());
  EXPECT_EQ(radio_registry.size(), 6u);
  b.set_checked_in_group(false);  // unchecks itself only, registers nothing
  EXPECT_FALSE(b.is_checked());
  EXPECT_EQ(radio_registry.size(), 6u);
  // Group names match case-sensitively: only other_case is unchecked, and never_registered,
  // outside the registry, stays checked.
  GuiRadioButton::uncheck_group("level");
  EXPECT_FALSE(other_case.is_checked());
  EXPECT_TRUE(never_registered.is_checked());
}

TEST_F(ControlsTest, SliderStartsInTheMiddleForMinusOne) {
  struct Case {
    int max_arr, akt_arr, expected;
  };
  // akt_arr -1 means max_arr / 2 in integer division, truncated toward zero: 7 gives 3, -7 gives
  // -3. Other starts, -2 included, are kept. The thumb's width is hod_arr; its height stays 0
  // until a draw.
  for (const Case& c : std::vector<Case>{{100, -1, 50}, {7, -1, 3}, {-7, -1, -3}, {100, 10, 10}, {100, -2, -2}}) {
    GuiSlider s("ID_S", 1, 2, 100, 50, 200, 20, c.max_arr, 20, c.akt_arr);
    EXPECT_EQ(s.akt_arr, c.expected) << c.max_arr << " " << c.akt_arr;
    EXPECT_EQ(s.thumb_width, 20.0f);
    EXPECT_EQ(s.thumb_height, 0.0f);
    EXPECT_EQ(s.texture, 1u);
    EXPECT_EQ((std::vector<int>{s.r, s.g, s.b}), (std::vector<int>{255, 255, 255}));
  }
}

TEST_F(ControlsTest, SliderArrowKeysStepWithoutLimit) {
  GuiSlider s("ID_S", 1, 2, 100, 50, 200, 20, 100, 20, -1);
  KeyStates keys = {};
  keys[platform::VK_RIGHT] = 1;
  // From the middle, 50, sixty passes with the right arrow reach 110: one step per call, past
  // max_arr with no clamp, and the held key is not cleared.
  for (int i = 0; i < 60; ++i) s.on_key(keys);
  EXPECT_EQ(s.akt_arr, 110);
  EXPECT_EQ(keys[platform::VK_RIGHT], 1);
  // With both arrows held the value stays; the left arrow alone then goes 120 steps down to -10,
  // below zero.
  keys[platform::VK_LEFT] = 1;
  s.on_key(keys);
  EXPECT_EQ(s.akt_arr, 110);
  keys[platform::VK_RIGHT] = 0;
  for (int i = 0; i < 120; ++i) s.on_key(keys);
  EXPECT_EQ(s.akt_arr, -10);
}

TEST_F(ControlsTest, SliderPressCreepsOneStepPerPassTowardsTheCursor) {
  GuiSlider s("ID_S", 1, 2, 100, 50, 200, 20, 100, 20, 50);  // 2 pixels per step
  s.on_mouse_button(MOUSE_LEFT_DOWN, 0, 0);
  ASSERT_TRUE(s.pressed);
  struct Step {
    int cx, value;
  };
  // Each move while pressed steps the value by one toward the cursor, however far away it is. At
  // 52 a cursor at 204 or 205 leaves it still, while 206 moves it to 53; cursors at 150 then bring
  // it down one step per move.
  for (const Step& step :
       std::vector<Step>{{250, 51}, {250, 52}, {204, 52}, {205, 52}, {206, 53}, {150, 52}, {150, 51}}) {
    s.on_mouse_move(step.cx, 60);
    EXPECT_EQ(s.akt_arr, step.value) << step.cx;
  }
  s.on_mouse_button(MOUSE_LEFT_UP, 0, 0);
  s.on_mouse_move(300, 60);
  EXPECT_EQ(s.akt_arr, 51);
}

TEST_F(ControlsTest, SliderDragFollowsTheCursorWithinItsLimits) {
  GuiSlider s("ID_S", 1, 2, 100, 50, 200, 20, 100, 20, 50);
  place_thumb(s);
  ASSERT_EQ(s.thumb_x, 190.0f);
  // on_mouse_button_all starts a drag only when the left down lands in the thumb's rectangle, here
  // 190..210 by 50..70 with its edges counted inside.
  s.on_mouse_button_all(MOUSE_LEFT_DOWN, 150, 55);  // on the track, off the thumb
  EXPECT_FALSE(s.dragging);
  s.on_mouse_button_all(MOUSE_LEFT_DOWN, 210, 70);  // the thumb's far corner
  EXPECT_TRUE(s.dragging);
  s.on_mouse_button(MOUSE_LEFT_DOWN, 210, 70);  // the screen calls this one after
  EXPECT_TRUE(s.pressed);
  struct Step {
    int cx, value;
  };
  // Each pass also creeps one step while pressed, before the drag sets the value;
  // a cursor not right of the slider leaves only the creep.
  for (const Step& step : std::vector<Step>{{200, 50}, {290, 100}, {1000000, 100}, {150, 22}, {100, 21}, {40, 20}}) {
    s.on_mouse_move(step.cx, 0);
    EXPECT_EQ(s.akt_arr, step.value) << step.cx;
  }
  // Even with the cursor left of the slider, the pass brings a value outside 0..max_arr back
  // inside: 130 ends at 100 and -4 at 0.
  s.akt_arr = 130;  // say, after the arrow keys
  s.on_mouse_move(50, 0);
  EXPECT_EQ(s.akt_arr, 100);
  s.akt_arr = -4;
  s.on_mouse_move(50, 0);
  EXPECT_EQ(s.akt_arr, 0);
  // A left up anywhere ends both the drag and the press, so the move after it changes nothing.
  s.on_mouse_button_all(MOUSE_LEFT_UP, -500, -500);
  EXPECT_FALSE(s.dragging);
  EXPECT_FALSE(s.pressed);
  s.on_mouse_move(290, 0);
  EXPECT_EQ(s.akt_arr, 0);
}

TEST_F(ControlsTest, SliderWithoutStepsOrRoomNeverDividesByZero) {
  struct Case {
    float width;
    int max_arr;
    int start;
    int after_drag;
  };
  const std::vector<Case> cases = {
      {200, 0, 0, 1},  // max_arr counts as 1: the far right is 1
      {200, -5, 0, 1},
      {20, 100, 40, 41},  // track as wide as the thumb: only the press creeps
      {10, 100, 40, 41},  // narrower still
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.width) + " " + std::to_string(c.max_arr));
    GuiSlider s("ID_S", 1, 2, 100, 50, c.width, 20, c.max_arr, 20, c.start);
    s.dragging = true;
    s.pressed = true;
    s.on_mouse_move(100000, 0);
    EXPECT_EQ(s.akt_arr, c.after_drag);
    // With the press gone but dragging still set, a cursor far left of the slider changes nothing,
    // so each value stays as the first move left it.
    s.pressed = false;
    s.on_mouse_move(-100000, 0);
    EXPECT_EQ(s.akt_arr, c.after_drag);
  }
}
