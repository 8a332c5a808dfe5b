// Units drawn on a real context and read back as pixels: the sprite cell that
// draw_unit_sprite cuts from a sheet, the health bar, the glow of a fading
// unit, the halo and the slow markers; and the sheets that add_unit takes
// from the generated sprite files.
#include <GL/gl.h>
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <string>
#include <vector>

#include "game/army.h"
#include "game/game_globals.h"
#include "tests/game/army_fixture.h"
#include "tests/support/gl_test.h"
#include "tests/support/test_support.h"

namespace {

using test_support::Rgb;

constexpr int WIDTH = 64;
constexpr int HEIGHT = 80;
// The view shows x from 0 to 1 and y from 0 to 1.25: a unit of size 1 at the
// origin fills the lower 64 rows, its health bar (1.0 to 1.12) lies above.
constexpr int SPRITE_TOP_ROW = 16;

// The sheet: 4 x 4 texels, texel (column c, row r counted from the first row
// in t) coloured (40 + 60c, 40 + 60r, 0).
constexpr int TEXELS = 4;
Rgb texel_colour(int column, int row) { return {40 + 60 * column, 40 + 60 * row, 0}; }

class ArmyDrawGl : public test_support::GlTest {
 protected:
  ArmyDrawGl() : GlTest(WIDTH, HEIGHT) {}
  void SetUp() override {
    GlTest::SetUp();
    if (!ready()) return;
    army_test::reset_battle_state();
    glViewport(0, 0, WIDTH, HEIGHT);
    view(0.0f);
    clear();
  }

