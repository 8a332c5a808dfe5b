// A program that saves the campaign progress in a loop, killed at random
// moments: each progress file is always the whole of one of the two states.
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "engine/core/random.h"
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

// The saving program, asked for one saving process after another.
class SavingProgram {
 public:
  SavingProgram() {
    int to[2], from[2];
    if (pipe(to) != 0 || pipe(from) != 0) return;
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

  // Starts a saving process, lets it save for the delay after its first saves
  // and kills it; true once it is gone.
  bool kill_saving_after(int delay_us) {
    if (!commands || !answers || std::fputs("save\n", commands) < 0 || std::fflush(commands) != 0) return false;
    char line[32];
    if (!std::fgets(line, sizeof line, answers)) return false;
    const pid_t saver = static_cast<pid_t>(std::atoi(line));
    if (saver <= 0) return false;
    usleep(static_cast<useconds_t>(delay_us));
    kill(saver, SIGKILL);
    return std::fgets(line, sizeof line, answers) && std::string(line) == "gone\n";
  }

 private:
  pid_t pid = -1;
  std::FILE* commands = nullptr;
  std::FILE* answers = nullptr;
};

}  // namespace

TEST(ProgressSaveKilled, EveryFileIsTheWholeOldOrTheWholeNewState) {
  constexpr int kKills = 200;
  constexpr int kLongestDelayUs = 4000;
  TempDir dir;
  ASSERT_TRUE(write_file("Data/data1.txt", kUnlocksA));
  ASSERT_TRUE(write_file("Data/data2.txt", kResearchA));
  seed_random(2024);
  SavingProgram program;
  int second_state = 0;
  for (int kill_number = 0; kill_number < kKills; ++kill_number) {
    SCOPED_TRACE("kill " + std::to_string(kill_number));
    ASSERT_TRUE(program.kill_saving_after(random_int(kLongestDelayUs))) << "no saving process";
    const std::string unlocks = read_file("Data/data1.txt");
    const std::string research = read_file("Data/data2.txt");
    ASSERT_TRUE(unlocks == kUnlocksA || unlocks == kUnlocksB) << "torn level file:\n" << unlocks;
    ASSERT_TRUE(research == kResearchA || research == kResearchB) << "torn research file:\n" << research;
    if (research == kResearchB) ++second_state;
  }
  // Killed before and after a save: both states were seen on disk.
  EXPECT_GT(second_state, 0);
  EXPECT_LT(second_state, kKills);
  int left_over = 0;
  for (const auto& entry : fs::directory_iterator("Data"))
    if (entry.path().filename() != "Log" && entry.path().filename().string().rfind("data", 0) != 0) ++left_over;
  RecordProperty("temporary_files_left_by_kills", left_over);
}
