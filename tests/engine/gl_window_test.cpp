// The application window: settings, creation order, the window procedure's
// table, the timer rule and the frame.
#include <gtest/gtest.h>

#include <GL/gl.h>
#include <SDL.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <regex>
#include <string>
#include <vector>

#include "engine/core/config_file.h"
#include "engine/core/log_file.h"
#include "engine/platform/clock.h"
#include "engine/platform/message_box.h"
#include "engine/platform/window_system.h"
#include "engine/window/gl_window.h"
#include "tests/support/gl_window_close.h"
#include "tests/support/test_support.h"

using namespace platform;
using test_support::read_file;
using test_support::TempDir;
using test_support::write_file;

namespace {

// Callback records shared by every case and cleared in SetUp; each entry notes whether a GL
// context was current at the call.
std::vector<std::string> calls;
std::vector<int> mouse_codes;
int timer_calls = 0;
int draw_calls = 0;
int key_calls = 0;
// The test's millisecond clock, installed in SetUp; cases move it forward to drive timer and
// double-click timing.
std::uint32_t fake_now = 100000;

// The engine log was opened in the folder the program started in.
const std::string start_folder = std::filesystem::current_path().string();

bool recording_init() {
  calls.push_back(std::string("init current=") + (SDL_GL_GetCurrentContext() ? "yes" : "no"));
  // Makes the init callback appear to take 250 ms, which the creation case expects logged as
  // 0.250000s.
  fake_now += 250;
  return true;
}
void recording_resize(int w, int h) {
  calls.push_back("resize " + std::to_string(w) + "x" + std::to_string(h) +
                  (SDL_GL_GetCurrentContext() ? " current" : " none"));
}
void recording_mouse(int code, int, int) { mouse_codes.push_back(code); }
void counting_timer() { ++timer_calls; }
void counting_draw() { ++draw_calls; }
void counting_keys(KeyStates) { ++key_calls; }

// A class name of its own for every window: a class stays registered for the
// whole process.
std::string fresh_class_name() {
  // The counter only grows, so no name repeats within the process.
  static int made = 0;
  return "gl_test_" + std::to_string(made++);
}

class GlWindowTest : public ::testing::Test {
 protected:
  // Each case starts as the program does: no window made, the settings not
  // read, no message waiting; its windows go with it.
  void SetUp() override {
    if (!test_support::display_available()) GTEST_SKIP() << "no display";
    // A failed assertion here stops the case before any window is made.
    ASSERT_TRUE(init_video()) << "a display is there, but no video";
    // Assigning a new reader for the same file makes the next window read the settings written by
    // this case.
    engine_config = ConfigFile(engine_config.get_file_name());  // the reader keeps what it once read
    // Engine-wide state goes back to its start values so each case behaves like the program's
    // first window.
    gl_window_count = 0;
    colour_bits_filled = false;
    timer_start_pending = true;
    reset_message_queue();
    calls.clear();
    mouse_codes.clear();
    timer_calls = draw_calls = key_calls = 0;
    // The engine's clock now returns fake_now until TearDown passes nullptr.
    set_test_millisecond_clock([] { return fake_now; });
  }
  void TearDown() override {
    // Every window made by the case, created or not, is closed here, since the registry still
    // points at it.
    for (GlWindow* window : windows) test_support::close_gl_window(window);
    windows.clear();
    set_test_millisecond_clock(nullptr);
  }

  // A window built from the given settings with recording callbacks, kept to
  // the end of the case (the registry points at it, as at the program's
  // window); of a fresh class, or of the one the engine names.
  GlWindow* make_window(const std::string& settings, unsigned timer_ms = 0, bool engine_named = false) {
    write_file("eng_config.cfi", settings);
    const std::string name = fresh_class_name();
    // A null class name lets the engine choose its own "gl_" plus count name.
    auto* window = keep(new GlWindow(nullptr, engine_named ? nullptr : name.c_str()));
    window->on_init = recording_init;
    window->on_resize = recording_resize;
    window->on_mouse = recording_mouse;
    window->on_timer = counting_timer;
    window->on_draw = counting_draw;
    window->on_keys = counting_keys;
    // An interval of 0 gives no timer at all, as ZeroIntervalGivesNoTimer checks.
    window->timer_interval_ms = timer_ms;
    return window;
  }
  GlWindow* keep(GlWindow* window) {
    windows.push_back(window);
    return window;
  }
  GlWindow* created_window(unsigned timer_ms = 0, bool engine_named = false) {
    GlWindow* window =
        make_window("[GL_APP]\nrectL=10\nrectT=20\nrectR=320\nrectB=200\nbpp=32\n", timer_ms, engine_named);
    EXPECT_TRUE(window->create());
    EXPECT_NE(nullptr, window->get_hwnd());
    return window;
  }
  // Timer messages are taken off but not dispatched, so timer_calls only changes where a case
  // means it to; the loop ends because peek_message removes what it returns.
  static void drain() {
    Msg msg;
    while (peek_message(&msg))
      if (msg.message != WM_TIMER) dispatch_message(msg);
  }
  // Unlike drain, every message is dispatched; the return is how many were timer messages.
  static int dispatch_timers() {
    int count = 0;
    Msg msg;
    while (peek_message(&msg)) {
      if (msg.message == WM_TIMER) ++count;
      dispatch_message(msg);
    }
    return count;
  }

