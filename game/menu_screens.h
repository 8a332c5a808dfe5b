// The screens around the battle: the main menu with its globe, the logos, the
// intro and outro videos, the credits, the help pages, the settings screen and
// the level select with its highlight and research pointer.
#pragma once

#include <optional>
#include <set>
#include <string>
#include <utility>

#include "engine/core/vector.h"
#include "engine/gui/gui_screen.h"
#include "engine/render/quad_2d.h"

extern float globe_angle;
extern float web_text_green;
extern float web_text_step;
extern bool intro_music_started;
extern float logo_alpha;
extern float logo_step;
extern bool first_logo_done;
extern bool last_logo_shown;
// Made at the logos' first frame, for the screen size and the maker's picture.
extern std::optional<Quad2D> logo_quad;
extern bool credits_fire_ready;
extern float highlight_size;
extern float highlight_step;
extern bool highlight_step_fixed;  // by the first frame that knows the frame rate
extern float highlight_alpha;
extern float pulse_offset;
extern float pulse_alpha;

// The web address of the game's page at the portal that distributes it.
extern const char* const WEB_ADDRESS;
// The pointer from the second mission to the research screen.
extern const char* const RESEARCH_HINT;

void render_main_menu();
void render_logos();
void render_intro();
void render_outro();
void render_credits();
void render_help();
void render_settings();
void render_level_select();
void draw_level_button_highlight();
// Centre of the control's rectangle in window pixels; (0, 0) for an id the
// screen does not hold.
Vector2 control_centre(const GuiScreen& screen, const std::string& id);
// A control that a drawing step needs: null when the screen lacks it, and then
// one line in the screen's log the first time it is asked for.
GuiControl* needed_control(GuiScreen& screen, const std::string& id);
// The controls of each screen that needed_control has reported missing.
std::set<std::pair<const GuiScreen*, std::string>>& reported_missing_controls();
