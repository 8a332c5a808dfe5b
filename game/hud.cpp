/*
 * Fills in the HUD's descriptive texts and keeps the battle's buy buttons in step with the
 * player's stock. configure_buy_panel, run once at level start, hides every buy button and then
 * reveals the rows the level has reached, plus the market buttons and the summon spell when their
 * research is done. update_hud_buttons, run on every battle tick, recomputes each button's enabled
 * state from player_side's gold, stone, mana and building levels and writes its price hint.
 * Building prices scale with that building's own level, unit prices with the side's unit total.
 */
#include "game/hud.h"

#include <string>

#include "engine/core/string_util.h"
#include "engine/gui/gui_button.h"
#include "game/game_globals.h"
#include "game/prices.h"
#include "game/random_events.h"
#include "game/research.h"
#include "game/side_state.h"
#include "game/spells.h"

// The order here is load-bearing: the four views below point into this array by fixed offsets, so
// inserting or removing a text in one group shifts every later group.
const char* const hud_texts[HUD_TEXT_COUNT] = {
    // Buildings: ID_BUT1 to ID_BUT5, then ID_BUTA to ID_BUTD.
    "Koupit zlatý důl ",
    "Koupit kamenictvý ",
    "Koupit chrám ",
    "Koupit vědecké centrum",
    "Koupit hradbu (maximální velikost 400)",
    "Koupit kovárnu ( vylepší lehkou jednotku )",
    "Koupit zbojírnu ( vylepší težkou jednotku )",
    "Koupit střelnici ( vylepší střelce )",
    "Koupit dílny na katapult ( vylepší katapult ) ",
    // Spells: ID_KOU1 to ID_KOU8.
    " Přidá suroviny( zlato, kamení ) ",
    " Pošle na soupeřův hrad ohnivou kouli ",
    " Vysaje soupeřovy zásoby a přidá je tobě ",
    " Zpomalí soupeřovy jednotky na 12sek ",
    " Zvedne sílu tvých jednotek ",
    " Nepřátelský střelci zapomínaji na střelbu ",
    " Tvé jednotky budou 30s chráněny bohem ",
    " Vyvolá legendární bytost ",
    // Units: ID_JED1 to ID_JED5.
    "Koupit lehkou jednotku ",
    "Koupit těžkou jednotku ",
    "Koupit střelce ",
    "Koupit katapult ",
    "Koupit mága ",
    // Research items 0 to 11 (the research screen's ID_BUTTON1 to ID_BUTTON12).
    "Cena : 300 vyzkumnych bodu \n Vyzkum : Z hradu se bude na neřátelské jednotky \n vypouštět žiravina..",
    "Cena : 300 vyzkumnych bodu \n Vyzkum : Zápalné šípy pro lučišníky, lučišníci způsobují \n pak znatelně větší "
    "poškození.",
    "Cena : 300 vyzkumnych bodu \n Vyzkum : Zápalné střely pro katapulty, způsobují potom \n větší poškození.",
    "Cena : 250 vyzkumnych bodu \n Vyzkum : Opevnění hradu\n Lepší opevnění hradu zvyšuje obranu proti \n "
    "nepřátelským najezdům.",
    "Cena : 400 vyzkumnych bodu \n Vyzkum : Odolnější brnění - nové technologie kovářu \n umožnují dělat  lepší a "
    "odolnější zbroj, která vylepšuje \n vojákům  odolnost a sílu.",
    "Cena : 450 vyzkumnych bodu \n Vyzkum : Kostel - bude lecit jednotky které jsou na tve \n polovine nebo za hradem.",
    "Cena : 200 vyzkumnych bodu \n Vyzkum : Lepší těžba zlata ",
    "Cena : 200 vyzkumnych bodu \n Vyzkum : Lepší těžba kamení",
    "Cena : 250 vyzkumnych bodu \n Vyzkum : Rychlejší nárůst many",
    "Cena : 250 vyzkumnych bodu \n Vyzkum : Domoobrana - pokud na hrad neutoci zadna \n jednotka  tak se rychle "
    "zpravuje do svého puvodniho \n stavu.",
    "Cena : 300 vyzkumnych bodu \n Vyzkum : Tržiště - možnost směňovat svoje peníze za \n kamení  a obráceně",
    "Cena : 700 vyzkumnych bodu \n Vyzkum : Chrám pro bohy - bohové budou na tvé straně. \n Přidá jedno kouzlo.",
};
// The offsets are running sums of the group sizes: 0, then 9 buildings give 9, plus 8 spells give
// 17, plus 5 units give 22, and 12 research texts end at 34, the HUD_TEXT_COUNT.
const char* const* const BUILDING_TOOLTIPS = hud_texts;
const char* const* const SPELL_DESCRIPTIONS = hud_texts + 9;
const char* const* const UNIT_TOOLTIPS = hud_texts + 17;
const char* const* const RESEARCH_DESCRIPTIONS = hud_texts + 22;

