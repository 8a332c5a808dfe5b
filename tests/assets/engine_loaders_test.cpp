// The generated Data folder read through the engine's own loaders, the way the game asks for
// it: the texture requests with their keys and filters, the unit sprite sheets, the screen
// scripts, the models and their materials, the sounds, the videos, and the texts against the font.
#include <GL/gl.h>
#include <gtest/gtest.h>
#include <stdlib.h>

#include <algorithm>
#include <cctype>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "engine/gui/gui_screen.h"
#include "engine/model/model.h"
#include "engine/platform/sound_library.h"
#include "engine/platform/text_encoding.h"
#include "engine/render/texture_font.h"
#include "engine/render/texture_store.h"
#include "engine/sound/sound_manager.h"
#include "engine/video/avi_player.h"
#include "tests/support/gl_test_context.h"
#include "tests/support/test_support.h"

namespace {

namespace fs = std::filesystem;

// The error log writes "cerr.txt" into the folder the program started in.
const std::string kReportFile = fs::absolute("cerr.txt").string();

// The reports written so far (fatal ones end the program before anyone can look).
std::vector<std::string> reports() {
  std::vector<std::string> found;
  for (const std::string& line : test_support::read_lines(kReportFile))
    if (line.find(":error konec") != std::string::npos) found.push_back(line);
  return found;
}

// The path exists with exactly this case (the file system may fold it).
bool exists_exact(const std::string& path) {
  const fs::path p(path);
  const fs::path folder = p.has_parent_path() ? p.parent_path() : fs::path(".");
  if (!fs::is_directory(folder)) return false;
  for (const auto& e : fs::directory_iterator(folder))
    if (e.path().filename() == p.filename()) return true;
  return false;
}

// A working folder whose Data holds the generated folder's entries as links, but a Log of
// its own, so the relative "Data/..." paths resolve and the logs stay out of the build.
class EngineLoaders : public ::testing::Test {
 protected:
  void SetUp() override {
    setenv("DRAVIK_MESSAGE_BOX", "ok", 1);
    ASSERT_TRUE(fs::is_directory(DRAVIK_DATA_DIR)) << DRAVIK_DATA_DIR;
    for (const auto& e : fs::directory_iterator(DRAVIK_DATA_DIR))
      if (e.path().filename() != "Log") fs::create_directory_symlink(e.path(), fs::path("Data") / e.path().filename());
  }
  void TearDown() override { EXPECT_EQ(reports(), std::vector<std::string>{}); }

  test_support::TempDir dir;
};

// The tests that need a current GL context.
class EngineLoadersGl : public EngineLoaders {
 protected:
  void SetUp() override {
    if (!test_support::display_available()) GTEST_SKIP() << "no display";
    EngineLoaders::SetUp();
    gl = std::make_unique<test_support::GlTestContext>();
    ASSERT_TRUE(gl->ok());
  }
  std::unique_ptr<test_support::GlTestContext> gl;
};

// ---- pictures ------------------------------------------------------------------------------

struct Rgb {
  int r, g, b;
};
constexpr Rgb GREEN{0, 255, 0};
constexpr Rgb BLACK{0, 0, 0};
constexpr Rgb MAGENTA{255, 0, 255};

// The size and bottom-up pixels of a 24-bit uncompressed BMP; width 0 for anything else.
struct Bmp {
  int width = 0, height = 0;
  std::string file;
  std::size_t pixels = 0, stride = 0;

  explicit Bmp(const std::string& path) : file(test_support::read_file(path)) {
    if (file.size() < 54 || file.compare(0, 2, "BM") != 0 || u16(28) != 24 || u32(30) != 0) return;
    const std::size_t w = u32(18), h = u32(22);
    stride = (w * 3 + 3) / 4 * 4;
    pixels = u32(10);
    if (file.size() < pixels + stride * h) return;
    width = static_cast<int>(w), height = static_cast<int>(h);
  }
  // Row 0 is the bottom of the picture, as in the texture.
  Rgb at(int x, int y) const {
    const unsigned char* p = reinterpret_cast<const unsigned char*>(&file[pixels + y * stride + x * 3]);
    return {p[2], p[1], p[0]};
  }

