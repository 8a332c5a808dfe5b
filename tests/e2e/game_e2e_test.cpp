// The real game program under X, in a copy of the runnable folder, driven with
// the pointer and the keys as a player drives it: from the logos through the
// menus into a battle and out again. What the screen shows is read from
// pictures of the window, what the program plays from SDL's disk audio
// output, and what it shows nowhere from its memory.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "game/mission_setup.h"
#include "game/screen_state.h"
#include "tests/e2e/game_driver.h"
#include "tests/support/screen_probe.h"

namespace fs = std::filesystem;
using namespace game_driver;
using screen_probe::Bitmap;
using screen_probe::brightness;
using screen_probe::Rect;
using screen_probe::ScriptControl;
using screen_probe::Shade;
using test_support::Rgb;
using test_support::WindowPicture;

namespace {

bool dark(Rgb c) { return c.r < 24 && c.g < 24 && c.b < 24; }
bool address_green(Rgb c) { return c.g > 90 && c.g > c.r + 50 && c.g > c.b + 50; }
struct Mean {
  int r, g, b;
};
// The mean colour of the rectangle from (x0, y0) to (x1, y1), the far edges outside.
Mean mean(const WindowPicture& p, int x0, int y0, int x1, int y1) {
  long r = 0, g = 0, b = 0, n = 0;
  for (int y = y0; y < y1; ++y)
    for (int x = x0; x < x1; ++x, ++n) {
      const Rgb v = p.at(x, y);
      r += v.r;
      g += v.g;
      b += v.b;
    }
  return {static_cast<int>(r / n), static_cast<int>(g / n), static_cast<int>(b / n)};
}

// A JPEG file written to its end (the program may still be writing it): it
// starts with its start marker, ends with its end marker and decodes. Empty
// until then.
WindowPicture whole_jpeg(const std::string& path, const std::string& ppm) {
  const std::string bytes = test_support::read_file(path);
  const bool whole =
      bytes.size() > 4 && bytes.compare(0, 2, "\xff\xd8") == 0 && bytes.compare(bytes.size() - 2, 2, "\xff\xd9") == 0;
  return whole ? test_support::read_picture(path, ppm) : WindowPicture{};
}

// Every run here keeps the player's progress as it was.
class GameE2e : public GameTest {
 protected:
  void TearDown() override {
    if (game && !unlocks_before.empty()) expect_progress_kept();
  }

