/*
 * Keeps the campaign's progress: the unlocked levels, the research items still for sale and the
 * research points, read from and written to whitespace-separated text files through a stream-like
 * TokenReader. An item's research_available flag stays true until it is bought; buying applies its
 * effect, removes it from sale and saves the state at once, and apply_research_effects reapplies
 * every item already bought. book_level_result, run once per result, unlocks the next level on a
 * win with a first-unlock bonus, saves and reloads the unlocks, and adds the battle's points.
 * Level texts are read between @end markers, with @n as a line break.
 */
#include "game/research.h"

#include <filesystem>
#include <fstream>
#include <iterator>

#include "engine/core/error_log.h"
#include "engine/core/string_util.h"
#include "engine/core/virtual_screen.h"
#include "engine/debug/debug_text_list.h"
#include "engine/platform/file_replace.h"
#include "engine/platform/regular_file.h"
#include "game/asset_loading.h"
#include "game/battle_outcome.h"
#include "game/game_globals.h"
#include "game/game_tick.h"
#include "game/hud.h"
#include "game/mission_setup.h"
#include "game/screen_state.h"
#include "game/side_state.h"

const int RESEARCH_COST[RESEARCH_ITEM_COUNT] = {300, 300, 300, 250, 400, 450, 200, 200, 250, 250, 300, 700};
// Indexed by the won level, and paid only when its successor opens for the first time; a first win
// of level 0 gives 50.
const int RESEARCH_BONUS[LEVEL_COUNT] = {50, 100, 200, 200, 300, 250, 250, 300, 250, 250, 1000, 300};

bool level_unlocked[LEVEL_COUNT] = {};
// True while an item can still be bought; the research state file stores these flags.
bool research_available[RESEARCH_ITEM_COUNT] = {};

bool& research_acid = left_castle_smoke.research_flags[RESEARCH_ACID];
bool& research_fortification = left_castle_smoke.research_flags[RESEARCH_FORTIFICATION];
bool& research_armour = left_castle_smoke.research_flags[RESEARCH_ARMOUR];
bool& research_church = left_castle_smoke.research_flags[RESEARCH_CHURCH];
bool& research_home_guard = left_castle_smoke.research_flags[RESEARCH_HOME_GUARD];
bool& research_market = left_castle_smoke.research_flags[RESEARCH_MARKET];
bool& research_temple = left_castle_smoke.research_flags[RESEARCH_TEMPLE];

// Raised by the mining and growth research, once more on every apply_research_item call for those
// items.
int gold_per_mine = 7;
int stone_per_quarry = 4;
int mana_per_temple = 2;

bool level_result_booked = false;

namespace {

constexpr const char* READ_FAILED = "Spatne nacteni souboru";
constexpr const char* WRITE_FAILED = "Spatne ulozeni souboru";

// What the three minings add to the income rates of both sides.
constexpr int GOLD_MINING_RAISE = 1;
constexpr int STONE_MINING_RAISE = 2;
constexpr int MANA_GROWTH_RAISE = 1;

// The fade that follows ENTER on the statistics screen.
constexpr float BOOKING_FADE_SPEED = 0.05f;

// Research screen texts, on the 640 x 480 virtual screen.
constexpr int TOOLTIP_X = 177;
constexpr int TOOLTIP_Y = 311;
constexpr int POINTS_X = 20;
constexpr int POINTS_Y = 300;

// The text of a data file; a file that cannot be read ends the program.
bool read_data_file(const std::string& path, std::string* text) {
  if (platform::read_regular_file(path, *text)) return true;
  error_log.report(0, true, false, READ_FAILED, path);
  return false;
}

void write_progress_file(const std::string& path, const std::string& text) {
  if (!platform::replace_file_contents(path, text)) error_log.report(0, true, false, WRITE_FAILED, path);
}

// Whitespace-separated tokens of a text, read the way a text stream reads
// them: a read that fails (at the end, or a value that is not what was asked)
// leaves the reader failed, and every later read fails too.
class TokenReader {
 public:
  explicit TokenReader(const std::string& text) : text_(text) {}

  // False at the end, with an empty token.
  bool next(std::string* token) {
    token->clear();
    // Once failed, the reader yields nothing more, as an extracting stream does.
    if (failed_) return false;
    while (pos_ < text_.size() && is_blank(text_[pos_])) ++pos_;
    if (pos_ == text_.size()) {
      ended_ = failed_ = true;
      return false;
    }
    const std::size_t start = pos_;
    while (pos_ < text_.size() && !is_blank(text_[pos_])) ++pos_;
    // A token running to the end of the text is still returned, but stopped() is true afterwards.
    if (pos_ == text_.size()) ended_ = true;
    token->assign(text_, start, pos_ - start);
    return true;
  }

