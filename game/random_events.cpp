/*
 * Runs three battlefield features from the battle loop: random events, one falling bonus crate and
 * sliding info boxes. A rolled event goes into EventBanner, whose draw publishes its kind in
 * current_event each frame. apply_random_event, called after draw, runs the one-shot effect once
 * (through event_started), keeps the lasting effect each frame, and uses previous_event to undo it
 * when current_event falls to EVENT_NONE. spawn_random_bonus drops the crate, which falls in
 * update, is taken in try_pickup by the first unit in the middle strip and fades out in draw. The
 * banner and box countdowns use the platform clock and leave paused time out.
 */
#include "game/random_events.h"

#include <cmath>

#include "engine/core/random.h"
#include "engine/core/string_util.h"
#include "engine/platform/clock.h"
#include "engine/render/quad_2d.h"
#include "game/asset_loading.h"
#include "game/game_globals.h"
#include "game/game_stats.h"
#include "game/message_log.h"
#include "game/mission_setup.h"
#include "game/scene_ops.h"
#include "game/screen_state.h"

// Cleared and set again by EventBanner::draw every frame; apply_random_event reads it right after.
int current_event = EVENT_NONE;
int previous_event = EVENT_NONE;
// Set to 1 by EventBanner::start and cleared by apply_random_event once the one-shot effect has
// run, so that effect happens once per banner.
unsigned char event_started = 0;
unsigned char unit_purchase_blocked = 0;
// The shake's cosine argument; it grows by one each earthquake frame and is not reset here.
int shake_step = 0;
std::uint32_t storm_last_time = 0;
std::uint32_t storm_elapsed_ms = 0;
// Falls from 1 while a collected crate fades, and is set back to 1 when the fade ends or the crate
// is reset.
float crate_alpha = 1.0f;
std::uint32_t info_box_last_time = 0;

