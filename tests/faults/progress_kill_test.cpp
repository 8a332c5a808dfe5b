// A program that saves the campaign progress in a loop, killed at random
// moments: each progress file is always the whole of one of the two states.
#include <sched.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "engine/core/random.h"
#include "tests/faults/save_progress.h"
#include "tests/support/test_support.h"

namespace fs = std::filesystem;
using test_support::read_file;
using test_support::TempDir;
using test_support::write_file;

namespace {

// The two states the saving program writes in turn (see progress_save_loop.cpp).
const std::string kUnlocksA = "1\n0\n0\n0\n0\n0\n0\n0\n0\n0\n0\n0\n";
const std::string kUnlocksB = "1\n1\n1\n1\n1\n1\n1\n0\n0\n0\n0\n0\n";
const std::string kResearchA = "120\n1\n1\n1\n1\n1\n1\n1\n1\n1\n1\n1\n1\n";
const std::string kResearchB = "987654\n1\n0\n1\n0\n1\n0\n1\n0\n1\n0\n1\n0\n";

std::string save_loop_program() { return std::string(DRAVIK_BINARY_DIR) + "/tests/faults/progress_save_loop"; }

// The state pass i of the saving program writes to both files.
const std::string& unlocks_of_pass(std::int64_t i) { return i % 2 == 0 ? kUnlocksB : kUnlocksA; }
const std::string& research_of_pass(std::int64_t i) { return i % 2 == 0 ? kResearchB : kResearchA; }

// What one file may hold once the saver died at a step: the state of its
// last finished save, or, while its save was in progress, that or the next.
struct Allowed {
  std::string old_state;
  std::string new_state;
  bool holds(const std::string& text) const { return text == old_state || text == new_state; }
};

// The file whose save begins at step 4i + first_step (1: the level file, 3:
// the research file); passes < 0 stand for the states before the first.
Allowed allowed_after(std::int64_t steps, int first_step, const std::string& (*state_of_pass)(std::int64_t)) {
  const std::int64_t finished = (steps - first_step - 1 + 4) / 4;  // saves of this file ended
  const bool in_progress = (steps - first_step) % 4 == 0;          // its save has begun, not ended
  const std::string& last = finished > 0 ? state_of_pass(finished - 1) : state_of_pass(-1);
  return {last, in_progress ? state_of_pass(finished) : last};
}

// The saving program, asked for one saving process after another.
class SavingProgram {
 public:
  SavingProgram() {
    steps = save_progress::map_counter();
    int to[2], from[2];
    if (!steps || pipe(to) != 0 || pipe(from) != 0) return;
    pid = fork();
    if (pid == 0) {
      dup2(to[0], 0);
      dup2(from[1], 1);
      for (int fd : {to[0], to[1], from[0], from[1]}) close(fd);
      execl(save_loop_program().c_str(), "progress_save_loop", static_cast<char*>(nullptr));
      _exit(127);
    }
    close(to[0]);
    close(from[1]);
    commands = fdopen(to[1], "w");
    answers = fdopen(from[0], "r");
  }
  ~SavingProgram() {
    if (commands) std::fclose(commands);  // end of input: the program ends
    if (answers) std::fclose(answers);
    int status = 0;
    if (pid > 0) waitpid(pid, &status, 0);
  }

  // Starts a saving process, waits until it has reached the step (counted
  // from its start, after its first pair of saves), kills it and answers the
  // step it died at; -1 when it could not be started, killed or seen. The
  // wait is on the saver's own progress; the clock only ends a hung one.
  std::int64_t kill_saving_at(std::int64_t step) {
    if (!commands || !answers || std::fputs("save\n", commands) < 0 || std::fflush(commands) != 0) return -1;
    char line[32];
    if (!std::fgets(line, sizeof line, answers)) return -1;
    const pid_t saver = static_cast<pid_t>(std::atoi(line));
    if (saver <= 0) return -1;
    const auto hung = std::chrono::steady_clock::now() + std::chrono::seconds(120);
    while (*steps < step && std::chrono::steady_clock::now() < hung) sched_yield();
    kill(saver, SIGKILL);
    if (!std::fgets(line, sizeof line, answers) || std::string(line) != "gone\n") return -1;
    return *steps >= step ? steps->load() : -1;
  }

 private:
  save_progress::Counter* steps = nullptr;
  pid_t pid = -1;
  std::FILE* commands = nullptr;
  std::FILE* answers = nullptr;
};

}  // namespace

// Each kill comes at a step of the saver picked at random: as a save begins
// (odd), so that it dies within the save, or as one ends. Whatever the load
// of the machine, the steps and so the states on disk are known: a file holds
// exactly its last save's state, or while it was being saved that or the new.
TEST(ProgressSaveKilled, EveryFileIsTheWholeOldOrTheWholeNewState) {
  constexpr int kKills = 200;
  constexpr int kStepsAfterStart = 12;  // three passes: both states, both files
  TempDir dir;
  ASSERT_TRUE(write_file("Data/data1.txt", kUnlocksA));
  ASSERT_TRUE(write_file("Data/data2.txt", kResearchA));
  seed_random(2024);
  SavingProgram program;
  int within_a_save = 0;
  int second_state = 0;
  for (int kill_number = 0; kill_number < kKills; ++kill_number) {
    SCOPED_TRACE("kill " + std::to_string(kill_number));
    const std::int64_t target = 5 + random_int(kStepsAfterStart);
    const std::int64_t steps = program.kill_saving_at(target);
    ASSERT_GE(steps, target) << "no saving process, or it did not get there";
    SCOPED_TRACE("died at step " + std::to_string(steps));
    const std::string unlocks = read_file("Data/data1.txt");
    const std::string research = read_file("Data/data2.txt");
    EXPECT_TRUE(allowed_after(steps, 1, unlocks_of_pass).holds(unlocks)) << "level file:\n" << unlocks;
    EXPECT_TRUE(allowed_after(steps, 3, research_of_pass).holds(research)) << "research file:\n" << research;
    if (steps % 2 == 1) ++within_a_save;
    if (research == kResearchB) ++second_state;
  }
  // Kills came within saves, and both states were seen on disk.
  EXPECT_GT(within_a_save, 0);
  EXPECT_GT(second_state, 0);
  EXPECT_LT(second_state, kKills);
  int left_over = 0;
  for (const auto& entry : fs::directory_iterator("Data"))
    if (entry.path().filename() != "Log" && entry.path().filename().string().rfind("data", 0) != 0) ++left_over;
  RecordProperty("temporary_files_left_by_kills", left_over);
  RecordProperty("kills_within_a_save", within_a_save);
}
