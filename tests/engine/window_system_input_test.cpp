// Input and the timer as the X server delivers them to the application
// window: real key, button and pointer events made with xdotool, other
// keyboard layouts set with setxkbmap, and the window timer under frames
// slower than 30 ms.
#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include <GL/gl.h>
#include <SDL.h>

#include "engine/platform/clock.h"
#include "engine/platform/window_system.h"
#include "engine/render/mouse_cursor.h"
#include "engine/window/gl_window.h"
#include "tests/support/gl_test_context.h"
#include "tests/support/gl_window_close.h"
#include "tests/support/test_support.h"

using namespace platform;
using test_support::command_output;
using test_support::TempDir;
using test_support::write_file;

namespace {

std::vector<int> mouse_codes;
std::vector<WParam> key_downs;  // the keys of the WM_KEYDOWN messages dispatched
int timer_calls = 0;

void recording_mouse(int code, int, int) { mouse_codes.push_back(code); }
void counting_timer() { ++timer_calls; }
void no_keys(KeyStates) {}

bool has_tool(const char* name) { return !command_output(std::string("command -v ") + name).empty(); }

// Runs an xdotool or setxkbmap command line; the program is not pumping meanwhile.
void x_command(const std::string& command) { command_output("timeout 10 " + command + " 2>&1"); }

using Clock = std::chrono::steady_clock;

class XInputTest : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!test_support::display_available()) GTEST_SKIP() << "no display";
    ASSERT_TRUE(init_video()) << "a display is there, but no video";
    if (!has_tool("xdotool") || !has_tool("setxkbmap")) GTEST_SKIP() << "no xdotool or setxkbmap";
    mouse_codes.clear();
    key_downs.clear();
    timer_calls = 0;
    write_file("eng_config.cfi", "[GL_APP]\nrectR=200\nrectB=150\nbpp=24\n");
    // As the program starts: no window made, no message waiting.
    gl_window_count = 0;
    timer_start_pending = true;
    reset_message_queue();
  }
  // The case's windows go with it: one left open would take the focus, the
  // messages and the timer's start meant for the next case's.
  void TearDown() override {
    for (GlWindow* window : windows) test_support::close_gl_window(window);
    windows.clear();
  }

  // An application window with its X id, kept to the end of the case (the
  // registry points at it, as at the program's own window); of a class of its
  // own, since a class stays registered for the process.
  struct Shown {
    GlWindow* window = nullptr;
    std::string x_id;
  };
  Shown show_window(const std::string& name, unsigned timer_ms = 0) {
    static int made = 0;
    const std::string class_name = "input_test_" + std::to_string(made++);
    auto* window = new GlWindow(nullptr, class_name.c_str());
    windows.push_back(window);
    window->on_mouse = recording_mouse;
    window->on_timer = counting_timer;
    window->on_keys = no_keys;
    window->timer_interval_ms = timer_ms;
    EXPECT_TRUE(window->create());
    set_window_text(window->get_hwnd(), name);
    std::string id;
    pump_until([&] {
      id = command_output("xdotool search --name '^" + name + "$' 2>/dev/null | head -1");
      return !id.empty();
    });
    EXPECT_FALSE(id.empty()) << name << " never appeared";
    return Shown{window, id.substr(0, id.find('\n'))};
  }

  // Dispatches what arrives for ms milliseconds, or until done() holds.
  static bool pump_for(int ms, const std::function<bool()>& done = nullptr) {
    const auto end = Clock::now() + std::chrono::milliseconds(ms);
    while (Clock::now() < end) {
      Msg msg;
      while (peek_message(&msg)) {
        if (msg.message == WM_KEYDOWN) key_downs.push_back(msg.wparam);
        dispatch_message(msg);
      }
      if (done && done()) return true;
      std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    return done && done();
  }
  // Until done() holds; the clock only ends a wait that would never end.
  static bool pump_until(const std::function<bool()>& done) {
    return pump_for(test_support::HANG_SECONDS * 1000, done);
  }

  // What the keys of the letters and digits give on the layout SDL has now.
  static std::vector<SDL_Keycode> layout_keys() {
    std::vector<SDL_Keycode> keys;
    for (int sc = SDL_SCANCODE_A; sc <= SDL_SCANCODE_0; ++sc) keys.push_back(SDL_GetKeyFromScancode(SDL_Scancode(sc)));
    return keys;
  }
  // Sets another keyboard layout and waits until SDL has taken it up.
  static void set_layout(const std::string& layout) {
    const std::vector<SDL_Keycode> before = layout_keys();
    x_command("setxkbmap " + layout);
    EXPECT_TRUE(pump_until([&] { return layout_keys() != before; })) << layout;
  }

  static void focus(const Shown& shown) {
    x_command("xdotool windowfocus --sync " + shown.x_id);
    // SDL reports a focus change about 200 ms after the server.
    pump_until([&] { return !shown.window->inactive; });
    pump_for(300);
  }

  TempDir dir;
  std::vector<GlWindow*> windows;
};

