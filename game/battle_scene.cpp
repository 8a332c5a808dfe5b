/*
 * Draws and steps one battle frame. render_battle calls the passes in a fixed order: terrain and
 * texts, castles, HUD numbers, army movement, missiles, wall gates, hits, the battle decision,
 * overlays, weather, the ground pass and effects. Drawing and hit checks run every frame, but
 * game_paused stops movement and most advancing. Two GateFade records hold each wall's opacity
 * across frames. Two CastleFire records tie a side to its castle model and to smoke and fire
 * emitters that are created on the first draw.
 */
#include "game/battle_scene.h"

#include <GL/gl.h>

#include "engine/core/string_util.h"
#include "engine/core/virtual_screen.h"
#include "engine/render/box_3d.h"
#include "engine/render/quad_2d.h"
#include "game/army.h"
#include "game/asset_loading.h"
#include "game/battle_effects.h"
#include "game/battle_outcome.h"
#include "game/game_globals.h"
#include "game/game_tick.h"
#include "game/missiles.h"
#include "game/mission_setup.h"
#include "game/random_events.h"
#include "game/scene_ops.h"
#include "game/screen_state.h"
#include "game/spells.h"
#include "game/weather.h"

// Opacity 1 means a solid wall; update_wall_gates moves it each frame.
GateFade player_gate_fade;
GateFade enemy_gate_fade;

// Each record points to its side and castle model. The emitter pointers stay empty until
// draw_castle_fire creates them, and burning starts at 0.
CastleFire player_castle_fire{&player_side, &player_castle_model, nullptr, nullptr, 0};
CastleFire enemy_castle_fire{&enemy_side, &enemy_castle_model, nullptr, nullptr, 0};