  TempDir dir;
  std::vector<GlWindow*> windows;
};

TEST_F(GlWindowTest, CreationRunsInitWithTheContextCurrentThenResizeAndLogsBoth) {
  // The engine names the class "gl_" and the count of windows made. A class
  // stays registered for the process, so the count is moved to one whose name
  // is still free.
  while (is_class_registered("gl_" + std::to_string(gl_window_count))) ++gl_window_count;
  // The expected name is computed before creation, since creating the window moves the count on.
  const std::string class_name = "gl_" + std::to_string(gl_window_count);
  GlWindow* window = created_window(0, true);
  // The init callback runs with the context current and comes before the first resize, which gets
  // the 320 by 200 size.
  EXPECT_EQ((std::vector<std::string>{"init current=yes", "resize 320x200 current"}), calls);
  Rect rect;
  ASSERT_TRUE(get_client_rect(window->get_hwnd(), &rect));
  EXPECT_EQ(320, rect.right);
  EXPECT_EQ(200, rect.bottom);
  EXPECT_EQ(class_name, window->get_class_name());
  EXPECT_EQ("Engine Base Code by Olvo", get_window_text(window->get_hwnd()));
  // The pixel format asked for: the 32 bpp setting as colour bits, no alpha and a 24-bit depth
  // buffer.
  EXPECT_EQ(32, pixel_format.color_bits);
  EXPECT_EQ(0, pixel_format.alpha_bits);
  EXPECT_EQ(24, pixel_format.depth_bits);

  // The context stays current to the end of the first frame, then only during frames.
  EXPECT_NE(nullptr, SDL_GL_GetCurrentContext());
  // After the first frame the context is released between frames.
  window->on_idle();
  EXPECT_EQ(nullptr, SDL_GL_GetCurrentContext());

  // The class line, then the time the init callback took on the test's clock.
  const std::string log = read_file(start_folder + "/Data/Log/EngineLog.log");
  // The 250 ms added by recording_init shows as 0.250000s.
  EXPECT_NE(std::string::npos, log.find("\nCreate GL okno ....OK\nOnInit time loding : 0.250000s\n")) << log;
}

TEST_F(GlWindowTest, SettingsAndDefaults) {
  // Each key lands in its own field; a missing key keeps its default, and keys
  // of another section are not read.
  const struct {
    const char* settings;
    std::vector<int> rect;
    int bpp;
    bool fullscreen;
  } cases[] = {
      {"[GL_APP]\nrectL=5\nrectT=6\nrectR=400\nrectB=300\nfullscreen=2\nbpp=24\n", {5, 6, 400, 300}, 24, true},
      {"[GL_APP]\n", {0, 0, 320, 240}, 16, false},
      {"[WIN_APP]\nrectL=5\nrectT=6\nrectR=400\nrectB=300\nfullscreen=1\nbpp=24\n", {0, 0, 320, 240}, 16, false},
  };
  // Case 1: fullscreen=2 also counts as fullscreen. Case 2: an empty section gives 0, 0, 320, 240,
  // 16 bpp, windowed. Case 3: the same keys under WIN_APP are ignored, so the defaults stay.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.settings);
    // The shared reader keeps what it once read (the first entry answers), so
    // each case starts it empty.
    engine_config = ConfigFile(engine_config.get_file_name());
    GlWindow* window = make_window(c.settings);
    EXPECT_EQ(c.rect, (std::vector<int>{window->get_x(), window->get_y(), window->get_width(), window->get_height()}));
    EXPECT_EQ(c.bpp, window->bpp);
    EXPECT_EQ(c.fullscreen, window->fullscreen);
    EXPECT_EQ("z Z z", window->get_inactive_title());
    EXPECT_EQ("Loading............", window->get_loading_title());
    EXPECT_EQ(1, window->projection_mode);
  }
  // A window with an explicit class name still moves gl_window_count on by one.
  const int count = gl_window_count;
  GlWindow* titled = keep(new GlWindow("Dravik - Ustel 2", "my_class"));
  EXPECT_EQ("Dravik - Ustel 2", titled->get_title());
  EXPECT_EQ("my_class", titled->get_class_name());
  EXPECT_EQ(count + 1, gl_window_count) << "a given class name uses no number, but counts";
}

