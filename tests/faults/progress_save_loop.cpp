// Saves the campaign progress files over and over, two states in turn, so that
// a test can kill the saving at any moment. For every line read from stdin a
// new process takes up the saving; once its first pair of saves is on disk its
// pid is written to stdout, and "gone" once it has ended (the test kills it).
// So the program's start-up is paid once however many saves are killed. Each
// save's start and end are counted where the test sees them (save_progress.h).
#include <signal.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <iostream>
#include <string>

#include "game/mission_setup.h"
#include "game/research.h"
#include "game/side_state.h"
#include "tests/faults/save_progress.h"

namespace {

void set_state(bool second) {
  for (int i = 0; i < LEVEL_COUNT; ++i) level_unlocked[i] = second ? i < 7 : i == 0;
  for (int i = 0; i < RESEARCH_ITEM_COUNT; ++i) research_available[i] = second ? i % 2 == 0 : true;
  player_side.research_points = second ? 987654 : 120;
}

[[noreturn]] void save_forever(int ready_fd, save_progress::Counter& steps) {
  for (long i = 0;; ++i) {
    set_state(i % 2 == 0);
    ++steps;
    save_level_unlocks("Data/data1.txt", level_unlocked);
    ++steps;
    ++steps;
    save_research_state("Data/data2.txt", research_available);
    ++steps;
    if (i == 0 && (write(ready_fd, "r", 1) != 1 || close(ready_fd) != 0)) _exit(1);
  }
}

}  // namespace

int main() {
  // Neither this program nor a saver outlives the test that started it.
  prctl(PR_SET_PDEATHSIG, SIGKILL);
  save_progress::Counter* steps = save_progress::map_counter();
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
