/*
 * Draws the after-battle statistics screen each frame, in this order: a victory or defeat picture,
 * the figures and score from game_stats, a separator, a blinking ENTER prompt and both sides'
 * damage curves. enter_blink_ms carries the prompt's phase from one frame to the next.
 * reset_battle_stats and clear_damage_graphs empty the shared figures and curves. The score, the
 * luck percentage and the curve points come from functions that draw nothing.
 */
#include "game/game_stats.h"

#include <GL/gl.h>

#include <algorithm>

#include "engine/core/string_util.h"
#include "engine/core/virtual_screen.h"
#include "engine/render/line_graph.h"
#include "engine/render/quad_2d.h"
#include "game/asset_loading.h"
#include "game/game_globals.h"
#include "game/mission_setup.h"
#include "game/research.h"
#include "game/scene_ops.h"

GameStats game_stats;
int battle_level = 0;
int enter_blink_ms = 0;

namespace {

// ticks_played is divided by this to give seconds, so 1500 ticks show as 0Hod, 5Min, 0Sek and take
// 300 points off the score.
constexpr int TICKS_PER_SECOND = 5;

// The figure lines, on the 640 x 480 virtual screen.
constexpr int FIGURES_X = 20;
constexpr int PLAY_TIME_Y = 55;
constexpr int BUILDINGS_Y = 70;
constexpr int UNITS_Y = 85;
constexpr int SPELLS_Y = 100;
constexpr int KILLS_Y = 115;
constexpr int LUCK_Y = 130;
constexpr int SCORE_Y = 155;
constexpr int BONUS_Y = 180;
// The separator stands this many window pixels above the score row.
constexpr int SEPARATOR_GAP = 5;
constexpr float SEPARATOR_WIDTH = 2.0f;

constexpr int PROMPT_X = 200;
constexpr int PROMPT_Y = 440;
// The prompt shows in the second half of each second.
constexpr int PROMPT_HIDDEN_MS = 500;
constexpr int PROMPT_PERIOD_MS = 1000;

// Both damage curves share this rectangle and the graph's default margin.
constexpr float GRAPH_X = 30.0f;
constexpr float GRAPH_Y = 200.0f;
constexpr float GRAPH_WIDTH = 580.0f;
constexpr float GRAPH_HEIGHT = 240.0f;
constexpr int GRAPH_MARGIN = 15;

// render_statistics receives game_result minus 1, so this value is game_result 1; any other
// outcome draws the defeat picture and no bonus line.
constexpr int OUTCOME_VICTORY = 0;

void print_figure(int y, const std::string& text) {
  text_font.print(static_cast<float>(scale_x_640(FIGURES_X, screen_width)),
                  static_cast<float>(scale_y_480(y, screen_height)), "%s", text.c_str());
}

void draw_background(int outcome) {
  glColor3f(1.0f, 1.0f, 1.0f);
  const int picture = outcome == OUTCOME_VICTORY ? tex_stats_victory : tex_stats_defeat;
  const RectF screen = scale_rect_640x480(0.0f, 0.0f, 640.0f, 480.0f, screen_width, screen_height);
  Quad2D quad(texture_store.gl_id(picture), screen.x, screen.y, screen.width, screen.height);
  quad.draw();
}

void draw_figures(int outcome) {
  glColor3f(1.0f, 1.0f, 1.0f);
  const GameStats& s = game_stats;
  print_figure(PLAY_TIME_Y,
               format_string("Hrací doba : %s",
                             format_play_time(static_cast<unsigned int>(s.ticks_played / TICKS_PER_SECOND)).c_str()));
  print_figure(BUILDINGS_Y, format_string("Počet postavených budov : %d", s.buildings_built));
  print_figure(UNITS_Y, format_string("Počet vyrobených jednotek : %d", s.units_made));
  print_figure(SPELLS_Y, format_string("Počet použitých kouzel : %d", s.spells_cast));
  print_figure(KILLS_Y, format_string("Počet zabitých jednotek : %d", s.units_killed));
  print_figure(LUCK_Y, format_string("Štěstí : %d ( %f%% )", s.luck, luck_percentage(s)));
  print_figure(SCORE_Y, format_string("Bodů celkem : %d", battle_score(s)));
  // Shown on every victory; the bonus is granted only by a level's first win.
  if (outcome == OUTCOME_VICTORY && battle_level >= 0 && battle_level < LEVEL_COUNT)
    print_figure(BONUS_Y, format_string("Bonus, %d bodů pro výzkum.", RESEARCH_BONUS[battle_level]));
}

void draw_separator() {
  glLineWidth(SEPARATOR_WIDTH);
  glColor3f(1.0f, 1.0f, 1.0f);
  const int y = scale_y_480(SCORE_Y, screen_height) - SEPARATOR_GAP;
  draw_screen_line(0, y, screen_width, y);
}

// Each frame adds its elapsed milliseconds. With 16 ms frames the text shows from 512 to 1008, and
// the counter then restarts at 0, so one cycle is 63 frames.
void draw_prompt() {
  enter_blink_ms += static_cast<int>(statistics_timer.delta_ms());
  if (enter_blink_ms > PROMPT_HIDDEN_MS)
    text_font.print(static_cast<float>(scale_x_640(PROMPT_X, screen_width)),
                    static_cast<float>(scale_y_480(PROMPT_Y, screen_height)), "%s",
                    " -- ZMÁČKNI ENTER PRO POKRAČOVANÍ -- ");
  if (enter_blink_ms > PROMPT_PERIOD_MS) enter_blink_ms = 0;
}

void draw_curve(const DamageGraph& graph, const RectF& rect, float r, float g, float b) {
  const std::vector<Vector2> points = damage_graph_points(graph.samples, rect.width, rect.height, GRAPH_MARGIN);
  LineGraph line_graph;
  line_graph.points = points.data();
  line_graph.point_count = static_cast<int>(points.size());
  line_graph.x = rect.x;
  line_graph.y = rect.y;
  line_graph.width = rect.width;
  line_graph.height = rect.height;
  line_graph.margin = GRAPH_MARGIN;
  line_graph.r = r;
  line_graph.g = g;
  line_graph.b = b;
  line_graph.background = false;
  line_graph.draw();
}

// Each curve is squeezed by its own largest sample, so once one side's peak passes the inner
// height the two curves no longer share a vertical scale.
void draw_damage_graph() {
  glLoadIdentity();
  const RectF rect = scale_rect_640x480(GRAPH_X, GRAPH_Y, GRAPH_WIDTH, GRAPH_HEIGHT, screen_width, screen_height);
  draw_curve(player_graph, rect, 0.0f, 0.0f, 1.0f);
  draw_curve(enemy_graph, rect, 1.0f, 0.0f, 0.0f);
}

}  // namespace