TEST_F(GlWindowTest, KeyMessagesSetAndClearOneEntrySystemKeysAreNotRecorded) {
  GlWindow* window = created_window();
  drain();
  const Hwnd h = window->get_hwnd();
  // clang-format off
  const struct {
    int scancode;
    bool alt;
    int vk;
    bool recorded;
  } cases[] = {
      {SDL_SCANCODE_A, false, 'A', true},         {SDL_SCANCODE_5, false, '5', true},
      {SDL_SCANCODE_F2, false, 0x71, true},       {SDL_SCANCODE_ESCAPE, false, 27, true},
      {SDL_SCANCODE_RETURN, false, 13, true},     {SDL_SCANCODE_LSHIFT, false, 16, true},
      {SDL_SCANCODE_RSHIFT, false, 16, true},     {SDL_SCANCODE_RCTRL, false, 17, true},
      {SDL_SCANCODE_KP_7, false, 0x67, true},     {SDL_SCANCODE_LEFT, false, 0x25, true},
      {SDL_SCANCODE_F10, false, 0x79, false},     {SDL_SCANCODE_X, true, 'X', false},
      {SDL_SCANCODE_LALT, false, 0x12, false},
      // Every other key of the map, each with its Windows code.
      {SDL_SCANCODE_Z, false, 'Z', true},         {SDL_SCANCODE_0, false, '0', true},
      {SDL_SCANCODE_9, false, '9', true},         {SDL_SCANCODE_F1, false, 0x70, true},
      {SDL_SCANCODE_F12, false, 0x7B, true},      {SDL_SCANCODE_KP_ENTER, false, 13, true},
      {SDL_SCANCODE_BACKSPACE, false, 8, true},   {SDL_SCANCODE_TAB, false, 9, true},
      {SDL_SCANCODE_SPACE, false, 0x20, true},    {SDL_SCANCODE_PAGEUP, false, 0x21, true},
      {SDL_SCANCODE_PAGEDOWN, false, 0x22, true}, {SDL_SCANCODE_END, false, 0x23, true},
      {SDL_SCANCODE_HOME, false, 0x24, true},     {SDL_SCANCODE_UP, false, 0x26, true},
      {SDL_SCANCODE_RIGHT, false, 0x27, true},    {SDL_SCANCODE_DOWN, false, 0x28, true},
      {SDL_SCANCODE_INSERT, false, 0x2D, true},   {SDL_SCANCODE_DELETE, false, 0x2E, true},
      {SDL_SCANCODE_PAUSE, false, 0x13, true},    {SDL_SCANCODE_CAPSLOCK, false, 0x14, true},
      {SDL_SCANCODE_NUMLOCKCLEAR, false, 0x90, true}, {SDL_SCANCODE_SCROLLLOCK, false, 0x91, true},
      {SDL_SCANCODE_KP_0, false, 0x60, true},     {SDL_SCANCODE_KP_1, false, 0x61, true},
      {SDL_SCANCODE_KP_9, false, 0x69, true},     {SDL_SCANCODE_KP_MULTIPLY, false, 0x6A, true},
      {SDL_SCANCODE_KP_PLUS, false, 0x6B, true},  {SDL_SCANCODE_KP_MINUS, false, 0x6D, true},
      {SDL_SCANCODE_KP_PERIOD, false, 0x6E, true}, {SDL_SCANCODE_KP_DIVIDE, false, 0x6F, true},
      {SDL_SCANCODE_LCTRL, false, 17, true},      {SDL_SCANCODE_RALT, false, 0x12, false},
      {SDL_SCANCODE_SEMICOLON, false, 0xBA, true}, {SDL_SCANCODE_EQUALS, false, 0xBB, true},
      {SDL_SCANCODE_COMMA, false, 0xBC, true},    {SDL_SCANCODE_MINUS, false, 0xBD, true},
      {SDL_SCANCODE_PERIOD, false, 0xBE, true},   {SDL_SCANCODE_SLASH, false, 0xBF, true},
      {SDL_SCANCODE_GRAVE, false, 0xC0, true},    {SDL_SCANCODE_LEFTBRACKET, false, 0xDB, true},
      {SDL_SCANCODE_BACKSLASH, false, 0xDC, true}, {SDL_SCANCODE_RIGHTBRACKET, false, 0xDD, true},
      {SDL_SCANCODE_APOSTROPHE, false, 0xDE, true},
  };
  // clang-format on
  for (const auto& c : cases) {
    // Arguments are window, scancode, down, repeat, alt; each key is pressed, repeated and
    // released in turn.
    inject_key(h, c.scancode, true, false, c.alt);
    drain();
    // F10, any key with Alt held, and both Alt keys are system keys and leave every entry 0; both
    // Shift keys share 16 and both Ctrl keys 17.
    EXPECT_EQ(c.recorded ? 1 : 0, window->keys[c.vk]) << c.vk;
    int set = 0;
    // Counts the non-zero entries, so a key that also set a second code would fail here.
    for (unsigned char k : window->keys) set += k != 0;
    EXPECT_EQ(c.recorded ? 1 : 0, set) << "exactly one entry, vk " << c.vk;
    inject_key(h, c.scancode, true, true, c.alt);  // auto-repeat sends key-down again
    drain();
    EXPECT_EQ(c.recorded ? 1 : 0, window->keys[c.vk]);
    inject_key(h, c.scancode, false, false, c.alt);
    drain();
    // The release clears the entry for recorded and unrecorded keys alike.
    EXPECT_EQ(0, window->keys[c.vk]);
  }
}

