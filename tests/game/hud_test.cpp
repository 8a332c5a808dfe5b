// The HUD of the battle: its descriptive texts, the buttons each level shows
// and the enabled state and price hint of every buy button, on the screen
// script the game ships ("Data/Menu/menu_hra.men").
#include "game/hud.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <set>
#include <string>
#include <vector>

#include "engine/gui/gui_button.h"
#include "game/game_globals.h"
#include "game/random_events.h"
#include "game/research.h"
#include "game/side_state.h"
#include "tests/game/hud_text_rules.h"
#include "tests/support/game_data.h"
#include "tests/support/test_support.h"

namespace {

namespace fs = std::filesystem;

// The 22 buy and spell buttons a level may show, the two market buttons and
// the panel button, as the script names them.
const std::vector<std::string> BUY_AND_SPELL_IDS = {"ID_BUT1", "ID_BUT2", "ID_BUT3", "ID_BUT4", "ID_BUT5", "ID_BUTA",
                                                    "ID_BUTB", "ID_BUTC", "ID_BUTD", "ID_JED1", "ID_JED2", "ID_JED3",
                                                    "ID_JED4", "ID_JED5", "ID_KOU1", "ID_KOU2", "ID_KOU3", "ID_KOU4",
                                                    "ID_KOU5", "ID_KOU6", "ID_KOU7", "ID_KOU8"};
// The market buttons follow research_market alone, at any level, as expected_panel adds them;
// SetUp checks that both exist in the script along with the 22 buy and spell ids.
const std::vector<std::string> MARKET_IDS = {"ID_TRH1", "ID_TRH2"};

// Every test starts from the shipped script loaded into the global hud_screen, with both research
// flags off, no purchase block and a value-initialized player_side. These are the globals that
// configure_buy_panel and update_hud_buttons read.
class HudTest : public ::testing::Test {
 protected:
  void SetUp() override {
    fs::create_directories("Data/Menu");
    // std::filesystem::copy_file fails by default when the target already exists, so this needs a
    // Data/Menu that does not yet hold the script; load then reads the copy through the same
    // relative path.
    fs::copy_file(fs::path(DRAVIK_DATA_DIR) / "Menu" / "menu_hra.men", "Data/Menu/menu_hra.men");
    // hud_screen is a global, so clearing it before load keeps controls left by an earlier test
    // out of the loaded screen.
    hud_screen.clear();
    hud_screen.set_screen_size(1024.0f, 768.0f);
    // A fatal failure here ends SetUp and gtest then skips the test body, so no test runs on a
    // half-loaded screen.
    ASSERT_TRUE(hud_screen.load("Data/Menu/menu_hra.men", &textures, 0x1100));
    // button() dereferences whatever get_control returns, so every id the tests look up is checked
    // here first; the streamed id names the one the script lacks.
    for (const auto& ids : {BUY_AND_SPELL_IDS, MARKET_IDS})
      for (const std::string& id : ids) ASSERT_NE(nullptr, hud_screen.get_control(id)) << id;
    // With both flags off, the market buttons and ID_KOU8 stay hidden unless a test sets them.
    research_market = false;
    research_temple = false;
    // Zero leaves each unit button depending only on price and buildings.
    unit_purchase_blocked = 0;
    player_side = SideState{};
  }
  // Other tests use hud_screen too; leaving it empty keeps this script's controls out of them.
  void TearDown() override { hud_screen.clear(); }

  // Casts the named control to GuiButton to read its enabled state and hint; callers pass only ids
  // that SetUp found.
  static GuiButton& button(const std::string& id) { return *dynamic_cast<GuiButton*>(hud_screen.get_control(id)); }
  // The visible buttons; the script's other controls (pictures) are no part of the panel.
  static std::set<std::string> visible_ids() {
    // A set, so the comparison with expected_panel ignores the order of the controls in the
    // script.
    std::set<std::string> ids;
    for (const GuiControl* control : hud_screen.controls)
      if (control->visible && dynamic_cast<const GuiButton*>(control)) ids.insert(control->name);
    return ids;
  }

