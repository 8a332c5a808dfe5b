// The globals of the screens around the battle (and the ones they read) as the
// program starts with them: taken before the first case of a test program
// runs, and given back by a case that must not see what one before it left.
// Header only, like the game code it names: only programs linked with the
// game include it.
#pragma once

#include "game/frame.h"
#include "game/menu_screens.h"
#include "game/mission_setup.h"
#include "game/mouse_input.h"
#include "game/screen_state.h"

namespace test_support {

struct MenuScreenState {
  float globe_angle = ::globe_angle;
  float web_text_green = ::web_text_green;
  float web_text_step = ::web_text_step;
  bool intro_music_started = ::intro_music_started;
  float logo_alpha = ::logo_alpha;
  float logo_step = ::logo_step;
  bool first_logo_done = ::first_logo_done;
  bool last_logo_shown = ::last_logo_shown;
  float highlight_size = ::highlight_size;
  float highlight_step = ::highlight_step;
  bool highlight_step_fixed = ::highlight_step_fixed;
  float highlight_alpha = ::highlight_alpha;
  float pulse_offset = ::pulse_offset;
  float pulse_alpha = ::pulse_alpha;
  bool research_hint_pending = ::research_hint_pending;
  bool research_hover = ::research_hover;
  int current_level = ::current_level;
  ScreenState screen_state = ::screen_state;
  int last_drawn_screen = ::last_drawn_screen;
  int last_music_screen = ::last_music_screen;

  // Also forgets the logos' quad and the controls reported missing, which the
  // program makes once.
  void restore() const {
    ::globe_angle = globe_angle;
    ::web_text_green = web_text_green;
    ::web_text_step = web_text_step;
    ::intro_music_started = intro_music_started;
    ::logo_alpha = logo_alpha;
    ::logo_step = logo_step;
    ::first_logo_done = first_logo_done;
    ::last_logo_shown = last_logo_shown;
    ::highlight_size = highlight_size;
    ::highlight_step = highlight_step;
    ::highlight_step_fixed = highlight_step_fixed;
    ::highlight_alpha = highlight_alpha;
    ::pulse_offset = pulse_offset;
    ::pulse_alpha = pulse_alpha;
    ::research_hint_pending = research_hint_pending;
    ::research_hover = research_hover;
    ::current_level = current_level;
    ::screen_state = screen_state;
    ::last_drawn_screen = last_drawn_screen;
    ::last_music_screen = last_music_screen;
    logo_quad.reset();
    reported_missing_controls().clear();
  }
};

// Built while the program's statics are: the game's globals above are constants
// by then, and no case has run.
inline const MenuScreenState MENU_SCREENS_AT_START;

}  // namespace test_support