namespace {

// The x positions of the walls. They also serve as contact lines for resolve_contacts, as gate
// tests and as fireball hit lines.
constexpr float PLAYER_WALL_X = -2.0f;
constexpr float ENEMY_WALL_X = 2.0f;
constexpr int LAST_WEATHER_LEVEL = 8;
// From this level on the player's castle model stands a little further back.
constexpr int SET_BACK_CASTLE_LEVEL = 6;
// A fade from 1.0 to the minimum of 0.3 takes about 0.58 seconds at any frame rate. At 60 fps that
// is 0.02 per frame, or about 35 frames.
constexpr float GATE_FADE_PER_SECOND = 1.2f;
constexpr float GATE_MIN_OPACITY = 0.3f;
constexpr float DECIDED_FADE_SPEED = 0.005f;

const float CASTLE_AMBIENT[3] = {0.2f, 0.2f, 0.2f};
const float SCENE_AMBIENT[3] = {0.6f, 0.6f, 0.6f};
const float FLASH_AMBIENT[3] = {1.0f, 1.0f, 1.0f};

// While a lightning flash is on, any requested ambient is replaced by full white.
void set_ambient(const float rgb[3]) { set_material_ambient(lightning_flash ? FLASH_AMBIENT : rgb); }

void draw_player_castle() {
  glPushMatrix();
  glTranslatef(-4.9f, 0.0f, -2.0f);
  glRotatef(90.0f, 0.0f, 1.0f, 0.0f);
  // This offset is applied after the rotation, so it moves the model along the castle's rotated z
  // axis.
  if (current_level >= SET_BACK_CASTLE_LEVEL) glTranslatef(0.0f, 0.0f, -0.4f);
  player_castle_model.draw();
  catapult_stones.check_castle_hits(player_castle_model, &player_side, 1);
  // Undoes the rotation so the castle fire is drawn in the unrotated frame at the castle's
  // position.
  glRotatef(-90.0f, 0.0f, 1.0f, 0.0f);
  draw_player_castle_fire();
  glPopMatrix();
}

void draw_enemy_castle() {
  glPushMatrix();
  glTranslatef(5.0f, 0.0f, -2.0f);
  glRotatef(-90.0f, 0.0f, 1.0f, 0.0f);
  enemy_castle_model.draw();
  catapult_stones.check_castle_hits(enemy_castle_model, &enemy_side, 0);
  glRotatef(90.0f, 0.0f, 1.0f, 0.0f);
  draw_enemy_castle_fire();
  glPopMatrix();
}

void fly_arrows() {
  // Arrows are drawn, culled and hit-tested even while paused; only their movement stops.
  arrows.draw();
  if (!game_paused) arrows.move();
  arrows.cull();
  arrows.check_hits(&enemy_army, 1);
  arrows.check_hits(&player_army, 0);
}

void fly_stones() {
  if (!game_paused) catapult_stones.move();
  catapult_stones.cull();
  // Each army is tested together with the wall height of the opposite side.
  catapult_stones.check_unit_and_wall_hits(&player_army, 0, &enemy_side.wall_height);
  catapult_stones.check_unit_and_wall_hits(&enemy_army, 1, &player_side.wall_height);
}

// A gate stands open while a unit of either army is near its wall.
void update_gate(GateFade& gate, bool open) {
  if (open)
    fade_down(gate);
  else
    fade_up(gate);
}

void update_wall_gates() {
  const bool player_gate_open =
      enemy_army.is_unit_near(PLAYER_WALL_X, 0, player_army.is_unit_near(PLAYER_WALL_X, 0, false));
  const bool enemy_gate_open =
      player_army.is_unit_near(ENEMY_WALL_X, 1, enemy_army.is_unit_near(ENEMY_WALL_X, 1, false));
  update_gate(player_gate_fade, player_gate_open);
  update_gate(enemy_gate_fade, enemy_gate_open);
}

Box3D make_wall(float x, float height, const GateFade& gate) {
  // Arguments follow Box3D's order: x, a base just below the ground at -0.03, z 0.3, width 0.3,
  // the side's wall height, and depth -4.
  Box3D wall(texture_store.gl_id(tex_stones), x, -0.03f, 0.3f, 0.3f, height, -4.0f);
  wall.alpha = gate.opacity;
  wall.all_faces = true;
  wall.texture_repeat = 2;
  // Blending stays on while the gate is not fully opaque; fade_up turns it off again.
  wall.blend = gate.blending;
  return wall;
}

void draw_decision_picture() {
  if (game_result != RESULT_WON && game_result != RESULT_LOST) return;
  const int texture = game_result == RESULT_WON ? tex_victory_caption : tex_defeat_caption;
  // A 300 × 100 picture at (170, 140) in 640 × 480 layout, scaled to the real screen.
  const RectF rect = scale_rect_640x480(170, 140, 300, 100, screen_width, screen_height);
  Quad2D picture(texture_store.gl_id(texture), rect.x, rect.y, rect.width, rect.height);
  picture.alpha_test = false;
  picture.blend = true;
  glColor4f(1.0f, 1.0f, 1.0f, 0.9f);
  picture.draw();
  // These are set on every frame while the battle is decided.
  fade_mode = 1;
  fade_target = 1;  // the statistics screen after the fade to black
}

void draw_ground_pass(Box3D& player_wall, Box3D& enemy_wall, float fps) {
  draw_water_plane();
  ripples.draw();
  bonus_crate.draw();
  player_army.draw();
  enemy_army.draw();
  enemy_wall.draw();
  player_wall.draw();
  // Only the ripples advance here; the armies and walls were moved and built earlier in
  // render_battle.
  if (!game_paused) ripples.update(fps);
}

void draw_survival_clock() {
  if (current_level != SURVIVAL_LEVEL) return;
  glPushMatrix();
  glTranslatef(-0.9f, 0.0f, 1.0f);
  glEnable(GL_BLEND);
  // Additive blending makes the font's black background leave the scene unchanged.
  glBlendFunc(GL_ONE, GL_ONE);
  outline_font.draw(survival_clock_text(survival_clock).c_str());
  glDisable(GL_BLEND);
  glPopMatrix();
}

// Emitter settings of a burning castle.
struct FlameSettings {
  float spread;
  float life;
};
constexpr float FLAME_STEP = 0.01f;
constexpr FlameSettings SMOKE_START{40.0f, 0.8f};
constexpr FlameSettings FIRE_START{30.0f, 0.5f};
constexpr FlameSettings SMOKE_HARD{40.0f, 1.0f};
constexpr FlameSettings FIRE_HARD{30.0f, 0.7f};
constexpr int FLAME_PARTICLES = 30;
// The emitters step per frame as if the game ran at this rate.
constexpr float FLAME_RATE = 60.0f;

void set_flame(ParticleEmitter& emitter, Vector3 spawn, FlameSettings settings) {
  emitter.spawn_position = spawn;
  emitter.spread = settings.spread;
  emitter.step = FLAME_STEP;
  emitter.life = settings.life;
}

void start_flame(ParticleEmitter& emitter, Vector3 spawn, FlameSettings settings, int texture) {
  emitter.particle_width = 0.6f;
  emitter.particle_height = 0.6f;
  // Clearing first means a restarted fire never shows particles from an earlier fire.
  emitter.clear();
  set_flame(emitter, spawn, settings);
  emitter.angle = 0.0f;
  emitter.texture = texture_store.gl_id(texture);
  emitter.start_colour = make_color3(1.0f, 1.0f, 1.0f);
  emitter.end_colour = make_color3(0.0f, 0.0f, 0.0f);
  emitter.stopped = false;
  emitter.emit(FLAME_PARTICLES);
}

void draw_flame(ParticleEmitter& emitter) {
  emitter.draw(camera_rotation.x, camera_rotation.y);
  emitter.update(FLAME_RATE);
}

// One behaviour for both castles: burns below a third of the castle's
// maximum, harder below a quarter, and stops when the castle is back above.
void draw_castle_fire(CastleFire& record) {
  // The emitters are created on the first draw of each castle and then kept for every later frame.
  if (!record.smoke) record.smoke = std::make_unique<ParticleEmitter>();
  if (!record.fire) record.fire = std::make_unique<ParticleEmitter>();
  ParticleEmitter& smoke = *record.smoke;
  ParticleEmitter& fire = *record.fire;
  const SideState& side = *record.side;

  // Alpha testing is turned off here and is not turned back on in this function.
  glDisable(GL_ALPHA_TEST);
  const Vector3 point = record.castle->find_point("POINT_OHEN");
  // Flames start 0.3 to the left of the model's named fire point.
  const Vector3 spawn(point.x - 0.3f, point.y, point.z);

  // The thresholds use integer division. Example: with a maximum of 1000, fire starts below 333
  // and grows harder below 250.
  if (side.castle_hp < side.castle_hp_max / 3) {
    if (!record.burning) {
      // Zero and one-minus-source-colour blending darkens whatever lies behind the smoke.
      smoke.blend_src = GL_ZERO;
      smoke.blend_dst = GL_ONE_MINUS_SRC_COLOR;
      start_flame(smoke, spawn, SMOKE_START, tex_smoke);
      start_flame(fire, spawn, FIRE_START, tex_fire_small);
      record.burning = 1;
    }
  } else {
    // A repaired castle stops burning; the next drop below a third restarts both emitters from
    // empty.
    record.burning = 0;
  }
  if (side.castle_hp < side.castle_hp_max / 4) {
    // These are applied every frame while the castle stays below a quarter. They lengthen particle
    // life only: smoke goes from 0.8 to 1.0 and fire from 0.5 to 0.7.
    set_flame(smoke, spawn, SMOKE_HARD);
    set_flame(fire, spawn, FIRE_HARD);
  }
  if (record.burning) {
    draw_flame(smoke);
    draw_flame(fire);
  }
}

}  // namespace

