// The texts the player reads about the battles, the mission briefings of the Data folder and
// the sources of the help pages, against the game's own rules: what a briefing names must be
// there in its battle. The buy panel's rows, the spell keys, the market's trades and the
// water planes come from the game's tables; the gifts, the survival clock, the crates, the
// random events, the caustic walls and the devil are found by running the game's own ticks
// and set-up on every level.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <set>
#include <string>
#include <vector>

#include "engine/core/random.h"
#include "engine/platform/text_encoding.h"
#include "game/army.h"
#include "game/battle_effects.h"
#include "game/game_globals.h"
#include "game/game_tick.h"
#include "game/hud.h"
#include "game/level_start.h"
#include "game/mission_setup.h"
#include "game/prices.h"
#include "game/random_events.h"
#include "game/research.h"
#include "game/screen_state.h"
#include "game/side_state.h"
#include "game/spells.h"
#include "tests/support/loaded_game.h"
#include "tests/support/test_support.h"

namespace {

// A code page 1250 text in lower case (ASCII and the Czech capitals) with its line breaks
// and runs of blanks turned into single blanks, as the texts are searched.
std::string lower(const std::string& text) {
  std::string out;
  for (char c : text) {
    const unsigned char u = static_cast<unsigned char>(c);
    if (u == '\n' || u == '\r' || u == '\t') c = ' ';
    if (u >= 'A' && u <= 'Z') c = static_cast<char>(u + 32);
    if (u >= 0xC0 && u <= 0xDE && u != 0xD7) c = static_cast<char>(u + 0x20);
    if (u == 0x8A || (u >= 0x8C && u <= 0x8F)) c = static_cast<char>(u + 0x10);
    if (c == ' ' && !out.empty() && out.back() == ' ') continue;
    out += c;
  }
  return out;
}

int count_of(const Army& army, int type) {
  return static_cast<int>(
      std::count_if(army.units.begin(), army.units.end(), [type](const Unit& u) { return u.type == type; }));
}

bool names(const std::string& text, const std::vector<std::string>& stems) {
  return std::any_of(stems.begin(), stems.end(),
                     [&](const std::string& s) { return text.find(s) != std::string::npos; });
}

// The sentences of a text (lower case), the line breaks of the briefings dropped.
std::vector<std::string> sentences(const std::string& text) {
  std::vector<std::string> out(1);
  for (char c : lower(text)) {
    out.back() += c;
    if (c == '.' || c == '!' || c == '?' || c == ';') out.emplace_back();
  }
  return out;
}

// How the texts name the buttons of the buy panel (stems, lower case).
struct Named {
  const char* control_id;
  std::vector<std::string> stems;
};
const std::vector<Named> PANEL_NAMES = {
    {"ID_BUT1", {"zlatý důl", "zlaté doly", "zlatého dolu", "zlatých dolů"}},
    {"ID_BUT2", {"kamenictv"}},
    {"ID_BUT3", {"chrám:", "chrám,", "chrám "}},
    {"ID_BUT4", {"vědeck"}},
    {"ID_BUT5", {"hradbu"}},
    {"ID_BUTA", {"kovárn"}},
    {"ID_BUTB", {"zbrojírn"}},
    {"ID_BUTC", {"střelnic"}},
    {"ID_BUTD", {"dílen", "díln"}},
    {"ID_JED1", {"lehk"}},
    {"ID_JED2", {"těžk"}},
    {"ID_JED3", {"střelc", "střelec", "střelci"}},
    {"ID_JED4", {"katapult"}},
    {"ID_JED5", {"mág"}},
    {SPELL_TABLE[SPELL_RESOURCES].control_id, {"přidání surovin", "suroviny,"}},
    {SPELL_TABLE[SPELL_FIREBALL].control_id, {"ohnivá koule", "ohnivou kouli"}},
    {SPELL_TABLE[SPELL_DRAIN].control_id, {"vysátí"}},
    {SPELL_TABLE[SPELL_SLOW].control_id, {"zpomal"}},
    {SPELL_TABLE[SPELL_STRENGTH].control_id, {"dračí úder"}},
    {SPELL_TABLE[SPELL_FORGETFULNESS].control_id, {"zapomnětliv"}},
    {SPELL_TABLE[SPELL_PROTECTION].control_id, {"boží ochran"}},
};

// The first level whose buy panel shows the control (LEVEL_COUNT: none).
int first_level_of(const std::string& control_id) {
  for (const BuyPanelRow& row : BUY_PANEL_ROWS)
    for (const char* id : row.control_ids)
      if (id && control_id == id) return row.level;
  return LEVEL_COUNT;
}

std::string help_source(int page) {
  return platform::utf8_to_cp1250(
      test_support::read_file(std::string(DRAVIK_SOURCE_DIR) + "/data/texts/help" + std::to_string(page) + ".txt"));
}

// The briefings as the game reads them from the Data folder.
class BriefingRules : public ::testing::Test {
 protected:
  void SetUp() override {
    test_support::link_data_folder();
    load_level_texts(LEVEL_TEXTS_FILE, texts);
    for (int level = 0; level < LEVEL_COUNT; ++level) ASSERT_FALSE(texts[level].empty()) << "level " << level;
  }
  std::string briefing(int level) const { return lower(texts[level]); }

