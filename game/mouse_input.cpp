/*
 * Routes each mouse button event and cursor move to the GUI screen that screen_state selects, then
 * carries out the action of the control that was hit. Each handler passes the event to its
 * screen's on_mouse_button, gets back a control index and compares it with find_control for the
 * names it handles. The handlers change shared globals such as screen_state, current_level,
 * difficulty, game_paused and help_page. handle_cursor keeps the research tooltip and the hover
 * flag of the research button up to date.
 */
#include "game/mouse_input.h"

#include <string>

#include "engine/debug/debug_text_list.h"
#include "engine/gui/gui_checkbox.h"
#include "engine/window/input.h"
#include "game/asset_loading.h"
#include "game/game_globals.h"
#include "game/hud.h"
#include "game/level_start.h"
#include "game/mission_setup.h"
#include "game/prices.h"
#include "game/program_entry.h"
#include "game/research.h"
#include "game/screen_state.h"

// Cleared when the level-select research button is pressed; nothing here sets it again.
bool research_hint_pending = true;
bool research_hover = false;
bool slider_test_armed = false;
// Advanced by ID_BUT_DALSI and wrapped at HELP_PAGE_COUNT, so the pages run 0, 1, 2, 0.
int help_page = 0;

namespace {

constexpr int NUMBERED_BUTTONS = 12;
constexpr int HELP_PAGE_COUNT = 3;

// Numbered button n maps to row or level n - 1 in the loops below.
std::string numbered_button(int n) { return "ID_BUTTON" + std::to_string(n); }

bool hit(const GuiScreen& screen, int index, const char* id) { return index == screen.find_control(id); }

// A left press hit a control: the click sound.
void click_sound(int kind, int index) {
  if (kind == MOUSE_LEFT_DOWN && index != GUI_NO_HIT) play_effect(EFFECT_BUTTON_CLICK);
}

// The pause and the briefing panel always open and close together.
void set_panel(bool open) {
  game_paused = open;
  briefing_visible = open;
}

// The unlock file is read first so the level-select and HUD buttons are enabled from the new
// flags.
void reread_level_unlocks() {
  load_level_unlocks("Data/data1.txt", level_unlocked);
  enable_numbered_buttons(level_select_screen, level_unlocked);
  update_hud_buttons();
}

void battle_click(int kind, int x, int y) {
  const int i = hud_screen.on_mouse_button(static_cast<MouseEvent>(kind), x, y);
  click_sound(kind, i);
  // The GUI has already seen every event kind; only a left press goes on to buy or open the panel.
  if (kind != MOUSE_LEFT_DOWN) return;
  if (hit(hud_screen, i, "ID_BUT_LISTA")) set_panel(true);
  hud_purchase(i);
}

void level_select_click(int kind, int x, int y) {
  const int i = level_select_screen.on_mouse_button(static_cast<MouseEvent>(kind), x, y);
  click_sound(kind, i);
  if (kind != MOUSE_LEFT_DOWN) return;
  if (hit(level_select_screen, i, "ID_BUT_BACK")) screen_state = SCREEN_MAIN_MENU;
  if (hit(level_select_screen, i, "ID_BUT_VYZ")) {
    screen_state = SCREEN_RESEARCH;
    research_hint_pending = false;
  }
  for (int n = 1; n <= NUMBERED_BUTTONS; ++n) {
    if (i != level_select_screen.find_control(numbered_button(n))) continue;
    // For example, ID_BUTTON1 gives current_level 0, and start_level runs before the screen
    // switches to battle.
    current_level = n - 1;
    start_level();
    screen_state = SCREEN_BATTLE;
  }
}

void research_click(int kind, int x, int y) {
  const int i = research_screen.on_mouse_button(static_cast<MouseEvent>(kind), x, y);
  if (kind != MOUSE_LEFT_DOWN) return;
  if (hit(research_screen, i, "ID_BUT_BACK")) screen_state = SCREEN_LEVEL_SELECT;
  for (int n = 1; n <= NUMBERED_BUTTONS; ++n)
    if (i == research_screen.find_control(numbered_button(n))) research_purchase(n - 1);
}

void main_menu_click(int kind, int x, int y) {
  const int i = main_menu_screen.on_mouse_button(static_cast<MouseEvent>(kind), x, y);
  if (kind != MOUSE_LEFT_DOWN) return;
  if (hit(main_menu_screen, i, "ID_BUTTON1")) screen_state = SCREEN_LEVEL_SELECT;
  if (hit(main_menu_screen, i, "ID_BUTTON2")) screen_state = SCREEN_SETTINGS;
  if (hit(main_menu_screen, i, "ID_BUTTON3")) screen_state = SCREEN_CREDITS;
  if (hit(main_menu_screen, i, "ID_BUTTON4")) quit_game();
}

// A check box that pauses a sound manager, on the press and on the release.
void pause_by_checkbox(int index, const char* id, SoundManager& player) {
  if (!hit(settings_screen, index, id)) return;
  // A control with this id that is not a GuiCheckbox makes the cast null, and the player is left
  // as it was.
  if (auto* box = dynamic_cast<GuiCheckbox*>(settings_screen.get_control(id))) player.pause_all(box->is_checked());
}

// The press arms the effects-volume test on ID_SLIDER1; the left release plays it.
void slider_test(int kind, int index) {
  // Trace: a press on the slider clears the flag and then sets it again. The later left release,
  // anywhere, keeps it set and plays the sound. The flag then stays set until the next event that
  // is not a left release.
  if (kind != MOUSE_LEFT_UP) slider_test_armed = false;
  if (hit(settings_screen, index, "ID_SLIDER1")) slider_test_armed = true;
  if (slider_test_armed && kind == MOUSE_LEFT_UP) play_effect(EFFECT_GOING);
}

void settings_click(int kind, int x, int y) {
  const int i = settings_screen.on_mouse_button(static_cast<MouseEvent>(kind), x, y);
  click_sound(kind, i);
  debug_text_list.add_number("Click ", i);
  if (kind == MOUSE_LEFT_DOWN && hit(settings_screen, i, "ID_BUT_BACK")) screen_state = SCREEN_MAIN_MENU;
  // Reacts to the press and to the release alike, and a checked box pauses the player.
  pause_by_checkbox(i, "ID_CHECKBOX2", music_player);
  pause_by_checkbox(i, "ID_CHECKBOX1", effects_player);
  slider_test(kind, i);
  const char* const difficulty_buttons[] = {"ID_RADIOBUTTON3", "ID_RADIOBUTTON4", "ID_RADIOBUTTON5"};
  // The radio buttons map by position to easy, normal and hard, for any event kind that hits them.
  for (int d = 0; d < 3; ++d)
    if (hit(settings_screen, i, difficulty_buttons[d])) difficulty = static_cast<Difficulty>(d);
}

void help_click(int kind, int x, int y) {
  const int i = help_screen.on_mouse_button(static_cast<MouseEvent>(kind), x, y);
  click_sound(kind, i);
  if (kind == MOUSE_LEFT_DOWN) {
    if (hit(help_screen, i, "ID_BUT_BACK")) screen_state = SCREEN_BATTLE;
    if (hit(help_screen, i, "ID_BUT_DALSI")) help_page += 1;
  }
  // The wrap runs on every event, not just on the press of ID_BUT_DALSI.
  if (help_page >= HELP_PAGE_COUNT) help_page = 0;
}

void briefing_click(int kind, int x, int y) {
  const int i = briefing_screen.on_mouse_button(static_cast<MouseEvent>(kind), x, y);
  click_sound(kind, i);
  if (kind != MOUSE_LEFT_DOWN) return;
  if (hit(briefing_screen, i, "ID_BUTTON1")) {
    set_panel(false);
    return;
  }
  if (hit(briefing_screen, i, "ID_BUTTON2")) {
    screen_state = SCREEN_HELP;
    return;
  }
  if (hit(briefing_screen, i, "ID_BUTTON3")) {
    screen_state = SCREEN_MAIN_MENU;
    reread_level_unlocks();
  }
}

void research_hover_text(int x, int y) {
  const int h = research_screen.on_mouse_move(x, y);
  for (int n = 1; n <= NUMBERED_BUTTONS; ++n) {
    if (h != research_screen.find_control(numbered_button(n))) continue;
    research_tooltip = RESEARCH_DESCRIPTIONS[n - 1];
    return;
  }
  // Only a hover index of 0 clears the tooltip; another index that is no numbered button keeps the
  // last text.
  if (h == 0) research_tooltip.clear();
}

}  // namespace