TEST_F(XInputTest, AKeyHeldAcrossAFocusChangeStaysDownUntilReleasedInTheWindow) {
  const Shown game = show_window("input game");
  const Shown other = show_window("input other");
  focus(game);
  ASSERT_FALSE(game.window->inactive);
  x_command("xdotool keydown a");
  ASSERT_TRUE(pump_until([&] { return game.window->keys['A'] == 1; }));

  focus(other);
  EXPECT_TRUE(game.window->inactive);
  EXPECT_EQ(1, game.window->keys['A']) << "the release SDL makes up on focus loss is not passed on";
  x_command("xdotool keyup a");
  pump_for(300);
  EXPECT_EQ(1, game.window->keys['A']) << "the real release went to the other window";
  EXPECT_EQ(0, other.window->keys['A']);

  focus(game);
  x_command("xdotool key a");
  EXPECT_TRUE(pump_until([&] { return game.window->keys['A'] == 0; }));
}

// Tests hold keys over slow frames: the test display must not repeat them.
TEST_F(XInputTest, AKeyHeldForTwoSecondsGoesDownOnce) {
  const Shown game = show_window("input hold");
  focus(game);
  key_downs.clear();
  x_command("xdotool keydown a");
  pump_for(2000);
  x_command("xdotool keyup a");
  pump_until([&] { return game.window->keys['A'] == 0; });
  EXPECT_EQ(std::vector<WParam>{'A'}, key_downs) << "the display repeats a held key";
}

// -1 before the window's span on an axis, 0 within it, 1 past it.
int side(int v, int size) { return v < 0 ? -1 : v >= size ? 1 : 0; }

TEST_F(XInputTest, ThePointerIsFollowedWithoutAClickInsideAndOutsideTheWindow) {
  write_file("eng_config.cfi", "[GL_APP]\nrectL=300\nrectT=200\nrectR=200\nrectB=150\nbpp=24\n");
  const Shown game = show_window("input pointer");
  focus(game);
  Rect client;
  ASSERT_TRUE(get_client_rect(game.window->get_hwnd(), &client));
  const std::string to = "mousemove --window " + game.x_id + " -- ";
  struct Step {
    std::string xdotool;
    int x, y;                   // where the pointer is, in client pixels
    bool exact;                 // else it is only known to be outside, on that side
    int width = 0, height = 0;  // the client size the step gives, once the window has taken it (0: as it was)
  };
  // SDL's global pointer position stays at a click while the pointer is warped
  // (xdotool mousemove, remote desktops); device motion (mousemove_relative)
  // renews it.
  const Step steps[] = {
      {to + "60 50 click 1", 60, 50, true},
      {to + "120 80", 120, 80, true},
      {to + "3 140", 3, 140, true},
      {"mousemove_relative -- 10 -100", 13, 40, true},
      {to + "-200 -100", -200, -100, false},
      {"mousemove_relative -- -20 -10", -220, -110, true},
      // A window event while the pointer is out leaves it where it is.
      {"windowsize " + game.x_id + " 210 160", -220, -110, true, 210, 160},
      {to + "50 60", 50, 60, true},
      // Dragged out with the button held, it stays the window's.
      {"mousedown 1 " + to + "-30 -20", -30, -20, true},
      {to + "260 190", 260, 190, true},
      {"mouseup 1", 260, 190, true},
  };
  for (const Step& step : steps) {
    x_command("xdotool " + step.xdotool);
    Point p{};
    const auto seen = [&] {
      if (!get_cursor_pos_client(game.window->get_hwnd(), &p)) return false;
      Rect now;
      if (step.width > 0 &&
          !(get_client_rect(game.window->get_hwnd(), &now) && now.right == step.width && now.bottom == step.height))
        return false;
      if (step.exact) return p.x == step.x && p.y == step.y;
      return side(p.x, client.right) == side(step.x, client.right) &&
             side(p.y, client.bottom) == side(step.y, client.bottom);
    };
    EXPECT_TRUE(pump_until(seen)) << step.xdotool << ": at " << p.x << " " << p.y;
  }
}