  test_support::TempDir dir;
  std::string texts[LEVEL_COUNT];
};

TEST_F(BriefingRules, BriefingsNameOnlyTheButtonsTheirBuyPanelShows) {
  for (const Named& n : PANEL_NAMES) {
    const int first = first_level_of(n.control_id);
    ASSERT_LT(first, LEVEL_COUNT) << n.control_id << " is on no level's panel";
    for (int level = 0; level < first; ++level)
      EXPECT_FALSE(names(briefing(level), n.stems)) << "mission " << level + 1 << " names " << n.control_id
                                                    << ", which its panel shows from mission " << first + 1 << " on";
  }
  // Each row's new buttons are announced by the briefing of the mission that brings them,
  // the first mission's panel by its own briefing.
  for (const BuyPanelRow& row : BUY_PANEL_ROWS)
    for (const char* id : row.control_ids) {
      if (!id) continue;
      const auto n = std::find_if(PANEL_NAMES.begin(), PANEL_NAMES.end(),
                                  [&](const Named& named) { return std::string(named.control_id) == id; });
      ASSERT_NE(n, PANEL_NAMES.end()) << id << " has no name in the texts";
      EXPECT_TRUE(names(briefing(row.level), n->stems))
          << "mission " << row.level + 1 << " brings " << id << " without naming it";
    }
}

// A spell's quick key named in a text is the key the spell table gives it.
TEST_F(BriefingRules, SpellKeysAreTheTableKeys) {
  std::vector<std::string> all(texts, texts + LEVEL_COUNT);
  for (int page = 1; page <= 3; ++page) all.push_back(help_source(page));
  int keys_named = 0;
  for (const std::string& text : all)
    for (const std::string& s : sentences(text)) {
      const std::size_t at = s.find("klávesa ");
      if (at == std::string::npos || at + 8 >= s.size()) continue;
      const char key = static_cast<char>(s[at + 8] - 'a' + 'A');
      const auto n = std::find_if(PANEL_NAMES.begin(), PANEL_NAMES.end(), [&](const Named& named) {
        return std::string(named.control_id).rfind("ID_KOU", 0) == 0 && names(s, named.stems);
      });
      ASSERT_NE(n, PANEL_NAMES.end()) << "a key with no spell named: " << s;
      const int spell = spell_for_letter(key);
      ASSERT_GE(spell, 0) << s;
      EXPECT_STREQ(SPELL_TABLE[spell].control_id, n->control_id) << s;
      ++keys_named;
    }
  EXPECT_GT(keys_named, 0);
}

// The help lists the spells in the order in which the missions add them.
TEST_F(BriefingRules, TheHelpListsTheSpellsInTheOrderTheMissionsAddThem) {
  const std::string help = lower(help_source(2));
  std::vector<std::pair<std::size_t, int>> found;  // place in the text, first level
  for (const Named& n : PANEL_NAMES) {
    if (std::string(n.control_id).rfind("ID_KOU", 0) != 0) continue;
    std::size_t at = std::string::npos;
    for (const std::string& stem : n.stems) at = std::min(at, help.find(stem));
    ASSERT_NE(at, std::string::npos) << n.control_id << " is missing from the help";
    found.push_back({at, first_level_of(n.control_id)});
  }
  std::sort(found.begin(), found.end());
  for (std::size_t i = 1; i < found.size(); ++i) EXPECT_LE(found[i - 1].second, found[i].second) << i;
}

// Water and lava are named only where the level draws them.
TEST_F(BriefingRules, WaterAndLavaOnlyWhereTheLevelDrawsThem) {
  const std::vector<std::string> water = {"voda", "vodu", "jezer", "řek", "brod"};
  const std::vector<std::string> lava = {"láva", "lávu", "lávy", "lávou", "ohnivým jezerem", "ohnivá řeka"};
  for (int level = 0; level < LEVEL_COUNT; ++level) {
    SCOPED_TRACE("mission " + std::to_string(level + 1));
    const std::string text = briefing(level);
    const bool names_lava = names(text, lava);
    EXPECT_EQ(names_lava, water_plane_kind(level) == PLANE_LAVA);
    if (!names_lava) {
      EXPECT_EQ(names(text, water), water_plane_kind(level) == PLANE_WATER);
    }
  }
}

// The market trades what the text says: what it takes, for gold.
TEST_F(BriefingRules, TheMarketTradesWhatTheTextsSay) {
  const std::vector<std::pair<int SideState::*, std::string>> resources = {
      {&SideState::stone, "kamení"}, {&SideState::mana, "man"}, {&SideState::gold, "zlat"}};
  int sentences_seen = 0;
  for (int level = 0; level < LEVEL_COUNT; ++level)
    for (const std::string& s : sentences(texts[level])) {
      if (s.find("tržiš") == std::string::npos) continue;
      ++sentences_seen;
      for (const MarketOffer& offer : MARKET_OFFERS) {
        EXPECT_GT(offer.gold_received, 0);
        for (const auto& r : resources)
          if (r.first == offer.paid) {
            EXPECT_NE(s.find(r.second), std::string::npos) << offer.control_id << ": " << s;
          }
      }
    }
  EXPECT_GT(sentences_seen, 0);
}

// What the battles do that no table holds, found by running them: every level is started
// as the level select starts it and runs its ticks until a survival clock would have run out.
struct LevelFacts {
  bool archer_gift = false, gold_gift = false, archers_before_gold = false;
  int clock_seconds = 0;  // 0 without a survival clock
  std::set<int> crates;   // the bonus types that can fall
  bool events = false, caustic = false, devil = false;
};

class BattleFacts : public BriefingRules {
 protected:
  static void SetUpTestSuite() {
    game = new test_support::LoadedGame(640, 480);
    if (!game->ok()) return;
    for (int level = 0; level < LEVEL_COUNT; ++level) facts[level] = run(level);
  }
  static void TearDownTestSuite() {
    delete game;
    game = nullptr;
  }
  void SetUp() override {
    if (!test_support::display_available()) GTEST_SKIP() << "no display";
    ASSERT_TRUE(game->ok()) << game->error();
    BriefingRules::SetUp();
  }