 private:
  std::uint32_t u32(std::size_t at) const {
    std::uint32_t v = 0;
    for (int i = 3; i >= 0; --i) v = (v << 8) | static_cast<unsigned char>(file[at + i]);
    return v;
  }
  std::uint32_t u16(std::size_t at) const {
    return static_cast<unsigned char>(file[at]) | static_cast<unsigned char>(file[at + 1]) << 8;
  }
};

// Level 0 of a GL texture as the store uploaded it.
struct TextureImage {
  int width = 0, height = 0;
  std::vector<unsigned char> rgba;  // row 0 first
  explicit TextureImage(GLuint id) {
    glBindTexture(GL_TEXTURE_2D, id);
    glGetTexLevelParameteriv(GL_TEXTURE_2D, 0, GL_TEXTURE_WIDTH, &width);
    glGetTexLevelParameteriv(GL_TEXTURE_2D, 0, GL_TEXTURE_HEIGHT, &height);
    rgba.resize(static_cast<std::size_t>(width) * height * 4);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glGetTexImage(GL_TEXTURE_2D, 0, GL_RGBA, GL_UNSIGNED_BYTE, rgba.data());
  }
  const unsigned char* at(int x, int y) const { return &rgba[(static_cast<std::size_t>(y) * width + x) * 4]; }
};

GLint texture_parameter(GLuint id, GLenum name) {
  GLint value = 0;
  glBindTexture(GL_TEXTURE_2D, id);
  glGetTexParameteriv(GL_TEXTURE_2D, name, &value);
  return value;
}

// The game's common filter (linear both ways at the default detail setting).
constexpr int F = 0x1100;
constexpr int MIPMAPPED = 0x101100;
constexpr int NEAREST = 0x11;

struct Request {
  const char* file;
  int filter;
};

// The battle textures in the game's request order: the first under the green key, the
// second under black. The second "firesmall" request answers the first one's handle.
const Request kGreenKeyed[] = {
    {"Data/Gfx/Stones09.bmp", MIPMAPPED},
    {"Data/Gfx/NahUdalosti/zeme.bmp", F},
    {"Data/Gfx/NahUdalosti/vichr.bmp", F},
    {"Data/Gfx/NahUdalosti/mor.bmp", F},
    {"Data/Gfx/NahUdalosti/bore.bmp", F},
    {"Data/Gfx/NahUdalosti/pozar.bmp", F},
    {"Data/Gfx/NahUdalosti/banditi.bmp", F},
    {"Data/Gfx/kapka.bmp", F},
    {"Data/Gfx/Log/Logo_Pelmont05.bmp", F},
    {"Data/Gfx/Log/Nap_Kastrun01.bmp", F},
    {"Data/Gfx/Uvod/TabulkaUvodKastrun02.bmp", F},
    {"Data/Gfx/Katapult_Strela.bmp", MIPMAPPED},
    {"Data/Gfx/Katapult_StrelaO.bmp", MIPMAPPED},
    {"Data/Gfx/Particle/firesmall.bmp", F},
    {"Data/Gfx/Particle/smoke.bmp", F},
    {"Data/Gfx/Napis/NapisVitezstvi.bmp", F},
    {"Data/Gfx/Napis/NapisProhra.bmp", F},
    {"Data/Gfx/sip.bmp", NEAREST},
    {"Data/Gfx/sipo.bmp", NEAREST},
    {"Data/Gfx/bg_info.bmp", F},
    {"Data/Gfx/Background/TPBvytezstvy.bmp", F},
    {"Data/Gfx/Background/TPBprohra.bmp", F},
    {"Data/Gfx/Earth02.bmp", MIPMAPPED},
    {"Data/Gfx/curzor.bmp", NEAREST},
    {"Data/Gfx/Particle/Flare23.bmp", F},
    {"Data/Gfx/blood.bmp", F},
    {"Data/Gfx/Particle/Flare08.bmp", F},
    {"Data/Gfx/Particle/Flare27.bmp", F},
    {"Data/Gfx/credits.bmp", F},
    {"Data/Gfx/Particle/pul.bmp", F},
    {"Data/Gfx/Particle/flare23.bmp", F},
    {"Data/Gfx/Particle/lensflare.bmp", F},
};
const Request kBlackKeyed[] = {
    {"Data/Gfx/Kastrun_Mece01.bmp", F},
    {"Data/Gfx/Particle/flare24.bmp", F},
    {"Data/Gfx/Particle/firesmall.bmp", F},
    {"Data/Gfx/duha01.bmp", F},
    {"Data/Gfx/duha02.bmp", MIPMAPPED},
    {"Data/Gfx/NahUdalosti/zlato.bmp", F},
    {"Data/Gfx/NahUdalosti/kameni.bmp", F},
    {"Data/Gfx/NahUdalosti/mana.bmp", F},
    {"Data/Gfx/voda.bmp", F},
    {"Data/Gfx/lava.bmp", F},
    {"Data/Gfx/kriz.bmp", F},
    {"Data/Gfx/Nap/strana1.bmp", F},
    {"Data/Gfx/Nap/strana2.bmp", F},
    {"Data/Gfx/Nap/strana3.bmp", F},
    {"Data/Gfx/Particle/bolt1.bmp", F},
    {"Data/Gfx/Particle/bolt2.bmp", F},
    {"Data/Gfx/Particle/bolt3.bmp", F},
    {"Data/Gfx/www.pelmont.example.bmp", F},
};

enum class Band { Upper, Lower, Both, Whole };

// One set of unit sheets: walk, death and attack, the key the game loads them with, the
// columns of each, and the band (or bands) that the game draws.
struct SpriteSet {
  const char* files[3];
  Rgb key;
  int columns[3];
  Band band;
};
constexpr Rgb LIGHT_KEY{106, 76, 48};
constexpr Rgb PLAYER_HEAVY_KEY{111, 79, 51};
constexpr Rgb DARK_KEY{105, 74, 46};

// The sprite loaders' order; the store loads after the catapults and again after the mages.
const SpriteSet kSpritesFirstBatch[] = {
    {{"DevilCH.BMP", "DevilSM.BMP", "DevilUT.BMP"}, GREEN, {8, 8, 8}, Band::Whole},
    {{"TrollCH.bmp", "TrollSM.bmp", "TrollUT.bmp"}, GREEN, {8, 8, 8}, Band::Whole},
    {{"Dvojak_chuze.BMP", "Dvojak_smrt.BMP", "DVojak_utok.BMP"}, LIGHT_KEY, {9, 9, 13}, Band::Upper},
    {{"Kostlivec_Chuze.bmp", "Kostlivec_Smrt.bmp", "Kostlivec_Utok.bmp"}, LIGHT_KEY, {9, 9, 10}, Band::Lower},
    {{"ZTvojak_chuze.BMP", "ZTvojak_smrt.BMP", "ZTvojak_utok.BMP"}, DARK_KEY, {8, 9, 13}, Band::Lower},
    {{"DTvojak_chuze.BMP", "DTvojak_smrt.BMP", "DTvojak_utok.BMP"}, PLAYER_HEAVY_KEY, {8, 9, 13}, Band::Upper},
    {{"KD_Pohyb.BMP", "KD_Smrt.BMP", "KD_Utok.BMP"}, MAGENTA, {8, 8, 8}, Band::Whole},
    {{"KZ_Pohyb.BMP", "KZ_Smrt.BMP", "KZ_Utok.BMP"}, MAGENTA, {8, 8, 8}, Band::Whole},
};
const SpriteSet kSpritesSecondBatch[] = {
    {{"ArcherCH.BMP", "ArcherS.BMP", "ArcherU.BMP"}, DARK_KEY, {8, 13, 13}, Band::Both},
    {{"DCarodej_chuze.BMP", "DCarodej_smrt.BMP", "DCarodej_utok.BMP"}, MAGENTA, {8, 13, 13}, Band::Upper},
    {{"ZCarodej_chuze.BMP", "ZCarodej_smrt.BMP", "ZCarodej_utok.BMP"}, MAGENTA, {8, 13, 13}, Band::Lower},
};

std::string sprite_path(const char* file) { return std::string("Data/Gfx/Postavy/") + file; }

// Requests a list under the store's current key.
std::vector<int> request(TextureStore& store, const Request* begin, const Request* end) {
  std::vector<int> handles;
  for (const Request* r = begin; r != end; ++r) {
    EXPECT_TRUE(exists_exact(r->file)) << r->file;
    handles.push_back(store.add_texture(r->file, r->filter, false));
  }
  return handles;
}

// A loaded texture is the file's picture (its size, a power of two, so never resampled, and
// every texel's colour) and has the filters its request asked for.
void expect_loaded_as_requested(TextureStore& store, int handle, const std::string& file, int filter) {
  SCOPED_TRACE(file);
  const TextureEntry& entry = store.get_entries().at(handle);
  EXPECT_EQ(entry.file_name, file);
  EXPECT_TRUE(entry.loaded);
  const GLuint id = store.gl_id(handle);
  ASSERT_NE(id, 0u);
  const Bmp bmp(file);
  ASSERT_GT(bmp.width, 0) << "not a 24-bit uncompressed BMP";
  GLint width = 0, height = 0;
  glBindTexture(GL_TEXTURE_2D, id);
  glGetTexLevelParameteriv(GL_TEXTURE_2D, 0, GL_TEXTURE_WIDTH, &width);
  glGetTexLevelParameteriv(GL_TEXTURE_2D, 0, GL_TEXTURE_HEIGHT, &height);
  ASSERT_EQ(width, bmp.width);
  ASSERT_EQ(height, bmp.height);
  const TextureImage texture(id);
  int wrong = 0;
  for (int y = 0; y < bmp.height; ++y)
    for (int x = 0; x < bmp.width; ++x) {
      const Rgb c = bmp.at(x, y);
      const unsigned char* t = texture.at(x, y);
      wrong += t[0] != c.r || t[1] != c.g || t[2] != c.b;
    }
  EXPECT_EQ(wrong, 0) << "texels that are not the file's";
  const TextureFilters filters = texture_filters_for(filter);
  EXPECT_EQ(texture_parameter(id, GL_TEXTURE_MIN_FILTER), filters.min_filter);
  EXPECT_EQ(texture_parameter(id, GL_TEXTURE_MAG_FILTER), filters.mag_filter);
}

void expect_key(const TextureEntry& entry, Rgb key) {
  EXPECT_EQ(entry.key_r, key.r) << entry.file_name;
  EXPECT_EQ(entry.key_g, key.g) << entry.file_name;
  EXPECT_EQ(entry.key_b, key.b) << entry.file_name;
  EXPECT_EQ(entry.key_tolerance, 0) << entry.file_name;
}

TEST_F(EngineLoadersGl, EveryBattleTextureLoadsWithItsKeyAndFilter) {
  TextureStore store;
  ASSERT_TRUE(exists_exact("Data/Gfx/load.bmp"));
  const int loading = store.add_texture("Data/Gfx/load.bmp", F, false);
  store.load_all(false);
  expect_loaded_as_requested(store, loading, "Data/Gfx/load.bmp", F);

  store.set_color_key(GREEN.r, GREEN.g, GREEN.b, 0);
  const std::vector<int> green = request(store, std::begin(kGreenKeyed), std::end(kGreenKeyed));
  store.set_color_key(BLACK.r, BLACK.g, BLACK.b, 0);
  const std::vector<int> black = request(store, std::begin(kBlackKeyed), std::end(kBlackKeyed));
  store.load_all(false);

  for (std::size_t i = 0; i < green.size(); ++i) {
    expect_key(store.get_entries().at(green[i]), GREEN);
    expect_loaded_as_requested(store, green[i], kGreenKeyed[i].file, kGreenKeyed[i].filter);
  }
  for (std::size_t i = 0; i < black.size(); ++i) {
    const bool repeated = std::string(kBlackKeyed[i].file) == "Data/Gfx/Particle/firesmall.bmp";
    if (repeated) {
      // Answers the first request's handle, which keeps its green key.
      EXPECT_EQ(black[i], green[13]);
      expect_key(store.get_entries().at(black[i]), GREEN);
      continue;
    }
    expect_key(store.get_entries().at(black[i]), BLACK);
    expect_loaded_as_requested(store, black[i], kBlackKeyed[i].file, kBlackKeyed[i].filter);
  }
  // The loading picture, every request, less the repeated one.
  EXPECT_EQ(store.get_next_handle(), static_cast<int>(1 + green.size() + black.size() - 1));
}

// Every texel shows the file's colour; alpha is 0 exactly where the file holds the key.
void expect_keyed_exactly(const TextureImage& texture, const Bmp& bmp, Rgb key) {
  ASSERT_EQ(texture.width, bmp.width);
  ASSERT_EQ(texture.height, bmp.height);
  int wrong = 0, keyed = 0;
  for (int y = 0; y < bmp.height; ++y)
    for (int x = 0; x < bmp.width; ++x) {
      const Rgb c = bmp.at(x, y);
      const unsigned char* t = texture.at(x, y);
      const bool is_key = c.r == key.r && c.g == key.g && c.b == key.b;
      keyed += is_key;
      wrong += t[0] != c.r || t[1] != c.g || t[2] != c.b || t[3] != (is_key ? 0 : 255);
    }
  EXPECT_EQ(wrong, 0);
  EXPECT_GT(keyed, 0) << "no texel becomes transparent";
}

TEST_F(EngineLoadersGl, KeyedPicturesBecomeTransparentExactlyAtTheirKey) {
  struct Case {
    const char* file;
    Rgb key;
  };
  const Case cases[] = {
      {"Data/Gfx/Postavy/Dvojak_chuze.BMP", LIGHT_KEY},
      {"Data/Gfx/Postavy/ZCarodej_utok.BMP", MAGENTA},
      {"Data/Gfx/Kastrun_Mece01.bmp", BLACK},
      {"Data/Gfx/curzor.bmp", GREEN},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.file);
    ASSERT_TRUE(exists_exact(c.file));
    TextureStore store;
    store.set_color_key(c.key.r, c.key.g, c.key.b, 0);
    const int handle = store.add_texture(c.file, F, false);
    store.load_all(false);
    expect_keyed_exactly(TextureImage(store.gl_id(handle)), Bmp(c.file), c.key);
  }
}