TEST_F(GlWindowTest, LosingTheFocusShowsTheInactiveCaptionSkipsDrawingButStillSwaps) {
  GlWindow* window = created_window();
  window->on_idle();
  drain();
  const Hwnd h = window->get_hwnd();
  // Focus is gained first so the loss below is a real change of state.
  inject_focus(h, true);
  drain();
  inject_key(h, SDL_SCANCODE_B, true, false, false);
  drain();
  inject_focus(h, false);
  drain();
  EXPECT_EQ("z Z z", get_window_text(h));
  EXPECT_TRUE(window->inactive);
  EXPECT_EQ(1, window->keys['B']) << "keys are not cleared on focus changes";
  // Counts before an inactive frame: it must skip drawing yet still call the key callback and swap
  // the buffers.
  const int draws = draw_calls, keys = key_calls, swaps = swap_count(h);
  window->on_idle();
  EXPECT_EQ(draws, draw_calls);
  EXPECT_EQ(keys + 1, key_calls);
  EXPECT_EQ(swaps + 1, swap_count(h));
  inject_focus(h, true);
  drain();
  EXPECT_EQ("Engine Base Code by Olvo", get_window_text(h));
  EXPECT_FALSE(window->inactive);
  // With focus back the frame draws again.
  window->on_idle();
  EXPECT_EQ(draws + 1, draw_calls);
}

TEST_F(GlWindowTest, GainingTheFocusTakesItFromTheWindowThatHadIt) {
  GlWindow* first = created_window();
  GlWindow* second = created_window();
  first->on_idle();
  drain();
  inject_focus(first->get_hwnd(), true);
  drain();
  ASSERT_FALSE(first->inactive);
  // The system reports only the gain of the second window.
  inject_focus(second->get_hwnd(), true);
  drain();
  // The first window turns inactive without an event of its own, only from the second one's gain.
  EXPECT_TRUE(first->inactive);
  EXPECT_EQ("z Z z", get_window_text(first->get_hwnd()));
  EXPECT_FALSE(second->inactive);
  EXPECT_EQ("Engine Base Code by Olvo", get_window_text(second->get_hwnd()));
}

TEST_F(GlWindowTest, MouseButtonsBecomeEventCodesWithTheDoubleClickRule) {
  GlWindow* window = created_window();
  drain();
  const Hwnd h = window->get_hwnd();
  // Each click moves the clock, then presses and releases at the same spot.
  auto click = [&](int button, int x, int y, std::uint32_t advance) {
    fake_now += advance;
    inject_mouse_button(h, button, true, x, y);
    inject_mouse_button(h, button, false, x, y);
  };
  click(1, 50, 60, 1000);
  click(1, 51, 61, 100);
  click(1, 51, 61, 100);  // a third press is a plain down
  drain();
  // Left gives 0 down, 3 double, 6 up: the second press, 100 ms later and one pixel off, is a
  // double click, and the third starts over.
  EXPECT_EQ((std::vector<int>{0, 6, 3, 6, 0, 6}), mouse_codes);

  mouse_codes.clear();
  click(3, 10, 10, 1000);
  click(3, 10, 10, 500);
  click(2, 10, 10, 1000);
  click(2, 10, 10, 501);  // too late
  click(1, 10, 10, 1000);
  click(1, 15, 10, 10);  // too far
  drain();
  // Right gives 1, 4 double and 7 up, middle 2 and 8; 500 ms still counts as a double click but
  // 501 does not, and a move of five pixels breaks it.
  EXPECT_EQ((std::vector<int>{1, 7, 4, 7, 2, 8, 2, 8, 0, 6, 0, 6}), mouse_codes);

  // Only the very last press can start a double click: another button in
  // between makes the next left press a plain down again.
  mouse_codes.clear();
  click(1, 10, 10, 1000);
  click(3, 10, 10, 50);
  click(1, 10, 10, 50);
  drain();
  EXPECT_EQ((std::vector<int>{0, 6, 1, 7, 0, 6}), mouse_codes);
}