namespace {

constexpr int EVENT_KIND_COUNT = 9;
constexpr int EVENT_SHOW_MS = 5000;
constexpr int FIRST_EVENT_LEVEL = 3;
// roll_event and spawn_random_bonus take a draw modulo this range and act on only a few
// remainders; a roll acts on just 1 to 9 of the 1500.
constexpr int ROLL_RANGE = 1500;
constexpr float CRATE_FALL_SPEED = 0.01f;
// A collected crate fades out in about 1 / 1.8 = 0.56 s.
constexpr float CRATE_FADE_PER_SECOND = 1.8f;
// At 60 fps the visible height moves 240 / 60 = 4 units per frame.
constexpr float INFO_BOX_SLIDE_PER_SECOND = 240.0f;
// The storm takes one mana once more than this many milliseconds have passed.
constexpr std::uint32_t STORM_DRAIN_MS = 20;
// Buildings that fire and bandits never take.
constexpr int SPARED_BUILDINGS = 2;

struct EventKind {
  const char* title;
  // A reference, so the handle's value is read when an event is rolled, not when this table is
  // built during static initialisation.
  const int& icon;  // texture handle
};

// By RandomEvent.
const EventKind EVENT_KINDS[EVENT_KIND_COUNT] = {
    {"Zemětřesení", tex_event_earthquake},
    {"Vichřice", tex_event_gale},
    {"Mor", tex_event_plague},
    {"Magická bouře", tex_event_storm},
    {"Požár", tex_event_fire},
    {"Banditi", tex_event_bandits},
    {"Zlato", tex_event_gold},
    {"Kamení", tex_event_stone},
    {"Mana", tex_event_mana},
};

// An amount of one resource that grows with the level.
struct Reward {
  int SideState::*field;
  int base;
  int per_level;
};

// Adds base + per_level * current_level through capped_sum and returns that computed amount; a
// gold gift at level 3 gives 500 + 200 * 3 = 1100.
int grant(const Reward& reward, SideState& side) {
  const int amount = reward.base + reward.per_level * current_level;
  side.*reward.field = capped_sum(side.*reward.field, amount);
  return amount;
}

struct GiftEvent {
  int event;
  Reward reward;
  const char* text;  // with the amount
};

const GiftEvent GIFT_EVENTS[] = {
    {EVENT_GOLD, {&SideState::gold, 500, 200}, "Zlato +%d "},
    {EVENT_STONE, {&SideState::stone, 500, 300}, "Kamení +%d "},
    {EVENT_MANA, {&SideState::mana, 10, 40}, "Mana +%d "},
};

struct CrateBonus {
  int type;
  int model_index;  // into bonus_models
  Reward reward;
  const char* player_text;
  const char* enemy_text;
};

// clang-format off
const CrateBonus CRATE_BONUSES[] = {
    {BONUS_GOLD, 1, {&SideState::gold, 1000, 500}, "Ziskal jsi bonus + %d zlata", "Nepritel ziskal bonus + %d zlata"},
    {BONUS_STONE, 0, {&SideState::stone, 1200, 600}, "Ziskal jsi bonus + %d kameni",
     "Nepritel ziskal bonus + %d kameni"},
    {BONUS_MANA, 2, {&SideState::mana, 50, 20}, "Ziskal jsi bonus + %d many", "Nepritel ziskal bonus + %d many"},
    {BONUS_RESEARCH, 3, {&SideState::research_points, 10, 10}, "Ziskal jsi bonus + %d bodu pro vyzkum",
     "Nepritel ziskal bonus + %d bodu pro vyzkum"},
};
// clang-format on

const CrateBonus* crate_bonus(int type) {
  // nullptr for a type with no entry; drop_crate and try_pickup both check for it.
  for (const CrateBonus& bonus : CRATE_BONUSES)
    if (bonus.type == type) return &bonus;
  return nullptr;
}

void good_news(const std::string& text) { message_log.add(text, 0.0f, 1.0f, 0.0f); }
void bad_news(const std::string& text) { message_log.add(text, 1.0f, 0.0f, 0.0f); }

// One outcome that counts for the luck statistic.
void count_outcome(int luck) {
  game_stats.luck += luck;
  game_stats.event_count += 1;
}

// Paused time does not count: the reference is dropped while paused.
void count_down_banner(EventBanner& banner) {
  // With the reference dropped, the first unpaused frame only records the clock, so the pause is
  // never subtracted.
  if (game_paused) {
    banner.last_time = 0;
    return;
  }
  const std::uint32_t now = platform::time_get_time();
  if (banner.last_time != 0) banner.remaining_ms -= static_cast<int>(now - banner.last_time);
  banner.last_time = now;
}

void start_earthquake() {
  bad_news("Právě začalo zemětřesení ");
  // Values 0 to 17 spare every building; 18 and 19 each take one level only if it is above zero,
  // otherwise nothing happens and no message is shown.
  const int q = random_draw() % 20;
  if (q < 18) {
    good_news("Naštěstí ti nespadla žádná budova :D ");
  } else if (q == 18 && player_side.armoury_level > 0) {
    bad_news("Spadla ti budova ZBROJNICE :( ");
    player_side.armoury_level -= 1;
    count_outcome(+1);
  } else if (q == 19 && player_side.range_level > 0) {
    bad_news("Spadla ti budova STŘELNICE :( ");
    player_side.range_level -= 1;
    count_outcome(-1);
  }
}

void start_fire() {
  // With 3 quarries one burns; with 2 or fewer nothing does.
  if (player_side.quarries > SPARED_BUILDINGS) {
    bad_news("Požár - vypukl požár a shořel jeden důl na kamení");
    player_side.quarries -= 1;
    count_outcome(-1);
  } else {
    good_news("Požár - vypukl požár ale nic ti nezhořelo");
    count_outcome(+1);
  }
}

void start_bandits() {
  bad_news("Tvé doly okupují banditi  ");
  // The bandit message shows in both cases; only the case that spares the mine counts as an
  // outcome.
  if (player_side.gold_mines > SPARED_BUILDINGS) {
    player_side.gold_mines -= 1;
    bad_news("- 1 dul :(");
  } else {
    count_outcome(+1);
  }
}

void start_gift(int event) {
  // An event with no entry adds neither a message nor an outcome.
  for (const GiftEvent& gift : GIFT_EVENTS) {
    if (gift.event != event) continue;
    good_news(format_string(gift.text, grant(gift.reward, player_side)));
    count_outcome(+1);
  }
}

// The one-shot effect, in the frame after the banner started.
void start_event(int event) {
  // Gale, plague and storm only announce here; continue_event applies their effects every frame.
  switch (event) {
    case EVENT_EARTHQUAKE: start_earthquake(); break;
    case EVENT_GALE: bad_news("Vichřice - jednotky jsou zpomalené "); break;
    case EVENT_PLAGUE: bad_news("Mor - nemúžeš nakupovat jednotky "); break;
    case EVENT_MAGIC_STORM: bad_news("Magická bouře - postupně ubíra manu "); break;
    case EVENT_FIRE: start_fire(); break;
    case EVENT_BANDITS: start_bandits(); break;
    default: start_gift(event); break;
  }
}

// The shake adds up on the camera until the earthquake ends.
void shake_camera() {
  // Each move is at most 50 * 0.01 / 36 * 6, about 0.083, across and half that upward; the moves
  // add up until undo_event.
  const int a = random_range(0, 50);
  const int b = random_range(0, 50);
  const double wave = std::cos(static_cast<double>(shake_step)) * 6.0;
  shake_step += 1;
  camera_position.x += static_cast<float>(a * 0.01 / 36.0 * wave);
  camera_position.y += static_cast<float>(b * 0.01 / 36.0 * wave * 0.5);
}

// About one mana every 21 ms; a frame without a drain counts as an outcome.
void drain_mana() {
  const std::uint32_t now = platform::time_get_time();
  // The first storm frame only records the clock.
  if (storm_last_time == 0) {
    storm_last_time = now;
    return;
  }
  storm_elapsed_ms += now - storm_last_time;
  // Elapsed time carries over frames until it passes 20 ms, so at about 16.7 ms a frame mana drops
  // every second frame; at zero mana nothing drains.
  if (storm_elapsed_ms > STORM_DRAIN_MS && player_side.mana > 0) {
    player_side.mana -= 1;
    storm_elapsed_ms = 0;
  } else {
    count_outcome(+1);
  }
  storm_last_time = now;
}

// The lasting effect, every frame while the event is current.
void continue_event(int event) {
  switch (event) {
    case EVENT_EARTHQUAKE: shake_camera(); break;
    case EVENT_GALE:
      // Written every frame, so the slow mode holds for the whole gale.
      player_side.speed_mode = -1;
      enemy_side.speed_mode = -1;
      break;
    case EVENT_PLAGUE: unit_purchase_blocked = 1; break;
    case EVENT_MAGIC_STORM: drain_mana(); break;
    default: break;
  }
}

// Takes back the lasting effect of an event that has ended.
void undo_event(int event) {
  switch (event) {
    case EVENT_EARTHQUAKE: apply_camera_preset(); break;
    case EVENT_GALE:  // also ends a running slow spell's effect
      player_side.speed_mode = 0;
      enemy_side.speed_mode = 0;
      break;
    case EVENT_PLAGUE: unit_purchase_blocked = 0; break;
    default: break;
  }
}

void drop_crate(int type) {
  const CrateBonus* bonus = crate_bonus(type);
  if (bonus) bonus_crate.drop(&bonus_models[bonus->model_index], CRATE_FALL_SPEED, type);
}

bool can_collect(const Unit& unit) {
  // The unit must be alive, not dying, and its span from position.x to position.x + width must
  // overlap the strip from -0.4 to 0.4.
  return unit.alive && unit.death_phase == 0 && unit.position.x < 0.4f && unit.position.x + unit.width > -0.4f;
}

void draw_info_background(const InfoBoxQueue& queue, float height) {
  // A negative height, left by slide_out's last step, is drawn as zero.
  Quad2D quad(texture_store.gl_id(tex_info_box), queue.box_x, queue.box_y, queue.box_width,
              height > 0.0f ? height : 0.0f);
  glColor4f(1.0f, 1.0f, 1.0f, 1.0f);
  glDisable(GL_BLEND);
  quad.alpha_test = true;
  quad.draw();
}

void slide_in(InfoBox& box, float box_height, float step) {
  if (!box.sound_played) {
    play_effect(EFFECT_GOING);
    box.sound_played = true;
  }
  // Height grows only while unpaused and with a nonzero step; reaching box_height clamps it and
  // moves the box to phase 1.
  if (box.visible_height < box_height && !game_paused) box.visible_height += step;
  if (!(box.visible_height < box_height)) {
    box.phase = 1;
    box.visible_height = box_height;
  }
}

// The countdown reference is shared by all boxes, so only the first shown box
// counts down; paused time is taken off in the first frame after the pause.
void count_down_box(InfoBox& box) {
  if (game_paused) return;
  const std::uint32_t now = platform::time_get_time();
  if (info_box_last_time != 0) box.remaining_ms -= static_cast<int>(now - info_box_last_time);
  info_box_last_time = now;
  // An expired box clears the shared reference, so the next box starts its countdown without the
  // time already spent.
  if (box.remaining_ms <= 0) {
    box.phase = 2;
    info_box_last_time = 0;
  }
}

void slide_out(InfoBox& box, float step) {
  if (box.visible_height > 0.0f && !game_paused) box.visible_height -= step;
  if (box.visible_height <= 0.0f) box.active = false;
}

}  // namespace

