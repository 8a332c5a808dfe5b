// Loading of every asset of the game in two phases: the loading picture when
// the window is created, everything else on the third game tick. The texture
// handles and sound ids requested here are plain globals that the other
// modules read.
#pragma once

#include <GL/gl.h>

#include "engine/sound/sound_manager.h"

// 0 nothing loaded; 1 the loading picture shown; 2 phase two started by the
// tick; 3 everything loaded.
extern int load_phase;

// Texture handles of the texture store (-1 until requested).
extern int tex_loading;
extern int tex_stones;
extern int tex_event_earthquake;
extern int tex_event_gale;
extern int tex_event_plague;
extern int tex_event_storm;
extern int tex_event_fire;
extern int tex_event_bandits;
extern int tex_raindrop;
extern int tex_logo_maker;
extern int tex_logo_title;
extern int tex_briefing_panel;
extern int tex_catapult_stone;
extern int tex_catapult_stone_fire;
extern int tex_fire_small;
extern int tex_smoke;
extern int tex_victory_caption;
extern int tex_defeat_caption;
extern int tex_arrow;
extern int tex_arrow_fire;
extern int tex_info_box;
extern int tex_stats_victory;
extern int tex_stats_defeat;
extern int tex_globe;
extern int tex_cursor;
extern int tex_slow_marker;
extern int tex_blood;
extern int tex_flare08;
extern int tex_flare27;
extern int tex_credits;
extern int tex_pul;
extern int tex_flare23;
extern int tex_lens_flare;
extern int tex_swords;
extern int tex_flare24;
extern int tex_rainbow;
extern int tex_rainbow2;
extern int tex_event_gold;
extern int tex_event_stone;
extern int tex_event_mana;
extern int tex_water;
extern int tex_lava;
extern int tex_cross;
extern int help_page_textures[3];  // consecutive handles
extern int bolt_textures[3];
extern int tex_web_logo;
// GL name of "Data/Gfx/Particle/firesmall.bmp" (the impact dust).
extern GLuint fire_small_gl_id;

// Music of music_player.
extern SoundId menu_music;
extern SoundId battle_music;
extern SoundId intro_music;
extern SoundId outro_music;

// Effect sounds of effects_player, by their index in effect_sounds.
enum EffectSound : int {
  EFFECT_UNIT_ATTACK1 = 0,     // jednotkaUtok1
  EFFECT_UNIT_ATTACK2 = 1,     // jednotkaUtok2
  EFFECT_UNIT_DEATH1 = 2,      // jednotkaSmrt1
  EFFECT_UNIT_DEATH2 = 3,      // jednotkaSmrt2
  EFFECT_UNIT_DEATH3 = 4,      // jednotkaSmrt3
  EFFECT_CATAPULT_ATTACK = 5,  // KataluptUtok
  EFFECT_CATAPULT_DEATH = 6,   // KatapultSmrt
  EFFECT_ARCHER_ATTACK = 7,    // lukostrelecUtok
  EFFECT_BUTTON_CLICK = 8,     // stisknutiTlacitka
  EFFECT_ARCHER_ATTACK2 = 9,   // lukostrelecUtok2
  EFFECT_DEST1 = 10,           // Dest01
  EFFECT_DEST2 = 11,           // Dest02
  EFFECT_FIREBALL = 12,        // Fireball
  EFFECT_DRAIN_SPELL = 13,     // kouzloVZ
  EFFECT_FIREBALL_BLAST = 14,  // FireballNar
  EFFECT_GOING = 15,           // going
  EFFECT_SOUND_COUNT = 16,
};
extern SoundId effect_sounds[EFFECT_SOUND_COUNT];

// Plays one effect sound once on effects_player.
void play_effect(int index);

// The init callback: phase 1 while load_phase is 0 (answers false), phase 2 otherwise (true).
bool game_on_init();
// The resize callback: viewport and the projection of the configured window size.
void game_on_resize(int width, int height);