void draw_battlefield() {
  glPushMatrix();
  // The level model is drawn 10 units behind the origin.
  glTranslatef(0.0f, 0.0f, -10.0f);
  level_model.draw();
  glPopMatrix();
}

// "Zed" beside each wall and the player's castle (the opponent's castle is in its panel).
void draw_wall_and_castle_texts() {
  const float y = static_cast<float>(hud_screen.scale_y(390));
  // Wall height is shown multiplied by 100 and truncated, so 0.75 shows as 75.
  text_font.print(static_cast<float>(hud_screen.scale_x(130)), y, "Zed : %d",
                  static_cast<int>(player_side.wall_height * 100.0f));
  text_font.print(static_cast<float>(hud_screen.scale_x(470)), y, "Zed : %d",
                  static_cast<int>(enemy_side.wall_height * 100.0f));
  text_font.print(static_cast<float>(hud_screen.scale_x(40)), y, "Hrad : %d", player_side.castle_hp);
}

void draw_castles() {
  glEnable(GL_LIGHTING);
  set_ambient(CASTLE_AMBIENT);
  draw_player_castle();
  draw_enemy_castle();
  if (!lighting_enabled) glDisable(GL_LIGHTING);
  set_ambient(SCENE_AMBIENT);
}

// The player's building levels under the HUD buttons that the level shows.
void draw_building_counters() {
  struct Counter {
    // Pointers to members let one loop print any side field.
    int SideState::*field;
    int column;
    int row;
    int first_level;
  };
  // first_level hides a counter on early levels. Example: on level 3 the workshop counter, which
  // starts at level 4, is left out.
  static const Counter COUNTERS[] = {
      {&SideState::gold_mines, 0, 0, 0},   {&SideState::quarries, 1, 0, 0},
      {&SideState::temples, 2, 0, 2},      {&SideState::science_centres, 3, 0, 3},
      {&SideState::smithy_level, 0, 1, 0}, {&SideState::armoury_level, 1, 1, 1},
      {&SideState::range_level, 2, 1, 2},  {&SideState::workshop_level, 3, 1, 4},
  };
  const RectF base = hud_screen.scale_rect(23, 55, 0, 0);
  const float step = static_cast<float>(hud_screen.scale_x(40));
  // Columns are 40 virtual pixels apart, starting at x 23. The two rows are at y 55 and y 105.
  const float rows[2] = {base.y, static_cast<float>(hud_screen.scale_y(105))};
  glColor3ub(0, 0, 255);
  for (const Counter& c : COUNTERS)
    if (current_level >= c.first_level)
      text_font.print(base.x + c.column * step, rows[c.row], "%d", player_side.*(c.field));
}