  static LevelFacts run(int level) {
    LevelFacts f;
    current_level = level;
    difficulty = DIFFICULTY_NORMAL;
    survival_clock = 0;
    start_level();
    screen_state = SCREEN_BATTLE;
    game_paused = false;
    briefing_visible = false;
    // The crates and the events that one roll can bring.
    for (int roll = 1; roll <= 4; ++roll) {
      bonus_crate.reset();
      script_random_values({roll, 2});
      spawn_random_bonus();
      script_random_values({});
      if (bonus_crate.active) f.crates.insert(bonus_crate.type);
    }
    bonus_crate.reset();
    const EventBanner loaded = event_banner;
    event_banner.enabled = true;
    event_banner.showing = event_banner.busy = false;  // a banner that a battle before left up
    script_random_values({1});
    event_banner.roll_event();
    script_random_values({});
    f.events = event_banner.showing;
    event_banner = loaded;
    f.caustic = enemy_caustic != 0;
    // The ticks of the battle, with the opponent rich enough to summon when it can.
    const int clock = survival_clock;
    int first_archer_tick = -1, first_gold_box_tick = -1;
    const std::size_t boxes = info_boxes.boxes.size();
    for (int tick = 0; tick < 5 * 320; ++tick) {
      enemy_side.gold = enemy_side.mana = 100000;
      enemy_side.castle_hp = player_side.castle_hp = 100000;
      const int archers = count_of(player_army, UNIT_ARCHER);
      frame_drawn = 1;
      game_on_timer();
      if (count_of(player_army, UNIT_ARCHER) > archers && first_archer_tick < 0) first_archer_tick = tick;
      for (std::size_t b = boxes; b < info_boxes.boxes.size() && first_gold_box_tick < 0; ++b)
        if (info_boxes.boxes[b].text.find("zlata") != std::string::npos) first_gold_box_tick = tick;
      f.devil = f.devil || count_of(enemy_army, UNIT_DEVIL) > 0;
    }
    f.archer_gift = first_archer_tick >= 0;
    f.gold_gift = first_gold_box_tick >= 0;
    f.archers_before_gold = f.archer_gift && f.gold_gift && first_archer_tick < first_gold_box_tick;
    if (survival_clock < clock) f.clock_seconds = clock;
    info_boxes.boxes.clear();
    return f;
  }

