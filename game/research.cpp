#include "game/research.h"

const int RESEARCH_COST[RESEARCH_ITEM_COUNT] = {300, 300, 300, 250, 400, 450, 200, 200, 250, 250, 300, 700};
const int RESEARCH_BONUS[LEVEL_COUNT] = {50, 100, 200, 200, 300, 250, 250, 300, 250, 250, 1000, 300};

bool level_unlocked[LEVEL_COUNT] = {};
bool research_available[RESEARCH_ITEM_COUNT] = {};

bool& research_acid = left_castle_smoke.research_flags[RESEARCH_ACID];
bool& research_fortification = left_castle_smoke.research_flags[RESEARCH_FORTIFICATION];
bool& research_armour = left_castle_smoke.research_flags[RESEARCH_ARMOUR];
bool& research_church = left_castle_smoke.research_flags[RESEARCH_CHURCH];
bool& research_home_guard = left_castle_smoke.research_flags[RESEARCH_HOME_GUARD];
bool& research_market = left_castle_smoke.research_flags[RESEARCH_MARKET];
bool& research_temple = left_castle_smoke.research_flags[RESEARCH_TEMPLE];

int gold_per_mine = 7;
int stone_per_quarry = 4;
int mana_per_temple = 2;

void load_level_unlocks(const std::string&, bool*) {}
void save_level_unlocks(const std::string&, const bool*) {}
void load_research_state(const std::string&, bool*, int*) {}
void save_research_state(const std::string&, const bool*) {}
void enable_numbered_buttons(GuiScreen&, const bool*) {}
void apply_research_item(int) {}
void apply_research_effects(const bool*) {}
void load_level_texts(const std::string&, std::string*) {}
void render_research_screen() {}
bool research_purchase(int) { return false; }
void book_level_result() {}
