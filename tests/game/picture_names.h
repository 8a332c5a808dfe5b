// Pictures that can be told apart without a GL context: every texture handle
// of the game and every unit sheet is requested from the texture store and
// answers a GL name of its own, so a check can see which picture a unit, a
// missile or an effect carries. Without this every handle answers 0.
#pragma once

#include <GL/gl.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/render/texture_store.h"
#include "game/army.h"
#include "game/asset_loading.h"
#include "game/game_globals.h"

namespace picture_names {

// The GL name of handle h is FIRST_NAME + h; no name of these tests is 0.
constexpr GLuint FIRST_NAME = 9000;

struct Picture {
  int* handle;
  const char* label;
};

inline const std::vector<Picture>& pictures() {
  // clang-format off
  static const std::vector<Picture> all = {
      {&tex_loading, "loading"},           {&tex_stones, "stones"},
      {&tex_event_earthquake, "earthquake"}, {&tex_event_gale, "gale"},
      {&tex_event_plague, "plague"},       {&tex_event_storm, "storm"},
      {&tex_event_fire, "fire"},           {&tex_event_bandits, "bandits"},
      {&tex_raindrop, "raindrop"},         {&tex_logo_maker, "logo maker"},
      {&tex_logo_title, "logo title"},     {&tex_briefing_panel, "briefing panel"},
      {&tex_catapult_stone, "catapult stone"}, {&tex_catapult_stone_fire, "burning catapult stone"},
      {&tex_fire_small, "small fire"},     {&tex_smoke, "smoke"},
      {&tex_victory_caption, "victory caption"}, {&tex_defeat_caption, "defeat caption"},
      {&tex_arrow, "arrow"},               {&tex_arrow_fire, "burning arrow"},
      {&tex_info_box, "info box"},         {&tex_stats_victory, "stats victory"},
      {&tex_stats_defeat, "stats defeat"}, {&tex_globe, "globe"},
      {&tex_cursor, "cursor"},             {&tex_slow_marker, "slow marker"},
      {&tex_blood, "blood"},               {&tex_flare08, "flare08"},
      {&tex_flare27, "flare27"},           {&tex_credits, "credits"},
      {&tex_pul, "pul"},                   {&tex_flare23, "flare23"},
      {&tex_lens_flare, "lens flare"},     {&tex_swords, "swords"},
      {&tex_flare24, "flare24"},           {&tex_rainbow, "rainbow"},
      {&tex_rainbow2, "rainbow2"},         {&tex_event_gold, "gold"},
      {&tex_event_stone, "stone"},         {&tex_event_mana, "mana"},
      {&tex_water, "water"},               {&tex_lava, "lava"},
      {&tex_cross, "cross"},               {&help_page_textures[0], "help page 1"},
      {&help_page_textures[1], "help page 2"}, {&help_page_textures[2], "help page 3"},
      {&bolt_textures[0], "bolt 1"},       {&bolt_textures[1], "bolt 2"},
      {&bolt_textures[2], "bolt 3"},       {&tex_web_logo, "web logo"},
  };
  // clang-format on
  return all;
}

// The GL name the handle answers while the names are given.
inline GLuint name_of(int handle) { return FIRST_NAME + static_cast<GLuint>(handle); }

// Requests every picture and every unit sheet and gives each its name; the
// impact dust's name is the small fire's, as the loading sets it.
inline void give() {
  for (void (*loader)() : {load_legend_sprites, load_light_sprites, load_heavy_sprites, load_catapult_sprites,
                           load_archer_sprites, load_mage_sprites})
    loader();
  for (const Picture& p : pictures())
    *p.handle = texture_store.add_texture(std::string("test picture ") + p.label, 0, false);
  const int count = static_cast<int>(texture_store.get_entries().size());
  for (int handle = 0; handle < count; ++handle) texture_store.set_gl_id_for_test(handle, name_of(handle));
  fire_small_gl_id = name_of(tex_fire_small);
}

// For tests that draw: requests the picture under the handle and gives it a
// real GL texture's name (take_back() forgets it again).
inline void store(int& handle, const char* label, GLuint gl_name) {
  handle = texture_store.add_texture(std::string("test picture ") + label, 0, false);
  texture_store.set_gl_id_for_test(handle, gl_name);
}

// The name of a unit sheet by its file in Data/Gfx/Postavy; a file no loader
// requested fails the test.
inline GLuint sheet(const std::string& file) {
  const std::vector<TextureEntry>& entries = texture_store.get_entries();
  for (std::size_t i = 0; i < entries.size(); ++i)
    if (entries[i].file_name == "Data/Gfx/Postavy/" + file) return name_of(static_cast<int>(i));
  ADD_FAILURE() << "no sheet " << file << " was requested";
  return 0;
}

// Empties the store again (no name is a GL texture, so none is deleted) and
// puts every handle back to -1.
inline void take_back() {
  const int count = static_cast<int>(texture_store.get_entries().size());
  for (int handle = 0; handle < count; ++handle) texture_store.set_gl_id_for_test(handle, 0);
  texture_store.delete_all();
  for (const Picture& p : pictures()) *p.handle = -1;
  fire_small_gl_id = 0;
}

}  // namespace picture_names
