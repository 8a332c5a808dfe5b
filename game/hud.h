// The battle HUD: the descriptive texts of its buttons, which buy buttons a
// level shows, and the enabled state and price hint of every buy button.
#pragma once

#include "engine/gui/gui_screen.h"

constexpr int HUD_TEXT_COUNT = 34;
// Building (9), spell (8), unit (5) and research (12) descriptions, in this order.
extern const char* const hud_texts[HUD_TEXT_COUNT];
extern const char* const* const BUILDING_TOOLTIPS;      // 9
extern const char* const* const SPELL_DESCRIPTIONS;     // 8
extern const char* const* const UNIT_TOOLTIPS;          // 5
extern const char* const* const RESEARCH_DESCRIPTIONS;  // 12

// The buy buttons that a level reveals from its index on; the rows add up.
struct BuyPanelRow {
  int level;
  const char* control_ids[4];  // null-terminated when shorter
};
constexpr int BUY_PANEL_ROW_COUNT = 9;
extern const BuyPanelRow BUY_PANEL_ROWS[BUY_PANEL_ROW_COUNT];

// Shows the buy, spell and market buttons of the level (once per level start).
void configure_buy_panel(GuiScreen& screen, int level);
// Enabled states and price hints of the 24 buy, spell and market buttons of hud_screen.
void update_hud_buttons();
