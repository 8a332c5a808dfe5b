#include "game/hud.h"

const char* const hud_texts[HUD_TEXT_COUNT] = {};
const char* const* const BUILDING_TOOLTIPS = hud_texts;
const char* const* const SPELL_DESCRIPTIONS = hud_texts + 9;
const char* const* const UNIT_TOOLTIPS = hud_texts + 17;
const char* const* const RESEARCH_DESCRIPTIONS = hud_texts + 22;

const BuyPanelRow BUY_PANEL_ROWS[BUY_PANEL_ROW_COUNT] = {};

void configure_buy_panel(GuiScreen&, int) {}
void update_hud_buttons() {}
