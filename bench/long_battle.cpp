// One long battle in a hidden window, for memory and frame-time drift: the
// game loads as it does at start, level 8 starts as the level-select button
// starts it, and the battle runs on the game's own frame (game_on_frame, then
// the buffer swap) and its own 200 ms tick (game_on_timer), both on the real
// clocks: a tick whenever 200 ms have passed since the last one, frames as
// fast as the renderer draws them. The player clicks the HUD's unit buttons
// and spell buttons in turn on every tick and a building button every
// second (each bought or cast when it can be paid); the opponent plays by
// itself. Both castles get their full hit points
// back after every frame and tick, so the battle never ends.
//
// Every sample period the program prints one line: the elapsed time, the
// resident and the peak resident memory, the memory held from malloc, the
// frames of the period with their median and slowest time (and the
// processor time of the slowest, which tells work from waiting on a loaded
// machine), and the records the battle keeps for the whole level (dead
// units, spent fireballs and their particles, drain trails, info boxes,
// graph samples) beside the short-lived ones (living units, missiles, fading
// sprites, news lines, impact dust). At the end a summary: the growth of the resident memory from the first minute
// to the end, the median frame, the slowest frame after the first minute and
// how many frames took over three times the median; then one more sample
// after the next level start, which frees what the battle kept.
//
// Usage: long_battle [seconds [sample_seconds [width height]]]
// (defaults 1800, 10, 1024 768). Needs an X display.
#include <GL/gl.h>
#include <malloc.h>
#include <time.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

#include "game/army.h"
#include "game/battle_effects.h"
#include "game/battle_outcome.h"
#include "game/game_globals.h"
#include "game/game_stats.h"
#include "game/game_tick.h"
#include "game/level_start.h"
#include "game/message_log.h"
#include "game/missiles.h"
#include "game/mission_setup.h"
#include "game/program_entry.h"
#include "game/random_events.h"
#include "game/screen_state.h"
#include "game/side_state.h"
#include "game/spells.h"
#include "tests/support/hud_click.h"
#include "tests/support/loaded_game.h"

