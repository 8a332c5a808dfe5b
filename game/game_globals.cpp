// The game's objects, built after the engine's statics and before the program
// entry's, in this order, and destroyed in the reverse order at exit. The
// numbers are each object's place in the game's start-up order; the engine
// logs that some objects open take their running numbers from it (the texture
// store's log, the seven screens' logs 0 to 6, the two videos' logs 0 and 1).

#include "game/game_globals.h"

#include "engine/platform/window_system.h"

#include <string>

#include "game/army.h"
#include "game/battle_effects.h"
#include "game/frame.h"
#include "game/game_stats.h"
#include "game/message_log.h"
#include "game/missiles.h"
#include "game/random_events.h"
#include "game/research.h"
#include "game/scene_ops.h"
#include "game/side_state.h"
#include "game/spells.h"
#include "game/weather.h"

// Priority 2000 builds these objects before every namespace-scope object without init_priority,
// the program entry's unit included. Objects of equal priority in this unit are built in
// definition order, so moving a line below changes the start-up order.
#define GAME_STATIC __attribute__((init_priority(2000)))

int screen_width = 1024;
int screen_height = 768;
platform::Hwnd main_hwnd = nullptr;
int gfx_setting = 0;
int last_mouse_kind = 0;
bool show_fps = false;
bool lighting_enabled = true;

// Before the main unit: the emitters of the resources spell and of the impact dust.
ParticleEmitter player_sparkles GAME_STATIC;
ParticleEmitter enemy_sparkles GAME_STATIC;
ParticleEmitter impact_dust GAME_STATIC;

TextureStore texture_store GAME_STATIC;                    // 1
TextureFont text_font GAME_STATIC;                         // 2
std::string research_tooltip GAME_STATIC;                  // 3
GuiScreen main_menu_screen GAME_STATIC;                    // 4
GuiScreen hud_screen GAME_STATIC;                          // 5
GuiScreen level_select_screen GAME_STATIC;                 // 5
GuiScreen briefing_screen GAME_STATIC;                     // 5
GuiScreen settings_screen GAME_STATIC;                     // 5
GuiScreen research_screen GAME_STATIC;                     // 5
GuiScreen help_screen GAME_STATIC;                         // 5
Model player_castle_model GAME_STATIC;                     // 6
Model enemy_castle_model GAME_STATIC;                      // 6
// Printed after the four resource counters, at the HUD's scaled x 100, on each battle frame.
std::string hud_tooltip GAME_STATIC;                       // 7
Army player_army GAME_STATIC(0);                           // 8
Army enemy_army GAME_STATIC(1);                            // 8
RainField rain GAME_STATIC(250, 8.0f, -0.2f);              // 9
// The battle view is translated by this before its rotations. Once game_result leaves
// RESULT_RUNNING, z grows by 0.15 per frame at 60 fps, or 0.3 at 30 fps.
Vector3 camera_position GAME_STATIC(0.0f, -3.0f, -10.0f);  // 10
FireballList fireballs GAME_STATIC;                        // 11
// render_frame updates it at the start of every frame; while its fps is zero or below,
// frame_scaled yields 0 and nothing scaled by it moves.
FrameTimer frame_timer GAME_STATIC;                        // 12
InfoBoxQueue info_boxes GAME_STATIC;                       // 13
// Angles in degrees, applied about x, then y, then z, after the translation by camera_position.
Vector3 camera_rotation GAME_STATIC(0.0f, 0.0f, 0.0f);     // 14
EventBanner event_banner GAME_STATIC;                      // 15
GlLight scene_light GAME_STATIC;                           // 16
MouseCursor cursor GAME_STATIC;                            // 17
StrengthSpell strength_spell GAME_STATIC(&player_side);    // 18
SlowSpell slow_spell GAME_STATIC(&enemy_side);             // 19
BonusCrate bonus_crate GAME_STATIC;                        // 20
Model bonus_models[4] GAME_STATIC;                         // 21
Model level_model GAME_STATIC;                             // 22
AviPlayer intro_video GAME_STATIC;                         // 23
AviPlayer outro_video GAME_STATIC;                         // 24
ArrowList arrows GAME_STATIC;                              // 25
CatapultStoneList catapult_stones GAME_STATIC;             // 26
// Its delta_ms is added to enter_blink_ms once per statistics frame to blink the ENTER prompt.
MsTimer statistics_timer GAME_STATIC;                      // 27
DamageGraph player_graph GAME_STATIC;                      // 28
DamageGraph enemy_graph GAME_STATIC;                       // 28
MessageLog message_log GAME_STATIC;                        // 29
SpellEffectList spell_effects GAME_STATIC;                 // 30
FadingSpriteList fading_sprites GAME_STATIC;               // 31
Weather weather GAME_STATIC;                               // 32
// Its volume comes from ID_SLIDER2 and the effects player's from ID_SLIDER1, while the settings or
// main menu screen is shown.
SoundManager music_player GAME_STATIC;                     // 33
SoundManager effects_player GAME_STATIC;                   // 34
RippleList ripples GAME_STATIC;                            // 35
LeftCastleSmoke left_castle_smoke GAME_STATIC;             // 36
OutlineFont outline_font GAME_STATIC;                      // 37
// Indexed by current_level for the briefing text, which is printed only when current_level lies in
// 0 to LEVEL_COUNT - 1.
std::string level_texts[LEVEL_COUNT] GAME_STATIC;          // 38

// Gets the cursor from the platform in main_hwnd's client coordinates; the HUD hover pass and the
// briefing panel pass it to their screens' on_mouse_move.
void cursor_position(int* x, int* y) {
  platform::Point point{};
  platform::get_cursor_pos_client(main_hwnd, &point);
  *x = point.x;
  *y = point.y;
}
