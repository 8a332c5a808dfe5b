// One frame of the game: the loading picture, the current screen with its
// music, the battle screen's frame around the battle scene, the fades between
// screens, the FPS texts and the cursor.
#pragma once

#include <string>

#include "engine/sound/sound_manager.h"
#include "game/screen_state.h"

extern SoundId current_music;  // the track started last (-1 none)
// Text shown for the hovered HUD button.
extern std::string hud_tooltip;
// The screen that the previous frame drew (-1 before the first drawn screen).
extern int last_drawn_screen;

// The HUD buttons whose hover shows a description, in the order of hud_texts
// (button i shows hud_texts[i]).
constexpr int HUD_HOVER_TEXT_COUNT = 22;
extern const char* const HUD_HOVER_IDS[HUD_HOVER_TEXT_COUNT];

void render_frame();
// Switches the music when the screen has changed since the last switch.
void play_screen_music(SoundId track);
// The two volume sliders of settings_screen into the sound managers.
void apply_volume_sliders();
// Draws the black fade quad; true when the fade has reached black.
bool draw_fade_out();

// A step given per frame at 60 frames per second, for the present frame rate
// (0 while the frame rate is not known).
float frame_scaled(float step_at_60_fps);