// Opaque texels of one frame cell of a sheet, counted in the band(s) the game draws.
struct Cell {
  int opaque = 0;
  std::vector<bool> mask;
  int lowest = -1;  // the lowest row with an opaque texel, counted from the cell's bottom
};

Cell cell_of(const TextureImage& t, int columns, int bands, int band_from_bottom, int column) {
  Cell cell;
  // Frames of 9, 10 or 13 columns do not fall on whole texels: each cell starts where the
  // texture coordinate column / columns lands, and all cells are compared at one width.
  const int h = t.height / bands, w = t.width / columns, left = column * t.width / columns;
  for (int y = band_from_bottom * h; y < (band_from_bottom + 1) * h; ++y)
    for (int x = left; x < left + w; ++x) {
      const bool opaque = t.at(x, y)[3] == 255;
      cell.opaque += opaque;
      cell.mask.push_back(opaque);
      if (opaque && cell.lowest < 0) cell.lowest = y - band_from_bottom * h;
    }
  return cell;
}

// The bands a sheet is drawn from, counted from the texture's first row (the picture's bottom).
std::vector<int> drawn_bands(Band band) {
  switch (band) {
    case Band::Upper: return {1};
    case Band::Lower: return {0};
    case Band::Both: return {0, 1};
    case Band::Whole: return {0};
  }
  return {};
}

