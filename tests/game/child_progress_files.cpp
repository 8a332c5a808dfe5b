// A program that reads or writes one campaign progress file, chosen by its
// arguments, so tests can see a fatal report end a real process.
//   load_unlocks PATH | load_research PATH | load_texts PATH
//   save_unlocks PATH FLAGS | save_research PATH POINTS FLAGS (FLAGS: twelve 0 or 1)
// With DRAVIK_DROP_ROOT set, a program run by root goes on as the user nobody,
// so that file permissions apply to it.
#include <grp.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <string>

#include "game/mission_setup.h"
#include "game/research.h"
#include "game/side_state.h"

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

}  // namespace

int main(int argc, char** argv) {
  const std::string mode = argc > 1 ? argv[1] : "";
  const std::string path = argc > 2 ? argv[2] : "";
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
