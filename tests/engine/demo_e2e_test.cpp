// The engine demo as a player starts it: the window opens with the client size
// of "eng_config.cfi", shows the triangle on cyan, and ESC ends the program.
#include <gtest/gtest.h>

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <array>
#include <chrono>
#include <cstdio>
#include <thread>

#include "tests/support/test_support.h"

using test_support::command_output;
using test_support::read_file;
using test_support::TempDir;
using test_support::write_file;

namespace {

// The visible window of the name now, or "" for none.
std::string window_now(const std::string& name) {
  const std::string id = command_output("xdotool search --onlyvisible --name '" + name + "' 2>/dev/null | head -1");
  return id.substr(0, id.find('\n'));
}

// Waits for the window; "" when it never appeared.
std::string find_window(const std::string& name) {
  std::string id;
  test_support::wait_until([&] { return !(id = window_now(name)).empty(); });
  return id;
}

pid_t start_demo(const std::string& dir) {
  pid_t pid = fork();
  if (pid == 0) {
    if (chdir(dir.c_str()) != 0) _exit(127);
    setenv("DRAVIK_MESSAGE_BOX", "ok", 1);
    const std::string demo = std::string(DRAVIK_BINARY_DIR) + "/engine_demo";
    execl(demo.c_str(), demo.c_str(), static_cast<char*>(nullptr));
    _exit(127);
  }
  return pid;
}

// The exit status, -1 for a signal, or -2 when the program still runs after
// the given seconds (it is killed then, unless asked to keep it).
int wait_for_exit(pid_t pid, int seconds = test_support::HANG_SECONDS, bool kill_when_late = true) {
  int status = 0;
  if (test_support::wait_until([&] { return waitpid(pid, &status, WNOHANG) == pid; }, seconds))
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  if (!kill_when_late) return -2;
  kill(pid, SIGKILL);
  waitpid(pid, nullptr, 0);
  return -2;
}

class DemoTest : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!test_support::display_available()) GTEST_SKIP() << "no display";
    if (command_output("command -v xdotool").empty()) GTEST_SKIP() << "no xdotool";
  }
};

TEST_F(DemoTest, OpensWithTheConfiguredClientSizeDrawsAndClosesOnEscape) {
  TempDir dir;
  write_file("eng_config.cfi", "[GL_APP]\nrectL=0\nrectT=0\nrectR=640\nrectB=480\nbpp=32\n");
  const pid_t pid = start_demo(dir.path());
  const std::string id = find_window("Engine Base Code by Olvo");
  ASSERT_FALSE(id.empty()) << "the demo window did not appear";
  EXPECT_NE(std::string::npos, command_output("xdotool getwindowgeometry " + id).find("Geometry: 640x480"));
  // A corner pixel shows the cyan clear colour once the first frames are drawn.
  std::string pixel;
  test_support::wait_until([&] {
    pixel = command_output("import -window " + id + " -crop 1x1+5+5 -depth 8 txt:- 2>/dev/null | tail -1");
    return pixel.find("#00FFFF") != std::string::npos;
  });
  EXPECT_NE(std::string::npos, pixel.find("#00FFFF")) << pixel;

  // Escape, pressed again until the program has ended (a loaded machine may
  // take a while to hand the window the focus).
  int status = -2;
  test_support::wait_until([&] {
    command_output("xdotool windowfocus " + id + " key Escape 2>&1");
    return (status = wait_for_exit(pid, 1, false)) != -2;
  });
  if (status == -2) status = wait_for_exit(pid, 0);
  EXPECT_EQ(0, status);
  const auto lines = test_support::read_lines(dir.file("cerr.txt"));
  ASSERT_EQ(4u, lines.size());
  EXPECT_EQ("START", lines[1]);
  EXPECT_EQ("END", lines[2]);
  const std::string log = read_file(dir.file("Data/Log/EngineLog.log"));
  EXPECT_NE(std::string::npos, log.find("Create GL okno ....OK\n"));
  EXPECT_EQ("end.\n", log.substr(log.size() - 5));
}

TEST_F(DemoTest, EndsOnATerminationSignal) {
  TempDir dir;
  write_file("eng_config.cfi", "[GL_APP]\nrectR=200\nrectB=100\n");
  const pid_t pid = start_demo(dir.path());
  ASSERT_FALSE(find_window("Engine Base Code by Olvo").empty()) << "the demo window did not appear";
  kill(pid, SIGTERM);
  EXPECT_EQ(-1, wait_for_exit(pid)) << "-1: ended by the signal; -2: still running and killed";
}

TEST_F(DemoTest, WithoutSettingsFileReportsAndOpensNoWindow) {
  TempDir dir;
  const pid_t pid = start_demo(dir.path());
  EXPECT_EQ(1, wait_for_exit(pid));
  EXPECT_TRUE(window_now("Engine Base Code by Olvo").empty());
  const auto lines = test_support::read_lines(dir.file("cerr.txt"));
  ASSERT_EQ(5u, lines.size());
  EXPECT_EQ("  0 :error konec(1) T :Chyba v programu L :Nemuzu nacist configuracni soubor", lines[2]);
}

}  // namespace
