// Typing into an edit field by virtual-key codes: letter case, digits and other
// codes, Enter, Backspace, the length and line limits, which key entries are
// taken, and wrapping by the line widths of the last draw.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "engine/gui/gui_edit.h"
#include "engine/platform/win_types.h"

namespace {

// Also part of the wrap limit, together with the edit's x and width.
constexpr float kFontHeight = 16.0f;

// An edit 200 x 100 at (10, 20) whose last draw printed `lines` lines, each
// `right` pixels long as the font measures them.
GuiEdit make_edit(const std::string& text, int lines = 1, int right = 40) {
  // The edit is built at (10, 20), 200 x 100, with no font file; the tests feed the line count and
  // widths by hand.
  GuiEdit edit("ID_E", 10, 20, 200, 100, text, kFontHeight, nullptr, 0);
  // on_key reads these values of the last draw for the line limit and the wrapping, so they stand
  // in for a real draw.
  edit.font.line_count = lines;
  for (int i = 0; i < lines; ++i) edit.font.line_right[i] = right;
  return edit;
}

}  // namespace

TEST(GuiEditSetup, StartsWithItsTextAndItsBox) {
  GuiEdit edit = make_edit("abc");
  EXPECT_EQ(edit.typed, "abc");
  EXPECT_EQ(edit.text, "abc");
  EXPECT_EQ((std::vector<float>{edit.x, edit.y, edit.width, edit.height, edit.text_x, edit.text_y}),
            (std::vector<float>{10, 20, 200, 100, 0, 0}));
  EXPECT_EQ(edit.max_length, 255);
  EXPECT_EQ(edit.line_breaks, 0);
  EXPECT_EQ(edit.blink_counter, 0);
  EXPECT_EQ(edit.font.height, kFontHeight);
  EXPECT_EQ((std::vector<float>{edit.text_color.r, edit.text_color.g, edit.text_color.b}),
            (std::vector<float>{1, 0, 0}));
  EXPECT_TRUE(edit.enabled);
  EXPECT_TRUE(edit.visible);
}

TEST(GuiEditTyping, KeysTable) {
  struct Case {
    const char* what;
    std::string start;
    int line_breaks;
    int lines;  // printed by the last draw
    std::vector<int> keys;
    std::string typed;
    int line_breaks_after;
    std::vector<int> still_down;
  };
  // max_length is 255, so this text is already full.
  const std::string full(255, 'x');
  // clang-format off
  const std::vector<Case> cases = {
      {"letter", "abc", 0, 1, {'A'}, "abca", 0, {}},
      {"shifted letter", "abc", 0, 1, {'A', platform::VK_SHIFT}, "abcA", 0, {platform::VK_SHIFT}},
      {"digit", "abc", 0, 1, {'5'}, "abc5", 0, {}},
      {"digit with shift", "abc", 0, 1, {'5', platform::VK_SHIFT}, "abc5", 0, {platform::VK_SHIFT}},
      {"space", "abc", 0, 1, {platform::VK_SPACE}, "abc ", 0, {}},
      {"left arrow is a percent sign", "abc", 0, 1, {platform::VK_LEFT}, "abc%", 0, {}},
      {"keys in rising code order", "", 0, 1, {'B', '1', 'A'}, "1ab", 0, {}},
      {"codes above the letters", "", 0, 1, {platform::VK_NUMPAD0, 254}, "`\xfe", 0, {}},
      {"codes below 32 type nothing", "", 0, 1, {platform::VK_TAB, platform::VK_ESCAPE}, "", 0,
       {platform::VK_TAB, platform::VK_ESCAPE}},
      {"enter", "abc", 0, 1, {platform::VK_RETURN}, "abc\n", 1, {}},
      {"enter before the letters", "ab", 0, 1, {'C', platform::VK_RETURN}, "ab\nc", 1, {}},
      {"backspace", "abc", 0, 1, {platform::VK_BACK}, "ab", 0, {}},
      {"backspace after a line break", "ab\n", 1, 2, {platform::VK_BACK}, "a", 0, {}},
      {"backspace of a lone line break", "\n", 1, 2, {platform::VK_BACK}, "", 0, {}},
      {"backspace on nothing", "", 0, 1, {platform::VK_BACK}, "", 0, {platform::VK_BACK}},
      {"six lines fit a 100 pixel box", "a", 5, 6, {'B'}, "ab", 5, {}},
      {"a seventh line refuses", "a", 6, 7, {'B'}, "a", 6, {'B'}},
      {"255 characters refuse", full, 0, 1, {'B'}, full, 0, {'B'}},
      {"but Enter still breaks", full, 0, 1, {'B', platform::VK_RETURN}, full + "\n", 1, {'B'}},
  };
  // clang-format on
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    GuiEdit edit = make_edit(c.start, c.lines);
    // on_key counts lines by this counter, not by the "\n"s in the text, so each case sets it
    // separately.
    edit.line_breaks = c.line_breaks;
    KeyStates keys = {};
    // A key is down when its entry is 1; on_key clears the entries it uses.
    for (int k : c.keys) keys[k] = 1;
    edit.on_key(keys);
    EXPECT_EQ(edit.typed, c.typed);
    EXPECT_EQ(edit.line_breaks, c.line_breaks_after);
    std::vector<int> down;
    // Collects the keys still set after the call: refused keys and Shift stay, accepted ones are
    // cleared.
    for (int k = 0; k < 256; ++k)
      if (keys[k]) down.push_back(k);
    std::vector<int> expected = c.still_down;
    // down comes out in rising code order, so the expected keys are sorted to match.
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(down, expected);
  }
}

