/*
 * Start values of the screen and fade globals: the logos, unpaused, no fade running.
 */
#include "game/screen_state.h"

ScreenState screen_state = SCREEN_LOGOS;
bool game_paused = false;
bool briefing_visible = false;
unsigned char fade_mode = 0;
unsigned char fade_target = 0;
float fade_out_speed = 0.05f;
float fade_out_alpha = 1.0f;
int last_music_screen = 0;
