/*
 * Implements the shared test helpers: a polling wait, a temporary working folder that swaps the
 * process's current directory in and back out, whole-file reading and writing, and child
 * processes. run_child forks and execs a program whose stdout and stderr share one pipe, then
 * alternates draining that pipe with a non-blocking waitpid until the child ends or its deadline
 * kills it.
 */
#include "tests/support/test_support.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <array>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <thread>

namespace fs = std::filesystem;

namespace test_support {

bool wait_until(const std::function<bool()>& done, int seconds) {
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(seconds);
  while (std::chrono::steady_clock::now() < deadline) {
    if (done()) return true;
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
  }
  // One last check after the deadline, so a condition that came true during the final sleep still
  // counts.
  return done();
}

TempDir::TempDir(bool with_log_folder) {
  char cwd[4096];
  // If getcwd fails, previous stays empty and the destructor skips changing back.
  if (getcwd(cwd, sizeof cwd)) previous = cwd;
  std::string pattern = (fs::temp_directory_path() / "dravik_test_XXXXXX").string();
  // mkdtemp rewrites the XXXXXX in place, so it needs this writable, NUL-terminated copy of the
  // pattern.
  std::vector<char> buf(pattern.begin(), pattern.end());
  buf.push_back('\0');
  if (mkdtemp(buf.data())) dir = buf.data();
  if (with_log_folder) fs::create_directories(dir + "/Data/Log");
  // On a failed chdir, dir is cleared, so path() answers empty.
  if (chdir(dir.c_str()) != 0) dir.clear();
}

TempDir::~TempDir() {
  if (!previous.empty() && chdir(previous.c_str()) != 0) {
  }
  std::error_code ec;
  if (!dir.empty()) fs::remove_all(dir, ec);
}

std::string read_file(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream out;
  out << in.rdbuf();
  return out.str();
}

bool write_file(const std::string& path, const std::string& content) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out << content;
  return static_cast<bool>(out);
}

bool file_exists(const std::string& path) {
  struct stat st;
  return ::stat(path.c_str(), &st) == 0;
}

std::vector<std::string> read_lines(const std::string& path) {
  std::vector<std::string> lines;
  std::ifstream in(path, std::ios::binary);
  std::string line;
  while (std::getline(in, line)) lines.push_back(line);
  return lines;
}

ChildResult run_child(const std::string& program, const std::vector<std::string>& args, const std::string& working_dir,
                      const std::map<std::string, std::string>& env, int timeout_s) {
  ChildResult result;
  int pipefd[2];
  if (pipe(pipefd) != 0) return result;
  pid_t pid = fork();
  if (pid == 0) {
    // Both standard output and standard error go to the same pipe, which is why output holds them
    // interleaved.
    dup2(pipefd[1], 1);
    dup2(pipefd[1], 2);
    close(pipefd[0]);
    // Closing the original descriptors after dup2 matters: once the parent also closes its write
    // end, read answers end-of-file when the child exits.
    close(pipefd[1]);
    if (!working_dir.empty() && chdir(working_dir.c_str()) != 0) _exit(127);
    for (const auto& [k, v] : env) {
      if (v.empty())
        unsetenv(k.c_str());
      else
        setenv(k.c_str(), v.c_str(), 1);
    }
    std::vector<char*> argv;
    argv.push_back(const_cast<char*>(program.c_str()));
    for (const auto& a : args) argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    execv(program.c_str(), argv.data());
    // Reached only when execv fails; 127 is also the code for a bad working folder.
    _exit(127);
  }
  close(pipefd[1]);
  // Non-blocking reads let the loop drain what is there and go on to poll waitpid instead of
  // stalling.
  fcntl(pipefd[0], F_SETFL, O_NONBLOCK);
  auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(timeout_s);
  int status = 0;
  char buf[4096];
  for (;;) {
    ssize_t n;
    while ((n = read(pipefd[0], buf, sizeof buf)) > 0) result.output.append(buf, static_cast<size_t>(n));
    pid_t done = waitpid(pid, &status, WNOHANG);
    if (done == pid) break;
    if (std::chrono::steady_clock::now() > deadline) {
      kill(pid, SIGKILL);
      waitpid(pid, &status, 0);
      break;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
  // Output written just before exit may still sit in the pipe after waitpid reports the end.
  ssize_t n;
  while ((n = read(pipefd[0], buf, sizeof buf)) > 0) result.output.append(buf, static_cast<size_t>(n));
  close(pipefd[0]);
  // After a SIGKILL at the deadline, WIFEXITED is false, so exit_status stays -1 and signal is 9.
  if (WIFEXITED(status)) result.exit_status = WEXITSTATUS(status);
  if (WIFSIGNALED(status)) result.signal = WTERMSIG(status);
  return result;
}

std::string child_program(const std::string& name) { return std::string(DRAVIK_CHILDREN_DIR) + "/" + name; }

bool display_available() {
  const char* display = std::getenv("DISPLAY");
  return display != nullptr && *display != '\0';
}

std::string command_output(const std::string& command) {
  std::string out;
  // popen captures only the command's standard output; its stderr is not read.
  FILE* pipe = popen(command.c_str(), "r");
  if (!pipe) return out;
  std::array<char, 256> buf;
  while (fgets(buf.data(), buf.size(), pipe)) out += buf.data();
  pclose(pipe);
  return out;
}

}  // namespace test_support