void expect_sheet_drawable(TextureStore& store, int handle, const SpriteSet& set, int sheet) {
  const std::string file = sprite_path(set.files[sheet]);
  SCOPED_TRACE(file);
  expect_key(store.get_entries().at(handle), set.key);
  expect_loaded_as_requested(store, handle, file, F);
  const TextureImage t(store.gl_id(handle));
  const int columns = set.columns[sheet];
  const int bands = set.band == Band::Whole ? 1 : 2;
  for (int band : drawn_bands(set.band)) {
    std::vector<Cell> cells;
    for (int c = 0; c < columns; ++c) cells.push_back(cell_of(t, columns, bands, band, c));
    const int area = static_cast<int>(cells[0].mask.size());
    for (int c = 0; c < columns; ++c) {
      // A figure in every frame, standing on the key colour.
      EXPECT_GT(cells[c].opaque, area / 100) << "band " << band << " frame " << c;
      EXPECT_LT(cells[c].opaque, area * 9 / 10) << "band " << band << " frame " << c;
    }
    // Walking and attacking, a unit stands on its cell's bottom (the game puts the cell's
    // bottom on the ground) in every frame: no frame floats above the others.
    if (sheet != 1) {
      for (int c = 0; c < columns; ++c)
        EXPECT_LE(cells[c].lowest, 4) << "band " << band << " frame " << c << " stands above the cell's bottom";
    }
    // Walk and attack animate frame by frame; death ends in another pose than it starts.
    if (sheet == 1) {
      EXPECT_NE(cells.front().mask, cells.back().mask) << "band " << band;
    } else {
      for (int c = 1; c < columns; ++c)
        EXPECT_NE(cells[c - 1].mask, cells[c].mask) << "band " << band << " frame " << c;
    }
  }
}

