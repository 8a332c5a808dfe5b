#include "game/asset_loading.h"

#include "game/game_globals.h"

int load_phase = 0;

int tex_loading = -1;
int tex_stones = -1;
int tex_event_earthquake = -1;
int tex_event_gale = -1;
int tex_event_plague = -1;
int tex_event_storm = -1;
int tex_event_fire = -1;
int tex_event_bandits = -1;
int tex_raindrop = -1;
int tex_logo_maker = -1;
int tex_logo_title = -1;
int tex_briefing_panel = -1;
int tex_catapult_stone = -1;
int tex_catapult_stone_fire = -1;
int tex_fire_small = -1;
int tex_smoke = -1;
int tex_victory_caption = -1;
int tex_defeat_caption = -1;
int tex_arrow = -1;
int tex_arrow_fire = -1;
int tex_info_box = -1;
int tex_stats_victory = -1;
int tex_stats_defeat = -1;
int tex_globe = -1;
int tex_cursor = -1;
int tex_slow_marker = -1;
int tex_blood = -1;
int tex_flare08 = -1;
int tex_flare27 = -1;
int tex_credits = -1;
int tex_pul = -1;
int tex_flare23 = -1;
int tex_lens_flare = -1;
int tex_swords = -1;
int tex_flare24 = -1;
int tex_rainbow = -1;
int tex_rainbow2 = -1;
int tex_event_gold = -1;
int tex_event_stone = -1;
int tex_event_mana = -1;
int tex_water = -1;
int tex_lava = -1;
int tex_cross = -1;
int help_page_textures[3] = {-1, -1, -1};
int bolt_textures[3] = {-1, -1, -1};
int tex_web_logo = -1;
GLuint fire_small_gl_id = 0;

SoundId menu_music = -1;
SoundId battle_music = -1;
SoundId intro_music = -1;
SoundId outro_music = -1;
SoundId effect_sounds[EFFECT_SOUND_COUNT] = {-1, -1, -1, -1, -1, -1, -1, -1,
                                             -1, -1, -1, -1, -1, -1, -1, -1};

void play_effect(int index)
{
  if (index >= 0 && index < EFFECT_SOUND_COUNT) effects_player.play(effect_sounds[index]);
}

bool game_on_init() { return false; }

void game_on_resize(int, int) {}