  static void view(float left) {
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    glOrtho(left, left + 1.0, 0.0, 1.25, -10.0, 10.0);
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
  }
  static void clear() {
    glClearColor(0, 0, 0, 1);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
  }
  static GLuint make_sheet() {
    std::vector<unsigned char> rgb;
    for (int row = 0; row < TEXELS; ++row)
      for (int column = 0; column < TEXELS; ++column) {
        const Rgb c = texel_colour(column, row);
        rgb.insert(rgb.end(),
                   {static_cast<unsigned char>(c.r), static_cast<unsigned char>(c.g), static_cast<unsigned char>(c.b)});
      }
    return test_support::make_rgb_texture(TEXELS, TEXELS, rgb);
  }
  // A unit of size 1 at the origin showing the sheet.
  static Unit sheet_unit(GLuint sheet) {
    Unit unit;
    unit.texture = sheet;
    unit.width = unit.height = 1.0f;
    unit.position = Vector3(0.0f, 0.0f, 0.0f);
    unit.hp = unit.hp_max = 100;
    return unit;
  }
  Rgb pixel(int x, int y) const { return gl->read_pixel(x, y); }
  bool any_ink() const {
    for (unsigned char c : gl->read_rgb())
      if (c > 32) return true;
    return false;
  }
};

// The texel a pixel shows, or -1 when it is no texel colour.
int texel_column(const Rgb& c) { return (c.r - 40) % 60 == 0 && c.b == 0 ? (c.r - 40) / 60 : -1; }
int texel_row(const Rgb& c) { return (c.g - 40) % 60 == 0 && c.b == 0 ? (c.g - 40) / 60 : -1; }

struct CellCase {
  const char* name;
  int columns;
  int rows;
  int sheet_row;
  int frame;
  int texel_columns[4];  // left to right
  int texel_rows[4];     // top to bottom
};

const CellCase CELLS[] = {
    {"first frame, upper band", 4, 2, 0, 0, {0, 0, 0, 0}, {3, 3, 2, 2}},
    {"third frame, upper band", 4, 2, 0, 2, {2, 2, 2, 2}, {3, 3, 2, 2}},
    {"second frame, lower band", 4, 2, 1, 1, {1, 1, 1, 1}, {1, 1, 0, 0}},
    {"two columns", 2, 2, 0, 1, {2, 2, 3, 3}, {3, 3, 2, 2}},
    {"no columns count as one", 0, 2, 0, 0, {0, 1, 2, 3}, {3, 3, 2, 2}},
    {"one row: the whole height", 4, 1, 0, 3, {3, 3, 3, 3}, {3, 2, 1, 0}},
    {"one row, lower band: wraps to the whole height", 4, 1, 1, 2, {2, 2, 2, 2}, {3, 2, 1, 0}},
    {"no rows count as one", 4, 0, 0, 1, {1, 1, 1, 1}, {3, 2, 1, 0}},
    // A frame past the last column steps down by 1 / rows^2 (a quarter with two rows).
    {"frame past the columns", 4, 2, 0, 5, {1, 1, 1, 1}, {2, 2, 1, 1}},
};

TEST_F(ArmyDrawGl, TheSpriteShowsTheCellOfItsFrameColumnsRowsAndSheetRow) {
  const GLuint sheet = make_sheet();
  for (const CellCase& c : CELLS) {
    SCOPED_TRACE(c.name);
    clear();
    Unit unit = sheet_unit(sheet);
    unit.columns = c.columns;
    unit.rows = c.rows;
    unit.sheet_row = c.sheet_row;
    unit.frame = c.frame;
    unit.death_phase = 1;  // no health bar
    draw_unit_sprite(unit, 1.0f, false);
    for (int i = 0; i < 4; ++i) {
      const Rgb across = pixel(8 + 16 * i, SPRITE_TOP_ROW + 40);
      EXPECT_EQ(texel_column(across), c.texel_columns[i]) << "column " << i;
      const Rgb down = pixel(40, SPRITE_TOP_ROW + 8 + 16 * i);
      EXPECT_EQ(texel_row(down), c.texel_rows[i]) << "row " << i;
    }
    EXPECT_FALSE(glIsEnabled(GL_TEXTURE_2D));
    EXPECT_FALSE(glIsEnabled(GL_ALPHA_TEST));
  }
}

TEST_F(ArmyDrawGl, ALivingUnitHasAHealthBarOverItsSprite) {
  const GLuint sheet = make_sheet();
  Unit unit = sheet_unit(sheet);
  unit.columns = 4;
  unit.hp = 25;  // a quarter of the bar
  glEnable(GL_LIGHTING);
  draw_unit_sprite(unit, 1.0f, false);
  EXPECT_TRUE(glIsEnabled(GL_LIGHTING));  // restored
  const int bar_row = SPRITE_TOP_ROW - 4;
  EXPECT_EQ(pixel(8, bar_row), (Rgb{0, 255, 0}));
  EXPECT_EQ(pixel(24, bar_row), (Rgb{0, 0, 0}));
  EXPECT_EQ(pixel(40, bar_row), (Rgb{0, 0, 0}));
  EXPECT_EQ(pixel(40, 2), (Rgb{0, 0, 0}));  // above the bar's frame

  clear();
  unit.death_phase = 1;
  draw_unit_sprite(unit, 1.0f, false);
  EXPECT_EQ(pixel(8, bar_row), (Rgb{0, 0, 0}));
}

TEST_F(ArmyDrawGl, AFadingUnitGlowsWithItsAlphaAndOnlyUnitsUpToXTenAreDrawn) {
  const GLuint sheet = make_sheet();
  Army army(1);
  army.units.push_back(sheet_unit(sheet));
  Unit& unit = army.units[0];
  unit.columns = 4;
  unit.death_phase = 2;
  unit.alpha = 0.5f;
  glClearColor(0.2f, 0.2f, 0.2f, 1);
  glClear(GL_COLOR_BUFFER_BIT);
  army.draw();
  // Added to the grey background at half brightness: texel (0, 2) is (40, 160, 0).
  const Rgb glow = pixel(8, SPRITE_TOP_ROW + 40);
  EXPECT_NEAR(glow.r, 51 + 20, 2);
  EXPECT_NEAR(glow.g, 51 + 80, 2);
  EXPECT_NEAR(glow.b, 51, 2);
  EXPECT_FALSE(glIsEnabled(GL_BLEND));

  for (float x : {10.0f, 10.01f}) {
    SCOPED_TRACE(x);
    view(x);
    clear();
    unit.position.x = x;
    unit.death_phase = 0;
    army.draw();
    EXPECT_EQ(any_ink(), x <= 10.0f);
  }
  view(10.0f);
  clear();
  unit.position.x = 10.0f;
  unit.alive = false;
  army.draw();
  EXPECT_FALSE(any_ink());
}

TEST_F(ArmyDrawGl, PlayerUnitsUnderProtectionWearAHalo) {
  protection_active = 1;
  for (int side : {0, 1}) {
    SCOPED_TRACE(side);
    clear();
    Army army(side);
    Unit unit = sheet_unit(0);
    unit.death_phase = 1;
    army.units.push_back(unit);
    army.draw();
    // The halo stands on the unit's head: above y = 1.
    const Rgb above = pixel(32, 4);
    EXPECT_EQ(above.r > 100 && above.g > 100 && above.b > 100, side == 0) << above.r;
  }
}

TEST_F(ArmyDrawGl, SlowMarkersShowOnEveryLivingUnitOfASlowedSide) {
  Army army(1);
  const float xs[] = {0.0f, 0.0f, 0.0f, 0.0f, 10.5f, 0.0f};
  for (float x : xs) {
    Unit unit = sheet_unit(0);
    unit.position.x = x;
    army.units.push_back(unit);
  }
  army.units[3].death_phase = 2;  // fading: no marker
  army.units[5].alive = false;
  army.units[4].death_phase = 1;  // beyond x 10: no marker

  army.draw_slow_markers();
  EXPECT_FLOAT_EQ(slow_marker_pulse.value, 0.8f);
  EXPECT_FALSE(any_ink());

  enemy_side.speed_mode = -1;
  army.draw_slow_markers();
  EXPECT_NEAR(slow_marker_pulse.value, 0.77f, 1e-5);  // one step per marker
  const Rgb marker = pixel(32, SPRITE_TOP_ROW + 32);
  EXPECT_EQ(marker.r, 0);
  EXPECT_EQ(marker.g, 0);
  EXPECT_GT(marker.b, 150);
  EXPECT_FALSE(glIsEnabled(GL_BLEND));
  EXPECT_FALSE(glIsEnabled(GL_TEXTURE_2D));

  // The player's army is not slowed by the opponent's speed mode.
  Army players(0);
  players.units = army.units;
  players.draw_slow_markers();
  EXPECT_NEAR(slow_marker_pulse.value, 0.77f, 1e-5);
}

// Sheet files of a type: walk, death, attack.
struct TypeSheets {
  int type;
  const char* files[3];
};

const TypeSheets TYPE_SHEETS[] = {
    {UNIT_LIGHT, {"Dvojak_chuze.BMP", "Dvojak_smrt.BMP", "DVojak_utok.BMP"}},
    {UNIT_SKELETON, {"Kostlivec_Chuze.bmp", "Kostlivec_Smrt.bmp", "Kostlivec_Utok.bmp"}},
    {UNIT_HEAVY, {"DTvojak_chuze.BMP", "DTvojak_smrt.BMP", "DTvojak_utok.BMP"}},
    {UNIT_HEAVY_ENEMY, {"ZTvojak_chuze.BMP", "ZTvojak_smrt.BMP", "ZTvojak_utok.BMP"}},
    {UNIT_ARCHER, {"ArcherCH.BMP", "ArcherS.BMP", "ArcherU.BMP"}},
    {UNIT_ARCHER_ENEMY, {"ArcherCH.BMP", "ArcherS.BMP", "ArcherU.BMP"}},
    {UNIT_MAGE, {"DCarodej_chuze.BMP", "DCarodej_smrt.BMP", "DCarodej_utok.BMP"}},
    {UNIT_MAGE_ENEMY, {"ZCarodej_chuze.BMP", "ZCarodej_smrt.BMP", "ZCarodej_utok.BMP"}},
    {UNIT_CATAPULT, {"KD_Pohyb.BMP", "KD_Smrt.BMP", "KD_Utok.BMP"}},
    {UNIT_CATAPULT_ENEMY, {"KZ_Pohyb.BMP", "KZ_Smrt.BMP", "KZ_Utok.BMP"}},
    {UNIT_TROLL, {"TrollCH.bmp", "TrollSM.bmp", "TrollUT.bmp"}},
    {UNIT_DEVIL, {"DevilCH.BMP", "DevilSM.BMP", "DevilUT.BMP"}},
};

GLuint gl_name_of(const std::string& file) {
  const std::vector<TextureEntry>& entries = texture_store.get_entries();
  for (std::size_t i = 0; i < entries.size(); ++i)
    if (entries[i].file_name == "Data/Gfx/Postavy/" + file) return texture_store.gl_id(static_cast<int>(i));
  return 0;
}

TEST_F(ArmyDrawGl, EveryTypeTakesItsOwnSheetsFromTheSpriteFiles) {
  namespace fs = std::filesystem;
  ASSERT_TRUE(fs::is_directory(fs::path(DRAVIK_DATA_DIR) / "Gfx")) << DRAVIK_DATA_DIR;
  const test_support::TempDir dir;
  fs::create_directory_symlink(fs::path(DRAVIK_DATA_DIR) / "Gfx", "Data/Gfx");
  texture_store.delete_all();  // sheets a case before loaded went with its context
  for (void (*loader)() : {load_legend_sprites, load_light_sprites, load_heavy_sprites, load_catapult_sprites,
                           load_archer_sprites, load_mage_sprites})
    loader();
  texture_store.load_all(false);

  for (const TypeSheets& t : TYPE_SHEETS) {
    SCOPED_TRACE(t.type);
    Army army(t.type == UNIT_LIGHT || t.type == UNIT_HEAVY || t.type == UNIT_ARCHER || t.type == UNIT_MAGE ||
                      t.type == UNIT_CATAPULT || t.type == UNIT_TROLL
                  ? 0
                  : 1);
    army.add_unit(t.type);
    const Unit& unit = army.units.at(0);
    EXPECT_NE(unit.walk_texture, 0u);
    EXPECT_EQ(unit.walk_texture, gl_name_of(t.files[0]));
    EXPECT_EQ(unit.death_texture, gl_name_of(t.files[1]));
    EXPECT_EQ(unit.attack_texture, gl_name_of(t.files[2]));
    EXPECT_EQ(unit.texture, unit.walk_texture);
    EXPECT_NE(unit.walk_texture, unit.death_texture);
    EXPECT_NE(unit.death_texture, unit.attack_texture);
  }
}

}  // namespace