void draw_opponent_panel() {
  struct Line {
    const char* format;
    int SideState::*field;
  };
  // clang-format off
  static const Line LINES[] = {
      {"Peníze : %d", &SideState::gold},          {"Kamení : %d", &SideState::stone},
      {"Mana : %d", &SideState::mana},            {"Doly : %d", &SideState::gold_mines},
      {"Hrad : %d", &SideState::castle_hp},       {"Kovárny : %d", &SideState::smithy_level},
      {"Zbrojnice : %d", &SideState::armoury_level}, {"Střelnice : %d", &SideState::range_level},
      {"Dílny : %d", &SideState::workshop_level},
  };
  // clang-format on
  const float x = static_cast<float>(hud_screen.scale_x(555));
  const float top = static_cast<float>(hud_screen.scale_y(370));
  // The spacing uses integer division. Example: a screen width of 1280 gives 18 pixels.
  const int spacing = screen_width / 70;  // the size of text_font
  glColor3f(1.0f, 1.0f, 1.0f);
  float y = top;
  for (const Line& line : LINES) {
    text_font.print(x, y, line.format, enemy_side.*(line.field));
    y += static_cast<float>(spacing);
  }
}

void move_armies(float fps) {
  // Contacts are resolved even while paused. The player's army is handled before the enemy's.
  player_army.resolve_contacts(ENEMY_WALL_X, &enemy_side, &enemy_army);
  if (!game_paused) player_army.update(&player_side, fps);
  enemy_army.resolve_contacts(PLAYER_WALL_X, &player_side, &player_army);
  if (!game_paused) enemy_army.update(&enemy_side, fps);
}

void update_battle_weather(float fps) {
  // Rain is drawn only on levels 0 to 8 but is advanced on every level while the game is not
  // paused.
  if (current_level >= 0 && current_level <= LAST_WEATHER_LEVEL) {
    weather.update();
    rain.draw(rain_count);
  }
  if (!game_paused) rain.update(fps);
}