void EventBanner::roll_event() {
  // Nothing is rolled below FIRST_EVENT_LEVEL or before the assets are loaded.
  if (current_level < FIRST_EVENT_LEVEL || !enabled) return;
  const int r = random_draw() % ROLL_RANGE;
  // For example r = 4 picks EVENT_KINDS[3], the magic storm, shown for 5000 ms.
  if (r < 1 || r > EVENT_KIND_COUNT) return;
  const EventKind& kind = EVENT_KINDS[r - 1];
  start(texture_store.gl_id(kind.icon), EVENT_SHOW_MS, kind.title, r - 1);
}

bool EventBanner::start(GLuint icon_texture, int ms, const std::string& event_title, int banner_event) {
  // A banner in progress is never replaced; the new event is dropped.
  if (busy) return false;
  remaining_ms = ms;
  icon = icon_texture;
  showing = true;
  title = event_title;
  event = banner_event;
  event_started = 1;
  busy = showing;
  last_time = 0;
  return true;
}

void EventBanner::draw() {
  current_event = EVENT_NONE;
  if (!showing) return;
  const RectF rect = hud_screen.scale_rect(555.0f, 40.0f, 60.0f, 60.0f);
  glColor4f(1.0f, 1.0f, 1.0f, 1.0f);
  text_font.print(rect.x, rect.y - 15.0f, "%s", title.c_str());
  draw_shaded_glow_quad(icon, rect, 0.8f);
  // Also set in the frame the banner expires, so the undo happens on the next frame, when draw
  // leaves EVENT_NONE.
  current_event = event;
  count_down_banner(*this);
  if (remaining_ms <= 0) {
    showing = false;
    busy = showing;
    last_time = 0;
  }
}