TEST_F(GlWindowTest, TimerStartsAtTheFirstMessageAfterRegistrationAndNeverBursts) {
  GlWindow* window = created_window(200);
  const Hwnd h = window->get_hwnd();
  // A second passes before any message reached the window, and still no timer is due.
  fake_now += 1000;
  EXPECT_EQ(0, dispatch_timers()) << "no timer before a message reached the registered window";
  inject_message(Msg{h, WM_NULL, 0, 0, 0});  // starts the timer at this moment
  EXPECT_EQ(0, dispatch_timers());
  fake_now += 199;
  EXPECT_EQ(0, dispatch_timers());
  fake_now += 1;
  // The timer fires at exactly 200 ms after it started.
  EXPECT_EQ(1, dispatch_timers());
  EXPECT_EQ(1, timer_calls);
  fake_now += 5000;  // a stall
  // A 5000 ms stall yields one timer, not 25, and the next one is due 200 ms after that: 100 ms
  // later gives none, 200 ms gives one.
  EXPECT_EQ(1, dispatch_timers());
  fake_now += 100;
  EXPECT_EQ(0, dispatch_timers());
  fake_now += 100;
  EXPECT_EQ(1, dispatch_timers());
  EXPECT_EQ(3, timer_calls);

  inject_message(Msg{h, WM_TIMER, 11, 0, 0});
  drain();
  EXPECT_EQ(3, timer_calls) << "only timer id 10 reaches on_timer";
  // A synchronous send of the application timer id also calls on_timer and is answered 0.
  EXPECT_EQ(0, send_message(h, WM_TIMER, APP_TIMER_ID, 0));
  EXPECT_EQ(4, timer_calls);
}

TEST_F(GlWindowTest, ZeroIntervalGivesNoTimer) {
  GlWindow* window = created_window(0);
  inject_message(Msg{window->get_hwnd(), WM_NULL, 0, 0, 0});
  fake_now += 10000;
  // Even ten seconds after a message no timer is queued.
  EXPECT_EQ(0, dispatch_timers());
}

// Only the application window's own timer (id 10) calls the timer callback;
// every timer message is answered 0.
TEST_F(GlWindowTest, OnlyTheApplicationTimerIdCallsTheTimerCallback) {
  GlWindow* window = created_window(0);
  drain();
  timer_calls = 0;
  // The answer is 0 for both ids; only id 10 reaches the callback.
  EXPECT_EQ(0, dispatch_message(Msg{window->get_hwnd(), WM_TIMER, 11, 0, 0}));
  EXPECT_EQ(0, timer_calls) << "another timer id";
  EXPECT_EQ(0, dispatch_message(Msg{window->get_hwnd(), WM_TIMER, 10, 0, 0}));
  EXPECT_EQ(1, timer_calls);
}

TEST_F(GlWindowTest, MinimisingGivesAResizeOfZero) {
  GlWindow* window = created_window();
  window->on_idle();  // after the first frame no context is current outside frames
  drain();
  calls.clear();
  // Minimising reports a size of 0 by 0 and restoring the 320 by 200 size, each with no context
  // current.
  inject_minimise(window->get_hwnd(), true);
  drain();
  inject_minimise(window->get_hwnd(), false);
  drain();
  ASSERT_GE(calls.size(), 2u);
  EXPECT_EQ("resize 0x0 none", calls[0]);
  EXPECT_EQ("resize 320x200 none", calls[1]);
}

TEST_F(GlWindowTest, EscapeWithTheDefaultCallbacksClosesTheWindow) {
  // No bpp or position keys: those keep their defaults, and only the size is given.
  GlWindow* window = make_window("[GL_APP]\nrectR=200\nrectB=100\n");
  window->on_keys = default_on_keys;
  window->on_draw = default_on_draw;
  window->on_init = default_on_init;
  window->on_resize = default_on_resize;
  ASSERT_TRUE(window->create());
  window->on_idle();
  drain();
  // Escape goes through default_on_keys, which closes the window during the next frame.
  inject_key(window->get_hwnd(), SDL_SCANCODE_ESCAPE, true, false, false);
  drain();
  window->on_idle();
  EXPECT_FALSE(is_window(window->get_hwnd()));
  window->on_idle();  // later frames find the window gone
}

