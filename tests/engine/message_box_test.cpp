// Message boxes as they are built for the screen: the icon and the buttons of
// each kind, the caption as the title and the text as the message in UTF-8,
// the answers a test gives, and the line each box adds to the box log. Then
// every kind of box the engine shows, from its own caller.
#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/debug/gdi_window.h"
#include "engine/platform/message_box.h"
#include "engine/platform/win_types.h"
#include "engine/platform/window_system.h"
#include "engine/video/avi_player.h"
#include "engine/window/gl_window.h"
#include "tests/support/test_support.h"

using namespace platform;
using test_support::read_file;
using test_support::TempDir;
using test_support::write_file;

namespace {

const std::string kOk = "[OK: ok, Enter, Esc]";
const std::string kYesNo = "[Ano: yes, Enter] [Ne: no, Esc]";

// Every box of the test is answered, and recorded in the folder's box log.
class MessageBoxTest : public ::testing::Test {
 protected:
  void SetUp() override {
    setenv("DRAVIK_MESSAGE_BOX", "ok", 1);
    setenv("DRAVIK_MESSAGE_BOX_LOG", log.c_str(), 1);
  }
  void TearDown() override {
    unsetenv("DRAVIK_MESSAGE_BOX_LOG");
    setenv("DRAVIK_MESSAGE_BOX", "ok", 1);
  }
  TempDir dir;
  const std::string log = dir.file("boxes.txt");
};

// What a box shows, as a test expects it: its icon, its buttons, and the
// title and the message in UTF-8.
struct Shown {
  std::string icon;
  std::string buttons;
  std::string title;
  std::string message;
};

void expect_shown(const Shown& expected, const MessageBoxRecord& box) {
  EXPECT_EQ(expected.icon, box.icon);
  EXPECT_EQ(expected.buttons, box.buttons);
  EXPECT_EQ(expected.title, box.title);
  EXPECT_EQ(expected.message, box.message);
}

struct KindCase {
  unsigned flags;
  const char* icon;
  const std::string& buttons;
  int answers[3];  // to "ok", "yes" and "no"
};

// Caption and text in code page 1250 (this file's literals), each with
// letters of its own, so that a swap or a missed conversion shows.
const char* const kCaption = "Příliš žluťoučký kůň";
const char* const kText = "Úpěl ďábelské ódy";

// The kinds the programs show.
const KindCase kKinds[] = {
    {MB_OK | MB_ICONERROR, "error", kOk, {IDOK, IDOK, IDOK}},
    {MB_OK | MB_ICONEXCLAMATION, "warning", kOk, {IDOK, IDOK, IDOK}},
    {MB_OK, "information", kOk, {IDOK, IDOK, IDOK}},
    {MB_YESNO | MB_ICONEXCLAMATION, "warning", kYesNo, {IDYES, IDYES, IDNO}},
};

TEST_F(MessageBoxTest, EachKindIsBuiltWithItsIconAndButtonsAndAnsweredByItsKeys) {
  std::string lines;
  for (const KindCase& c : kKinds) {
    SCOPED_TRACE(c.flags);
    const char* const answers[] = {"ok", "yes", "no"};
    for (int i = 0; i < 3; ++i) {
      setenv("DRAVIK_MESSAGE_BOX", answers[i], 1);
      const int count = message_box_count();
      EXPECT_EQ(c.answers[i], message_box(kText, kCaption, c.flags)) << answers[i];
      ASSERT_EQ(count + 1, message_box_count());
      const MessageBoxRecord& box = last_message_box();
      expect_shown({c.icon, c.buttons, u8"Příliš žluťoučký kůň", u8"Úpěl ďábelské ódy"}, box);
      EXPECT_EQ(kText, box.text);
      EXPECT_EQ(kCaption, box.caption);
      EXPECT_EQ(c.flags, box.flags);
      lines += c.icon + ("\t" + c.buttons) + u8"\tPříliš žluťoučký kůň\tÚpěl ďábelské ódy\n";
    }
  }
  EXPECT_EQ(lines, read_file(log)) << "one line for every box, in order";
}

TEST_F(MessageBoxTest, TheLogWritesLineEndsTabsAndBackslashesOfTheTextAsEscapes) {
  message_box("one\ntwo\tthree \\ four", "A\tB", MB_OK | MB_ICONERROR);
  EXPECT_EQ("one\ntwo\tthree \\ four", last_message_box().message);
  EXPECT_EQ("error\t" + kOk + "\tA\\tB\tone\\ntwo\\tthree \\\\ four\n", read_file(log));
  EXPECT_EQ(read_file(log), describe_message_box(last_message_box()));
}

TEST_F(MessageBoxTest, WithoutTheLogVariableNoLogIsWritten) {
  unsetenv("DRAVIK_MESSAGE_BOX_LOG");
  message_box("text", "caption", MB_OK);
  EXPECT_FALSE(test_support::file_exists(log));
  EXPECT_EQ("text", last_message_box().message) << "the box itself is recorded in the program";
}

// ---------------------------------------------------------------- every kind of box, from its caller

// Windows are kept to the end of the program, as the program keeps its own.
template <typename T>
T* keep(T* object) {
  static std::vector<std::unique_ptr<T>> kept;
  kept.emplace_back(object);
  return object;
}

// The box each caller shows; the engine's own flags, texts and wiring. (The
// error reporter's box is seen with the reporter, in its own test.)
struct CallerCase {
  const char* name;
  std::function<void()> show;
  Shown shown;
};

const CallerCase kCallers[] = {
    {"a video stream that cannot be opened",
     [] {
       AviPlayer player;
       EXPECT_FALSE(player.open("missing.avi", 16, 16, 1));
     },
     {"warning", kOk, "Error", "Failed To Open The AVI Stream"}},
    {"a fullscreen mode the display lacks: the question",
     [] {
       setenv("DRAVIK_MESSAGE_BOX", "no", 1);
       EXPECT_FALSE(keep(new GlWindow(nullptr, nullptr))->create_gl_window(32, 1000, 700, true)) << "No gives up";
     },
     {"warning", kYesNo, "Dravik",
      "Tento mod neni podporovan vasi grafickou kartou. Zmente nastaveni v Setupu. \n Chcete spustit program v okne?"}},
    {"a window without its class: no device context",
     [] { EXPECT_FALSE(keep(new GlWindow(nullptr, nullptr))->create_gl_window(32, 320, 200, false)); },
     {"warning", kOk, "ERROR", "Can't Create A GL Device Context."}},
    {"a click on the debug window",
     [] {
       GdiWindow* window = keep(new GdiWindow(nullptr, nullptr, "box_test_window"));
       ASSERT_TRUE(window->create());
       send_message(window->get_hwnd(), WM_LBUTTONDOWN, 0, make_lparam(5, 5));
     },
     {"information", kOk, "box_test_window", ""}},
};

TEST_F(MessageBoxTest, EveryKindOfBoxOfTheEngineIsBuiltAsItsCallerAsks) {
  if (!test_support::display_available()) GTEST_SKIP() << "no display";
  ASSERT_TRUE(init_video());
  ASSERT_TRUE(write_file("eng_config.cfi", "[GL_APP]\nrectR=320\nrectB=200\n[WIN_APP]\nrectR=300\nrectB=200\n"));
  for (const CallerCase& c : kCallers) {
    SCOPED_TRACE(c.name);
    setenv("DRAVIK_MESSAGE_BOX", "ok", 1);
    const int count = message_box_count();
    c.show();
    ASSERT_EQ(count + 1, message_box_count()) << "one box";
    expect_shown(c.shown, last_message_box());
  }
}

}  // namespace