void apply_random_event() {
  // The last event's lasting effect is undone once; clearing previous_event makes later frames do
  // nothing.
  if (current_event == EVENT_NONE) {
    undo_event(previous_event);
    previous_event = EVENT_NONE;
    return;
  }
  // A banner that started right after the previous one ended, with no frame
  // between them, still takes the previous event's lasting effect back.
  if (event_started && previous_event != EVENT_NONE) undo_event(previous_event);
  // The one-shot effect comes before the first lasting step, and event_started is cleared only
  // after both.
  if (event_started) start_event(current_event);
  continue_event(current_event);
  previous_event = current_event;
  event_started = 0;
}

void spawn_random_bonus() {
  if (current_level == 0) return;
  // Remainder 1 drops gold and 2 stone, 3 drops mana only from level 2, and 4 drops research with
  // a further 1 in 8 chance.
  switch (random_draw() % ROLL_RANGE) {
    case 1: drop_crate(BONUS_GOLD); break;
    case 2: drop_crate(BONUS_STONE); break;
    case 3:
      if (current_level >= 2) drop_crate(BONUS_MANA);
      break;
    case 4:
      if (random_draw() % 8 == 2) drop_crate(BONUS_RESEARCH);
      break;
    default: break;
  }
}

void BonusCrate::reset() {
  active = false;
  position = Vector3(0.0f, 0.0f, 0.0f);
  state = CRATE_NONE;
  crate_alpha = 1.0f;
}