void draw_battle_effects(float fps) {
  left_castle_smoke.draw();
  if (enemy_caustic) draw_right_castle_smoke();
  draw_impact_dust(fps);
  // Sprites fade once per drawn frame, not scaled by the frame rate, and stay still while paused.
  if (!game_paused) fading_sprites.update();
  fading_sprites.draw();
  player_army.draw_slow_markers();
  enemy_army.draw_slow_markers();
  catapult_stones.draw();
  fireballs.draw();
  draw_resource_sparkles();
  // Fireballs are drawn before they move, so each frame shows their position from before the step.
  if (!game_paused) fireballs.move(fps);
  spell_effects.draw_all();
}

void render_battle() {
  const float fps = frame_rate();
  draw_battlefield();
  draw_wall_and_castle_texts();
  draw_castles();
  draw_building_counters();
  draw_opponent_panel();
  move_armies(fps);
  fly_arrows();
  fly_stones();
  update_wall_gates();
  // The walls are built after the gate update, so this frame's opacity is used. They are drawn
  // later, in the ground pass.
  Box3D player_wall = make_wall(PLAYER_WALL_X, player_side.wall_height, player_gate_fade);
  Box3D enemy_wall = make_wall(ENEMY_WALL_X, enemy_side.wall_height, enemy_gate_fade);
  fireballs.check_hits(ENEMY_WALL_X, 4.5f, &enemy_side, 0);
  fireballs.check_hits(PLAYER_WALL_X, -4.5f, &player_side, 1);
  // Runs after the fireball hits so that damage from this frame can decide the battle.
  check_game_over();
  if (!game_paused) fog_cleared = fade_fog(fog_wanted != 0);
  info_boxes.draw(fps);
  ripples.draw();
  bonus_crate.draw();
  event_banner.draw();
  slow_spell.update();
  if (!game_paused) bonus_crate.update(fps);
  bonus_crate.try_pickup(&player_side, &player_army, 0);
  bonus_crate.try_pickup(&enemy_side, &enemy_army, 1);
  decide_survival_level();
  draw_decision_picture();
  apply_random_event();
  update_battle_weather(fps);
  draw_ground_pass(player_wall, enemy_wall, fps);
  draw_battle_effects(fps);
  draw_survival_clock();
  // The scene goes to the rasterizer before the 2D overlays of the frame (news
  // lines, HUD): a software renderer draws them several times faster then.
  glFlush();
}

// The step is per frame, scaled only by the frame rate; a frame rate of 0
// or less (no frame measured yet) moves nothing.
void fade_down(GateFade& gate) {
  gate.blending = true;
  if (gate.opacity > GATE_MIN_OPACITY && frame_rate() > 0.0f) gate.opacity -= GATE_FADE_PER_SECOND / frame_rate();
}

void fade_up(GateFade& gate) {
  // The last step can pass 1.0; blending turns off once the opacity is at least 1.0.
  if (gate.opacity < 1.0f && frame_rate() > 0.0f) gate.opacity += GATE_FADE_PER_SECOND / frame_rate();
  if (gate.opacity >= 1.0f) gate.blending = false;
}

void draw_player_castle_fire() { draw_castle_fire(player_castle_fire); }
void draw_enemy_castle_fire() { draw_castle_fire(enemy_castle_fire); }

void decide_survival_level() {
  // The survival level is won when its clock reaches zero. Unlike check_game_over, it gives no
  // damage-total bonus.
  if (current_level != SURVIVAL_LEVEL || survival_clock > 0) return;
  game_result = RESULT_WON;
  fade_out_speed = DECIDED_FADE_SPEED;
}

std::string survival_clock_text(int seconds) {
  const int minutes = seconds / 60;
  const int rest = seconds % 60;
  // Seconds below 10 get a leading zero. Example: 65 gives "1:05" and 600 gives "10:00".
  return rest < 10 ? format_string("%d:0%d", minutes, rest) : format_string("%d:%d", minutes, rest);
}
