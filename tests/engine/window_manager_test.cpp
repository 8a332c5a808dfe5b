// The main loop: one message or one frame per pass, and its end conditions.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/platform/window_system.h"
#include "engine/window/window_manager.h"
#include "tests/support/test_support.h"

using namespace platform;

namespace {

// recording_proc appends "msg" plus the message's wparam for this message, so a message posted
// with wparam 7 is recorded as "msg7".
constexpr unsigned MSG_RECORD = 0x0400;        // recorded by the procedure
constexpr unsigned MSG_QUIT_MANAGER = 0x0401;  // the procedure calls WindowManager::quit

// Shared by the window procedure and every FakeWindow's on_idle, in call order; SetUp clears it
// for each case.
std::vector<std::string> events;
// Must point at the running manager before a MSG_QUIT_MANAGER is dispatched, since recording_proc
// calls quit through it; SetUp sets it.
WindowManager* active_manager = nullptr;

LResult recording_proc(Hwnd hwnd, unsigned message, WParam wparam, LParam lparam) {
  if (message == MSG_RECORD) events.push_back("msg" + std::to_string(wparam));
  if (message == MSG_QUIT_MANAGER) {
    events.push_back("quit");
    active_manager->quit();
  }
  // Recording happens first, then the message still gets the default handling, so closing and
  // destroying behave as for any window.
  return def_window_proc(hwnd, message, wparam, lparam);
}

// A window whose creation can be made to fail, and that closes itself after a set number of
// frames.
class FakeWindow : public Window {
 public:
  FakeWindow(std::string window_name, bool can_create, int close_after)
      : label(std::move(window_name)), creatable(can_create), close_after_frames(close_after) {}

  bool create() override {
    // With can_create false no class is registered and hwnd is left as it was, which add_window
    // still accepts.
    if (!creatable) return false;
    WindowClass wc;
    wc.proc = recording_proc;
    // The label makes the class name, so two windows in one case need two labels.
    wc.class_name = "fake_" + label;
    register_class(wc);
    hwnd = create_window(0, wc.class_name, label, WS_OVERLAPPEDWINDOW, 0, 0, 64, 48);
    return hwnd != nullptr;
  }

  void on_idle() override {
    ++frames;
    events.push_back("frame " + label);
    // frames is incremented before this test, so close_after 0 never matches and that window stays
    // open.
    if (frames == close_after_frames) destroy_window(hwnd);
  }

  int frames = 0;

 private:
  std::string label;
  bool creatable;
  int close_after_frames;
};

class WindowManagerTest : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!test_support::display_available()) GTEST_SKIP() << "no display";
    ASSERT_TRUE(init_video()) << "a display is there, but no video";
    reset_message_queue();  // what a case before left for its windows
    events.clear();
    active_manager = &manager;
  }
  // Queued system events (exposure, focus) are not part of what is checked.
  void drop_system_messages() { reset_message_queue(); }
  void post(Hwnd hwnd, unsigned message, WParam wparam = 0) { inject_message(Msg{hwnd, message, wparam, 0, 0}); }
  // Drops every entry that begins with "frame", since rfind at position 0 is a prefix test,
  // leaving the procedure's records.
  std::vector<std::string> recorded_messages() const {
    std::vector<std::string> out;
    for (const auto& e : events)
      if (e.rfind("frame", 0) != 0) out.push_back(e);
    return out;
  }

  WindowManager manager;
};

TEST_F(WindowManagerTest, WithoutWindowsTheLoopEndsAfterItsFirstPass) {
  manager.run();
  EXPECT_TRUE(events.empty());
  EXPECT_EQ(0, manager.get_window_count());
}

TEST_F(WindowManagerTest, QueuedMessagesComeBeforeTheNextFrameAndNoneIsDropped) {
  auto* window = new FakeWindow("a", true, 1);
  ASSERT_TRUE(manager.add_window(window));
  drop_system_messages();
  for (int i = 0; i < 500; ++i) post(window->get_hwnd(), MSG_RECORD, static_cast<WParam>(i));
  manager.run();
  // 500 recorded messages, then the one frame that destroys the window (close_after 1): 501
  // events.
  ASSERT_EQ(501u, events.size());
  for (int i = 0; i < 500; ++i) EXPECT_EQ("msg" + std::to_string(i), events[static_cast<std::size_t>(i)]);
  EXPECT_EQ("frame a", events.back());
  EXPECT_FALSE(is_window(window->get_hwnd()));
}

