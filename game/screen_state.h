#pragma once

// What the game draws and how it answers input.
enum ScreenState : int {
  SCREEN_BATTLE = 0,
  SCREEN_MAIN_MENU = 1,
  SCREEN_LOGOS = 2,
  SCREEN_HELP = 3,
  SCREEN_OUTRO = 4,
  SCREEN_CREDITS = 5,
  SCREEN_SETTINGS = 6,
  SCREEN_LEVEL_SELECT = 7,
  SCREEN_RESEARCH = 8,
  SCREEN_STATISTICS = 9,
  SCREEN_INTRO = 10,
};

extern ScreenState screen_state;

// The battle is paused behind the briefing panel; the two are set and cleared together.
extern bool game_paused;
extern bool briefing_visible;

// Fade to black between screens.
extern unsigned char fade_mode;    // 0 none, 1 running
extern unsigned char fade_target;  // 1 statistics, 2 level select
extern float fade_out_speed;       // alpha taken off per frame at 60 fps
extern float fade_out_alpha;

extern int last_music_screen;  // screen_state at the last change of track
