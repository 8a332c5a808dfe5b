// The progress saves killed at their steps: as a save begins, so that it dies
// within it, or as one ends. Each progress file is always the whole of one of
// the two states.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "engine/core/random.h"
#include "tests/support/progress_saver.h"
#include "tests/support/test_support.h"

using progress_saver::Kills;
using progress_saver::SavingProgram;

// Each kill comes at a step of the saver picked at random: as a save begins
// (odd), or as one ends. Whatever the load of the machine, the steps and so
// the states on disk are known.
TEST(ProgressSaveKilled, EveryFileIsTheWholeOldOrTheWholeNewState) {
  constexpr int kKills = 200;
  constexpr int kStepsAfterStart = 12;  // three passes: both states, both files
  test_support::TempDir dir;
  ASSERT_TRUE(progress_saver::write_files_before());
  seed_random(2024);
  SavingProgram program;
  Kills kills;
  for (int kill_number = 0; kill_number < kKills; ++kill_number) {
    SCOPED_TRACE("kill " + std::to_string(kill_number));
    const std::int64_t target = 5 + random_int(kStepsAfterStart);
    const std::int64_t steps = program.kill_saving_at(target);
    ASSERT_GE(steps, target) << "no saving process, or it did not get there";
    progress_saver::expect_files_after_kill(steps, kills);
  }
  // Kills came within saves, and both states were seen on disk.
  EXPECT_GT(kills.within_a_save, 0);
  EXPECT_GT(kills.new_research, 0);
  EXPECT_LT(kills.new_research, kKills);
  RecordProperty("temporary_files_left_by_kills", static_cast<int>(kills.leftover));
  RecordProperty("kills_within_a_save", kills.within_a_save);
}
