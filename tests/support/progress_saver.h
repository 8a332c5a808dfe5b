// A program that saves both campaign progress files over and over, two states
// in turn, so that a test can kill the saving at any moment and still know what
// each file may hold. The saver counts its steps where the test sees them: a
// count in a small file both map grows by one as each save begins and by one
// as it ends. Odd: a save is under way. Steps 4i+1..4i+4 are pass i: the level
// file's save begins and ends, then the research file's.
#pragma once

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <string>

#include <sys/types.h>

namespace progress_saver {

constexpr const char* UNLOCKS_FILE = "Data/data1.txt";
constexpr const char* RESEARCH_FILE = "Data/data2.txt";

using Counter = std::atomic<std::int64_t>;
static_assert(Counter::is_always_lock_free, "shared between processes");

// The counter in the file "save_progress" of the working folder, created
// when missing; null when it cannot be mapped.
Counter* map_counter();

// Both files' contents as the saver sets them.
struct State {
  const char* unlocks;  // twelve flags
  int research_points;
  const char* research;  // twelve flags
};
// The state pass i writes; pass -1 stands for the files as they were before.
const State& state_of_pass(std::int64_t pass);
std::string unlocks_text(const State& state);
std::string research_text(const State& state);

// Writes both files in the working folder as they stand before the first pass.
bool write_files_before();

// What the saver left, counted over the kills.
struct Kills {
  int within_a_save = 0;     // died at an odd step
  int new_research = 0;      // the research file held the state of pass 0
  std::size_t leftover = 0;  // temporary files left in Data
};

// Checks the files after a saver died at the step: each holds the whole state
// of its last finished save or, while a save of it was under way, the whole
// new one; a kill leaves at most one temporary file, and only from within a
// save. Adds the kill to the count.
void expect_files_after_kill(std::int64_t steps, Kills& kills);

// The saving program (a mode of child_progress_files), asked for one saving
// process after another, so its start-up is paid once however many saves are
// killed.
class SavingProgram {
 public:
  SavingProgram();
  ~SavingProgram();
  SavingProgram(const SavingProgram&) = delete;
  SavingProgram& operator=(const SavingProgram&) = delete;

  // Starts a saving process, waits until it has reached the step (counted from
  // its start, after its first pass), lets it go on for the microseconds,
  // kills it and answers the step it died at; -1 when it could not be started,
  // killed or seen. The wait is on the saver's own progress; the clock only
  // ends a hung one.
  std::int64_t kill_saving_at(std::int64_t step, int delay_us = 0);

 private:
  Counter* steps = nullptr;
  pid_t pid = -1;
  std::FILE* commands = nullptr;
  std::FILE* answers = nullptr;
};

}  // namespace progress_saver