// Mode 1 (the default): a 45 degree perspective from 0.1 to 300 and a fresh
// modelview; mode 0: pixels from the top left, the modelview kept; any other
// mode: nothing. The viewport follows the size in both modes.
TEST_F(GlWindowTest, DefaultResizeSetsTheViewportAndTheProjectionOfItsMode) {
  GlWindow* window = created_window();
  // default_on_resize is called directly below, so the window is made current by hand.
  current_hwnd = window->get_hwnd();
  window->make_current();
  const auto matrix = [](GLenum which) {
    std::vector<GLfloat> m(16);
    glGetFloatv(which, m.data());
    return m;
  };
  const auto viewport = [] {
    std::vector<GLint> v(4);
    glGetIntegerv(GL_VIEWPORT, v.data());
    return v;
  };
  const auto dirty_modelview = [] {
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
    glTranslatef(1, 2, 3);
    // Leaving the texture matrix selected checks that the resize itself switches back to the
    // modelview.
    glMatrixMode(GL_TEXTURE);
  };
  // Focal length for a 45 degree vertical field: the cotangent of half the angle.
  const float focal = 1.0f / std::tan(22.5f * 3.14159265f / 180.0f);
  const std::vector<GLfloat> identity = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};

  ASSERT_EQ(1, window->projection_mode);
  dirty_modelview();
  default_on_resize(320, 200);
  std::vector<GLfloat> p = matrix(GL_PROJECTION_MATRIX);
  // With aspect 320 / 200 = 1.6, p[0] is focal / 1.6; p[10] and p[14] are the depth terms for near
  // 0.1 and far 300.
  EXPECT_NEAR(focal / 1.6f, p[0], 1e-5);
  EXPECT_NEAR(focal, p[5], 1e-5);
  EXPECT_NEAR(-300.1f / 299.9f, p[10], 1e-5);
  EXPECT_NEAR(-1.0f, p[11], 1e-6);
  EXPECT_NEAR(-2 * 300 * 0.1f / 299.9f, p[14], 1e-5);
  EXPECT_EQ(identity, matrix(GL_MODELVIEW_MATRIX));
  EXPECT_EQ((std::vector<GLint>{0, 0, 320, 200}), viewport());
  GLint mode = 0;
  glGetIntegerv(GL_MATRIX_MODE, &mode);
  EXPECT_EQ(GL_MODELVIEW, mode);

  // Height 0 must not divide by zero and leave infinities in the matrix.
  default_on_resize(320, 0);  // no height: the projection stays finite
  for (float v : matrix(GL_PROJECTION_MATRIX)) EXPECT_TRUE(std::isfinite(v));

  window->projection_mode = 0;
  dirty_modelview();
  default_on_resize(400, 300);
  p = matrix(GL_PROJECTION_MATRIX);
  // Pixel projection: 2 / width across and -2 / height down, so y grows downward.
  EXPECT_FLOAT_EQ(2.0f / 400, p[0]);
  EXPECT_FLOAT_EQ(-2.0f / 300, p[5]);
  EXPECT_FLOAT_EQ(-1.0f, p[12]);  // (0, 0) maps to the top left corner (-1, 1)
  EXPECT_FLOAT_EQ(1.0f, p[13]);
  const std::vector<GLfloat> kept = matrix(GL_MODELVIEW_MATRIX);
  // Mode 0 keeps the translation (1, 2, 3) set by dirty_modelview.
  EXPECT_EQ((std::vector<GLfloat>{1, 2, 3}), std::vector<GLfloat>(kept.begin() + 12, kept.begin() + 15));
  EXPECT_EQ((std::vector<GLint>{0, 0, 400, 300}), viewport());
  glGetIntegerv(GL_MATRIX_MODE, &mode);
  EXPECT_EQ(GL_MODELVIEW, mode);

  // Mode 2 changes neither matrix nor viewport; both keep the 400 by 300 values.
  window->projection_mode = 2;
  default_on_resize(100, 100);
  EXPECT_EQ(p, matrix(GL_PROJECTION_MATRIX));
  EXPECT_EQ((std::vector<GLint>{0, 0, 400, 300}), viewport());
  window->release_current();
}

