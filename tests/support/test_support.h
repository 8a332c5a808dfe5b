// Helpers shared by the tests: temporary working folders, files, child processes.
#pragma once

#include <functional>
#include <map>
#include <string>
#include <vector>

namespace test_support {

// Every wait ends on what it waits for (a screen, a frame, a file's content,
// a window); the clock only ends a wait on a program that hangs, and no load
// of the machine (the sanitizers, a second suite beside this one) reaches it.
constexpr int HANG_SECONDS = 240;

// Polls every 50 ms; answers whether `done` held before the seconds ran out.
bool wait_until(const std::function<bool()>& done, int seconds = HANG_SECONDS);

// A fresh folder (with Data/Log) that becomes the working folder; the old
// working folder comes back and the folder is removed on destruction.
class TempDir {
 public:
  explicit TempDir(bool with_log_folder = true);
  ~TempDir();
  TempDir(const TempDir&) = delete;
  TempDir& operator=(const TempDir&) = delete;
  const std::string& path() const { return dir; }
  std::string file(const std::string& name) const { return dir + "/" + name; }

 private:
  std::string dir;
  std::string previous;
};

std::string read_file(const std::string& path);
bool write_file(const std::string& path, const std::string& content);
bool file_exists(const std::string& path);
std::vector<std::string> read_lines(const std::string& path);

struct ChildResult {
  int exit_status = -1;  // exit code, or -1 when the child did not exit normally
  int signal = 0;        // the signal that ended it, if any
  std::string output;    // stdout and stderr together
};

// Runs a program with arguments in a working folder, with extra environment
// variables (an empty value removes the variable), and waits at most
// timeout_s seconds (then kills it).
ChildResult run_child(const std::string& program, const std::vector<std::string>& args, const std::string& working_dir,
                      const std::map<std::string, std::string>& env = {}, int timeout_s = 60);

// Path of a child program built from tests/engine/child_*.cpp.
std::string child_program(const std::string& name);

// True when an X display is reachable (tests that draw skip otherwise).
bool display_available();

// What a shell command line writes to its standard output.
std::string command_output(const std::string& command);

}  // namespace test_support