std::vector<int> request_sprites(TextureStore& store, const SpriteSet* begin, const SpriteSet* end,
                                 bool keep_tolerance) {
  std::vector<int> handles;
  for (const SpriteSet* s = begin; s != end; ++s) {
    if (keep_tolerance) {
      store.key_r = s->key.r, store.key_g = s->key.g, store.key_b = s->key.b;
    } else {
      store.set_color_key(s->key.r, s->key.g, s->key.b, 0);
    }
    for (const char* f : s->files) {
      EXPECT_TRUE(exists_exact(sprite_path(f))) << f;
      handles.push_back(store.add_texture(sprite_path(f), F, false));
    }
  }
  return handles;
}

TEST_F(EngineLoadersGl, EverySpriteSheetLoadsWithItsKeyAndShowsAFigureInEveryFrame) {
  TextureStore store;
  const std::vector<int> first =
      request_sprites(store, std::begin(kSpritesFirstBatch), std::end(kSpritesFirstBatch), false);
  store.load_all(false);
  // The archers keep the tolerance the catapults set; the mages set their own.
  std::vector<int> second = request_sprites(store, kSpritesSecondBatch, kSpritesSecondBatch + 1, true);
  const std::vector<int> mages = request_sprites(store, kSpritesSecondBatch + 1, std::end(kSpritesSecondBatch), false);
  second.insert(second.end(), mages.begin(), mages.end());
  store.load_all(false);

  for (std::size_t i = 0; i < first.size(); ++i)
    expect_sheet_drawable(store, first[i], kSpritesFirstBatch[i / 3], i % 3);
  for (std::size_t i = 0; i < second.size(); ++i)
    expect_sheet_drawable(store, second[i], kSpritesSecondBatch[i / 3], i % 3);
}

// ---- screen scripts ------------------------------------------------------------------------

std::vector<std::string> numbered(const std::string& prefix, int from, int to) {
  std::vector<std::string> ids;
  for (int i = from; i <= to; ++i) ids.push_back(prefix + std::to_string(i));
  return ids;
}

std::vector<std::string> joined(std::vector<std::vector<std::string>> parts) {
  std::vector<std::string> all;
  for (auto& part : parts) all.insert(all.end(), part.begin(), part.end());
  return all;
}

TEST_F(EngineLoadersGl, EveryScreenScriptBuildsTheControlsTheGameLooksUp) {
  using T = GuiControlType;
  struct Group {
    T type;
    std::vector<std::string> ids;
  };
  struct Case {
    const char* file;
    std::vector<Group> groups;  // in script order
  };
  const std::vector<std::string> hud = joined({{"ID_BUT_LISTA"},
                                               numbered("ID_BUT", 1, 5),
                                               {"ID_BUTA", "ID_BUTB", "ID_BUTC", "ID_BUTD"},
                                               numbered("ID_JED", 1, 5),
                                               numbered("ID_KOU", 1, 8),
                                               {"ID_TRH1", "ID_TRH2"}});
  const Case cases[] = {
      {"Data/Menu/menu.men", {{T::IMAGE, {"ID_IMAGE1"}}, {T::BUTTON, numbered("ID_BUTTON", 1, 4)}}},
      {"Data/Menu/menu_hra.men", {{T::IMAGE, {"ID_IMAGE1"}}, {T::BUTTON, hud}}},
      {"Data/Menu/menu_vyber.men",
       {{T::IMAGE, {"ID_IMAGE1"}}, {T::BUTTON, joined({numbered("ID_BUTTON", 1, 12), {"ID_BUT_VYZ", "ID_BUT_BACK"}})}}},
      {"Data/Menu/menu_uvod.men", {{T::BUTTON, numbered("ID_BUTTON", 1, 3)}}},
      {"Data/Menu/menu_nast.men",
       {{T::IMAGE, {"ID_IMAGE1"}},
        {T::BUTTON, {"ID_BUT_BACK"}},
        {T::CHECKBOX, {"ID_CHECKBOX1", "ID_CHECKBOX2"}},
        {T::RADIOBUTTON, {"ID_RADIOBUTTON3", "ID_RADIOBUTTON4", "ID_RADIOBUTTON5"}},
        {T::SLIDER, {"ID_SLIDER1", "ID_SLIDER2"}}}},
      {"Data/Menu/menu_vyz.men",
       {{T::IMAGE, {"ID_IMAGE1"}}, {T::BUTTON, joined({numbered("ID_BUTTON", 1, 12), {"ID_BUT_BACK"}})}}},
      {"Data/Menu/menu_nap.men", {{T::BUTTON, {"ID_BUT_BACK", "ID_BUT_DALSI"}}}},
  };
  TextureStore store;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.file);
    ASSERT_TRUE(exists_exact(c.file));
    GuiScreen screen;
    screen.set_screen_size(1024, 768);
    // The pictures a script names load in the store with the script: each must exist.
    store.set_color_key(GREEN.r, GREEN.g, GREEN.b, 0);
    screen.load(c.file, &store, F);
    std::vector<std::pair<int, std::string>> got, want;
    for (const GuiControlDesc& d : screen.descriptions) got.push_back({static_cast<int>(d.type), d.name});
    for (const Group& g : c.groups)
      for (const std::string& id : g.ids) want.push_back({static_cast<int>(g.type), id});
    EXPECT_EQ(got, want);
    EXPECT_EQ(screen.controls.size(), screen.descriptions.size());
    for (const auto& control : want) EXPECT_NE(screen.get_control(control.second), nullptr) << control.second;
  }
  store.load_all(false);
  for (std::size_t i = 0; i < store.get_entries().size(); ++i) {
    const std::string& file = store.get_entries()[i].file_name;
    EXPECT_EQ(file.rfind("Data/Gfx/Menu/", 0), 0u) << file;
    EXPECT_NE(store.gl_id(static_cast<int>(i)), 0u) << file;
  }
}