// event_count, the divisor of luck_percentage, survives the reset while every other figure returns
// to zero.
void reset_battle_stats() {
  const int events = game_stats.event_count;
  game_stats = GameStats{};
  game_stats.event_count = events;
  level_result_booked = false;
}

void clear_damage_graphs() {
  for (DamageGraph* graph : {&player_graph, &enemy_graph}) {
    graph->samples.clear();
    graph->total = 0;
  }
}

// Hours are not capped: 3725 seconds give 1Hod, 2Min, 5Sek.
std::string format_play_time(unsigned int seconds) {
  return format_string("%dHod, %dMin, %dSek", static_cast<int>(seconds / 3600), static_cast<int>(seconds % 3600 / 60),
                       static_cast<int>(seconds % 60));
}

// A unit made is worth 5, a kill 20, a spell 30 and a building 60, plus luck, minus one point per
// second. For example, 10 units, 5 kills, 2 spells, 3 buildings, luck 4 and 600 ticks give 4 + 390
// - 120 = 274. A long battle can go negative.
int battle_score(const GameStats& stats) {
  return stats.luck +
         5 * (stats.units_made + 4 * stats.units_killed + 6 * stats.spells_cast + 12 * stats.buildings_built) -
         stats.ticks_played / TICKS_PER_SECOND;
}

// With no events the divisor is 1, so luck 2 gives 200.0; luck 3 over 12 events gives 25.0.
double luck_percentage(const GameStats& stats) {
  const int events = stats.event_count == 0 ? 1 : stats.event_count;
  return static_cast<double>(stats.luck) / static_cast<double>(events) * 100.0;
}

// Samples spread evenly over x from 0 to width - 2*margin; five samples with width 580 and margin
// 15 step by 137.5. y stays the raw sample unless the largest sample exceeds height - 2*margin,
// and then every sample scales by inner_height / largest; with height 240 and a largest of 420,
// 210 becomes 105. The early return for no samples keeps max_element from being dereferenced on an
// empty vector.
std::vector<Vector2> damage_graph_points(const std::vector<int>& samples, float width, float height, int margin) {
  std::vector<Vector2> points;
  const std::size_t n = samples.size();
  if (n == 0) return points;
  const float inner_width = width - 2.0f * static_cast<float>(margin);
  const float inner_height = height - 2.0f * static_cast<float>(margin);
  const float largest = static_cast<float>(*std::max_element(samples.begin(), samples.end()));
  const bool squeezed = largest > inner_height;
  points.reserve(n);
  for (std::size_t i = 0; i < n; ++i) {
    // A single sample draws no curve; it stands at the left edge.
    const float x = n < 2 ? 0.0f : static_cast<float>(i) * inner_width / static_cast<float>(n - 1);
    const float sample = static_cast<float>(samples[i]);
    points.emplace_back(x, squeezed ? sample * inner_height / largest : sample);
  }
  return points;
}

void render_statistics(int outcome) {
  draw_background(outcome);
  draw_figures(outcome);
  draw_separator();
  draw_prompt();
  draw_damage_graph();
}