TEST_F(GlWindowTest, RefusedFullscreenModeAsksAndRunsWindowedOrGivesUp) {
  // Answering the question with yes; 1000 by 700 is refused as a fullscreen mode, so the engine
  // asks.
  setenv("DRAVIK_MESSAGE_BOX", "yes", 1);
  GlWindow* yes = make_window("[GL_APP]\nrectL=30\nrectT=40\nrectR=1000\nrectB=700\nfullscreen=1\n");
  EXPECT_TRUE(yes->fullscreen);
  ASSERT_TRUE(yes->create());
  EXPECT_EQ("Dravik", last_message_box().caption);
  EXPECT_EQ(MB_YESNO | MB_ICONEXCLAMATION, last_message_box().flags);
  EXPECT_EQ(
      "Tento mod neni podporovan vasi grafickou kartou. Zmente nastaveni v Setupu. \n Chcete spustit program v okne?",
      last_message_box().text);
  ASSERT_NE(nullptr, yes->get_hwnd());
  Rect rect;
  get_client_rect(yes->get_hwnd(), &rect);
  EXPECT_EQ(1000, rect.right);
  EXPECT_EQ(700, rect.bottom);
  // Windowed after the yes, the window keeps the configured position and size.
  EXPECT_EQ(30, yes->get_x());

  setenv("DRAVIK_MESSAGE_BOX", "no", 1);
  GlWindow* no = make_window("[GL_APP]\nrectR=1000\nrectB=700\nfullscreen=1\n");
  const int boxes = message_box_count();
  // Answering no gives up: create_gl_window returns false after one box and no window exists.
  EXPECT_FALSE(no->create_gl_window(32, 1000, 700, true));
  EXPECT_EQ(boxes + 1, message_box_count());
  EXPECT_EQ(nullptr, no->get_hwnd());
  // setenv is process-wide, so the default answer is put back for later cases.
  setenv("DRAVIK_MESSAGE_BOX", "ok", 1);
}

// The test display's own mode: taken without asking, the window at the
// origin with the mode's size.
TEST_F(GlWindowTest, AFullscreenModeTheDisplayHasIsTakenAtTheOrigin) {
  // 1280 by 1024 is the test display's mode, so the configured position 30, 40 is replaced by the
  // origin.
  GlWindow* window = make_window("[GL_APP]\nrectL=30\nrectT=40\nrectR=1280\nrectB=1024\nfullscreen=1\n");
  const int boxes = message_box_count();
  ASSERT_TRUE(window->create());
  EXPECT_EQ(boxes, message_box_count()) << last_message_box().text;
  ASSERT_NE(nullptr, window->get_hwnd());
  EXPECT_EQ(0, window->get_x());
  EXPECT_EQ(0, window->get_y());
  EXPECT_EQ(1280, window->get_width());
  EXPECT_EQ(1024, window->get_height());
  Rect rect;
  ASSERT_TRUE(get_client_rect(window->get_hwnd(), &rect));
  EXPECT_EQ(1280, rect.right);
  EXPECT_EQ(1024, rect.bottom);
}

TEST_F(GlWindowTest, ScreenSaverCommandsAreSwallowed) {
  GlWindow* window = created_window();
  const Hwnd h = window->get_hwnd();
  // Screen saver and monitor power commands are answered 0 and the window survives; SC_CLOSE below
  // gets the default handling and destroys it.
  EXPECT_EQ(0, send_message(h, WM_SYSCOMMAND, SC_SCREENSAVE, 0));
  EXPECT_EQ(0, send_message(h, WM_SYSCOMMAND, SC_MONITORPOWER, 0));
  EXPECT_TRUE(is_window(h));
  send_message(h, WM_SYSCOMMAND, SC_CLOSE, 0);
  EXPECT_FALSE(is_window(h)) << "other commands get the default handling";
}

}  // namespace