  // The buttons of a screen script (those named, or all) show their first pictures at their
  // places in the picture, within the mean difference per colour channel (more for a JPEG).
  void expect_controls_shown(const WindowPicture& picture, const char* script_name,
                             const std::vector<std::string>& names = {}, double tolerance = 8.0) const {
    ASSERT_FALSE(picture.empty());
    int checked = 0;
    for (const ScriptControl& c : screen_probe::read_script(script(script_name), width, height)) {
      if (c.type != "BUTTON" || (!names.empty() && std::find(names.begin(), names.end(), c.name) == names.end()))
        continue;
      const Bitmap shown = Bitmap::load(file(c.pictures.at(0)));
      EXPECT_LT(screen_probe::difference(picture, c.rect.inset(2), c.rect, shown), tolerance)
          << c.name << " of " << script_name << " is not at " << c.rect;
      ++checked;
    }
    EXPECT_GT(checked, 0) << script_name;
  }
};

TEST_F(GameE2e, FromTheLogosThroughABattleBackToTheMenuAndOut) {
  set_progress("100000000000");
  ASSERT_TRUE(game->start());
  ASSERT_TRUE(wait_until([&] { return game->load_phase() == 3; }));

  // The logos pass by themselves on a black screen, then the intro plays. The first, the
  // maker's, lights up at its place once it has faded half in.
  ASSERT_TRUE(wait_until([&] { return game->memory_float("logo_alpha") > 0.5f; }));
  EXPECT_EQ(SCREEN_LOGOS, game->screen());
  const WindowPicture logos = game->picture("logos.ppm");
  ASSERT_FALSE(logos.empty());
  EXPECT_TRUE(dark(logos.at(5, 5)) && dark(logos.at(WIDTH - 5, HEIGHT - 5)));
  const Rect logo_place = screen_probe::scaled(120, 180, 400, 120, WIDTH, HEIGHT);
  EXPECT_GT(screen_probe::count(logos, logo_place, [](const Shade& c) { return brightness(c) > 150; }),
            static_cast<int>(logo_place.w * logo_place.h / 100))
      << "no logo at " << logo_place;
  ASSERT_TRUE(game->wait_for_screen(SCREEN_INTRO));
  game->press("Escape");
  ASSERT_TRUE(game->wait_for_screen(SCREEN_MAIN_MENU));

  // The main menu prints the web address in green in the top left corner. The
  // green pulses by the frame time: on a loaded machine, slow frames carry it
  // past its low limit for a frame or two, so a few frames are looked at.
  game->hover_at(WIDTH / 2, HEIGHT - 40);  // off every button
  WindowPicture menu;
  int green = 0;
  for (int frame = 0; frame < 20 && green <= 100; ++frame) {
    if (frame > 0) {
      ASSERT_TRUE(game->wait_frames(1));
    }
    menu = game->picture("menu.ppm");
    ASSERT_FALSE(menu.empty());
    green = 0;
    for (int y = 15; y < 50; ++y)
      for (int x = 20; x < 420; ++x) green += address_green(menu.at(x, y));
  }
  EXPECT_GT(green, 100) << "the address line";

  // The pointer moved onto a button, without a click, lights it. The cursor
  // picture hangs from the pointer, here past the button's bottom right.
  const Layout main_menu(script("menu.men"));
  const GuiControl& settings_button = *main_menu.control("ID_BUTTON2");
  game->hover_at(static_cast<int>(settings_button.x + settings_button.width) - 3,
                 static_cast<int>(settings_button.y + settings_button.height) - 3);
  const WindowPicture hovered = game->picture("menu_hover.ppm");
  ASSERT_FALSE(hovered.empty());
  EXPECT_GT(brightness(hovered, settings_button), brightness(menu, settings_button) + 40);

  // Settings: the radio buttons choose the difficulty.
  const Layout settings(script("menu_nast.men"));
  game->click(main_menu, "ID_BUTTON2");
  ASSERT_TRUE(game->wait_for_screen(SCREEN_SETTINGS));
  game->click(settings, "ID_RADIOBUTTON5");
  EXPECT_EQ(DIFFICULTY_HARD, game->difficulty());
  game->click(settings, "ID_RADIOBUTTON3");
  EXPECT_EQ(DIFFICULTY_EASY, game->difficulty());
  game->click(settings, "ID_BUT_BACK");
  ASSERT_TRUE(game->wait_for_screen(SCREEN_MAIN_MENU));

  // The first level with its briefing, then the battle goes on.
  const Layout level_select(script("menu_vyber.men"));
  const Layout briefing(script("menu_uvod.men"));
  const Layout hud(script("menu_hra.men"));
  game->click(main_menu, "ID_BUTTON1");
  ASSERT_TRUE(game->wait_for_screen(SCREEN_LEVEL_SELECT));
  game->click(level_select, "ID_BUTTON1");
  ASSERT_TRUE(game->wait_for_screen(SCREEN_BATTLE));
  EXPECT_EQ(0, game->level());
  EXPECT_TRUE(game->paused()) << "the briefing is open";
  ASSERT_TRUE(game->wait_frames(2));
  expect_controls_shown(game->picture("briefing.ppm"), "menu_uvod.men");
  game->click(briefing, "ID_BUTTON1");
  EXPECT_FALSE(game->paused());

  // P writes the battle as it is on the screen.
  const bool clear_before = game->weather_mode() == WEATHER_CLEAR;
  game->press("p");
  WindowPicture shot;
  ASSERT_TRUE(wait_until([&] {
    shot = whole_jpeg(file("image0.jpg"), file("image0.ppm"));
    return !shot.empty();
  })) << "no whole picture written";
  ASSERT_EQ(WIDTH, shot.width);
  ASSERT_EQ(HEIGHT, shot.height);
  // The battle with its HUD, whatever the weather: the panel button at its place.
  expect_controls_shown(shot, "menu_hra.men", {"ID_BUT_LISTA"}, 15.0);
  // Clouds pass by: a band of sky and one of grass, in the mean. The battle
  // starts in clear weather, which a few ticks later may change at random
  // (a fog, once come, stays): the colours are those of a clear day only.
  if (clear_before && game->weather_mode() == WEATHER_CLEAR) {
    const Mean sky = mean(shot, 200, 40, WIDTH - 200, 200);
    const Mean grass = mean(shot, 300, HEIGHT - 100, WIDTH - 300, HEIGHT - 40);
    EXPECT_TRUE(sky.b > sky.r + 10 && sky.b > sky.g) << "sky " << sky.r << " " << sky.g << " " << sky.b;
    EXPECT_TRUE(grass.g > grass.r && grass.g > grass.b) << "grass " << grass.r << " " << grass.g << " " << grass.b;
  }

  // A quarry and two light soldiers, each bought when the gold is there.
  ASSERT_TRUE(wait_until([&] { return game->player().gold >= 1300; }));
  game->click(hud, "ID_BUT2");
  EXPECT_EQ(2, game->player().quarries);
  for (int soldiers = 1; soldiers <= 2; ++soldiers) {
    ASSERT_TRUE(wait_until([&] { return game->player().gold >= 800; }));
    game->click(hud, "ID_JED1");
    EXPECT_EQ(soldiers, game->player().light_count);
  }
  EXPECT_EQ(1, game->stats().buildings_built);
  EXPECT_EQ(2, game->stats().units_made);

  // The first level has no mana: the spell key casts nothing.
  game->press("a");
  EXPECT_EQ(0, game->stats().spells_cast);

  // The panel button, then the panel's way back to the main menu.
  game->click(hud, "ID_BUT_LISTA");
  EXPECT_TRUE(game->paused());
  game->click(briefing, "ID_BUTTON3");
  quit_and_check();
}

// The menu music plays; the settings' music box pauses it, and clicked again
// it goes on. Each check hears the half second of sound after its moment.
TEST_F(GameE2e, TheMenuMusicPlaysPausesAndGoesOn) {
  set_progress("100000000000");
  start_to_menu();
  auto loudness_from_now = [&] { return game->loudness_after(game->audio_seconds()).value_or(-1); };
  EXPECT_GT(loudness_from_now(), 300) << "the menu music plays";

  const Layout settings = layout("menu_nast.men");
  game->click(layout("menu.men"), "ID_BUTTON2");
  ASSERT_TRUE(game->wait_for_screen(SCREEN_SETTINGS));
  game->click(settings, "ID_CHECKBOX2");
  const int paused = loudness_from_now();
  EXPECT_GE(paused, 0) << "the program wrote no more sound";
  EXPECT_LT(paused, 50) << "the music paused";
  game->click(settings, "ID_CHECKBOX2");
  EXPECT_GT(loudness_from_now(), 300) << "the music goes on";
  game->click(settings, "ID_BUT_BACK");
  quit_and_check();
}

TEST_F(GameE2e, ThreeUnlockedLevelsShowThreeLevelButtonsEnabled) {
  set_progress("111000000000");
  start_to_menu();
  open_level_select();
  expect_enabled_level_buttons(3);
  game->press("Escape");
  quit_and_check();
}

// A battle that starts with mana: the resources key casts its spell.
TEST_F(GameE2e, ASpellKeyCastsItsSpellInABattleWithMana) {
  set_progress("111111111100");
  start_to_menu();
  open_level_select();
  game->click(Layout(script("menu_vyber.men")), "ID_BUTTON10");
  ASSERT_TRUE(game->wait_for_screen(SCREEN_BATTLE));
  ASSERT_EQ(9, game->level());
  game->press("a");
  EXPECT_EQ(0, game->stats().spells_cast) << "the briefing pauses the battle";
  game->click(Layout(script("menu_uvod.men")), "ID_BUTTON1");
  const SideState before = game->player();
  ASSERT_GE(before.mana, 200);
  game->press("a");
  EXPECT_EQ(1, game->stats().spells_cast);
  EXPECT_LT(game->player().mana, before.mana - 150);
  EXPECT_GT(game->player().gold, before.gold);
  game->press("Escape");
  EXPECT_TRUE(game->paused()) << "ESC opened the panel";
  game->click(Layout(script("menu_uvod.men")), "ID_BUTTON3");
  quit_and_check();
}

}  // namespace
