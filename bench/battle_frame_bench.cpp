// Battle frames at 1024 x 768 with the game's real assets, drawn the way the
// battle screen draws them: an ordinary one (level 1 as a player starts it)
// and the busiest one, level 8 (the last with weather) with 120 units, a
// storm of 250 drops, both castles burning, fireballs of both sides and drain
// trails (about 2000 particles). Beside them a bare baseline (a cleared
// frame), the busiest frame timed stage by stage (each stage ends with
// glFinish, so its GL work is in its own figure), and the particles of the
// frame drawn through the engine's emitters alone. Every figure ends with
// glFinish. Needs an X display (run it under xvfb-run or
// tests/run-with-display.sh); without one the benchmarks report an error.
//
// Usage: battle_frame_bench [--settings=FILE] [--force-anisotropy] [benchmark flags]
// The game settings ("gam_config.cfi") are applied as the game applies them
// at start (default: the game's defaults, linear filters and no anisotropy);
// --force-anisotropy gives them to a software renderer too, which the game
// does not.
#include <GL/gl.h>
#include <benchmark/benchmark.h>

#include <chrono>
#include <filesystem>
#include <string>
#include <vector>

#include "engine/effects/particle_emitter.h"
#include "engine/render/gl_extensions.h"
#include "game/army.h"
#include "game/battle_effects.h"
#include "game/battle_scene.h"
#include "game/game_globals.h"
#include "game/level_start.h"
#include "game/message_log.h"
#include "game/missiles.h"
#include "game/mission_setup.h"
#include "game/program_entry.h"
#include "game/research.h"
#include "game/scene_ops.h"
#include "game/screen_state.h"
#include "game/side_state.h"
#include "game/spells.h"
#include "game/weather.h"
#include "tests/support/battle_view.h"
#include "tests/support/loaded_game.h"

namespace {

constexpr int WIDTH = 1024;
constexpr int HEIGHT = 768;
constexpr int FIRST_LEVEL = 0;
constexpr int BUSIEST_LEVEL = 8;
constexpr int UNITS_PER_SIDE = 60;
constexpr int DRAIN_TRAILS = 78;  // 20 particles each
constexpr int PARTICLES = 2000;
constexpr double FPS = 60.0;
constexpr int WARM_UP_FRAMES = 10;

std::string settings_file;
bool force_anisotropy = false;

// A level's battle as it starts, past its briefing.
void start_battle(int level) {
  current_level = level;
  difficulty = DIFFICULTY_NORMAL;
  start_level();
  game_paused = false;
  briefing_visible = false;
  screen_state = SCREEN_BATTLE;
  frame_timer.fps = FPS;
}

// The first level as a player starts it: castles, walls and the level, no units yet.
void make_first_battle() { start_battle(FIRST_LEVEL); }

// The busiest battle of the level.
void make_busiest_battle() {
  start_battle(BUSIEST_LEVEL);

  player_side.castle_hp = player_side.castle_hp_max / 5;  // both burn hard
  enemy_side.castle_hp = enemy_side.castle_hp_max / 5;
  player_side.wall_height = 2.0f;
  enemy_side.wall_height = 3.0f;
  player_side.smithy_level = player_side.armoury_level = player_side.range_level = player_side.workshop_level = 3;
  const int player_types[] = {UNIT_LIGHT, UNIT_HEAVY, UNIT_ARCHER, UNIT_CATAPULT, UNIT_MAGE};
  const int enemy_types[] = {UNIT_SKELETON, UNIT_HEAVY_ENEMY, UNIT_ARCHER_ENEMY, UNIT_CATAPULT_ENEMY, UNIT_MAGE_ENEMY};
  for (int i = 0; i < UNITS_PER_SIDE; ++i) {
    player_army.add_unit(player_types[i % 5]);
    enemy_army.add_unit(enemy_types[i % 5]);
  }

  weather.mode = WEATHER_STORM;
  weather.phase = PHASE_STEADY;
  weather.next_mode = WEATHER_STORM;
  rain_count = 250;
  fog_wanted = 1;

  const GLuint fire = texture_store.gl_id(tex_fire_small);
  for (float y : {1.0f, 2.0f}) {
    fireballs.launch(fire, Vector3(-3.9f, y, -1.0f), Vector3(0.05f, 0, 0), 0.5f, 0);
    fireballs.launch(fire, Vector3(3.9f, y, -1.0f), Vector3(-0.05f, 0, 0), 0.5f, 1);
  }
  const GLuint pul = texture_store.gl_id(tex_pul);
  for (int i = 0; i < DRAIN_TRAILS; ++i) spell_effects.spawn(pul, i % 2 ? 3.8f : -4.5f, i % 2 ? -0.015f : 0.015f);
  research_acid = true;  // the left castle smokes too
}

// Eight news lines on the screen: lines fade out in about eight seconds, so
// the frames top them up.
void keep_news_lines() {
  while (message_log.lines.size() < 8) message_log.add("+ 1000 zlata, + 1200 kamení", 0, 1, 0);
}

// What the battle screen draws over the scene: the news lines and the HUD screen.
void draw_hud() {
  message_log.draw(&text_font);
  hud_screen.draw();
}

// One whole frame as the battle screen draws it.
void draw_battle_frame() {
  keep_news_lines();
  test_support::begin_battle_frame();
  render_battle();
  draw_hud();
  glFinish();
}

// The game settings of the run, applied as the game applies them at start.
void apply_settings() {
  if (settings_file.empty()) return;
  test_support::write_file("gam_config.cfi", test_support::read_file(settings_file));
  init_glew();
  if (force_anisotropy) set_test_renderer_name("a graphics card");
  apply_game_settings();
  set_test_renderer_name("");
}

// The hidden window with the game loaded, made once for the whole run; the
// battle drawn is set up when a benchmark asks for another one.
class BenchContext {
 public:
  static BenchContext& get() {
    static BenchContext context;
    return context;
  }
  bool ok = false;

