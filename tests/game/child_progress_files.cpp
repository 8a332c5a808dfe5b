// A program that reads or writes one campaign progress file, chosen by its
// arguments, so tests can see a fatal report end a real process.
//   load_unlocks PATH | load_research PATH | load_texts PATH
//   save_unlocks PATH FLAGS | save_research PATH POINTS FLAGS (FLAGS: twelve 0 or 1)
// With DRAVIK_DROP_ROOT set, a program run by root goes on as the user nobody,
// so that file permissions apply to it.
//   save_loop: the saving program of tests/support/progress_saver.h. For every
//   line read from stdin a new process saves both files over and over; once
//   its first pass is on disk its pid is written to stdout, and "gone" once it
//   has ended (the test kills it).
#include <grp.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <iostream>
#include <string>

#include "game/mission_setup.h"
#include "game/research.h"
#include "game/side_state.h"
#include "tests/support/progress_saver.h"

namespace {

constexpr uid_t kNobody = 65534;

void drop_root_if_asked() {
  if (!std::getenv("DRAVIK_DROP_ROOT") || geteuid() != 0) return;
  if (setgroups(0, nullptr) != 0 || setgid(kNobody) != 0 || setuid(kNobody) != 0) std::exit(3);
}

void set_flags(bool* flags, const std::string& digits) {
  for (int i = 0; i < LEVEL_COUNT && i < static_cast<int>(digits.size()); ++i) flags[i] = digits[i] == '1';
}

std::string flag_digits(const bool* flags) {
  std::string digits;
  for (int i = 0; i < LEVEL_COUNT; ++i) digits += flags[i] ? '1' : '0';
  return digits;
}

void set_state(const progress_saver::State& state) {
  set_flags(level_unlocked, state.unlocks);
  set_flags(research_available, state.research);
  player_side.research_points = state.research_points;
}

// Both files in the state of each pass in turn, every save counted as it
// begins and as it ends; the first pass's end is told on ready_fd.
[[noreturn]] void save_forever(int ready_fd, progress_saver::Counter& steps) {
  for (std::int64_t pass = 0;; ++pass) {
    set_state(progress_saver::state_of_pass(pass));
    ++steps;
    save_level_unlocks(progress_saver::UNLOCKS_FILE, level_unlocked);
    ++steps;
    ++steps;
    save_research_state(progress_saver::RESEARCH_FILE, research_available);
    ++steps;
    if (pass == 0 && (write(ready_fd, "r", 1) != 1 || close(ready_fd) != 0)) _exit(1);
  }
}

// One saving process for every line of stdin, each killed by the test.
int save_loop() {
  // Neither this program nor a saver outlives the test that started it.
  prctl(PR_SET_PDEATHSIG, SIGKILL);
  progress_saver::Counter* steps = progress_saver::map_counter();
  if (!steps) return 1;
  std::string line;
  while (std::getline(std::cin, line)) {
    *steps = 0;
    int ready[2];
    if (pipe(ready) != 0) return 1;
    const pid_t saver = fork();
    if (saver < 0) return 1;
    if (saver == 0) {
      prctl(PR_SET_PDEATHSIG, SIGKILL);
      close(ready[0]);
      save_forever(ready[1], *steps);
    }
    close(ready[1]);
    char byte = 0;
    const bool started = read(ready[0], &byte, 1) == 1;
    close(ready[0]);
    std::printf("%d\n", started ? static_cast<int>(saver) : -1);
    std::fflush(stdout);
    int status = 0;
    waitpid(saver, &status, 0);
    std::printf("gone\n");
    std::fflush(stdout);
  }
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  const std::string mode = argc > 1 ? argv[1] : "";
  const std::string path = argc > 2 ? argv[2] : "";
  if (mode == "save_loop") return save_loop();
  drop_root_if_asked();
  if (mode == "load_unlocks") {
    current_level = -1;
    load_level_unlocks(path, level_unlocked);
    std::printf("%d %s\n", current_level, flag_digits(level_unlocked).c_str());
    return 0;
  }
  if (mode == "load_research") {
    load_research_state(path, research_available, &player_side.research_points);
    std::printf("%d %s\n", player_side.research_points, flag_digits(research_available).c_str());
    return 0;
  }
  if (mode == "load_texts") {
    load_level_texts(path, level_texts);
    std::printf("%s\n", level_texts[0].c_str());
    return 0;
  }
  if (mode == "save_unlocks" && argc > 3) {
    set_flags(level_unlocked, argv[3]);
    save_level_unlocks(path, level_unlocked);
    std::puts("saved");
    return 0;
  }
  if (mode == "save_research" && argc > 4) {
    player_side.research_points = std::atoi(argv[3]);
    set_flags(research_available, argv[4]);
    save_research_state(path, research_available);
    std::puts("saved");
    return 0;
  }
  return 2;
}