void BonusCrate::drop(Model* crate_model, float speed, int bonus_type) {
  // A new drop never moves a crate that is falling, lying or fading, so there is at most one.
  if (active) return;
  model = crate_model;
  fall_speed = speed;
  type = bonus_type;
  position.y = 7.0f;
  position.z = -2.5f;
  active = true;
  state = CRATE_FALLING;
}

void BonusCrate::update(float fps) {
  if (!active || state == CRATE_COLLECTED || fps <= 0.0f) return;
  // Scaled by frame rate: at 30 fps a speed of 0.01 falls 0.02 per frame, so from 7 the crate
  // lands in 350 frames, about 11.7 s, as at 60 fps.
  position.y -= fall_speed * 60.0f / fps;
  if (position.y < 0.0f) {
    position.y = 0.0f;
    state = CRATE_LANDED;
  }
}

void BonusCrate::draw() {
  if (!active) return;
  glPushMatrix();
  glPushAttrib(GL_ENABLE_BIT);
  glTranslatef(position.x, position.y, position.z);
  if (state == CRATE_COLLECTED) {
    glDisable(GL_LIGHTING);
    glColor4f(1.0f, 1.0f, 1.0f, crate_alpha);
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    const float fps = static_cast<float>(frame_timer.fps);
    if (fps > 0.0f) crate_alpha -= CRATE_FADE_PER_SECOND / fps;
    // Once the fade ends the crate is free for the next drop.
    if (crate_alpha <= 0.0f) {
      active = false;
      state = CRATE_NONE;
      crate_alpha = 1.0f;
    }
  }
  if (model) {
    const bool model_alpha_test = model->alpha_test;
    // The model draws with alpha_test off, and its own setting is restored afterwards.
    model->alpha_test = false;
    model->draw();
    model->alpha_test = model_alpha_test;
  }
  glPopAttrib();
  glPopMatrix();
}

void BonusCrate::try_pickup(SideState* side, Army* army, int who) {
  if (state != CRATE_LANDED || !side || !army) return;
  for (const Unit& unit : army->units) {
    if (!can_collect(unit)) continue;
    ripples.add(texture_store.gl_id(tex_flare24), 0.0f, 0.1f, unit.position.z, 0.4f, 0.28f, 0.01f);
    // Set before the reward lookup, so a crate of an unknown type still fades but grants nothing.
    state = CRATE_COLLECTED;
    const CrateBonus* bonus = crate_bonus(type);
    if (!bonus) return;
    const int amount = grant(bonus->reward, *side);
    if (who == 0)
      good_news(format_string(bonus->player_text, amount));
    else
      bad_news(format_string(bonus->enemy_text, amount));
    // Only the first unit that qualifies takes the crate.
    return;
  }
}

void InfoBoxQueue::push(int ms, const std::string& text) {
  InfoBox box;
  box.active = true;
  box.remaining_ms = ms;
  box.text = text;
  box.phase = 0;
  box.visible_height = 0.0f;
  box.sound_played = false;
  // Boxes are appended and never removed.
  boxes.push_back(box);
}

void InfoBoxQueue::layout() {
  box_width = static_cast<float>(hud_screen.scale_x(240));
  box_height = static_cast<float>(hud_screen.scale_x(100));  // the width's factor on purpose
  box_x = static_cast<float>(screen_width / 2) - box_width / 2.0f;
  box_y = static_cast<float>(hud_screen.scale_y(20));
}

void InfoBoxQueue::draw(float fps) {
  // A zero fps gives a zero step, which freezes every slide.
  const float step = fps > 0.0f ? INFO_BOX_SLIDE_PER_SECOND / fps : 0.0f;
  // Every active box draws at the same position in push order, so later boxes cover earlier ones.
  for (InfoBox& box : boxes) {
    if (!box.active) continue;
    if (box.phase == 0) {
      slide_in(box, box_height, step);
      draw_info_background(*this, box.visible_height);
    } else if (box.phase == 1) {
      draw_info_background(*this, box_height);
      glColor4f(1.0f, 1.0f, 1.0f, 1.0f);
      text_font.print(box_x + 15.0f, box_y + 10.0f, "%s", box.text.c_str());
      count_down_box(box);
    } else {
      slide_out(box, step);
      draw_info_background(*this, box.visible_height);
    }
  }
}
