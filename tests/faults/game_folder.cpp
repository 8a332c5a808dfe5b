#include "tests/faults/game_folder.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <sstream>
#include <thread>
#include <vector>

#include "engine/core/frame_timer.h"
#include "engine/core/random.h"
#include "tests/support/permission_user.h"
#include "tests/support/test_support.h"

namespace fs = std::filesystem;

namespace faults {

namespace {

// Longer than any wait for a frame takes on a loaded machine: it only ends a
// wait on a program that hangs.
constexpr int kHangSeconds = 120;

// Longer than any X server takes to start on a loaded machine: only one that
// hangs reaches it. One that hung or died is replaced, as in tools/xvfb.sh.
constexpr int kXvfbHangSeconds = 60;
constexpr int kXvfbAttempts = 3;

// The line the server writes to the pipe, "" when it ended or hung first.
std::string read_display_number(int fd, pid_t server) {
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(kXvfbHangSeconds);
  std::string number;
  while (std::chrono::steady_clock::now() < deadline) {
    pollfd ready{fd, POLLIN, 0};
    if (poll(&ready, 1, 1000) > 0) {
      char c = 0;
      if (::read(fd, &c, 1) != 1) return "";  // every writer gone: the server ended
      if (c == '\n') return number;
      number += c;
    } else {
      siginfo_t ended{};  // looked at, not reaped: the server's end is waited for once
      if (waitid(P_PID, server, &ended, WEXITED | WNOHANG | WNOWAIT) != 0 || ended.si_pid != 0) return "";
    }
  }
  return "";
}

void link_or_copy(const fs::path& from, const fs::path& to) {
  std::error_code linked;
  fs::create_hard_link(from, to, linked);
  if (linked) fs::copy_file(from, to);
}

// Links every entry of the source folder into the target folder, except the
// one on the way to own (a path below target), which is built the same way
// one level down, or copied when it is own itself. Self-contained, every file
// is a hard link (or a copy) in real folders, reachable without the source's.
void mirror(const fs::path& source, const fs::path& target, const fs::path& own, bool self_contained) {
  fs::create_directories(target);
  for (const auto& entry : fs::directory_iterator(source)) {
    const fs::path name = entry.path().filename();
    const fs::path to = target / name;
    if (name == "Log" && target.filename() == "Data") continue;
    const fs::path rel = own.lexically_relative(to);
    const bool on_the_way = !own.empty() && !rel.empty() && *rel.begin() != "..";
    if (to == own) {
      fs::copy_file(entry.path(), to);
    } else if ((on_the_way || self_contained) && entry.is_directory()) {
      mirror(entry.path(), to, own, self_contained);
    } else if (self_contained) {
      link_or_copy(entry.path(), to);
    } else if (entry.is_directory()) {
      fs::create_directory_symlink(entry.path(), to);
    } else {
      fs::create_symlink(entry.path(), to);
    }
  }
}

// Self-contained, the folder is for another user: every folder and file in it
// is opened to all (to run, where its owner may). A file a private umask made
// that is a hard link into the build becomes a copy first, so the build's
// own file keeps its mode.
void open_to_all(const fs::path& folder) {
  constexpr fs::perms kRead = fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read;
  constexpr fs::perms kRun = fs::perms::owner_exec | fs::perms::group_exec | fs::perms::others_exec;
  fs::permissions(folder, kRead | kRun, fs::perm_options::add);
  for (const auto& entry : fs::recursive_directory_iterator(folder)) {
    const fs::path path = entry.path();
    if (entry.is_directory()) {
      fs::permissions(path, kRead | kRun, fs::perm_options::add);
      continue;
    }
    const fs::perms mode = entry.status().permissions();
    if ((mode & fs::perms::others_read) != fs::perms::none) continue;
    if (fs::hard_link_count(path) > 1) {
      const fs::path copy = path.string() + ".copy";
      fs::copy_file(path, copy);
      fs::rename(copy, path);
    }
    const bool runs = (mode & fs::perms::owner_exec) != fs::perms::none;
    fs::permissions(path, runs ? kRead | kRun : kRead, fs::perm_options::add);
  }
}

}  // namespace

const char* damage_name(Damage damage) {
  switch (damage) {
    case Damage::kMissing: return "missing";
    case Damage::kEmpty: return "empty";
    case Damage::kTruncated: return "truncated";
    case Damage::kRandomBytes: return "random_bytes";
    case Damage::kFolder: return "folder";
    case Damage::kFifo: return "fifo";
  }
  return "";
}

void make_game_folder(const std::string& folder, const std::string& own_path, bool self_contained) {
  const fs::path dist(DRAVIK_DIST_DIR);
  const fs::path dir(folder);
  fs::create_directories(dir);
  link_or_copy(dist / "Dravik1", dir / "Dravik1");
  for (const char* settings : {"eng_config.cfi", "gam_config.cfi"}) fs::copy_file(dist / settings, dir / settings);
  const fs::path own = own_path.empty() ? fs::path() : dir / own_path;
  // Small files the game rewrites are its own copies, never links into the generated Data.
  mirror(DRAVIK_DATA_DIR, dir / "Data", own, self_contained);
  for (const char* progress : {"data1.txt", "data2.txt"}) {
    const fs::path file = dir / "Data" / progress;
    if (file == own) continue;
    fs::remove(file);
    fs::copy_file(fs::path(DRAVIK_DATA_DIR) / progress, file);
  }
  fs::create_directories(dir / "Data" / "Log");
  if (self_contained) open_to_all(dir);
}

void damage_file(const std::string& path, Damage damage, unsigned seed) {
  const std::string bytes = test_support::read_file(path);
  switch (damage) {
    case Damage::kMissing: fs::remove(path); break;
    case Damage::kEmpty: test_support::write_file(path, ""); break;
    case Damage::kTruncated: test_support::write_file(path, bytes.substr(0, bytes.size() / 2)); break;
    case Damage::kRandomBytes: {
      seed_random(seed);
      std::string noise(bytes.size(), '\0');
      for (char& c : noise) c = static_cast<char>(random_int(256));
      test_support::write_file(path, noise);
      break;
    }
    case Damage::kFolder:
      fs::remove(path);
      fs::create_directory(path);
      break;
    case Damage::kFifo:
      fs::remove(path);
      mkfifo(path.c_str(), 0644);
      break;
  }
}

GameRun::GameRun(const std::string& folder, const std::map<std::string, std::string>& env, bool as_nobody)
    : dir(folder) {
  if (!start_display()) return;
  std::map<std::string, std::string> run_env = env;
  if (as_nobody) test_support::reach_sanitizer_files(dir, run_env);
  const std::string program = dir + "/Dravik1";
  const std::string output_path = dir + "/output.txt";
  pid = fork();
  if (pid == 0) {
    const int out = open(output_path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    if (out < 0 || dup2(out, 1) < 0 || dup2(out, 2) < 0 || chdir(dir.c_str()) != 0) _exit(127);
    for (const auto& [key, value] : run_env) setenv(key.c_str(), value.c_str(), 1);
    setenv("DISPLAY", display.c_str(), 1);
    if (as_nobody)
      execl("/usr/bin/setpriv", "setpriv", "--reuid=65534", "--regid=65534", "--clear-groups", program.c_str(),
            static_cast<char*>(nullptr));
    else
      execl(program.c_str(), program.c_str(), static_cast<char*>(nullptr));
    _exit(127);
  }
}

GameRun::~GameRun() {
  if (!ended()) {
    send(SIGKILL);
    wait_for_end(10);
  }
  stop_display();
}

bool GameRun::start_display() {
  for (int attempt = 0; attempt < kXvfbAttempts; ++attempt)
    if (start_one_display()) return true;
  return false;
}

// Waits on the server itself: its display number comes through the
// -displayfd pipe once it takes clients, and a server that dies is seen at
// once. The pipe's ends close on exec but the server's own, so no program
// started meanwhile holds it open.
bool GameRun::start_one_display() {
  int fds[2];
  if (pipe2(fds, O_CLOEXEC) != 0) return false;
  xvfb_pid = fork();
  if (xvfb_pid == 0) {
    const int quiet = open("/dev/null", O_WRONLY);
    dup2(quiet, 1);
    dup2(quiet, 2);
    fcntl(fds[1], F_SETFD, 0);
    const std::string fd = std::to_string(fds[1]);
    // The longest repeat delay: a held key does not repeat (see tools/xvfb.sh).
    execlp("Xvfb", "Xvfb", "-displayfd", fd.c_str(), "-screen", "0", "1280x1024x24", "-nolisten", "tcp", "-noreset",
           "-ardelay", "65535", "-arinterval", "65535", static_cast<char*>(nullptr));
    _exit(127);
  }
  close(fds[1]);
  const std::string number = xvfb_pid > 0 ? read_display_number(fds[0], xvfb_pid) : "";
  close(fds[0]);
  if (number.empty()) {
    stop_display();
    return false;
  }
  display = ":" + number;
  return true;
}

// A server that does not go on SIGTERM within 5 s is killed outright.
void GameRun::stop_display() {
  if (xvfb_pid <= 0) return;
  kill(xvfb_pid, SIGTERM);
  int status = 0;
  for (int i = 0; i < 500 && waitpid(xvfb_pid, &status, WNOHANG) == 0; ++i)
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  if (kill(xvfb_pid, SIGKILL) == 0) waitpid(xvfb_pid, &status, 0);
  xvfb_pid = -1;
}

std::string GameRun::xdotool(const std::string& args) const {
  return test_support::command_output("DISPLAY=" + display + " xdotool " + args + " 2>/dev/null");
}

bool GameRun::ended() {
  if (pid <= 0) return true;
  int status = 0;
  if (waitpid(pid, &status, WNOHANG) != pid) return false;
  if (WIFEXITED(status)) exit_status = WEXITSTATUS(status);
  if (WIFSIGNALED(status)) signal = WTERMSIG(status);
  pid = -1;
  return true;
}

bool GameRun::wait_for_end(int timeout_s) {
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(timeout_s);
  while (!ended()) {
    if (std::chrono::steady_clock::now() > deadline) {
      timed_out = true;
      send(SIGKILL);
      while (!ended()) std::this_thread::sleep_for(std::chrono::milliseconds(5));
      return false;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
  return true;
}

void GameRun::send(int signal_number) {
  if (pid > 0) kill(pid, signal_number);
}

// The process runs setpriv first when it runs as nobody: the game's memory is
// there once the process runs the game's program file.
const ProgramMemory* GameRun::memory() {
  if (!program_memory && pid > 0) {
    std::error_code error;
    const fs::path running = fs::read_symlink("/proc/" + std::to_string(pid) + "/exe", error);
    if (!error && running == fs::canonical(dir + "/Dravik1", error) && !error) {
      program_memory = std::make_unique<ProgramMemory>(pid, dir + "/Dravik1");
      if (!program_memory->ok()) program_memory.reset();
    }
  }
  return program_memory.get();
}

// A read fails quietly: the program may end by itself (a fatal report) at
// any time, and the waits then end with it.
template <typename T>
std::optional<T> GameRun::read(const char* symbol) {
  T value{};
  const ProgramMemory* memory_of_game = memory();
  if (!memory_of_game || !memory_of_game->read_bytes(symbol, &value, sizeof value)) return std::nullopt;
  return value;
}

bool GameRun::wait_until(const std::function<bool()>& done, int timeout_s) {
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(timeout_s);
  while (!done()) {
    if (ended()) return false;
    if (std::chrono::steady_clock::now() > deadline) {
      stuck_at = state();
      return false;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
  return true;
}

std::string GameRun::state() {
  const auto shown = [](const auto& value) { return value ? std::to_string(*value) : std::string("?"); };
  const std::optional<FrameTimer> before = read<FrameTimer>("frame_timer");
  std::this_thread::sleep_for(std::chrono::seconds(1));
  const std::optional<FrameTimer> after = read<FrameTimer>("frame_timer");
  const bool drawing = before && after && before->count != after->count;
  return "load phase " + shown(read<int>("load_phase")) + ", screen " + shown(read<int>("screen_state")) +
         (drawing ? ", drawing" : ", no frame drawn in a second") + ", window \"" + title() + "\"";
}

// The frame timer takes the clock's count once a frame.
bool GameRun::wait_frames(int frames, int timeout_s) {
  for (int i = 0; i < frames; ++i) {
    const std::optional<FrameTimer> before = read<FrameTimer>("frame_timer");
    if (!before) return false;
    const auto drawn = [&] {
      const std::optional<FrameTimer> now = read<FrameTimer>("frame_timer");
      return now && now->count != before->count;
    };
    if (!wait_until(drawn, timeout_s)) return false;
  }
  return true;
}

bool GameRun::wait_for_loading(int timeout_s) {
  return wait_until([&] { return read<int>("load_phase") == 3; }, timeout_s);
}

bool GameRun::wait_for_screen(std::initializer_list<int> screens, int timeout_s) {
  const auto shown = [&] {
    const std::optional<int> screen = read<int>("screen_state");
    return screen && std::find(screens.begin(), screens.end(), *screen) != screens.end();
  };
  return wait_until(shown, timeout_s) && wait_frames(2, timeout_s) && shown();
}

std::string GameRun::title() {
  const std::string id = window();
  if (id.empty()) return "";
  const std::string name = xdotool("getwindowname " + id);
  return name.substr(0, name.find('\n'));
}

std::string GameRun::window() {
  if (pid <= 0) return "";
  const std::string found = xdotool("search --onlyvisible --pid " + std::to_string(pid));
  return found.substr(0, found.find('\n'));
}

// The frame being drawn may have read its events before the press came; the
// one after it reads them with the key down.
void GameRun::press_key(const std::string& key) {
  const std::string id = window();
  if (id.empty()) return;
  xdotool("keydown --window " + id + " " + key);
  wait_frames(2, kHangSeconds);
  xdotool("keyup --window " + id + " " + key);
  wait_frames(1, kHangSeconds);
}

void GameRun::click_virtual(int x, int y, int width, int height) {
  const std::string id = window();
  if (id.empty()) return;
  const std::string at = std::to_string(x * width / 640) + " " + std::to_string(y * height / 480);
  xdotool("mousemove --sync --window " + id + " " + at + " click 1");
  wait_frames(2, kHangSeconds);
}

std::string GameRun::output() const { return test_support::read_file(dir + "/output.txt"); }

bool escape_until_end(GameRun& run, int timeout_s) {
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(timeout_s);
  while (!run.ended() && std::chrono::steady_clock::now() < deadline) run.press_key("Escape");
  if (!run.ended()) run.stuck_at = "still running after ESC: " + run.state();
  return run.wait_for_end(timeout_s);
}

bool quit_after_screens(GameRun& run, std::initializer_list<int> screens, int timeout_s) {
  return run.wait_for_loading(timeout_s) && run.wait_for_screen(screens, timeout_s) && escape_until_end(run, timeout_s);
}

std::string sanitizer_report(const std::string& output) {
  for (const char* mark : {"ERROR: AddressSanitizer", "ERROR: LeakSanitizer", "runtime error:", "SUMMARY: "}) {
    const auto at = output.find(mark);
    if (at != std::string::npos) return output.substr(at > 200 ? at - 200 : 0, 3000);
  }
  return "";
}

}  // namespace faults