  static test_support::LoadedGame* game;
  static LevelFacts facts[LEVEL_COUNT];
};
test_support::LoadedGame* BattleFacts::game = nullptr;
LevelFacts BattleFacts::facts[LEVEL_COUNT];

TEST_F(BattleFacts, GiftsAndTheSurvivalClockOnlyWhereTheBattleBringsThem) {
  for (int level = 0; level < LEVEL_COUNT; ++level) {
    SCOPED_TRACE("mission " + std::to_string(level + 1));
    const LevelFacts& f = facts[level];
    const std::string text = briefing(level);
    EXPECT_EQ(names(text, {"lučištník", "lučišník"}), f.archer_gift);
    const bool sends = names(text, {"pošle", "posílá"});
    EXPECT_EQ(sends, f.archer_gift || f.gold_gift);
    if (f.archer_gift && f.gold_gift) {
      // "archers and after them gold", or the other way round, as the clock has it
      const std::size_t archers = text.find("lučištník"), gold = text.find("zlato", archers);
      EXPECT_EQ(gold != std::string::npos, f.archers_before_gold);
    }
    const std::string seconds = std::to_string(f.clock_seconds) + " sekund";
    if (f.clock_seconds > 0)
      EXPECT_NE(text.find(seconds), std::string::npos) << "the clock runs " << f.clock_seconds << " s";
    else
      EXPECT_EQ(text.find("00 sekund"), std::string::npos);
  }
}

TEST_F(BattleFacts, CratesCarryWhatTheTextsSayFromTheLevelTheyFallOn) {
  const std::vector<std::pair<int, std::vector<std::string>>> contents = {
      {BONUS_GOLD, {"zlato"}}, {BONUS_STONE, {"kamení"}}, {BONUS_MANA, {"manu", "mana"}}, {BONUS_RESEARCH, {"výzkum"}}};
  std::set<int> told;  // what the briefings so far said the crates carry
  for (int level = 0; level < LEVEL_COUNT; ++level) {
    SCOPED_TRACE("mission " + std::to_string(level + 1));
    for (const std::string& s : sentences(texts[level])) {
      if (!names(s, {"truhl"})) continue;
      EXPECT_FALSE(facts[level].crates.empty()) << "no crate falls here: " << s;
      for (const auto& c : contents)
        if (names(s, c.second)) {
          EXPECT_EQ(facts[level].crates.count(c.first), 1u) << "no crate carries " << c.second[0] << ": " << s;
          told.insert(c.first);
        }
    }
    // A kind of crate that starts to fall is announced by the briefing of that mission.
    for (int type : facts[level].crates) EXPECT_EQ(told.count(type), 1u) << "bonus type " << type;
  }
}

TEST_F(BattleFacts, EventsCausticWallsAndTheDevilWhereTheBriefingsSayThem) {
  // Each is announced by the briefing of the mission that brings it first, and comes on no
  // mission before a briefing has told of it.
  struct Told {
    const char* what;
    std::vector<std::string> stems;
    bool LevelFacts::*fact;
    bool told;
  };
  Told things[] = {{"the events", {"zemětřesení", "vichřice", "mor,", "požár", "bandit"}, &LevelFacts::events, false},
                   {"the caustic walls", {"žíravin"}, &LevelFacts::caustic, false},
                   {"the devil", {"ďábl"}, &LevelFacts::devil, false}};
  for (int level = 0; level < LEVEL_COUNT; ++level) {
    SCOPED_TRACE("mission " + std::to_string(level + 1));
    const std::string text = briefing(level);
    for (Told& t : things) {
      const bool here = facts[level].*t.fact;
      if (names(text, t.stems)) {
        EXPECT_TRUE(here) << t.what << ": told of, but not there";
        EXPECT_FALSE(level > 0 && facts[level - 1].*t.fact) << t.what << " came a mission earlier";
        t.told = true;
      }
      if (here) {
        EXPECT_TRUE(t.told) << t.what << ": there before a briefing tells of it";
      }
    }
  }
  for (const Told& t : things) EXPECT_TRUE(t.told) << "no briefing tells of " << t.what;
}

}  // namespace
