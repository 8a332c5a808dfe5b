// The game's objects of engine types and the program-wide scalars of the game.
// The objects are built in the game's main unit (game_globals.cpp) in the
// program's fixed order; the game's own types are declared by their modules.
#pragma once

#include "engine/core/frame_timer.h"
#include "engine/effects/ripple_list.h"
#include "engine/gui/gui_screen.h"
#include "engine/model/model.h"
#include "engine/platform/win_types.h"
#include "engine/render/gl_light.h"
#include "engine/render/mouse_cursor.h"
#include "engine/render/outline_font.h"
#include "engine/render/texture_font.h"
#include "engine/render/texture_store.h"
#include "engine/sound/sound_manager.h"
#include "engine/video/avi_player.h"

// Window size used by every 640x480 scaling of the game and by the projection.
extern int screen_width;   // 1024 until the program entry reads the settings
extern int screen_height;  // 768
extern platform::Hwnd main_hwnd;
// Key gfx of "gam_config.cfi": 1 selects nearest filtering for the game's textures.
extern int gfx_setting;
// Kind (MouseEvent) of the last mouse-button event.
extern int last_mouse_kind;
extern bool show_fps;          // F5
extern bool lighting_enabled;  // F6

extern TextureStore texture_store;
extern TextureFont text_font;
extern GuiScreen main_menu_screen;
extern GuiScreen hud_screen;
extern GuiScreen level_select_screen;
extern GuiScreen briefing_screen;
extern GuiScreen settings_screen;
extern GuiScreen research_screen;
extern GuiScreen help_screen;
extern Model player_castle_model;
extern Model enemy_castle_model;
// The frame rate that every motion of the game divides by.
extern FrameTimer frame_timer;
extern GlLight scene_light;
extern MouseCursor cursor;
// The four crate models (files bonus2 to bonus5).
extern Model bonus_models[4];
extern Model level_model;
extern AviPlayer intro_video;
extern AviPlayer outro_video;
extern SoundManager music_player;
extern SoundManager effects_player;
extern RippleList ripples;
extern OutlineFont outline_font;

// The cursor position in client pixels of main_hwnd (outside the window too).
void cursor_position(int* x, int* y);