// The software cursor is drawn with its picture's top left corner at the
// pointer, in the window's client pixels.
TEST_F(XInputTest, TheSoftwareCursorIsDrawnAtThePointer) {
  const Shown game = show_window("input cursor");
  focus(game);
  x_command("xdotool mousemove --window " + game.x_id + " 60 50");
  Point p{};
  ASSERT_TRUE(pump_until([&] { return get_cursor_pos_client(game.window->get_hwnd(), &p) && p.x == 60 && p.y == 50; }))
      << p.x << " " << p.y;

  game.window->make_current();
  Rect client;
  ASSERT_TRUE(get_client_rect(game.window->get_hwnd(), &client));
  glViewport(0, 0, client.right, client.bottom);
  glClearColor(0, 0, 0, 1);
  glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
  const GLuint texture = test_support::make_rgb_texture(1, 1, {0, 255, 0});
  glColor3f(1, 1, 1);
  MouseCursor cursor;
  cursor.texture = texture;
  cursor.width = 32;
  cursor.height = 20;
  cursor.draw(game.window->get_hwnd());
  EXPECT_EQ(60.0f, cursor.x);
  EXPECT_EQ(50.0f, cursor.y);
  const auto green_at = [&](int x, int y) {  // from the top left
    unsigned char c[3] = {};
    glReadPixels(x, client.bottom - 1 - y, 1, 1, GL_RGB, GL_UNSIGNED_BYTE, c);
    return c[0] == 0 && c[1] == 255 && c[2] == 0;
  };
  EXPECT_TRUE(green_at(61, 51));
  EXPECT_TRUE(green_at(90, 68));
  EXPECT_FALSE(green_at(58, 60)) << "left of the pointer";
  EXPECT_FALSE(green_at(70, 48)) << "above the pointer";
  EXPECT_FALSE(green_at(94, 60)) << "past its width";
  EXPECT_FALSE(green_at(70, 72)) << "past its height";
  glDeleteTextures(1, &texture);
  game.window->release_current();
}

TEST_F(XInputTest, PressesKeepTheirOwnTimesWhileTheProgramIsBusy) {
  const Shown game = show_window("input clicks");
  focus(game);
  x_command("xdotool mousemove --window " + game.x_id + " 60 50");
  pump_for(200);
  mouse_codes.clear();
  // Both clicks wait in the queue until the program pumps again.
  x_command("xdotool click 1 sleep 0.7 click 1");
  pump_until([] { return mouse_codes.size() >= 4; });
  EXPECT_EQ((std::vector<int>{0, 6, 0, 6}), mouse_codes) << "700 ms apart: two single clicks";

  x_command("xdotool mousemove --window " + game.x_id + " 120 80");
  pump_for(700);
  mouse_codes.clear();
  x_command("xdotool click --repeat 2 --delay 100 1");
  pump_until([] { return mouse_codes.size() >= 4; });
  EXPECT_EQ((std::vector<int>{0, 6, 3, 6}), mouse_codes) << "100 ms apart: a double click";
}

TEST_F(XInputTest, LettersAndDigitsFollowTheKeyboardLayout) {
  const Shown game = show_window("input layout");
  focus(game);
  struct Case {
    const char* layout;
    const char* keysym;  // what the key is labelled on that layout
    int vk;
  };
  // clang-format off
  const Case cases[] = {
      {"fr", "a", 'A'},           {"fr", "z", 'Z'},         {"fr", "q", 'Q'},
      {"fr", "w", 'W'},           {"fr", "m", 'M'},         {"fr", "comma", VK_OEM_COMMA},
      {"fr", "eacute", '2'},      {"fr", "F1", VK_F1},      {"fr", "Escape", VK_ESCAPE},
      {"fr", "KP_Add", VK_ADD},   {"cz", "z", 'Z'},         {"cz", "y", 'Y'},
      {"cz", "a", 'A'},           {"cz", "uring", VK_OEM_1}, {"us", "a", 'A'},
      {"us", "semicolon", VK_OEM_1},
  };
  // clang-format on
  std::string layout;
  for (const Case& c : cases) {
    if (layout != c.layout) {
      layout = c.layout;
      set_layout(c.layout);
    }
    x_command(std::string("xdotool keydown ") + c.keysym);
    EXPECT_TRUE(pump_until([&] { return game.window->keys[c.vk] == 1; }))
        << c.layout << " " << c.keysym << " should give " << c.vk;
    int down = 0;
    for (int vk = 0; vk < 256; ++vk) down += game.window->keys[vk] != 0 && vk != VK_SHIFT;
    EXPECT_EQ(1, down) << c.layout << " " << c.keysym;
    x_command(std::string("xdotool keyup ") + c.keysym);
    EXPECT_TRUE(pump_until([&] { return game.window->keys[c.vk] == 0; })) << c.keysym;
  }
  x_command("setxkbmap us");
}

// The frames take 90 ms of the millisecond clock each, which the test moves
// by hand, so no period's end falls on a frame's, whatever the load of the
// machine.
TEST_F(XInputTest, TheTimerKeepsItsPeriodWhenFramesAreSlow) {
  static std::uint32_t clock_ms = 1000;
  set_test_millisecond_clock([] { return clock_ms; });
  const Shown game = show_window("input timer", 200);
  timer_calls = 0;
  const std::uint32_t start = clock_ms;
  while (clock_ms - start < 3000) {
    Msg msg;
    if (peek_message(&msg)) {
      dispatch_message(msg);
    } else {
      game.window->on_idle();
      clock_ms += 90;
    }
  }
  set_test_millisecond_clock({});
  // The queue is last looked at when the clock shows 3970: the periods end
  // at 1200, 1400, ... 3800, 14 ticks. A timer that counted its period from
  // each late tick (1270, 1540, 1810, ...) gives 11.
  EXPECT_EQ(14, timer_calls);
}

}  // namespace