  void show(void (*make_battle)()) {
    if (make_battle == shown) return;
    make_battle();
    // The first frames compile the renderer's shaders for each new state.
    for (int i = 0; i < WARM_UP_FRAMES; ++i) draw_battle_frame();
    shown = make_battle;
  }

 private:
  BenchContext() {
    if (!window.ok()) return;
    apply_settings();
    ok = window.load_game();
  }
  test_support::GameWindow window{WIDTH, HEIGHT};
  void (*shown)() = nullptr;
};

bool ready(benchmark::State& state, void (*make_battle)() = make_busiest_battle) {
  if (BenchContext::get().ok) {
    BenchContext::get().show(make_battle);
    return true;
  }
  state.SkipWithError("no display or no Data folder");
  return false;
}

void set_frame_rate(benchmark::State& state) {
  state.counters["fps"] = benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
}

// Bare baseline: a cleared frame.
void BM_ClearedFrame(benchmark::State& state) {
  if (!ready(state)) return;
  for (auto _ : state) {
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    glFinish();
  }
  set_frame_rate(state);
}

int living(const ParticleEmitter& emitter) {
  int n = 0;
  for (const Particle& p : emitter.particles) n += p.alive ? 1 : 0;
  return n;
}

// The living particles of the frame's emitters (all but the opponent's
// caustic smoke, which the battle keeps to itself).
int living_particles() {
  int n = living(left_castle_smoke.emitter) + living(impact_dust);
  for (const ParticleEmitter& e : spell_effects.emitters) n += living(e);
  for (const Fireball& f : fireballs.fireballs) n += living(f.emitter);
  for (const CastleFire* c : {&player_castle_fire, &enemy_castle_fire}) {
    if (c->smoke) n += living(*c->smoke);
    if (c->fire) n += living(*c->fire);
  }
  return n;
}

// The first level's whole frame as the battle screen draws it.
void BM_OrdinaryBattleFrame(benchmark::State& state) {
  if (!ready(state, make_first_battle)) return;
  for (auto _ : state) draw_battle_frame();
  set_frame_rate(state);
}

// The busiest whole frame as the battle screen draws it.
void BM_BattleFrame(benchmark::State& state) {
  if (!ready(state)) return;
  for (auto _ : state) draw_battle_frame();
  set_frame_rate(state);
  state.counters["particles"] = living_particles();
  state.counters["units"] = static_cast<double>(player_army.units.size() + enemy_army.units.size());
}

// The same frame stage by stage: milliseconds per frame of each.
void BM_BattleFrameStages(benchmark::State& state) {
  if (!ready(state)) return;
  struct Stage {
    const char* name;
    void (*run)();
    double seconds;
  };
  Stage stages[] = {
      {"level_model_ms", [] { draw_battlefield(); }, 0},
      {"castles_ms", [] { draw_castles(); }, 0},
      {"units_ms",
       [] {
         move_armies(static_cast<float>(FPS));
         player_army.draw();
         enemy_army.draw();
       },
       0},
      {"particles_ms", [] { draw_battle_effects(static_cast<float>(FPS)); }, 0},
      {"weather_ms", [] { update_battle_weather(static_cast<float>(FPS)); }, 0},
      {"hud_texts_ms",
       [] {
         draw_wall_and_castle_texts();
         draw_building_counters();
         draw_opponent_panel();
       },
       0},
      {"hud_log_ms", [] { message_log.draw(&text_font); }, 0},
      {"hud_screen_ms", [] { hud_screen.draw(); }, 0},
  };
  using Clock = std::chrono::steady_clock;
  for (auto _ : state) {
    keep_news_lines();
    test_support::begin_battle_frame();
    glFinish();
    for (Stage& stage : stages) {
      const Clock::time_point start = Clock::now();
      stage.run();
      glFinish();
      stage.seconds += std::chrono::duration<double>(Clock::now() - start).count();
    }
  }
  double hud = 0;
  for (const Stage& stage : stages) {
    state.counters[stage.name] = benchmark::Counter(stage.seconds * 1000.0, benchmark::Counter::kAvgIterations);
    if (std::string(stage.name).rfind("hud_", 0) == 0) hud += stage.seconds;
  }
  state.counters["hud_ms"] = benchmark::Counter(hud * 1000.0, benchmark::Counter::kAvgIterations);
}

// The frame's 2000 particles through the engine's emitters alone, in the
// scene's camera: what the particle stage costs once every effect draws.
// The argument is the particle size in tenths: 6 as the castle fires, 20 as
// the drain trails.
void BM_Particles2000(benchmark::State& state) {
  if (!ready(state)) return;
  const float size = static_cast<float>(state.range(0)) * 0.1f;
  std::vector<ParticleEmitter> emitters(PARTICLES / 20);
  for (std::size_t i = 0; i < emitters.size(); ++i) {
    ParticleEmitter& e = emitters[i];
    e.texture = texture_store.gl_id(tex_pul);
    e.spawn_position = Vector3(i % 2 ? 3.8f : -4.5f, 1.3f, -1.0f);
    e.angle = i % 2 ? -90.0f : 90.0f;
    e.step = 0.015f;
    e.spread = 25.0f;
    e.life = 3.0f;
    e.start_colour = make_color3(0.4f, 0.4f, 1.0f);
    e.end_colour = make_color3(0.0f, 0.0f, 0.0f);
    e.particle_width = e.particle_height = size;
    e.emit(20);
  }
  for (auto _ : state) {
    test_support::begin_battle_frame();
    for (ParticleEmitter& e : emitters) {
      e.draw(0.0f, 0.0f);
      e.update(static_cast<float>(FPS));
    }
    glFinish();
  }
  set_frame_rate(state);
}

}  // namespace

BENCHMARK(BM_ClearedFrame)->UseRealTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_OrdinaryBattleFrame)->UseRealTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_BattleFrame)->UseRealTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_BattleFrameStages)->UseRealTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Particles2000)->Arg(6)->Arg(20)->UseRealTime()->Unit(benchmark::kMillisecond);

int main(int argc, char** argv) {
  // The run's own flags; the rest go to the benchmark library.
  int kept = 1;
  for (int i = 1; i < argc; ++i) {
    const std::string arg = argv[i];
    if (arg.rfind("--settings=", 0) == 0)
      settings_file = std::filesystem::absolute(arg.substr(std::string("--settings=").size())).string();
    else if (arg == "--force-anisotropy")
      force_anisotropy = true;
    else
      argv[kept++] = argv[i];
  }
  argc = kept;
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