// A level shows every row whose level is at or below it, so level 4 shows rows 0 to 4. No row has
// level 6, so that level reveals nothing new. Null entries pad the four slots and are skipped.
const BuyPanelRow BUY_PANEL_ROWS[BUY_PANEL_ROW_COUNT] = {
    {0, {"ID_BUT1", "ID_BUT2", "ID_JED1", "ID_BUTA"}}, {1, {"ID_JED2", "ID_BUTB", nullptr, nullptr}},
    {2, {"ID_JED3", "ID_BUTC", "ID_KOU1", "ID_BUT3"}}, {3, {"ID_KOU2", "ID_BUT4", nullptr, nullptr}},
    {4, {"ID_KOU3", "ID_JED4", "ID_BUTD", "ID_BUT5"}}, {5, {"ID_KOU4", "ID_JED5", nullptr, nullptr}},
    {7, {"ID_KOU5", nullptr, nullptr, nullptr}},       {8, {"ID_KOU6", nullptr, nullptr, nullptr}},
    {9, {"ID_KOU7", nullptr, nullptr, nullptr}},
};

namespace {

// The wall is priced by fixed constants and capped by WALL_MAX_HEIGHT, so it gets its own update
// instead of the scaled BUILDING_OFFERS path.
constexpr const char* WALL_BUTTON = "ID_BUT5";
// Both captions take gold first and then stone, matching the argument order of the format_string
// calls below.
constexpr const char* BUILDING_CAPTION = "Cena :\n  %dzl.\n  %dkam.";
constexpr const char* UNIT_CAPTION = "Cena :\n  %dzl.";

// The building level a purchase needs above 0, per row of BUILDING_OFFERS
// (null: none) and per row of UNIT_OFFERS.
using LevelField = int SideState::*;
// clang-format off
const LevelField BUILDING_PREREQUISITES[BUILDING_OFFER_COUNT] = {
    nullptr, nullptr, nullptr, nullptr,                                       // mine, quarry, temple, science
    nullptr, &SideState::smithy_level, &SideState::armoury_level, &SideState::range_level,  // workshops
};
// clang-format on
const LevelField UNIT_PREREQUISITES[UNIT_OFFER_COUNT] = {
    &SideState::smithy_level,   &SideState::armoury_level, &SideState::range_level,
    &SideState::workshop_level, &SideState::armoury_level,
};
// The first four rows of BUILDING_OFFERS are the buildings, the rest the workshops.
constexpr int FIRST_WORKSHOP_OFFER = 4;

// Hints of ID_KOU1 to ID_KOU8; the mana they announce is the spell's cost.
const char* const SPELL_CAPTIONS[SPELL_COUNT] = {
    " Suroviny \n Mana : %d  ",    " Ohnivá koule \n Mana : %d ",     " Vysatí zásob \n Mana : %d ",
    " Zpomalení \n Mana : %d ",    " Dračí úder \n Mana : %d ",       " Zapomnětlivost \n Mana : %d ",
    " Boží ochrana \n Mana : %d ", " Vyvolání příšery \n Mana : %d ",
};

// A control the screen lacks is passed over without a log entry, unlike needed_control on the menu
// screens.
void set_visible(GuiScreen& screen, const char* id, bool visible) {
  if (GuiControl* control = screen.get_control(id)) control->visible = visible;
}

// One button's state; a control the screen lacks is skipped, a control that
// is no button takes the enabled state only.
void set_button(const char* id, bool enabled, const std::string& hint) {
  GuiControl* control = hud_screen.get_control(id);
  if (!control) return;
  control->enabled = enabled;
  if (auto* button = dynamic_cast<GuiButton*>(control)) button->set_hint(hint);
}

// A null field means no prerequisite. Otherwise the named building level must be at least 1; for
// example, armoury_level 0 keeps the heavy unit button disabled whatever the gold.
bool level_above_zero(const SideState& side, LevelField field) { return !field || side.*field > 0; }

// The price comes from scaled_cost over this building's own level, so each purchase changes the
// next hint. The button is enabled only when gold and stone both cover the price and the
// prerequisite level is above zero.
void update_building(const SideState& side, int offer) {
  const BuildingOffer& o = BUILDING_OFFERS[offer];
  const int level = side.*(o.level);
  const int gold = scaled_cost(o.gold_base, level);
  const int stone = scaled_cost(o.stone_base, level);
  const bool enabled =
      side.gold >= gold && side.stone >= stone && level_above_zero(side, BUILDING_PREREQUISITES[offer]);
  set_button(o.control_id, enabled, format_string(BUILDING_CAPTION, gold, stone));
}

void update_wall(const SideState& side) {
  const bool enabled =
      side.gold >= WALL_GOLD_PRICE && side.stone >= WALL_STONE_PRICE && side.wall_height < WALL_MAX_HEIGHT;
  set_button(WALL_BUTTON, enabled, format_string(BUILDING_CAPTION, WALL_GOLD_PRICE, WALL_STONE_PRICE));
}

// Unit prices scale with total_units(side), so every unit gets dearer as the army grows.
// unit_purchase_blocked disables all five unit buttons at once, whatever the gold.
void update_unit(const SideState& side, int offer) {
  const UnitOffer& o = UNIT_OFFERS[offer];
  const int gold = scaled_cost(o.gold_base, total_units(side));
  const bool enabled = side.gold >= gold && level_above_zero(side, UNIT_PREREQUISITES[offer]) && !unit_purchase_blocked;
  set_button(o.control_id, enabled, format_string(UNIT_CAPTION, gold));
}

// The hint prints the same mana value the enabled test compares against, so the shown cost always
// matches the threshold.
void update_spell(const SideState& side, int spell) {
  const SpellInfo& info = SPELL_TABLE[spell];
  set_button(info.control_id, side.mana >= info.mana, format_string(SPELL_CAPTIONS[spell], info.mana));
}

// paid is a member pointer naming the resource given up, so one function serves buying stone with
// gold and gold with stone.
void update_market(const SideState& side, const MarketOffer& offer) {
  set_button(offer.control_id, side.*(offer.paid) >= offer.price, offer.hint);
}

}  // namespace

