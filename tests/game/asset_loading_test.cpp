// The second loading phase with the generated Data folder, at two window sizes
// and both filter settings: the file behind every texture handle, sound id,
// screen, video and bonus model, the filters and colour keys of the requests,
// the second request of the small fire, the font sized by the window width and
// the state the phase leaves behind.
#include "game/asset_loading.h"

#include <SDL.h>
#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "engine/gui/gui_radio_button.h"
#include "engine/gui/gui_tooltip.h"
#include "engine/model/model.h"
#include "engine/platform/system_cursor.h"
#include "game/battle_effects.h"
#include "game/game_globals.h"
#include "game/message_log.h"
#include "game/opponent.h"
#include "game/side_state.h"
#include "tests/support/game_data.h"
#include "tests/support/gl_test.h"
#include "tests/support/loaded_game.h"
#include "tests/support/test_support.h"

namespace {

// The engine's logs lie in the folder the program started in.
const std::string start_folder = std::filesystem::current_path().string();

// The lines of a log that begin with the prefix, the prefix cut off.
std::vector<std::string> logged(const LogFile& log, const std::string& prefix) {
  // Reads the named log from the Data/Log folder under the start folder and keeps each line that
  // begins with the prefix, since rfind at position 0 matches only there; a log with no such line
  // gives an empty vector.
  std::vector<std::string> found;
  for (const std::string& line : test_support::read_lines(start_folder + "/Data/Log/" + log.get_name()))
    if (line.rfind(prefix, 0) == 0) found.push_back(line.substr(prefix.size()));
  return found;
}

// Every handle of the texture table with the file it must stand for.
struct NamedTexture {
  // A pointer to the global handle rather than its value, so the table can be built before the
  // loading runs and read afterwards, when the test dereferences it.
  const int* handle;
  const char* file;
};

// Paths are compared as exact strings against the store's file names, so case and folder spelling
// matter: "Flare23.bmp" for the slow marker and "flare23.bmp" for tex_flare23 are different
// entries.
const NamedTexture TEXTURE_FILES[] = {
    {&tex_stones, "Data/Gfx/Stones09.bmp"},
    {&tex_event_earthquake, "Data/Gfx/NahUdalosti/zeme.bmp"},
    {&tex_event_gale, "Data/Gfx/NahUdalosti/vichr.bmp"},
    {&tex_event_plague, "Data/Gfx/NahUdalosti/mor.bmp"},
    {&tex_event_storm, "Data/Gfx/NahUdalosti/bore.bmp"},
    {&tex_event_fire, "Data/Gfx/NahUdalosti/pozar.bmp"},
    {&tex_event_bandits, "Data/Gfx/NahUdalosti/banditi.bmp"},
    {&tex_raindrop, "Data/Gfx/kapka.bmp"},
    {&tex_logo_maker, "Data/Gfx/Log/Logo_Pelmont05.bmp"},
    {&tex_logo_title, "Data/Gfx/Log/Nap_Kastrun01.bmp"},
    {&tex_briefing_panel, "Data/Gfx/Uvod/TabulkaUvodKastrun02.bmp"},
    {&tex_catapult_stone, "Data/Gfx/Katapult_Strela.bmp"},
    {&tex_catapult_stone_fire, "Data/Gfx/Katapult_StrelaO.bmp"},
    {&tex_fire_small, "Data/Gfx/Particle/firesmall.bmp"},
    {&tex_smoke, "Data/Gfx/Particle/smoke.bmp"},
    {&tex_victory_caption, "Data/Gfx/Napis/NapisVitezstvi.bmp"},
    {&tex_defeat_caption, "Data/Gfx/Napis/NapisProhra.bmp"},
    {&tex_arrow, "Data/Gfx/sip.bmp"},
    {&tex_arrow_fire, "Data/Gfx/sipo.bmp"},
    {&tex_info_box, "Data/Gfx/bg_info.bmp"},
    {&tex_stats_victory, "Data/Gfx/Background/TPBvytezstvy.bmp"},
    {&tex_stats_defeat, "Data/Gfx/Background/TPBprohra.bmp"},
    {&tex_globe, "Data/Gfx/Earth02.bmp"},
    {&tex_cursor, "Data/Gfx/curzor.bmp"},
    {&tex_slow_marker, "Data/Gfx/Particle/Flare23.bmp"},
    {&tex_blood, "Data/Gfx/blood.bmp"},
    {&tex_flare08, "Data/Gfx/Particle/Flare08.bmp"},
    {&tex_flare27, "Data/Gfx/Particle/Flare27.bmp"},
    {&tex_credits, "Data/Gfx/credits.bmp"},
    {&tex_pul, "Data/Gfx/Particle/pul.bmp"},
    {&tex_flare23, "Data/Gfx/Particle/flare23.bmp"},
    {&tex_lens_flare, "Data/Gfx/Particle/lensflare.bmp"},
    {&tex_swords, "Data/Gfx/Kastrun_Mece01.bmp"},
    {&tex_flare24, "Data/Gfx/Particle/flare24.bmp"},
    {&tex_rainbow, "Data/Gfx/duha01.bmp"},
    {&tex_rainbow2, "Data/Gfx/duha02.bmp"},
    {&tex_event_gold, "Data/Gfx/NahUdalosti/zlato.bmp"},
    {&tex_event_stone, "Data/Gfx/NahUdalosti/kameni.bmp"},
    {&tex_event_mana, "Data/Gfx/NahUdalosti/mana.bmp"},
    {&tex_water, "Data/Gfx/voda.bmp"},
    {&tex_lava, "Data/Gfx/lava.bmp"},
    {&tex_cross, "Data/Gfx/kriz.bmp"},
    {&help_page_textures[0], "Data/Gfx/Nap/strana1.bmp"},
    {&help_page_textures[1], "Data/Gfx/Nap/strana2.bmp"},
    {&help_page_textures[2], "Data/Gfx/Nap/strana3.bmp"},
    {&bolt_textures[0], "Data/Gfx/Particle/bolt1.bmp"},
    {&bolt_textures[1], "Data/Gfx/Particle/bolt2.bmp"},
    {&bolt_textures[2], "Data/Gfx/Particle/bolt3.bmp"},
    {&tex_web_logo, "Data/Gfx/www.pelmont.example.bmp"},
    {&tex_loading, "Data/Gfx/load.bmp"},
};

struct NamedSound {
  // Like the texture handle, read through the pointer only after the loading has filled the id in.
  const SoundId* id;
  const char* file;
};

// Four entries, matching the count passed when the music player is checked.
const NamedSound MUSIC_FILES[] = {
    {&menu_music, "Data/sound/hudba/menu.mp3"},
    {&battle_music, "Data/sound/hudba/tema1.mp3"},
    {&intro_music, "Data/sound/hudba/introXX.mp3"},
    {&outro_music, "Data/sound/hudba/outroXX.mp3"},
};

// Ordered by the effect enum; the check walks EFFECT_SOUND_COUNT entries, so this table must hold
// at least that many, and it lists sixteen.
const NamedSound EFFECT_FILES[] = {
    {&effect_sounds[EFFECT_UNIT_ATTACK1], "Data/sound/zvuky/jednotkaUtok1.WAV"},
    {&effect_sounds[EFFECT_UNIT_ATTACK2], "Data/sound/zvuky/jednotkaUtok2.WAV"},
    {&effect_sounds[EFFECT_UNIT_DEATH1], "Data/sound/zvuky/jednotkaSmrt1.WAV"},
    {&effect_sounds[EFFECT_UNIT_DEATH2], "Data/sound/zvuky/jednotkaSmrt2.WAV"},
    {&effect_sounds[EFFECT_UNIT_DEATH3], "Data/sound/zvuky/jednotkaSmrt3.WAV"},
    {&effect_sounds[EFFECT_CATAPULT_ATTACK], "Data/sound/zvuky/KataluptUtok.WAV"},
    {&effect_sounds[EFFECT_CATAPULT_DEATH], "Data/sound/zvuky/KatapultSmrt.wav"},
    {&effect_sounds[EFFECT_ARCHER_ATTACK], "Data/sound/zvuky/lukostrelecUtok.WAV"},
    {&effect_sounds[EFFECT_BUTTON_CLICK], "Data/sound/zvuky/stisknutiTlacitka.WAV"},
    {&effect_sounds[EFFECT_ARCHER_ATTACK2], "Data/sound/zvuky/lukostrelecUtok2.WAV"},
    {&effect_sounds[EFFECT_DEST1], "Data/sound/zvuky/Dest01.wav"},
    {&effect_sounds[EFFECT_DEST2], "Data/sound/zvuky/Dest02.wav"},
    {&effect_sounds[EFFECT_FIREBALL], "Data/sound/zvuky/Fireball.wav"},
    {&effect_sounds[EFFECT_DRAIN_SPELL], "Data/sound/zvuky/kouzloVZ.wav"},
    {&effect_sounds[EFFECT_FIREBALL_BLAST], "Data/sound/zvuky/FireballNar.wav"},
    {&effect_sounds[EFFECT_GOING], "Data/sound/zvuky/going.wav"},
};

struct LoadCase {
  int width;
  int height;
  int gfx;
  // Truncated to whole units: 800 / 70 is 11.43 and is expected as 11, 1280 / 70 is 18.29 and is
  // expected as 18.
  float font_size;  // width / 70
  // The filter expected on every texture that follows the setting; the cases pair 0x11 with gfx 1
  // and 0x1100 with gfx 0.
  int common_filter;
};

// Names the case in failure messages by size and gfx only, leaving out the expected font size and
// filter.
void PrintTo(const LoadCase& c, std::ostream* os) { *os << c.width << "x" << c.height << " gfx " << c.gfx; }

class SecondPhase : public test_support::GlTest, public ::testing::WithParamInterface<LoadCase> {
 protected:
  SecondPhase() : GlTest(64, 64) {}
  // Without a ready GL context the setup stops early, and every test repeats the ready() check and
  // returns, so such a run passes without checking anything.
  void SetUp() override {
    GlTest::SetUp();
    if (!ready()) return;
    // Set before the loading so SDL picks its dummy audio driver and the sound managers can open
    // without a sound device.
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    data = std::make_unique<test_support::GameDataDir>();
    // Forgets the previously loaded game before the window size and gfx setting are written, so
    // each case loads from scratch.
    test_support::forget_loaded_game();
    screen_width = GetParam().width;
    screen_height = GetParam().height;
    gfx_setting = GetParam().gfx;
    // The first call must report false and the second true; every test reads the state the second
    // call leaves.
    ASSERT_FALSE(game_on_init());
    ASSERT_TRUE(game_on_init());
  }
  void TearDown() override {
    // The data folder is dropped first, before the GL base tears down, reversing the order of the
    // setup.
    data.reset();
    GlTest::TearDown();
  }
  // The handle is cast to size_t and looked up with at(), so a handle past the table throws; a
  // negative one such as -1 becomes a huge index and throws too.
  static const TextureEntry& entry(int handle) {
    return texture_store.get_entries().at(static_cast<std::size_t>(handle));
  }
  static bool keyed(const TextureEntry& e, int r, int g, int b) { return e.key_r == r && e.key_g == g && e.key_b == b; }

