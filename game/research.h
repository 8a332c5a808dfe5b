// The research items bought between battles, the research screen, the booking
// of a finished battle, the two campaign progress files and the mission texts.
#pragma once

#include <string>

#include "engine/gui/gui_screen.h"
#include "game/battle_effects.h"
#include "game/mission_setup.h"

enum ResearchItem : int {
  RESEARCH_ACID = 0,
  RESEARCH_FIRE_ARROWS = 1,
  RESEARCH_FIRE_SHOTS = 2,
  RESEARCH_FORTIFICATION = 3,
  RESEARCH_ARMOUR = 4,
  RESEARCH_CHURCH = 5,
  RESEARCH_GOLD_MINING = 6,
  RESEARCH_STONE_MINING = 7,
  RESEARCH_MANA_GROWTH = 8,
  RESEARCH_HOME_GUARD = 9,
  RESEARCH_MARKET = 10,
  RESEARCH_TEMPLE = 11,
};

// Its victory starts the outro instead of unlocking a level.
constexpr int LAST_LEVEL = LEVEL_COUNT - 1;

// The campaign progress files, in the working folder.
constexpr const char* LEVEL_UNLOCKS_FILE = "Data/data1.txt";
constexpr const char* RESEARCH_STATE_FILE = "Data/data2.txt";
constexpr const char* LEVEL_TEXTS_FILE = "Data/text.txt";

extern const int RESEARCH_COST[RESEARCH_ITEM_COUNT];
extern const int RESEARCH_BONUS[LEVEL_COUNT];

extern bool level_unlocked[LEVEL_COUNT];
extern bool research_available[RESEARCH_ITEM_COUNT];

// The research flags; they live in left_castle_smoke, whose set-up clears them.
extern bool& research_acid;
extern bool& research_fortification;
extern bool& research_armour;
extern bool& research_church;
extern bool& research_home_guard;
extern bool& research_market;
extern bool& research_temple;

// Income rates shared by both sides.
extern int gold_per_mine;     // 7 at start
extern int stone_per_quarry;  // 4
extern int mana_per_temple;   // 2

// The briefing of each level and the description printed on the research screen.
extern std::string level_texts[LEVEL_COUNT];
extern std::string research_tooltip;

// The finished battle has been booked by ENTER: a second ENTER while the fade
// to the level select runs books nothing. reset_battle_stats (every level
// start) clears it; the statistics screen is reached only through a new battle.
extern bool level_result_booked;

// Missing, unopenable or no regular file (a folder): a fatal report with the
// caption "Spatne nacteni souboru" and the path as its text. Short or damaged
// files keep every value they cannot give.

void load_level_unlocks(const std::string& path, bool flags[LEVEL_COUNT]);
void save_level_unlocks(const std::string& path, const bool flags[LEVEL_COUNT]);
void load_research_state(const std::string& path, bool flags[RESEARCH_ITEM_COUNT], int* points);
// Each save replaces the whole file at once (old or new contents after a crash);
// a file that cannot be written is a fatal report, "Spatne ulozeni souboru",
// and keeps its old contents.
void save_research_state(const std::string& path, const bool flags[RESEARCH_ITEM_COUNT]);
// "ID_BUTTON1" .. "ID_BUTTON12" enabled by the flags.
void enable_numbered_buttons(GuiScreen& screen, const bool flags[LEVEL_COUNT]);
// The effect of one research item: its flag set, and for the fire arrows and
// shots the picture handle swapped, for the three minings the income rate raised.
void apply_research_item(int item);
// The effects of every item bought (flag false), in item order, then the debug
// line "hmm " with research_market.
void apply_research_effects(const bool flags[RESEARCH_ITEM_COUNT]);
// Appends the briefings: tokens up to "@end" per text, "@n" a line break, any
// other token followed by one blank.
void load_level_texts(const std::string& path, std::string texts[LEVEL_COUNT]);
void render_research_screen();
// A left press on ID_BUTTON<item + 1> of research_screen; true when bought.
// An item already bought, or one the points do not cover, changes nothing.
bool research_purchase(int item);
// ENTER on the statistics screen: the fade to the level select, and for a
// victory the next level unlocked (the outro after the last), the bonus of a
// first win and the battle's points added and both files saved. Once per battle.
void book_level_result();
