// Random events with their banner and effects, the bonus crate that falls on
// the middle of the battlefield, and the info boxes that slide in from the top.
#pragma once

#include <GL/gl.h>

#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/vector.h"
#include "engine/model/model.h"
#include "game/army.h"
#include "game/side_state.h"

enum RandomEvent : int {
  EVENT_NONE = -1,
  EVENT_EARTHQUAKE = 0,
  EVENT_GALE = 1,
  EVENT_PLAGUE = 2,
  EVENT_MAGIC_STORM = 3,
  EVENT_FIRE = 4,
  EVENT_BANDITS = 5,
  EVENT_GOLD = 6,
  EVENT_STONE = 7,
  EVENT_MANA = 8,
};

class EventBanner {
 public:
  // Once per unpaused battle tick: may start an event (from level 3 on).
  void roll_event();
  // False while a banner is in progress.
  bool start(GLuint icon_texture, int ms, const std::string& event_title, int banner_event);
  // Every battle frame, also while paused; publishes current_event.
  void draw();
  std::uint32_t last_time = 0;
  GLuint icon = 0;
  bool showing = false;
  int remaining_ms = 0;
  std::string title;
  int event = EVENT_NONE;
  bool busy = false;
  bool enabled = false;  // set once the assets are loaded
};

extern int current_event;
extern int previous_event;
extern unsigned char event_started;
// The plague forbids unit purchases.
extern unsigned char unit_purchase_blocked;
extern int shake_step;
extern std::uint32_t storm_last_time;
extern std::uint32_t storm_elapsed_ms;

// Every battle frame after EventBanner::draw, also while paused.
void apply_random_event();
// Once per unpaused battle tick: may drop a crate (from level 1 on).
void spawn_random_bonus();

enum BonusType : int {
  BONUS_GOLD = 1,
  BONUS_STONE = 2,
  BONUS_MANA = 3,
  BONUS_RESEARCH = 4,
};

enum CrateState : int {
  CRATE_NONE = 0,
  CRATE_FALLING = 1,
  CRATE_LANDED = 2,
  CRATE_COLLECTED = 3,
};

class BonusCrate {
 public:
  void reset();
  void drop(Model* crate_model, float speed, int bonus_type);
  void update(float fps);
  void draw();
  // who: 0 the player, 1 the opponent.
  void try_pickup(SideState* side, Army* army, int who);
  Model* model = nullptr;
  float fall_speed = 0.0f;
  Vector3 position;
  bool active = false;
  int state = CRATE_NONE;
  int type = BONUS_GOLD;
};

extern float crate_alpha;

struct InfoBox {
  bool active = true;
  int remaining_ms = 0;
  std::string text;
  int phase = 0;  // 0 sliding in, 1 shown, 2 sliding out
  float visible_height = 0.0f;
  bool sound_played = false;
};

class InfoBoxQueue {
 public:
  void push(int ms, const std::string& text);
  // Once when the assets are loaded.
  void layout();
  // Every battle frame, also while paused.
  void draw(float fps);
  std::vector<InfoBox> boxes;  // push order; finished boxes stay, inactive
  float box_x = 0.0f;
  float box_y = 0.0f;
  float box_width = 0.0f;
  float box_height = 0.0f;
};

extern std::uint32_t info_box_last_time;

extern EventBanner event_banner;
extern BonusCrate bonus_crate;
extern InfoBoxQueue info_boxes;