// ---- models --------------------------------------------------------------------------------

std::vector<std::string> model_files() {
  std::vector<std::string> files;
  for (int i = 1; i <= 12; ++i) files.push_back("level" + std::to_string(i) + ".qfo");
  for (int i = 1; i <= 4; ++i) {
    files.push_back("DHrad" + std::to_string(i) + ".qfo");
    files.push_back("ZHrad" + std::to_string(i) + ".qfo");
  }
  for (int i = 2; i <= 5; ++i) files.push_back("bonus" + std::to_string(i) + ".qfo");
  return files;
}

TEST_F(EngineLoadersGl, EveryModelLoadsWithItsMaterialsAndCastlesHaveTheirFirePoint) {
  const std::vector<std::string> files = model_files();
  ASSERT_EQ(files.size(), 24u);
  TextureStore store;
  for (const std::string& name : files) {
    const std::string path = "Data/Models/" + name;
    SCOPED_TRACE(path);
    ASSERT_TRUE(exists_exact(path));
    Model model;
    model.load(path);
    ASSERT_FALSE(model.objects.empty());
    ASSERT_FALSE(model.materials.empty());
    for (const MeshObject& object : model.objects) {
      EXPECT_GE(object.material, 0) << object.name;
      EXPECT_LT(object.material, static_cast<int>(model.materials.size())) << object.name;
      EXPECT_TRUE(object.has_uv && object.has_normals) << object.name;
    }
    // A missing material picture would end the program inside the store: name it first.
    for (const ModelMaterial& material : model.materials)
      ASSERT_TRUE(exists_exact(material.texture_path)) << material.texture_path;
    model.load_textures(&store);
    for (const ModelMaterial& material : model.materials) EXPECT_NE(material.gl_id, 0u) << material.texture_path;

    if (name.find("Hrad") == std::string::npos) continue;
    const BoundingBox box = model.bounding_box();
    EXPECT_NEAR(box.min_z, -box.max_z, 1e-4f) << "the battle line extent is not symmetric";
    int fire_points = 0;
    for (const ModelPoint& point : model.points) fire_points += point.name == "POINT_OHEN";
    EXPECT_EQ(fire_points, 1);
    // The fire burns on the castle, not beside it.
    const Vector3 fire = model.find_point("POINT_OHEN");
    EXPECT_TRUE(fire.x >= box.min_x && fire.x <= box.max_x && fire.y >= box.min_y && fire.y <= box.max_y &&
                fire.z >= box.min_z && fire.z <= box.max_z)
        << fire.x << " " << fire.y << " " << fire.z;
  }
}

// ---- sounds --------------------------------------------------------------------------------

class EngineLoadersSound : public EngineLoaders {
 protected:
  void SetUp() override {
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    EngineLoaders::SetUp();
  }
  void TearDown() override {
    while (platform::sound::is_open()) platform::sound::close();
    EngineLoaders::TearDown();
  }
};

// The music plays as samples decoded whole: each decodes to its full length, so a looped
// track (the main menu's, the battle's) comes round without a gap.
TEST_F(EngineLoadersSound, EveryMusicTrackDecodesToItsWholeLength) {
  const struct {
    const char* file;
    double seconds;
  } tracks[] = {
      {"Data/sound/hudba/menu.mp3", 36 * 2.0},
      {"Data/sound/hudba/tema1.mp3", 56 * 1.8},
      {"Data/sound/hudba/introXX.mp3", 8 * 1.75 + 1},
      {"Data/sound/hudba/outroXX.mp3", 12 * 2.0 + 1},
  };
  ASSERT_TRUE(platform::sound::init(44100, 4, 0));
  for (const auto& t : tracks) {
    SCOPED_TRACE(t.file);
    const platform::sound::SampleHandle sample = platform::sound::sample_load(t.file, platform::sound::LOOP_NORMAL);
    ASSERT_FALSE(sample.is_null());
    EXPECT_NEAR(platform::sound::sample_seconds(sample), t.seconds, 1.0 / 44100);
  }
}