namespace {

using Clock = std::chrono::steady_clock;

constexpr int LEVEL = 8;  // every unit and spell button, weather
constexpr double TICK_SECONDS = 0.2;
constexpr double SETTLED_SECONDS = 60.0;  // the growth and the slowest frame count from here
const char* const UNIT_BUTTONS[] = {"ID_JED1", "ID_JED2", "ID_JED3", "ID_JED4", "ID_JED5"};
const char* const BUILDING_BUTTONS[] = {"ID_BUT1", "ID_BUT2", "ID_BUT3", "ID_BUT4",
                                        "ID_BUTA", "ID_BUTB", "ID_BUTC", "ID_BUTD"};
const char* const SPELL_BUTTONS[] = {"ID_KOU1", "ID_KOU2", "ID_KOU3", "ID_KOU4",
                                     "ID_KOU5", "ID_KOU6", "ID_KOU7", "ID_KOU8"};

// A "Vm...:" line of /proc/self/status in megabytes.
double status_mb(const char* field) {
  std::ifstream status("/proc/self/status");
  std::string line;
  const std::string key = std::string(field) + ":";
  while (std::getline(status, line))
    if (line.compare(0, key.size(), key) == 0) return std::atof(line.c_str() + key.size()) / 1024.0;
  return 0.0;
}

// Megabytes the program holds from malloc (small blocks in the heap and
// large ones mapped on their own): what the game and the libraries asked for,
// without the allocator's free memory, code or mapped files.
double heap_in_use_mb() {
  const struct mallinfo2 info = mallinfo2();
  return static_cast<double>(info.uordblks + info.hblkhd) / (1024.0 * 1024.0);
}

void keep_castles_standing() {
  player_side.castle_hp = player_side.castle_hp_max;
  enemy_side.castle_hp = enemy_side.castle_hp_max;
}

// Milliseconds of processor time this thread has used: a slow frame whose
// time went to work shows it here, one that waited for the processor does not.
double thread_cpu_ms() {
  timespec t{};
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
  return static_cast<double>(t.tv_sec) * 1000.0 + static_cast<double>(t.tv_nsec) / 1.0e6;
}

double median(std::vector<double> values) {
  if (values.empty()) return 0.0;
  std::nth_element(values.begin(), values.begin() + values.size() / 2, values.end());
  return values[values.size() / 2];
}

// The records of the battle at one moment.
struct Records {
  int living_units = 0;
  int dead_units = 0;
  int fireballs = 0;
  int spent_fireballs = 0;
  long fireball_particles = 0;
  int drain_trails = 0;
  long drain_particles = 0;
  int info_boxes = 0;
  int graph_samples = 0;
  int fading_sprites = 0;
  int missiles = 0;
  int news_lines = 0;
  long other_particles = 0;  // impact dust and the resource sparkles
};

Records count_records() {
  Records r;
  for (const Army* army : {&player_army, &enemy_army})
    for (const Unit& unit : army->units) (unit.alive && unit.death_phase == 0 ? r.living_units : r.dead_units) += 1;
  for (const Fireball& f : fireballs.fireballs) {
    ++r.fireballs;
    r.spent_fireballs += f.state == 0 ? 1 : 0;
    r.fireball_particles += static_cast<long>(f.emitter.particles.size());
  }
  for (const ParticleEmitter& e : spell_effects.emitters) {
    ++r.drain_trails;
    r.drain_particles += static_cast<long>(e.particles.size());
  }
  r.info_boxes = static_cast<int>(info_boxes.boxes.size());
  r.graph_samples = static_cast<int>(player_graph.samples.size() + enemy_graph.samples.size());
  r.fading_sprites = static_cast<int>(fading_sprites.sprites.size());
  r.missiles = static_cast<int>(arrows.arrows.size() + catapult_stones.stones.size());
  r.news_lines = static_cast<int>(message_log.lines.size());
  r.other_particles = static_cast<long>(impact_dust.particles.size() + player_sparkles.particles.size() +
                                        enemy_sparkles.particles.size());
  return r;
}

void print_header() {
  std::printf(
      "# t_s rss_mb peak_mb heap_mb frames median_ms slowest_ms slowest_cpu_ms | living_units dead_units fireballs spent_fireballs "
      "fireball_particles drain_trails drain_particles info_boxes graph_samples | fading_sprites missiles "
      "news_lines other_particles\n");
}

void print_sample(double t, int frames, double median_ms, double slowest_ms, double slowest_cpu_ms) {
  const Records r = count_records();
  std::printf("%.0f %.1f %.1f %.1f %d %.2f %.2f %.2f | %d %d %d %d %ld %d %ld %d %d | %d %d %d %ld\n", t,
              status_mb("VmRSS"), status_mb("VmHWM"), heap_in_use_mb(), frames, median_ms, slowest_ms, slowest_cpu_ms,
              r.living_units, r.dead_units, r.fireballs, r.spent_fireballs, r.fireball_particles, r.drain_trails,
              r.drain_particles, r.info_boxes, r.graph_samples, r.fading_sprites, r.missiles, r.news_lines,
              r.other_particles);
  std::fflush(stdout);
}

// The level-select button's start, then a second of briefing before the
// player closes it (the frame timer settles on the frame rate meanwhile).
void start_battle(test_support::GameWindow& window) {
  difficulty = DIFFICULTY_NORMAL;
  current_level = LEVEL;
  start_level();
  screen_state = SCREEN_BATTLE;
  const Clock::time_point start = Clock::now();
  Clock::time_point last_tick = start;
  while (Clock::now() - start < std::chrono::seconds(1)) {
    game_on_frame();
    window.swap();
    if (Clock::now() - last_tick >= std::chrono::duration<double>(TICK_SECONDS)) {
      last_tick = Clock::now();
      game_on_timer();
    }
  }
  game_paused = false;
  briefing_visible = false;
}

}  // namespace