  test_support::TempDir dir;
  // Passed to load as its texture source.
  test_support::NoTextures textures;
};

// ---- texts -------------------------------------------------------------------------------

TEST(HudTexts, FourGroupsInOrderInCodePage1250) {
  // The pointer checks below compare addresses only; this first makes sure every entry holds a
  // text.
  for (int i = 0; i < HUD_TEXT_COUNT; ++i) ASSERT_NE(nullptr, hud_texts[i]) << i;
  // Pointer equality: the four named arrays are not copies but start inside hud_texts at 0, 9, 17
  // and 22. These are the same offsets as hud_text_rules' BUILDINGS, SPELLS, UNITS and RESEARCH.
  EXPECT_EQ(hud_texts, BUILDING_TOOLTIPS);
  EXPECT_EQ(hud_texts + 9, SPELL_DESCRIPTIONS);
  EXPECT_EQ(hud_texts + 17, UNIT_TOOLTIPS);
  EXPECT_EQ(hud_texts + 22, RESEARCH_DESCRIPTIONS);
  // Czech letters as their code page 1250 bytes; the blanks at either end belong to the texts.
  EXPECT_STREQ(
      "Koupit zlat\xFD"
      " d\xF9l ",
      BUILDING_TOOLTIPS[0]);
  // The spot checks fall on the ends of each group: entries 0, 4 and 8 of the buildings, 0 and 7
  // of the spells, 1 and 4 of the units, and 11 of the research. A group boundary shifted by one
  // therefore shows here.
  EXPECT_STREQ("Koupit hradbu (maxim\xE1ln\xED velikost 400)", BUILDING_TOOLTIPS[4]);
  EXPECT_STREQ("Koupit d\xEDlny na katapult ( vylep\x9A\xED katapult ) ", BUILDING_TOOLTIPS[8]);
  EXPECT_STREQ(" P\xF8id\xE1 suroviny( zlato, kamen\xED ) ", SPELL_DESCRIPTIONS[0]);
  EXPECT_STREQ(" Vyvol\xE1 legend\xE1rn\xED bytost ", SPELL_DESCRIPTIONS[7]);
  EXPECT_STREQ("Koupit t\xEC\x9Ekou jednotku ", UNIT_TOOLTIPS[1]);
  EXPECT_STREQ("Koupit m\xE1ga ", UNIT_TOOLTIPS[4]);
  EXPECT_STREQ(
      "Cena : 700 vyzkumnych bodu \n Vyzkum : Chr\xE1m pro bohy - bohov\xE9 budou na tv\xE9 stran\xEC. \n "
      "P\xF8id\xE1 jedno kouzlo.",
      RESEARCH_DESCRIPTIONS[11]);
}

// Every text in its place: a swap of two texts shows the wrong description.
TEST(HudTexts, EachEntryHoldsItsOwnText) {
  // TEXTS has COUNT entries, so the loop may only index it when both counts agree; the ASSERT
  // stops the test before it reads past the end.
  ASSERT_EQ(hud_text_rules::COUNT, HUD_TEXT_COUNT);
  for (int i = 0; i < HUD_TEXT_COUNT; ++i) {
    ASSERT_NE(nullptr, hud_texts[i]) << i;
    // EXPECT_STREQ compares bytes, so the rules' literals must compile to the same encoding as
    // hud_texts.
    EXPECT_STREQ(hud_text_rules::TEXTS[i], hud_texts[i]) << "text " << i;
  }
}

// ---- buttons of a level ------------------------------------------------------------------

// The buttons each threshold adds; the rows add up.
struct PanelStep {
  // The lowest level that shows these ids; the level given to configure_buy_panel must be at least
  // this.
  int level;
  // The buttons this threshold adds on top of every lower row.
  std::vector<std::string> ids;
};
// There is no row for 6 or for anything above 9, so level 6 shows what level 5 shows, and levels
// 10 and 11 show what level 9 shows. ID_KOU8 is in no row and appears only with the temple
// research. Level 3, for instance, takes rows 0 to 3: twelve buttons.
const PanelStep PANEL_STEPS[] = {
    {0, {"ID_BUT1", "ID_BUT2", "ID_JED1", "ID_BUTA"}},
    {1, {"ID_JED2", "ID_BUTB"}},
    {2, {"ID_JED3", "ID_BUTC", "ID_KOU1", "ID_BUT3"}},
    {3, {"ID_KOU2", "ID_BUT4"}},
    {4, {"ID_KOU3", "ID_JED4", "ID_BUTD", "ID_BUT5"}},
    {5, {"ID_KOU4", "ID_JED5"}},
    {7, {"ID_KOU5"}},
    {8, {"ID_KOU6"}},
    {9, {"ID_KOU7"}},
};

// Builds the set that visible_ids should return. ID_BUT_LISTA is always in it, since it starts
// visible and the panel leaves it alone. Then come the rows the level reaches, then the research
// buttons, which need no level. Level -1 with the market researched gives ID_BUT_LISTA, ID_TRH1
// and ID_TRH2.
std::set<std::string> expected_panel(int level, bool market, bool temple) {
  std::set<std::string> ids = {"ID_BUT_LISTA"};
  for (const PanelStep& step : PANEL_STEPS)
    if (level >= step.level) ids.insert(step.ids.begin(), step.ids.end());
  if (market) ids.insert(MARKET_IDS.begin(), MARKET_IDS.end());
  if (temple) ids.insert("ID_KOU8");
  return ids;
}

// Thirteen levels, from -1 to 11, under each of the four research combinations: 52 panels in all.
TEST_F(HudTest, EveryLevelShowsItsButtonsWithAndWithoutTheResearchedOnes) {
  for (bool market : {false, true})
    for (bool temple : {false, true})
      for (int level = -1; level <= 11; ++level) {
        SCOPED_TRACE(testing::Message() << "level " << level << " market " << market << " temple " << temple);
        // Starting from all controls visible means configure_buy_panel must hide what the level
        // lacks, not only show what it has.
        for (GuiControl* control : hud_screen.controls) control->visible = true;  // the previous level's panel
        research_market = market;
        research_temple = temple;
        configure_buy_panel(hud_screen, level);
        EXPECT_EQ(expected_panel(level, market, temple), visible_ids());
      }
}

// Without research, both markets and ID_KOU8 stay hidden. Level 0 shows only the first row, level
// 6 shows nothing beyond level 5, and level 9 shows the other 21 buy and spell buttons.
TEST_F(HudTest, PanelEdgesOfTheTable) {
  configure_buy_panel(hud_screen, 0);
  EXPECT_EQ((std::set<std::string>{"ID_BUT_LISTA", "ID_BUT1", "ID_BUT2", "ID_JED1", "ID_BUTA"}), visible_ids());
  configure_buy_panel(hud_screen, 5);
  const std::set<std::string> level5 = visible_ids();
  configure_buy_panel(hud_screen, 6);
  EXPECT_EQ(level5, visible_ids()) << "level 6 adds nothing";
  configure_buy_panel(hud_screen, 9);
  // The 22 ids minus ID_KOU8, plus the panel button: 22 entries.
  std::set<std::string> all_but_summon(BUY_AND_SPELL_IDS.begin(), BUY_AND_SPELL_IDS.end());
  all_but_summon.erase("ID_KOU8");
  all_but_summon.insert("ID_BUT_LISTA");
  EXPECT_EQ(all_but_summon, visible_ids());
}

// configure_buy_panel sets only the visibility of the buy, spell and market buttons. A hidden
// ID_BUT_LISTA stays hidden even at the highest level, and no control's enabled flag changes,
// since enabling is left to update_hud_buttons.
TEST_F(HudTest, PanelLeavesTheBriefingButtonAndEnabledStatesAlone) {
  hud_screen.get_control("ID_BUT_LISTA")->visible = false;
  for (GuiControl* control : hud_screen.controls) control->enabled = false;
  configure_buy_panel(hud_screen, 11);
  EXPECT_FALSE(hud_screen.get_control("ID_BUT_LISTA")->visible);
  for (const GuiControl* control : hud_screen.controls) EXPECT_FALSE(control->enabled) << control->name;
}

// ID_KOU8 and ID_BUT3 are taken out of the screen, so get_control finds neither. Both calls must
// pass over them and still update the buttons that come after them.
TEST_F(HudTest, IdsTheScreenLacksAreSkipped) {
  auto& controls = hud_screen.controls;
  const auto missing = [](const GuiControl* c) { return c->name == "ID_KOU8" || c->name == "ID_BUT3"; };
  controls.erase(std::remove_if(controls.begin(), controls.end(), missing), controls.end());
  // With the temple researched, level 11 would show ID_KOU8 if the screen still had it.
  research_temple = true;
  // ID_BUT4's first price is 5000 gold and 4000 stone; 5000 of each covers it, with the gold
  // exactly at the price, so the button is enabled.
  player_side.gold = 5000;
  player_side.stone = 5000;
  configure_buy_panel(hud_screen, 11);
  update_hud_buttons();
  EXPECT_TRUE(hud_screen.get_control("ID_BUT4")->visible);
  EXPECT_TRUE(hud_screen.get_control("ID_BUT4")->enabled);
  // The hint is still written although ID_BUT3, just before it, is absent.
  EXPECT_EQ("Cena :\n  5000zl.\n  4000kam.", button("ID_BUT4").hint);
}

// ---- enabled states and hints ------------------------------------------------------------

// A side that can pay for everything and has every building.
SideState rich_side() {
  // Fields not set here keep their value-initialized values, which the base prices in the cases
  // assume.
  SideState side{};
  side.gold = 100000;
  side.stone = 100000;
  side.mana = 10000;
  // Every building that the unit and building buttons require is present, so each case can take
  // away exactly one.
  side.smithy_level = side.armoury_level = side.range_level = side.workshop_level = 1;
  return side;
}

// One row of BUTTON_CASES: prepare edits a copy of rich_side, and update_hud_buttons must then
// give button id this enabled state and this hint.
struct ButtonCase {
  const char* name;
  // Each captureless lambda in the table converts to this plain function pointer.
  void (*prepare)(SideState& side);
  const char* id;
  bool enabled;
  const char* hint;
};

// clang-format off
const ButtonCase BUTTON_CASES[] = {
    {"gold mine at its price", [](SideState& s) { s.gold = 1000; s.stone = 400; }, "ID_BUT1", true,
     "Cena :\n  1000zl.\n  400kam."},
    {"gold mine one gold short", [](SideState& s) { s.gold = 999; s.stone = 400; }, "ID_BUT1", false,
     "Cena :\n  1000zl.\n  400kam."},
    {"gold mine one stone short", [](SideState& s) { s.gold = 1000; s.stone = 399; }, "ID_BUT1", false,
     "Cena :\n  1000zl.\n  400kam."},
    {"gold mine at level 1", [](SideState& s) { s.gold_mines = 1; }, "ID_BUT1", true, "Cena :\n  1500zl.\n  600kam."},
    {"gold mine at level 2", [](SideState& s) { s.gold_mines = 2; }, "ID_BUT1", true, "Cena :\n  2000zl.\n  800kam."},
    {"quarry at level 3", [](SideState& s) { s.quarries = 3; }, "ID_BUT2", true, "Cena :\n  2000zl.\n  500kam."},
    {"temple", [](SideState& s) { s.temples = 0; }, "ID_BUT3", true, "Cena :\n  3000zl.\n  2000kam."},
    {"science centre at level 1", [](SideState& s) { s.science_centres = 1; }, "ID_BUT4", true,
     "Cena :\n  7500zl.\n  6000kam."},
    {"wall below 4.0", [](SideState& s) { s.wall_height = 3.9f; }, "ID_BUT5", true, "Cena :\n  1000zl.\n  3000kam."},
    {"wall at 4.0", [](SideState& s) { s.wall_height = 4.0f; }, "ID_BUT5", false, "Cena :\n  1000zl.\n  3000kam."},
    {"wall at its price", [](SideState& s) { s.gold = 1000; s.stone = 3000; }, "ID_BUT5", true,
     "Cena :\n  1000zl.\n  3000kam."},
    {"wall one stone short", [](SideState& s) { s.gold = 1000; s.stone = 2999; }, "ID_BUT5", false,
     "Cena :\n  1000zl.\n  3000kam."},
    {"light unit at its price", [](SideState& s) { s.gold = 500; }, "ID_JED1", true, "Cena :\n  500zl."},
    {"light unit one gold short", [](SideState& s) { s.gold = 499; }, "ID_JED1", false, "Cena :\n  500zl."},
    {"light unit without smithy", [](SideState& s) { s.smithy_level = 0; }, "ID_JED1", false, "Cena :\n  500zl."},
    {"light unit after three units of any kind",
     [](SideState& s) { s.light_count = 1; s.archer_count = 1; s.monster_count = 1; }, "ID_JED1", true,
     "Cena :\n  1250zl."},
    {"heavy unit after three units", [](SideState& s) { s.mage_count = 2; s.catapult_count = 1; }, "ID_JED2", true,
     "Cena :\n  1750zl."},
    {"heavy unit without armoury", [](SideState& s) { s.armoury_level = 0; }, "ID_JED2", false, "Cena :\n  700zl."},
    {"archer without range", [](SideState& s) { s.range_level = 0; }, "ID_JED3", false, "Cena :\n  1000zl."},
    {"catapult without workshop", [](SideState& s) { s.workshop_level = 0; }, "ID_JED4", false,
     "Cena :\n  2000zl."},
    {"mage without armoury", [](SideState& s) { s.armoury_level = 0; }, "ID_JED5", false, "Cena :\n  400zl."},
    {"mage at its price", [](SideState& s) { s.gold = 400; }, "ID_JED5", true, "Cena :\n  400zl."},
    {"smithy without smithy", [](SideState& s) { s.smithy_level = 0; }, "ID_BUTA", true, "Cena :\n  500zl.\n  600kam."},
    {"armoury without smithy", [](SideState& s) { s.smithy_level = 0; }, "ID_BUTB", false,
     "Cena :\n  1500zl.\n  900kam."},
    {"range without armoury", [](SideState& s) { s.armoury_level = 0; }, "ID_BUTC", false,
     "Cena :\n  3000zl.\n  900kam."},
    {"workshop without range", [](SideState& s) { s.range_level = 0; }, "ID_BUTD", false,
     "Cena :\n  3000zl.\n  900kam."},
    {"workshop at its price", [](SideState& s) { s.gold = 3000; s.stone = 900; }, "ID_BUTD", true,
     "Cena :\n  3000zl.\n  900kam."},
    {"stone market at 500 stone", [](SideState& s) { s.stone = 500; }, "ID_TRH1", true, "500 kamení >> 200 zlata "},
    {"stone market at 499 stone", [](SideState& s) { s.stone = 499; }, "ID_TRH1", false, "500 kamení >> 200 zlata "},
    {"mana market at 50 mana", [](SideState& s) { s.mana = 50; }, "ID_TRH2", true, "50 many >> 200 zlata "},
    {"mana market at 49 mana", [](SideState& s) { s.mana = 49; }, "ID_TRH2", false, "50 many >> 200 zlata "},
};
// clang-format on

TEST_F(HudTest, EnabledStatesAndHintsAtTheirPrices) {
  // Building prices grow by half the base for each level owned: the gold mine costs 1000/400, then
  // 1500/600, then 2000/800. Unit prices grow by half the base for each unit of any kind owned, so
  // 500 becomes 1250 after three. ID_BUTB needs the smithy, ID_BUTC the armoury and ID_BUTD the
  // range, and the wall locks at height 4.0.
  for (const ButtonCase& c : BUTTON_CASES) {
    SCOPED_TRACE(c.name);
    // A fresh rich side for each case, so one case's change never carries into the next.
    player_side = rich_side();
    c.prepare(player_side);
    update_hud_buttons();
    // Disabled rows still expect the full price hint, so enabled and hint are checked separately.
    EXPECT_EQ(c.enabled, button(c.id).enabled);
    EXPECT_EQ(c.hint, button(c.id).hint);
  }
}

// Each spell's button: its cost and its caption.
struct SpellButton {
  const char* id;
  // The spell's cost; exactly this much mana enables the button.
  int mana;
  // The caption the button shows whether or not the spell can be cast.
  const char* hint;
};
const SpellButton SPELL_BUTTONS[] = {
    {"ID_KOU1", 200, " Suroviny \n Mana : 200  "},    {"ID_KOU2", 200, " Ohnivá koule \n Mana : 200 "},
    {"ID_KOU3", 400, " Vysatí zásob \n Mana : 400 "}, {"ID_KOU4", 300, " Zpomalení \n Mana : 300 "},
    {"ID_KOU5", 300, " Dračí úder \n Mana : 300 "},   {"ID_KOU6", 300, " Zapomnětlivost \n Mana : 300 "},
    {"ID_KOU7", 400, " Boží ochrana \n Mana : 400 "}, {"ID_KOU8", 500, " Vyvolání příšery \n Mana : 500 "},
};

// Each spell is enabled at exactly its mana and disabled one point below, with its caption
// unchanged either way; player_side holds nothing but mana here.
TEST_F(HudTest, SpellsAtTheirManaAndOneShort) {
  for (const SpellButton& spell : SPELL_BUTTONS) {
    SCOPED_TRACE(spell.id);
    player_side.mana = spell.mana;
    update_hud_buttons();
    EXPECT_TRUE(button(spell.id).enabled);
    EXPECT_EQ(spell.hint, button(spell.id).hint);
    player_side.mana = spell.mana - 1;
    update_hud_buttons();
    EXPECT_FALSE(button(spell.id).enabled);
    EXPECT_EQ(spell.hint, button(spell.id).hint);
  }
}

// A nonzero unit_purchase_blocked disables all five unit buttons, even on a rich side. With one
// light unit owned, each price is one and a half times its base: 500 becomes 750, 700 becomes
// 1050, 1000 becomes 1500, 2000 becomes 3000, and 400 becomes 600.
TEST_F(HudTest, ThePlagueBlocksEveryUnitButtonButKeepsThePrices) {
  player_side = rich_side();
  player_side.light_count = 1;
  unit_purchase_blocked = 1;
  update_hud_buttons();
  const std::pair<const char*, const char*> units[] = {{"ID_JED1", "Cena :\n  750zl."},
                                                       {"ID_JED2", "Cena :\n  1050zl."},
                                                       {"ID_JED3", "Cena :\n  1500zl."},
                                                       {"ID_JED4", "Cena :\n  3000zl."},
                                                       {"ID_JED5", "Cena :\n  600zl."}};
  for (const auto& [id, hint] : units) {
    EXPECT_FALSE(button(id).enabled) << id;
    EXPECT_EQ(hint, button(id).hint) << id;
  }
  EXPECT_TRUE(button("ID_BUT1").enabled) << "buildings stay for sale";
  EXPECT_TRUE(button("ID_KOU1").enabled) << "spells stay castable";

  // The buttons enable again only after clearing the block is followed by another
  // update_hud_buttons.
  unit_purchase_blocked = 0;
  update_hud_buttons();
  for (const auto& unit : units) EXPECT_TRUE(button(unit.first).enabled) << unit.first;
}

// update_hud_buttons sets enabled and hint even on buttons that configure_buy_panel has hidden, so
// they are already right when a higher level shows them; 400 mana is exactly ID_KOU7's cost.
TEST_F(HudTest, HiddenButtonsAreRefreshedToo) {
  configure_buy_panel(hud_screen, 0);
  ASSERT_FALSE(hud_screen.get_control("ID_KOU7")->visible);
  player_side.mana = 400;
  update_hud_buttons();
  EXPECT_TRUE(button("ID_KOU7").enabled);
  EXPECT_EQ(" Boží ochrana \n Mana : 400 ", button("ID_KOU7").hint);
}

}  // namespace