// An effect starts from silence: a first sample at full strength clicks.
TEST_F(EngineLoadersSound, EveryEffectStartsFromSilence) {
  ASSERT_TRUE(platform::sound::init(44100, 4, 0));
  for (const char* file :
       {"jednotkaUtok1.WAV", "jednotkaUtok2.WAV", "jednotkaSmrt1.WAV", "jednotkaSmrt2.WAV", "jednotkaSmrt3.WAV",
        "KataluptUtok.WAV", "KatapultSmrt.wav", "lukostrelecUtok.WAV", "stisknutiTlacitka.WAV", "lukostrelecUtok2.WAV",
        "Dest01.wav", "Dest02.wav", "Fireball.wav", "kouzloVZ.wav", "FireballNar.wav", "going.wav"}) {
    SCOPED_TRACE(file);
    const std::string wav = test_support::read_file(std::string("Data/sound/zvuky/") + file);
    ASSERT_GT(wav.size(), 44u + 2 * 64);
    auto sample = [&](std::size_t i) {
      return std::abs(static_cast<int>(static_cast<std::int16_t>(static_cast<unsigned char>(wav[44 + 2 * i]) |
                                                                 static_cast<unsigned char>(wav[45 + 2 * i]) << 8)));
    };
    int peak = 0;
    for (std::size_t i = 0; 46 + 2 * i <= wav.size(); ++i) peak = std::max(peak, sample(i));
    int start = 0;  // the first half millisecond
    for (std::size_t i = 0; i < 11; ++i) start = std::max(start, sample(i));
    EXPECT_LE(sample(0), 64) << "the first sample";
    EXPECT_LE(start, peak / 4) << "the first half millisecond";
  }
}

TEST_F(EngineLoadersSound, EveryMusicTrackAndEffectLoadsAsASample) {
  // Music and effects alike are under the size from which the manager streams.
  // clang-format off
  const char* files[] = {
      "Data/sound/hudba/menu.mp3",            "Data/sound/hudba/tema1.mp3",
      "Data/sound/hudba/introXX.mp3",         "Data/sound/hudba/outroXX.mp3",
      "Data/sound/zvuky/jednotkaUtok1.WAV",   "Data/sound/zvuky/jednotkaUtok2.WAV",
      "Data/sound/zvuky/jednotkaSmrt1.WAV",   "Data/sound/zvuky/jednotkaSmrt2.WAV",
      "Data/sound/zvuky/jednotkaSmrt3.WAV",   "Data/sound/zvuky/KataluptUtok.WAV",
      "Data/sound/zvuky/KatapultSmrt.wav",    "Data/sound/zvuky/lukostrelecUtok.WAV",
      "Data/sound/zvuky/stisknutiTlacitka.WAV", "Data/sound/zvuky/lukostrelecUtok2.WAV",
      "Data/sound/zvuky/Dest01.wav",          "Data/sound/zvuky/Dest02.wav",
      "Data/sound/zvuky/Fireball.wav",        "Data/sound/zvuky/kouzloVZ.wav",
      "Data/sound/zvuky/FireballNar.wav",     "Data/sound/zvuky/going.wav",
  };
  // clang-format on
  SoundManager manager;
  ASSERT_TRUE(manager.init()) << manager.get_last_error();
  for (const char* file : files) {
    SCOPED_TRACE(file);
    ASSERT_TRUE(exists_exact(file));
    const SoundId id = manager.load(file);
    ASSERT_GE(id, 1);
    const SoundEntry& entry = manager.get_entries().at(id - 1);
    EXPECT_EQ(entry.kind, SOUND_SAMPLE);
    EXPECT_FALSE(entry.sample.is_null()) << "the sound library could not read it";
  }
  manager.close();
}

// ---- videos --------------------------------------------------------------------------------

TEST_F(EngineLoadersGl, BothVideosOpenAtTwentyFiveFramesASecondWithTheirLength) {
  struct Case {
    const char* file;
    int min_seconds, max_seconds;
  };
  for (const Case& c : {Case{"Data/Avi/intro.avi", 15, 20}, Case{"Data/Avi/outro.avi", 20, 30}}) {
    SCOPED_TRACE(c.file);
    ASSERT_TRUE(exists_exact(c.file));
    AviPlayer::reset_shared_clock();
    AviPlayer player;
    ASSERT_TRUE(player.open(c.file, 512, 512, 1));
    EXPECT_EQ(player.ms_per_frame, 40);
    EXPECT_GE(player.frame_count, c.min_seconds * 25);
    EXPECT_LE(player.frame_count, c.max_seconds * 25);
    EXPECT_EQ(player.frame_width, 640);
    EXPECT_EQ(player.frame_height, 480);
    // A frame from the middle decodes into the texture and shows something.
    player.current_frame = player.frame_count / 2;
    player.grab_frame();
    const TextureImage frame(player.texture);
    int lit = 0;
    for (std::size_t i = 0; i < frame.rgba.size(); i += 4)
      lit += frame.rgba[i] + frame.rgba[i + 1] + frame.rgba[i + 2] > 60;
    EXPECT_GT(lit, static_cast<int>(frame.rgba.size() / 4 / 20));
    player.close();
  }
}

// ---- texts ---------------------------------------------------------------------------------

// The code point a CP1250 byte stands for; 0 for a byte the code page leaves undefined.
std::uint32_t cp1250_meaning(unsigned char byte) {
  const std::string utf8 = platform::cp1250_to_utf8(std::string(1, static_cast<char>(byte)));
  const unsigned char* s = reinterpret_cast<const unsigned char*>(utf8.data());
  if (utf8.size() == 1) return s[0];
  if (utf8.size() == 2) return (s[0] & 0x1Fu) << 6 | (s[1] & 0x3Fu);
  if (utf8.size() == 3) return (s[0] & 0x0Fu) << 12 | (s[1] & 0x3Fu) << 6 | (s[2] & 0x3Fu);
  return 0;
}