  // An optional minus sign and decimal digits, in the range of an int.
  bool next_int(int* value) {
    std::string token;
    if (next(&token) && parse_int(token, value)) return true;
    failed_ = true;
    return false;
  }

  // The integer 0 or 1.
  bool next_flag(bool* flag) {
    int value = 0;
    if (!next_int(&value)) return false;
    if (value != 0 && value != 1) {
      failed_ = true;
      return false;
    }
    *flag = value == 1;
    return true;
  }

  // A read has met the end of the text, or a read has failed.
  bool stopped() const { return ended_ || failed_; }

 private:
  static bool is_blank(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\v' || c == '\f'; }

  static bool parse_int(const std::string& token, int* value) {
    const bool negative = !token.empty() && token[0] == '-';
    const std::size_t first = negative ? 1 : 0;
    // An empty token or a lone minus sign is not a number; a plus sign fails as a non-digit.
    if (token.size() == first) return false;
    long long magnitude = 0;
    for (std::size_t i = first; i < token.size(); ++i) {
      if (token[i] < '0' || token[i] > '9') return false;
      magnitude = magnitude * 10 + (token[i] - '0');
      // The magnitude may reach 2147483648 only so that -2147483648 parses; the positive value is
      // rejected just below.
      if (magnitude > 2147483648LL) return false;
    }
    const long long signed_value = negative ? -magnitude : magnitude;
    if (signed_value > 2147483647LL) return false;
    *value = static_cast<int>(signed_value);
    return true;
  }

  // A reference, so the text must outlive the reader.
  const std::string& text_;
  std::size_t pos_ = 0;
  bool ended_ = false;
  bool failed_ = false;
};

// Every flag the reader gives, in order; the rest keep their values.
void read_flags(TokenReader& reader, bool* flags, int count) {
  for (int i = 0; i < count; ++i) {
    bool flag = false;
    // For "1 0 x 1" flags 0 and 1 are set, then the reader stays failed and flags 2 onward keep
    // their values.
    if (reader.next_flag(&flag)) flags[i] = flag;
  }
}

std::string flag_lines(const bool* flags, int count) {
  std::string text;
  for (int i = 0; i < count; ++i) text += flags[i] ? "1\n" : "0\n";
  return text;
}

// The level select and the HUD as the unlock file has them.
void reload_level_unlocks() {
  load_level_unlocks(LEVEL_UNLOCKS_FILE, level_unlocked);
  enable_numbered_buttons(level_select_screen, level_unlocked);
  update_hud_buttons();
}

void start_outro() {
  screen_state = SCREEN_OUTRO;
  fade_target = 0;
  fade_mode = 0;
  music_player.stop_all();
  music_player.play(outro_music);
}

// The next level opens; its first opening brings the won level's bonus.
void unlock_next_level() {
  // The guard keeps current_level + 1 inside level_unlocked.
  if (current_level < 0 || current_level >= LAST_LEVEL) return;
  if (!level_unlocked[current_level + 1])
    player_side.research_points = capped_sum(player_side.research_points, RESEARCH_BONUS[current_level]);
  level_unlocked[current_level + 1] = true;
}

}  // namespace

void load_level_unlocks(const std::string& path, bool flags[LEVEL_COUNT]) {
  std::string text;
  if (!read_data_file(path, &text)) return;
  TokenReader reader(text);
  read_flags(reader, flags, LEVEL_COUNT);
  // current_level becomes the index of the last true flag; with none it keeps its value.
  for (int i = 0; i < LEVEL_COUNT; ++i)
    if (flags[i]) current_level = i;
}

void save_level_unlocks(const std::string& path, const bool flags[LEVEL_COUNT]) {
  write_progress_file(path, flag_lines(flags, LEVEL_COUNT));
}

void load_research_state(const std::string& path, bool flags[RESEARCH_ITEM_COUNT], int* points) {
  std::string text;
  if (!read_data_file(path, &text)) return;
  TokenReader reader(text);
  int value = 0;
  // A bad points token fails the reader, so every flag keeps its value too.
  if (reader.next_int(&value)) *points = value;
  read_flags(reader, flags, RESEARCH_ITEM_COUNT);
}

void save_research_state(const std::string& path, const bool flags[RESEARCH_ITEM_COUNT]) {
  write_progress_file(path,
                      std::to_string(player_side.research_points) + "\n" + flag_lines(flags, RESEARCH_ITEM_COUNT));
}

void enable_numbered_buttons(GuiScreen& screen, const bool flags[LEVEL_COUNT]) {
  // ID_BUTTONn follows flags[n - 1]; a missing control is skipped.
  for (int n = 1; n <= LEVEL_COUNT; ++n) {
    GuiControl* control = screen.get_control(format_string("ID_BUTTON%d", n));
    if (control) control->set_enabled(flags[n - 1]);
  }
}

void apply_research_item(int item) {
  if (item < 0 || item >= RESEARCH_ITEM_COUNT) return;
  left_castle_smoke.research_flags[item] = true;
  switch (item) {
    case RESEARCH_FIRE_ARROWS: tex_arrow = tex_arrow_fire; break;
    case RESEARCH_FIRE_SHOTS: tex_catapult_stone = tex_catapult_stone_fire; break;
    case RESEARCH_GOLD_MINING: gold_per_mine += GOLD_MINING_RAISE; break;
    case RESEARCH_STONE_MINING: stone_per_quarry += STONE_MINING_RAISE; break;
    case RESEARCH_MANA_GROWTH: mana_per_temple += MANA_GROWTH_RAISE; break;
    default: break;  // the flag is the whole effect
  }
}

void apply_research_effects(const bool flags[RESEARCH_ITEM_COUNT]) {
  for (int item = 0; item < RESEARCH_ITEM_COUNT; ++item)
    if (!flags[item]) apply_research_item(item);
  debug_text_list.add_number("hmm ", research_market ? 1 : 0);
}

void load_level_texts(const std::string& path, std::string texts[LEVEL_COUNT]) {
  std::string file;
  if (!read_data_file(path, &file)) return;
  TokenReader reader(file);
  std::string token;
  for (int n = 0; n < LEVEL_COUNT; ++n) {
    // "Hello @n world @end" gives "Hello \nworld "; texts are appended to, and once the reader
    // stops the later levels get nothing.
    while (!reader.stopped()) {
      reader.next(&token);  // empty when the end comes first: one blank
      if (token == "@end") break;
      if (token == "@n")
        texts[n] += '\n';
      else
        texts[n] += token + ' ';
    }
  }
}

void render_research_screen() {
  research_screen.draw();
  glColor3f(1.0f, 1.0f, 1.0f);
  text_font.print(static_cast<float>(scale_x_640(TOOLTIP_X, screen_width)),
                  static_cast<float>(scale_y_480(TOOLTIP_Y, screen_height)), "%s", research_tooltip.c_str());
  text_font.print(static_cast<float>(scale_x_640(POINTS_X, screen_width)),
                  static_cast<float>(scale_y_480(POINTS_Y, screen_height)), "Výzkumných bodů : %d",
                  player_side.research_points);
  int x = 0;
  int y = 0;
  cursor_position(&x, &y);
  research_screen.on_mouse_move(x, y);
}

bool research_purchase(int item) {
  // With 300 points, buying item 3 at a cost of 250 leaves 50.
  if (item < 0 || item >= RESEARCH_ITEM_COUNT || !research_available[item]) return false;
  if (player_side.research_points < RESEARCH_COST[item]) return false;
  apply_research_item(item);
  GuiControl* button = research_screen.get_control(format_string("ID_BUTTON%d", item + 1));
  if (button) button->set_enabled(false);
  player_side.research_points -= RESEARCH_COST[item];
  research_available[item] = false;
  // Saved at once, so the purchase is kept whatever happens in the battle.
  save_research_state(RESEARCH_STATE_FILE, research_available);
  return true;
}

void book_level_result() {
  if (level_result_booked) return;
  level_result_booked = true;
  fade_mode = 1;
  fade_out_speed = BOOKING_FADE_SPEED;
  fade_target = 2;
  if (game_result != RESULT_WON) {
    reload_level_unlocks();  // the battle's points are lost
    return;
  }
  // current_level is read here before reload_level_unlocks moves it to the highest unlocked level,
  // so this order must stay.
  if (current_level == LAST_LEVEL)
    start_outro();
  else
    unlock_next_level();
  save_level_unlocks(LEVEL_UNLOCKS_FILE, level_unlocked);
  reload_level_unlocks();
  // The battle's points are added only on a win, after any unlock bonus, and then saved.
  player_side.research_points = capped_sum(player_side.research_points, level_research_points);
  save_research_state(RESEARCH_STATE_FILE, research_available);
}