namespace {

using test_support::child_program;
using test_support::run_child;

TEST(GlWindowProcess, MissingSettingsFileEndsTheProgramBeforeAnyWindow) {
  TempDir dir;
  // The temporary folder has no eng_config.cfi, so the child must stop with status 1.
  const auto result = run_child(child_program("child_gl_window"), {}, dir.path(), {{"DRAVIK_MESSAGE_BOX", "ok"}});
  EXPECT_EQ(1, result.exit_status);
  const auto lines = test_support::read_lines(dir.file("cerr.txt"));
  // cerr.txt holds five lines: the fatal report is the third, END the fourth.
  ASSERT_EQ(5u, lines.size());
  EXPECT_EQ("  0 :error konec(1) T :Chyba v programu L :Nemuzu nacist configuracni soubor", lines[2]);
  EXPECT_EQ("END", lines[3]);
  const std::string log = read_file(dir.file("Data/Log/EngineLog.log"));
  EXPECT_EQ(std::string::npos, log.find("Create GL okno")) << "the class was never prepared";
  EXPECT_NE(std::string::npos, result.output.find("[message box] Nemuzu nacist configuracni soubor: Chyba v programu"));
}

// The statics report before the message box code's own statics exist; the
// sanitizer build checks that nothing is used before it is built (on top of
// the sanitizer options the suite runs with).
TEST(GlWindowProcess, StaticsBuiltBeforeTheMessageBoxCodeShowTheirBoxes) {
  // The inherited sanitizer options are kept and the initialisation order check is added to them.
  const char* inherited = getenv("ASAN_OPTIONS");
  const std::map<std::string, std::string> env = {
      {"DRAVIK_MESSAGE_BOX", "ok"},
      {"ASAN_OPTIONS", std::string(inherited ? inherited : "") + ":check_initialization_order=1"}};
  TempDir dir;
  // First run without settings: a static window's fatal report must come out before main prints
  // anything.
  const auto fatal = run_child(child_program("child_static_window"), {}, dir.path(), env);
  EXPECT_EQ(1, fatal.exit_status) << "signal " << fatal.signal << "\n" << fatal.output;
  EXPECT_NE(std::string::npos, fatal.output.find("[message box] Nemuzu nacist configuracni soubor: Chyba v programu"));
  EXPECT_EQ(std::string::npos, fatal.output.find("main:"));
  const auto lines = test_support::read_lines(dir.file("cerr.txt"));
  ASSERT_EQ(5u, lines.size());
  EXPECT_EQ("  0 :error konec(1) T :Chyba v programu L :Nemuzu nacist configuracni soubor", lines[2]);
  EXPECT_EQ("END", lines[3]);

  // Second run with settings and STATIC_BOX=1: a box shown during static initialisation is counted
  // and reported by main.
  write_file(dir.file("eng_config.cfi"), "[GL_APP]\nrectR=100\nrectB=100\n");
  auto with_box = env;
  with_box["STATIC_BOX"] = "1";
  const auto shown = run_child(child_program("child_static_window"), {}, dir.path(), with_box);
  EXPECT_EQ(0, shown.exit_status) << "signal " << shown.signal << "\n" << shown.output;
  EXPECT_NE(std::string::npos, shown.output.find("main: 1 box(es), last \"early caption\" \"early text\""))
      << shown.output;
}

TEST(GlWindowProcess, AnEleventhWindowFailsAtItsClassRegistration) {
  TempDir dir;
  write_file(dir.file("eng_config.cfi"), "[GL_APP]\nrectR=100\nrectB=100\n");
  // "eleven" makes the child create windows until one fails.
  const auto result =
      run_child(child_program("child_gl_window"), {"eleven"}, dir.path(), {{"DRAVIK_MESSAGE_BOX", "ok"}});
  EXPECT_EQ(1, result.exit_status);
  const auto lines = test_support::read_lines(dir.file("cerr.txt"));
  ASSERT_EQ(5u, lines.size());
  EXPECT_EQ(
      "  4 :error konec(1) T :Nepoda\xF8ilo se zaregistrovat t\xF8\xED"
      "du L :",
      lines[2]);
  const auto log = test_support::read_lines(dir.file("Data/Log/EngineLog.log"));
  int prepared = 0;
  for (const auto& line : log) prepared += line == "Create GL okno ....OK";
  // Ten windows are prepared; the eleventh fails at its class registration.
  EXPECT_EQ(10, prepared);
  ASSERT_GE(log.size(), 2u);
  EXPECT_EQ("Create GL okno ....end.", log.back()) << "the eleventh line stays unfinished";
}

TEST(GlWindowProcess, EngineLogHoldsTheCreationAndTimingLines) {
  TempDir dir;
  write_file(dir.file("eng_config.cfi"), "[GL_APP]\nrectR=100\nrectB=100\n");
  // The child builds one window and returns without running the loop.
  const auto result =
      run_child(child_program("child_gl_window"), {"create"}, dir.path(), {{"DRAVIK_MESSAGE_BOX", "ok"}});
  EXPECT_EQ(0, result.exit_status) << result.output;
  const std::string log = read_file(dir.file("Data/Log/EngineLog.log"));
  // With the real clock only the format is checked: digits, a point, six decimals and "s".
  EXPECT_TRUE(
      std::regex_search(log, std::regex("\nCreate GL okno \\.\\.\\.\\.OK\nOnInit time loding : [0-9]+\\.[0-9]{6}s\n")))
      << log;
}

}  // namespace