std::vector<unsigned char> glyph_texels(const TextureFont& font, std::uint16_t code_point) {
  return TextureImage(font.glyph_textures[code_point]).rgba;
}

TEST_F(EngineLoadersGl, MissionTextsAreTwelveAndUseOnlyLettersTheFontShows) {
  ASSERT_TRUE(exists_exact("Data/text.txt"));
  const std::string text = test_support::read_file("Data/text.txt");
  std::istringstream tokens(text);
  int texts = 0;
  for (std::string t; tokens >> t;) texts += t == "@end";
  EXPECT_EQ(texts, 12);
  // Nothing after the last text but white space.
  const std::size_t last = text.rfind("@end");
  ASSERT_NE(last, std::string::npos);
  EXPECT_EQ(text.find_first_not_of(" \t\r\n", last + 4), std::string::npos);

  ASSERT_TRUE(exists_exact("Data/Fonts/font1.ttf"));
  TextureFont font;
  font.load("Data/Fonts/font1.ttf", 14u);
  // A control character has no glyph of its own: what it shows is the font's missing glyph.
  const std::vector<unsigned char> missing = glyph_texels(font, 1);
  ASSERT_EQ(glyph_texels(font, 2), missing);
  ASSERT_NE(glyph_texels(font, 'A'), missing);
  bool seen[256] = {};
  for (unsigned char byte : text) {
    if (byte == '\n' || byte == '\r' || seen[byte]) continue;
    seen[byte] = true;
    const std::uint16_t code_point = cp1250_code_point(byte);
    EXPECT_EQ(cp1250_meaning(byte), code_point) << "byte " << int(byte) << " is drawn as another letter";
    EXPECT_GE(code_point, 0x20) << "byte " << int(byte);
    if (code_point < FONT_GLYPH_COUNT) {
      EXPECT_NE(glyph_texels(font, code_point), missing) << "byte " << int(byte) << " has no glyph";
    }
  }
  font.release();
}

}  // namespace

namespace {

// Lines of the game's font are `size` pixels apart: every letter the texts may use, the
// accents over capitals and the descenders included, must fit into that height, or the
// letters of one line run into those of the next.
TEST_F(EngineLoadersGl, EveryLetterFitsTheLineHeightOfItsSize) {
  ASSERT_TRUE(exists_exact("Data/Fonts/font1.ttf"));
  const int width = 900, height = 700;
  auto big = std::make_unique<test_support::GlTestContext>(width, height);
  ASSERT_TRUE(big->ok()) << big->error();
  glViewport(0, 0, width, height);
  // Letters, digits, the Czech letters, the punctuation of the game's own texts and every
  // byte of the mission texts, in chunks that fit a line.
  std::string cp1250 = platform::utf8_to_cp1250(u8"ÁČĎÉĚÍŇÓŘŠŤÚŮÝŽáčďéěíňóřšťúůýž.,:;!?()-+%/<>'\"=");
  for (int c = 0x21; c < 0x7f; ++c)
    if (std::isalnum(c)) cp1250 += static_cast<char>(c);
  for (unsigned char c : test_support::read_file("Data/text.txt"))
    if (c > ' ' && cp1250.find(static_cast<char>(c)) == std::string::npos) cp1250 += static_cast<char>(c);
  constexpr std::size_t CHUNK = 24;
  for (int size = 8; size <= 24; ++size) {
    SCOPED_TRACE("size " + std::to_string(size));
    TextureFont font;
    font.load("Data/Fonts/font1.ttf", static_cast<unsigned>(size));
    glClearColor(0, 0, 0, 1);
    glClear(GL_COLOR_BUFFER_BIT);
    glColor3f(1, 1, 1);
    const int pitch = 3 * size;  // between the chunks, so that their inks never meet
    std::vector<int> tops;
    for (std::size_t at = 0; at < cp1250.size(); at += CHUNK) {
      const int y = pitch + static_cast<int>(tops.size()) * pitch;  // room above for ink that would reach up
      font.print(10.0f, static_cast<float>(y), "%s", cp1250.substr(at, CHUNK).c_str());
      tops.push_back(y);
    }
    glFinish();
    const std::vector<unsigned char> rgb = big->read_rgb();
    ASSERT_LT(tops.back() + 2 * size, height);
    for (std::size_t chunk = 0; chunk < tops.size(); ++chunk) {
      int first = -1, last = -1;
      for (int y = tops[chunk] - size; y < tops[chunk] + 2 * size; ++y)
        for (int x = 0; x < width; ++x)
          if (rgb[(static_cast<std::size_t>(y) * width + x) * 3] > 40) {
            if (first < 0) first = y;
            last = y;
            break;
          }
      ASSERT_GE(first, 0) << "chunk " << chunk << " printed nothing";
      EXPECT_GE(first, tops[chunk]) << "chunk " << chunk << " reaches above its line";
      EXPECT_LE(last - first + 1, size) << "chunk " << chunk << " is taller than a line";
    }
    font.release();
  }
}

}  // namespace