  std::unique_ptr<test_support::GameDataDir> data;
};

// The store, the sound managers and the screens hand out their handles in
// load order whatever they load, so each handle is checked for its own file.
TEST_P(SecondPhase, EveryHandleStandsForItsOwnFile) {
  if (!ready()) return;
  for (const NamedTexture& t : TEXTURE_FILES) {
    // Asserted before entry() is called, so a handle that never got filled in stops the test with
    // its file name instead of throwing.
    ASSERT_GE(*t.handle, 0) << t.file;
    EXPECT_EQ(t.file, entry(*t.handle).file_name);
  }
  // A fatal assertion inside the lambda returns only from the lambda. Sound ids start at 1: id 1
  // is entries()[0], so the id is range-checked from 1 to the entry count before id - 1 is used as
  // an index.
  const auto expect_sounds = [](const SoundManager& player, const NamedSound* sounds, int count) {
    for (int i = 0; i < count; ++i) {
      const SoundId id = *sounds[i].id;
      ASSERT_GE(id, 1) << sounds[i].file;
      ASSERT_LE(id, static_cast<int>(player.get_entries().size())) << sounds[i].file;
      EXPECT_EQ(sounds[i].file, player.get_entries()[static_cast<std::size_t>(id - 1)].path) << "id " << id;
    }
  };
  expect_sounds(music_player, MUSIC_FILES, 4);
  expect_sounds(effects_player, EFFECT_FILES, EFFECT_SOUND_COUNT);

  const struct {
    const GuiScreen* screen;
    const char* script;
  } screens[] = {
      {&main_menu_screen, "Data/Menu/menu.men"},          {&hud_screen, "Data/Menu/menu_hra.men"},
      {&level_select_screen, "Data/Menu/menu_vyber.men"}, {&briefing_screen, "Data/Menu/menu_uvod.men"},
      {&settings_screen, "Data/Menu/menu_nast.men"},      {&research_screen, "Data/Menu/menu_vyz.men"},
      {&help_screen, "Data/Menu/menu_nap.men"},
  };
  for (const auto& s : screens) {
    // Each screen has its own log; there must be at least one script line, and every one must name
    // that screen's script, so a second, different script also fails.
    const std::vector<std::string> scripts = logged(s.screen->log, "Loading GUI script : ");
    ASSERT_FALSE(scripts.empty()) << s.script;
    for (const std::string& script : scripts) EXPECT_EQ(s.script, script) << s.screen->log.get_name();
  }
  // The pairs are spelled out with their type because a braced list in a range-for needs one
  // element type to deduce.
  for (const auto& [video, file] : {std::pair<const AviPlayer*, const char*>{&intro_video, "Data/Avi/intro.avi"},
                                    std::pair<const AviPlayer*, const char*>{&outro_video, "Data/Avi/outro.avi"}}) {
    const std::vector<std::string> files = logged(video->log, "Start loading : ");
    ASSERT_FALSE(files.empty()) << file;
    for (const std::string& opened : files) EXPECT_EQ(file, opened) << video->log.get_name();
  }

  // Each bonus model has the shape and the pictures of its own file, scaled to a quarter.
  for (int i = 0; i < 4; ++i) {
    // Adds the model index to every failure inside this block.
    SCOPED_TRACE(i);
    Model own;
    // Index i maps to bonus i + 2, so bonus_models[0] is compared with bonus2.qfo and
    // bonus_models[3] with bonus5.qfo.
    own.load("Data/Models/bonus" + std::to_string(i + 2) + ".qfo");
    const BoundingBox full = own.bounding_box();
    const BoundingBox shown = bonus_models[i].bounding_box();
    EXPECT_NEAR(full.min_x / 4.0f, shown.min_x, 1e-4);
    EXPECT_NEAR(full.max_x / 4.0f, shown.max_x, 1e-4);
    EXPECT_NEAR(full.min_y / 4.0f, shown.min_y, 1e-4);
    EXPECT_NEAR(full.max_y / 4.0f, shown.max_y, 1e-4);
    EXPECT_NEAR(full.min_z / 4.0f, shown.min_z, 1e-4);
    EXPECT_NEAR(full.max_z / 4.0f, shown.max_z, 1e-4);
    // Asserted so the loop below never indexes past the shorter material list.
    ASSERT_EQ(own.materials.size(), bonus_models[i].materials.size());
    for (std::size_t m = 0; m < own.materials.size(); ++m)
      EXPECT_EQ(own.materials[m].texture_path, bonus_models[i].materials[m].texture_path) << m;
  }
}

TEST_P(SecondPhase, CommonFilterReachesTheTableAndTheScreensWhileOwnFiltersStay) {
  if (!ready()) return;
  const int f = GetParam().common_filter;
  // Textures from across the table that must follow the common filter at both gfx settings.
  for (int handle : {tex_event_earthquake, tex_raindrop, tex_briefing_panel, tex_fire_small, tex_lens_flare, tex_swords,
                     tex_cross, help_page_textures[2], bolt_textures[0], tex_web_logo})
    EXPECT_EQ(f, entry(handle).filter) << entry(handle).file_name;
  // These keep the filter 0x101100 whatever the gfx setting is.
  for (int handle : {tex_stones, tex_catapult_stone, tex_catapult_stone_fire, tex_globe, tex_rainbow2})
    EXPECT_EQ(0x101100, entry(handle).filter) << entry(handle).file_name;
  for (int handle : {tex_arrow, tex_arrow_fire, tex_cursor})
    EXPECT_EQ(0x11, entry(handle).filter) << entry(handle).file_name;
  int screen_pictures = 0;
  for (const TextureEntry& e : texture_store.get_entries()) {
    // Only pictures under Data/Gfx/Menu/ count as the screens' pictures; more than fifty of them
    // must exist and all must carry the common filter.
    if (e.file_name.rfind("Data/Gfx/Menu/", 0) != 0) continue;
    EXPECT_EQ(f, e.filter) << e.file_name;
    ++screen_pictures;
  }
  EXPECT_GT(screen_pictures, 50) << "the seven screens' pictures";
}

TEST_P(SecondPhase, GreenKeyUpToTheLensFlareBlackFromTheSwordsAndTheSmallFireAnsweredTwice) {
  if (!ready()) return;
  EXPECT_TRUE(keyed(entry(tex_stones), 0, 255, 0));
  EXPECT_TRUE(keyed(entry(tex_lens_flare), 0, 255, 0));
  EXPECT_TRUE(keyed(entry(tex_swords), 0, 0, 0));
  EXPECT_TRUE(keyed(entry(tex_web_logo), 0, 0, 0));
  // The second request answered the first one's handle: the small fire keeps
  // its green key, and no entry came between the flare and the rainbow.
  EXPECT_TRUE(keyed(entry(tex_fire_small), 0, 255, 0));
  // Adjacent handles show that no entry was created between the two, which is how the second
  // request for the small fire is proven to have reused the first handle.
  EXPECT_EQ(tex_flare24 + 1, tex_rainbow);
  EXPECT_NE(0u, fire_small_gl_id);
  // The GL name kept for the small fire must be the same one the store reports for its handle.
  EXPECT_EQ(texture_store.gl_id(tex_fire_small), fire_small_gl_id);
  // The three help pages take consecutive handles.
  EXPECT_EQ(help_page_textures[0] + 1, help_page_textures[1]);
  EXPECT_EQ(help_page_textures[1] + 1, help_page_textures[2]);
  // Every entry in the store must have loaded, including the screens' pictures.
  for (const TextureEntry& e : texture_store.get_entries()) EXPECT_TRUE(e.loaded) << e.file_name;
}

TEST_P(SecondPhase, FontSoundsAndTheStateTheLoadingLeaves) {
  if (!ready()) return;
  // An exact float comparison, which holds because the expected sizes are whole numbers.
  EXPECT_EQ(GetParam().font_size, text_font.height);
  EXPECT_EQ(&text_font, get_tooltip_font());
  // The phase counter the second call leaves behind.
  EXPECT_EQ(3, load_phase);
  EXPECT_EQ(&enemy_side, opponent_ai.side);
  EXPECT_EQ(0, player_side.side);
  EXPECT_EQ(1, enemy_side.side);
  // The outline font draws with the lava picture's GL name, and the cursor with its own picture's.
  EXPECT_EQ(texture_store.gl_id(tex_lava), outline_font.texture);
  EXPECT_EQ(texture_store.gl_id(tex_cursor), cursor.texture);
  // The game draws its own cursor: the system's is hidden, not shown beside it.
  EXPECT_LT(platform::cursor_display_count(), 0);
  // SDL_QUERY reads the cursor state without changing it.
  EXPECT_EQ(SDL_DISABLE, SDL_ShowCursor(SDL_QUERY));
  EXPECT_EQ(texture_store.gl_id(tex_flare23), fading_sprites.texture);
  // The message log anchor is the same at both window sizes.
  EXPECT_EQ(20.0f, message_log.anchor.x);
  EXPECT_EQ(400.0f, message_log.anchor.y);
  // dynamic_cast gives nullptr both when no control has this id and when the control is not a
  // radio button, so the pointer is asserted before use.
  auto* middle = dynamic_cast<GuiRadioButton*>(settings_screen.get_control("ID_RADIOBUTTON4"));
  ASSERT_NE(nullptr, middle);
  EXPECT_TRUE(middle->is_checked());
  EXPECT_TRUE(intro_video.is_open());
  EXPECT_TRUE(outro_video.is_open());
}

// Two cases, one per gfx setting. The name generator builds names such as "Width800Gfx1", which
// stay unique and alphanumeric as gtest requires.
INSTANTIATE_TEST_SUITE_P(WindowSizes, SecondPhase,
                         ::testing::Values(LoadCase{800, 600, 1, 11.0f, 0x11}, LoadCase{1280, 1024, 0, 18.0f, 0x1100}),
                         [](const ::testing::TestParamInfo<LoadCase>& info) {
                           return "Width" + std::to_string(info.param.width) + "Gfx" + std::to_string(info.param.gfx);
                         });

}  // namespace
