#include "game/menu_screens.h"

float globe_angle = 0.0f;
float web_text_green = 0.4f;
float web_text_step = 0.02f;
bool intro_music_started = false;
float logo_alpha = 0.0f;
float logo_step = 0.012f;
bool first_logo_done = false;
bool last_logo_shown = false;
bool credits_fire_ready = false;
float highlight_size = 41.0f;
float highlight_step = 0.0f;
float highlight_alpha = 0.6f;
float pulse_offset = 0.0f;
float pulse_alpha = 1.0f;

const char* const WEB_ADDRESS = "www.pelmont.example";

void render_main_menu() {}
void render_logos() {}
void render_intro() {}
void render_outro() {}
void render_credits() {}
void render_help() {}
void render_settings() {}
void render_level_select() {}
void draw_level_button_highlight() {}
Vector2 control_centre(const GuiScreen&, const std::string&) { return Vector2(0.0f, 0.0f); }
