/*
 * Drives a child program that saves the progress files in a loop, kills its saving process at
 * chosen steps, and checks what the files hold. The step count is read from a shared mapping of
 * the file save_progress. SavingProgram sends "save", reads the saver's pid, waits for the count
 * to reach the step, waits a further delay and kills the saver. expect_files_after_kill then
 * checks each file and the leftover files. Passes alternate between two states.
 */
#include "tests/support/progress_saver.h"

#include <fcntl.h>
#include <sched.h>
#include <signal.h>
#include <sys/mman.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>

#include "tests/support/test_support.h"

namespace fs = std::filesystem;

namespace progress_saver {

namespace {

constexpr const char* COUNTER_FILE = "save_progress";
constexpr int HUNG_SAVER_SECONDS = 120;

// Before the first pass, and pass 0; the passes take them in turn.
const State STATES[2] = {
    {"100000000000", 120, "111111111111"},
    {"111111100000", 987654, "101010101010"},
};

std::string flag_lines(const char* flags) {
  std::string text;
  for (const char* f = flags; *f; ++f) text += std::string(1, *f) + "\n";
  return text;
}

// What one file may hold: the state of its last finished save, or, while its
// save was under way, that or the next.
struct Allowed {
  std::string old_text;
  std::string new_text;
  bool holds(const std::string& text) const { return text == old_text || text == new_text; }
};

// The file whose save begins at step 4i + first_step (1: the level file, 3:
// the research file), after the saver died at the step.
Allowed allowed_after(std::int64_t steps, int first_step, std::string (*text_of)(const State&)) {
  // Example with first_step 1: steps 0 gives pass -1's state only. Steps 1 gives pass -1 or pass
  // 0. Steps 2 gives pass 0 only. Steps 5 gives pass 0 or pass 1. The +4 keeps the numerator from
  // going negative for steps down to first_step - 3.
  const std::int64_t finished = (steps - first_step - 1 + 4) / 4;  // saves of this file ended
  const bool under_way = (steps - first_step) % 4 == 0;            // its save has begun, not ended
  const std::string last = text_of(state_of_pass(finished - 1));
  return {last, under_way ? text_of(state_of_pass(finished)) : last};
}

// Files of Data that are neither progress file nor the log folder.
std::size_t leftover_files() {
  std::size_t count = 0;
  for (const auto& entry : fs::directory_iterator("Data")) {
    const std::string name = entry.path().filename().string();
    // Any other entry, such as a temporary file a killed save left behind, is counted.
    count += name != "data1.txt" && name != "data2.txt" && name != "Log";
  }
  return count;
}

}  // namespace

Counter* map_counter() {
  // The counter file is created in the working folder and mapped shared, so writes to it from
  // other processes are seen here.
  const int fd = open(COUNTER_FILE, O_RDWR | O_CREAT | O_CLOEXEC, 0600);
  if (fd < 0) return nullptr;
  void* memory = nullptr;
  if (ftruncate(fd, sizeof(Counter)) == 0)
    memory = mmap(nullptr, sizeof(Counter), PROT_READ | PROT_WRITE, MAP_SHARED, fd, 0);
  close(fd);
  // A null result covers both a failed ftruncate, where no mapping was tried, and mmap's
  // MAP_FAILED.
  return memory == MAP_FAILED || !memory ? nullptr : static_cast<Counter*>(memory);
}

// In C++, -1 % 2 is -1, so pass -1 and every odd pass take STATES[0], and even passes take
// STATES[1].
const State& state_of_pass(std::int64_t pass) { return STATES[pass % 2 == 0 ? 1 : 0]; }

std::string unlocks_text(const State& state) { return flag_lines(state.unlocks); }

std::string research_text(const State& state) {
  return std::to_string(state.research_points) + "\n" + flag_lines(state.research);
}

bool write_files_before() {
  // The state before the first pass is the state of pass -1.
  const State& before = state_of_pass(-1);
  return test_support::write_file(UNLOCKS_FILE, unlocks_text(before)) &&
         test_support::write_file(RESEARCH_FILE, research_text(before));
}

void expect_files_after_kill(std::int64_t steps, Kills& kills) {
  SCOPED_TRACE("died at step " + std::to_string(steps));
  // Odd steps lie inside a save, since saves begin at steps 1 and 3 of each four.
  const bool within_a_save = steps % 2 == 1;
  const std::string unlocks = test_support::read_file(UNLOCKS_FILE);
  const std::string research = test_support::read_file(RESEARCH_FILE);
  EXPECT_TRUE(allowed_after(steps, 1, unlocks_text).holds(unlocks)) << "level file:\n" << unlocks;
  EXPECT_TRUE(allowed_after(steps, 3, research_text).holds(research)) << "research file:\n" << research;
  const std::size_t leftover = leftover_files();
  // The count is compared with the count after the previous kill, so only files added by this kill
  // count against it.
  EXPECT_LE(leftover, kills.leftover + (within_a_save ? 1 : 0))
      << "a kill leaves at most one temporary file, and only from within a save";
  kills.within_a_save += within_a_save;
  // This counts the kills after which the research file already held pass 0's state.
  kills.new_research += research == research_text(state_of_pass(0));
  kills.leftover = leftover;
}

SavingProgram::SavingProgram() {
  steps = map_counter();
  int to[2], from[2];
  if (!steps || pipe(to) != 0 || pipe(from) != 0) return;
  const std::string program = test_support::child_program("child_progress_files");
  pid = fork();
  if (pid == 0) {
    // The child reads commands on stdin and writes answers on stdout. All four pipe ends are
    // closed after dup2, so each stream ends when the other side closes it.
    dup2(to[0], 0);
    dup2(from[1], 1);
    for (int fd : {to[0], to[1], from[0], from[1]}) close(fd);
    execl(program.c_str(), "child_progress_files", "save_loop", static_cast<char*>(nullptr));
    _exit(127);
  }
  close(to[0]);
  close(from[1]);
  commands = fdopen(to[1], "w");
  answers = fdopen(from[0], "r");
}

SavingProgram::~SavingProgram() {
  if (commands) std::fclose(commands);  // end of input: the program ends
  if (answers) std::fclose(answers);
  int status = 0;
  if (pid > 0) waitpid(pid, &status, 0);
}

std::int64_t SavingProgram::kill_saving_at(std::int64_t step, int delay_us) {
  // One save per call: the child answers with the saver's pid on a line, then "gone" after the
  // kill.
  if (!commands || !answers || std::fputs("save\n", commands) < 0 || std::fflush(commands) != 0) return -1;
  char line[32];
  if (!std::fgets(line, sizeof line, answers)) return -1;
  const pid_t saver = static_cast<pid_t>(std::atoi(line));
  if (saver <= 0) return -1;
  const auto hung = std::chrono::steady_clock::now() + std::chrono::seconds(HUNG_SAVER_SECONDS);
  while (*steps < step && std::chrono::steady_clock::now() < hung) sched_yield();
  const bool reached = *steps >= step;
  const auto kill_at = std::chrono::steady_clock::now() + std::chrono::microseconds(delay_us);
  // A busy wait, not a sleep, for delay_us microseconds past the step.
  while (std::chrono::steady_clock::now() < kill_at) {
  }
  kill(saver, SIGKILL);
  if (!std::fgets(line, sizeof line, answers) || std::string(line) != "gone\n") return -1;
  // The counter is read after the kill, so it can exceed step by the steps run during the delay;
  // this is the value expect_files_after_kill takes.
  return reached ? steps->load() : -1;
}

}  // namespace progress_saver