int main(int argc, char** argv) {
  const double seconds = argc > 1 ? std::atof(argv[1]) : 1800.0;
  const double sample_seconds = argc > 2 ? std::atof(argv[2]) : 10.0;
  const int width = argc > 4 ? std::atoi(argv[3]) : 1024;
  const int height = argc > 4 ? std::atoi(argv[4]) : 768;
  test_support::GameWindow window(width, height);
  if (!window.load_game()) {
    std::fprintf(stderr, "long_battle: no display or no Data folder\n");
    return 1;
  }
  start_battle(window);
  print_header();

  const Clock::time_point start = Clock::now();
  Clock::time_point last_tick = start;
  double next_sample = sample_seconds;
  std::vector<double> period_ms, settled_ms;
  double period_slowest = 0.0, period_slowest_cpu = 0.0;
  double settled_slowest = 0.0, settled_rss = 0.0;
  int tick = 0;
  bool decided = false;
  for (;;) {
    const Clock::time_point frame_start = Clock::now();
    const double cpu_start = thread_cpu_ms();
    game_on_frame();
    window.swap();
    glFinish();
    const Clock::time_point frame_end = Clock::now();
    const double cpu_ms = thread_cpu_ms() - cpu_start;
    keep_castles_standing();
    const double ms = std::chrono::duration<double, std::milli>(frame_end - frame_start).count();
    if (ms > period_slowest) {
      period_slowest = ms;
      period_slowest_cpu = cpu_ms;
    }
    const double t = std::chrono::duration<double>(frame_end - start).count();
    period_ms.push_back(ms);
    if (t >= SETTLED_SECONDS) {
      settled_ms.push_back(ms);
      settled_slowest = std::max(settled_slowest, ms);
    }
    if (frame_end - last_tick >= std::chrono::duration<double>(TICK_SECONDS)) {
      last_tick = frame_end;
      ++tick;
      test_support::click_hud_control(UNIT_BUTTONS[tick % 5]);
      test_support::click_hud_control(SPELL_BUTTONS[tick % 8]);
      if (tick % 5 == 0) test_support::click_hud_control(BUILDING_BUTTONS[tick / 5 % 8]);
      game_on_timer();
      keep_castles_standing();
    }
    decided = decided || game_result != RESULT_RUNNING || screen_state != SCREEN_BATTLE;
    if (t >= next_sample) {
      print_sample(t, static_cast<int>(period_ms.size()), median(period_ms), period_slowest, period_slowest_cpu);
      period_ms.clear();
      period_slowest = period_slowest_cpu = 0.0;
      if (settled_rss == 0.0 && t >= SETTLED_SECONDS) settled_rss = status_mb("VmRSS");
      next_sample += sample_seconds;
    }
    if (t >= seconds || decided) break;
  }
  const double end_rss = status_mb("VmRSS");
  const double median_ms = median(settled_ms);
  const long over_3x =
      std::count_if(settled_ms.begin(), settled_ms.end(), [&](double ms) { return ms > 3.0 * median_ms; });
  std::printf(
      "# summary: battle %s; rss after the first minute %.1f MB, at the end %.1f MB, growth %.2f %%; "
      "peak rss %.1f MB; median frame %.2f ms, slowest frame after the first minute %.2f ms (%.2fx the "
      "median); %ld of %zu frames after the first minute over 3x the median\n",
      decided ? "ENDED EARLY" : "still running", settled_rss, end_rss,
      settled_rss > 0 ? (end_rss - settled_rss) / settled_rss * 100.0 : 0.0, status_mb("VmHWM"), median_ms,
      settled_slowest, median_ms > 0 ? settled_slowest / median_ms : 0.0, over_3x, settled_ms.size());
  // The next level start frees what the battle kept for the level.
  start_level();
  std::printf("# after the next level start:\n");
  print_sample(std::chrono::duration<double>(Clock::now() - start).count(), 0, 0.0, 0.0, 0.0);
  return decided ? 2 : 0;
}