TEST(GuiEditTyping, AnAcceptedKeyShowsTheCaretAtOnce) {
  GuiEdit edit = make_edit("");
  KeyStates keys = {};
  keys[platform::VK_RETURN] = 1;
  // Enter alone leaves the caret counter at 0.
  edit.on_key(keys);
  EXPECT_EQ(edit.blink_counter, 0);
  keys['Q'] = 1;
  edit.on_key(keys);
  // A letter puts the counter at 41 at once.
  EXPECT_EQ(edit.blink_counter, 41);
}

TEST(GuiEditTyping, AutoRepeatTypesAgain) {
  GuiEdit edit = make_edit("");
  KeyStates keys = {};
  // Setting the entry again before each call counts as a new press, so each call types one "z".
  for (int i = 0; i < 3; ++i) {
    keys['Z'] = 1;
    edit.on_key(keys);
  }
  EXPECT_EQ(edit.typed, "zzz");
  // No entry was set again and the last call cleared it, so nothing is typed.
  edit.on_key(keys);
  EXPECT_EQ(edit.typed, "zzz");
}

TEST(GuiEditWrapping, ALineDrawnTooWideEndsAtTheNextKey) {
  // Limit 2 * 10 + 200 = 220, less the font height 16 and 5: wider than 199 wraps.
  struct Case {
    std::string start;
    int line_breaks;
    std::vector<int> rights;
    std::string typed;
    int line_breaks_after;
  };
  const std::vector<Case> cases = {
      {"abc", 0, {199}, "abcx", 0},
      {"abc", 0, {200}, "abcx\n", 1},  // the character that made it too wide stays on it
      {"a\nb", 1, {300, 150}, "a\nbx", 1},
      {"a\nb", 1, {300, 250}, "a\nbx\n", 2},
      {"a\nb", 0, {300, 250}, "a\nbx\n\n", 2},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.typed);
    // Each entry of rights is the measured right end of one drawn line; the last entry is the line
    // being typed.
    GuiEdit edit = make_edit(c.start, static_cast<int>(c.rights.size()));
    for (std::size_t i = 0; i < c.rights.size(); ++i) edit.font.line_right[i] = c.rights[i];
    edit.line_breaks = c.line_breaks;
    KeyStates keys = {};
    keys['X'] = 1;
    // With the 220 - 16 - 5 = 199 limit, a right end of 199 leaves "abcx" on its line, while 200
    // adds a "\n" after the "x".
    edit.on_key(keys);
    EXPECT_EQ(edit.typed, c.typed);
    EXPECT_EQ(edit.line_breaks, c.line_breaks_after);
  }
}
