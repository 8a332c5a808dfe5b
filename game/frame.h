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

void render_frame();
// Switches the music when the screen has changed since the last switch.
void play_screen_music(SoundId track);
// The two volume sliders of settings_screen into the sound managers.
void apply_volume_sliders();
// Draws the black fade quad; true when the fade has reached black.
bool draw_fade_out();