// Hiding everything first matters: without it, buttons revealed for a higher level played earlier
// would stay visible. The summon spell is handled apart because no row lists it, and the market
// buttons follow research_market alone.
void configure_buy_panel(GuiScreen& screen, int level) {
  for (const BuyPanelRow& row : BUY_PANEL_ROWS)
    for (const char* id : row.control_ids)
      if (id) set_visible(screen, id, false);
  set_visible(screen, SPELL_TABLE[SPELL_SUMMON].control_id, false);

  for (const MarketOffer& offer : MARKET_OFFERS) set_visible(screen, offer.control_id, research_market);

  for (const BuyPanelRow& row : BUY_PANEL_ROWS)
    if (level >= row.level)
      for (const char* id : row.control_ids)
        if (id) set_visible(screen, id, true);

  if (research_temple) set_visible(screen, SPELL_TABLE[SPELL_SUMMON].control_id, true);
}

// Reads only player_side. Every button listed in the offer, spell and market tables is written
// once per call, so a hint never lags a tick behind the stock.
void update_hud_buttons() {
  const SideState& side = player_side;
  for (int offer = 0; offer < FIRST_WORKSHOP_OFFER; ++offer) update_building(side, offer);
  update_wall(side);
  for (int offer = 0; offer < UNIT_OFFER_COUNT; ++offer) update_unit(side, offer);
  for (int spell = 0; spell < SPELL_COUNT; ++spell) update_spell(side, spell);
  for (int offer = FIRST_WORKSHOP_OFFER; offer < BUILDING_OFFER_COUNT; ++offer) update_building(side, offer);
  for (const MarketOffer& offer : MARKET_OFFERS) update_market(side, offer);
}