void handle_mouse_button(int kind, int x, int y) {
  // The first step looks at the screen on entry; the later ones at the screen
  // now, so a click that changed the screen reaches the new screen's controls.
  const int entry_screen = screen_state;
  const bool entry_paused = entry_screen == SCREEN_BATTLE && game_paused;
  // While the battle is paused, the HUD gets nothing and only briefing_click sees the event.
  if (entry_screen == SCREEN_BATTLE && !entry_paused)
    battle_click(kind, x, y);
  else if (entry_screen == SCREEN_LEVEL_SELECT)
    level_select_click(kind, x, y);
  else if (entry_screen == SCREEN_RESEARCH)
    research_click(kind, x, y);
  else if (entry_screen == SCREEN_MAIN_MENU)
    main_menu_click(kind, x, y);
  if (!entry_paused) {
    if (screen_state == SCREEN_SETTINGS) settings_click(kind, x, y);
    if (screen_state == SCREEN_HELP) help_click(kind, x, y);
  }
  // Reads game_paused as it is now, so a press that opened the panel in battle_click, or went back
  // from help, also reaches the briefing screen.
  if (screen_state == SCREEN_BATTLE && game_paused) briefing_click(kind, x, y);
}

// The event kind is ignored, and cursor moves on other screens change nothing.
void handle_cursor(int, int x, int y) {
  if (screen_state == SCREEN_RESEARCH) {
    research_hover_text(x, y);
  } else if (screen_state == SCREEN_LEVEL_SELECT) {
    research_hover = false;
    const int h = level_select_screen.on_mouse_move(x, y);
    research_hover = h == level_select_screen.find_control("ID_BUT_VYZ");
  }
}