TEST_F(WindowManagerTest, QuitEndsThePassInProgress) {
  auto* window = new FakeWindow("a", true, 0);
  manager.add_window(window);
  drop_system_messages();
  post(window->get_hwnd(), MSG_RECORD, 1);
  post(window->get_hwnd(), MSG_QUIT_MANAGER);
  post(window->get_hwnd(), MSG_RECORD, 2);
  manager.run();
  // "msg2" stays queued, because quit stops the pass before the next message is taken.
  EXPECT_EQ((std::vector<std::string>{"msg1", "quit"}), events);
  EXPECT_TRUE(is_window(window->get_hwnd()));
  EXPECT_EQ(0, manager.get_window_count());
}

TEST_F(WindowManagerTest, APostedQuitMessageEndsThePassThatTakesIt) {
  auto* window = new FakeWindow("a", true, 0);
  manager.add_window(window);
  drop_system_messages();
  post(window->get_hwnd(), MSG_RECORD, 1);
  post(window->get_hwnd(), MSG_RECORD, 2);
  post_quit_message(0);
  post(window->get_hwnd(), MSG_RECORD, 3);
  manager.run();
  // The posted quit ends the pass before "msg3" is dispatched, and no frame runs.
  EXPECT_EQ((std::vector<std::string>{"msg1", "msg2"}), events);
  EXPECT_EQ(WM_QUIT, manager.get_last_message().message);
}

TEST_F(WindowManagerTest, AWindowWhoseCreationFailedCountsAsDead) {
  auto* window = new FakeWindow("dead", false, 0);
  // add_window accepts a window whose create failed, and it is counted.
  EXPECT_TRUE(manager.add_window(window));
  EXPECT_EQ(1, manager.get_window_count());
  drop_system_messages();
  manager.run();
  // One frame runs, and then the loop ends.
  EXPECT_EQ((std::vector<std::string>{"frame dead"}), events);
}

TEST_F(WindowManagerTest, TwoWindowsRunUntilBothAreClosed) {
  auto* first = new FakeWindow("a", true, 3);
  auto* second = new FakeWindow("b", true, 6);
  manager.add_window(first);
  manager.add_window(second);
  drop_system_messages();
  manager.run();
  EXPECT_EQ(6, second->frames);
  // The first window closes at frame 3 but keeps getting frames until the second closes at 6.
  EXPECT_EQ(6, first->frames) << "a dead window still gets on_idle while the loop runs";
  EXPECT_FALSE(is_window(first->get_hwnd()));
  EXPECT_FALSE(is_window(second->get_hwnd()));
  EXPECT_TRUE(recorded_messages().empty());
}

TEST_F(WindowManagerTest, FindWindow) {
  auto* first = new FakeWindow("a", true, 0);
  auto* second = new FakeWindow("b", true, 0);
  manager.add_window(first);
  manager.add_window(second);
  EXPECT_EQ(second, manager.find_window(second->get_hwnd()));
  EXPECT_EQ(first, manager.find_window(first->get_hwnd()));
  int other = 0;
  // The address of a local is not a window handle, so the lookup finds nothing.
  EXPECT_EQ(nullptr, manager.find_window(reinterpret_cast<Hwnd>(&other)));
}

TEST_F(WindowManagerTest, ClosingAWindowPostsNoQuitMessage) {
  auto* window = new FakeWindow("a", true, 0);
  manager.add_window(window);
  drop_system_messages();
  // WM_CLOSE is sent directly rather than queued, so the window is already gone when the queue is
  // checked.
  send_message(window->get_hwnd(), WM_CLOSE, 0, 0);
  EXPECT_FALSE(is_window(window->get_hwnd()));
  Msg msg;
  while (peek_message(&msg)) EXPECT_NE(WM_QUIT, msg.message);
}

}  // namespace
