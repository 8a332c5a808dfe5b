// The texture font (code page mapping, line layout, glyph textures, shared
// glyph sets, the fatal report of a bad font file) and the 3D outline font
// (its reveal schedule, the face it resolves to, the extruded outlines).
#include <GL/gl.h>
#include <ft2build.h>
#include FT_FREETYPE_H
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <filesystem>
#include <vector>

#include "engine/platform/outline_font_builder.h"
#include "engine/render/outline_font.h"
#include "engine/render/texture_font.h"
#include "tests/support/gl_test.h"
#include "tests/support/test_support.h"

namespace {

const char* const kFontFile = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
constexpr int kWidth = 320;
constexpr int kHeight = 240;

class FontGl : public test_support::GlTest {
 protected:
  FontGl() : GlTest(kWidth, kHeight) {}
  void SetUp() override {
    GlTest::SetUp();
    if (!ready()) return;
    glViewport(0, 0, kWidth, kHeight);
    clear();
  }

  static void clear() {
    glClearColor(0, 0, 0, 1);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    glColor3f(1, 1, 1);
  }

  // Red channel of the whole window, row 0 at the top.
  std::vector<unsigned char> screen() const {
    const std::vector<unsigned char> rgb = gl->read_rgb();
    std::vector<unsigned char> red(kWidth * kHeight);
    for (std::size_t i = 0; i < red.size(); ++i) red[i] = rgb[i * 3];
    return red;
  }

  // Ink rows and columns (from the top left) of what is on the screen.
  struct Ink {
    int top = -1, bottom = -1, left = -1, right = -1;
    bool any() const { return top >= 0; }
  };
  static Ink ink_in(const std::vector<unsigned char>& red, int from_row = 0, int to_row = kHeight) {
    Ink ink;
    for (int y = from_row; y < to_row; ++y)
      for (int x = 0; x < kWidth; ++x) {
        if (red[y * kWidth + x] < 128) continue;
        if (ink.top < 0) ink.top = y;
        ink.bottom = y;
        if (ink.left < 0 || x < ink.left) ink.left = x;
        if (x > ink.right) ink.right = x;
      }
    return ink;
  }
};

using TextureFontGl = FontGl;
using OutlineFontGl = FontGl;

// The font file's face at the size TextureFont::load gives it, for comparing
// its glyphs with what the font drew.
struct SizedFace {
  explicit SizedFace(unsigned size) {
    if (FT_Init_FreeType(&library) != 0) return;
    if (FT_New_Face(library, kFontFile, 0, &face) != 0) return;
    FT_Set_Char_Size(face, size * 64, size * 64, 92, 92);
  }
  ~SizedFace() {
    if (library) FT_Done_FreeType(library);  // with its face
  }
  FT_Library library = nullptr;
  FT_Face face = nullptr;
};

}  // namespace

TEST(TextureFontRules, CodePage1250Mapping) {
  // clang-format off
  const std::pair<unsigned char, std::uint16_t> letters[] = {
      {0x8A, 0x160}, {0x8D, 0x164}, {0x8E, 0x17D}, {0x9A, 0x161}, {0x9D, 0x165}, {0x9E, 0x17E}, {0xC8, 0x10C},
      {0xCC, 0x11A}, {0xCF, 0x10E}, {0xD2, 0x147}, {0xD8, 0x158}, {0xD9, 0x16E}, {0xE8, 0x10D}, {0xEC, 0x11B},
      {0xEF, 0x10F}, {0xF2, 0x148}, {0xF8, 0x159}, {0xF9, 0x16F},
      // bytes that code page 1250 shares with Latin-1 keep their value
      {0xE1, 0xE1}, {0xC1, 0xC1}, {0xFD, 0xFD}, {'A', 'A'}, {0x00, 0x00}, {0xFF, 0xFF}, {0x80, 0x80}};
  for (const auto& [byte, code_point] : letters) EXPECT_EQ(code_point, cp1250_code_point(byte)) << int(byte);
  for (int byte = 0; byte < 256; ++byte) EXPECT_LT(cp1250_code_point(byte), FONT_GLYPH_COUNT) << byte;
  const char czech[] = "řá";  // compiled as code page 1250
  EXPECT_EQ(0x159, cp1250_code_point(static_cast<unsigned char>(czech[0])));
}

TEST(TextureFontRules, LinesSplitAtEachNewline) {
  struct Case {
    const char* text;
    std::vector<std::size_t> lengths;
  };
  // clang-format on
  const Case cases[] = {{"", {0}}, {"abc", {3}}, {"a\nbc\n", {1, 2, 0}}, {"\n\n", {0, 0, 0}}, {nullptr, {0}}};
  for (const Case& c : cases) {
    const auto lines = split_code_point_lines(c.text);
    ASSERT_EQ(c.lengths.size(), lines.size()) << (c.text ? c.text : "null");
    for (std::size_t i = 0; i < lines.size(); ++i) EXPECT_EQ(c.lengths[i], lines[i].size());
  }
}

TEST_F(TextureFontGl, BaselinesAndLineSpacing) {
  TextureFont font;
  font.load(kFontFile, 16u);
  font.print(10, 20, "Hrad : %d", 5);
  EXPECT_EQ(1, font.line_count);
  const Ink one = ink_in(screen());
  ASSERT_TRUE(one.any());
  EXPECT_NEAR(35, one.bottom, 1) << "baseline 36 pixels below the top";
  EXPECT_GE(one.left, 10);
  EXPECT_LE(one.left, 13);
  EXPECT_GT(font.line_right[0], 20 + (one.right - one.left)) << "twice x plus the advance of the line";
  EXPECT_LT(font.line_right[0], 20 + (one.right - one.left) + 12);

  clear();
  font.print(10, 20, "H\nH\nH");
  EXPECT_EQ(3, font.line_count);
  const std::vector<unsigned char> red = screen();
  for (int line = 0; line < 3; ++line) {
    const Ink ink = ink_in(red, 20 + 16 * line + 1, 20 + 16 * (line + 1) + 1);
    ASSERT_TRUE(ink.any()) << line;
    EXPECT_NEAR(35 + 16 * line, ink.bottom, 1) << line;
  }
  EXPECT_EQ(font.line_right[0], font.line_right[2]);
  font.release();
}

// An F: the bar on top and the stem on the left, so a glyph drawn upside down
// or mirrored (a texture coordinate at the wrong corner) shows.
TEST_F(TextureFontGl, GlyphsStandUprightAndUnmirrored) {
  TextureFont font;
  font.load(kFontFile, 48u);
  font.print(40, 40, "F");
  const std::vector<unsigned char> red = screen();
  const Ink ink = ink_in(red);
  ASSERT_TRUE(ink.any());
  const int width = ink.right - ink.left + 1;
  const int height = ink.bottom - ink.top + 1;
  ASSERT_GT(width, 15);
  ASSERT_GT(height, 25);
  const auto inked = [&](int y, int x0, int x1) {
    int count = 0;
    for (int x = x0; x <= x1; ++x) count += red[y * kWidth + x] >= 128;
    return count;
  };
  EXPECT_GT(inked(ink.top + 1, ink.left, ink.right), width * 3 / 4) << "the bar is on top";
  EXPECT_LT(inked(ink.bottom - 1, ink.left, ink.right), width / 2) << "only the stem at the foot";
  const int low_row = ink.bottom - height / 6;
  EXPECT_GT(inked(low_row, ink.left, ink.left + width / 3), 0) << "the stem is on the left";
  EXPECT_EQ(0, inked(low_row, ink.right - width / 3, ink.right)) << "nothing at the lower right";
  font.release();
}

TEST_F(TextureFontGl, FormattedTextIsCutAt1023Characters) {
  TextureFont font;
  font.load(kFontFile, 8u);
  struct Case {
    std::size_t newlines;
    int lines;
  };
  for (const Case& c : {Case{0, 1}, Case{1022, 1023}, Case{1023, 1024}, Case{1500, 1024}}) {
    font.print(0, 0, "%s", std::string(c.newlines, '\n').c_str());
    EXPECT_EQ(c.lines, font.line_count) << c.newlines << " newlines";
  }
  const char* no_format = nullptr;
  font.print(0, 0, no_format);
  EXPECT_EQ(1, font.line_count) << "a null format prints one empty line";
  font.release();
}

TEST_F(TextureFontGl, CzechLettersUseTheirUnicodeGlyphs) {
  TextureFont font;
  font.load(std::string(kFontFile), 32);
  struct Case {
    const char* plain;
    const char* accented;  // the same letter with a caron or ring (code page 1250 literal)
  };
  for (const Case& c : {Case{"R", "Ř"}, Case{"S", "Š"}, Case{"u", "ů"}, Case{"e", "ě"}}) {
    clear();
    font.print(40, 60, "%s", c.plain);
    const Ink plain = ink_in(screen());
    clear();
    font.print(40, 60, "%s", c.accented);
    const Ink accented = ink_in(screen());
    ASSERT_TRUE(plain.any() && accented.any()) << c.plain;
    EXPECT_LT(accented.top, plain.top - 3) << "the accent stands above " << c.plain;
    EXPECT_NEAR(plain.bottom, accented.bottom, 1) << c.plain;
    EXPECT_NEAR(plain.left, accented.left, 3) << c.plain;
  }
  font.release();
}

TEST_F(TextureFontGl, GlyphTexturesArePowersOfTwoAroundTheBitmap) {
  TextureFont font;
  font.load(kFontFile, 16u);
  const SizedFace sized(16);
  ASSERT_TRUE(sized.face);
  const FT_Face face = sized.face;
  for (unsigned c : {unsigned('H'), unsigned('l'), unsigned('W'), unsigned(' '), 0x159u}) {
    ASSERT_EQ(0, FT_Load_Char(face, c, FT_LOAD_RENDER));
    const int width = static_cast<int>(face->glyph->bitmap.width);
    const int rows = static_cast<int>(face->glyph->bitmap.rows);
    GLint texture_width = 0, texture_height = 0;
    glBindTexture(GL_TEXTURE_2D, font.glyph_textures[c]);
    glGetTexLevelParameteriv(GL_TEXTURE_2D, 0, GL_TEXTURE_WIDTH, &texture_width);
    glGetTexLevelParameteriv(GL_TEXTURE_2D, 0, GL_TEXTURE_HEIGHT, &texture_height);
    EXPECT_GE(texture_width, std::max(width, 1)) << c;
    EXPECT_LT(texture_width, std::max(2 * width, 2)) << c;
    EXPECT_GE(texture_height, std::max(rows, 1)) << c;
    EXPECT_LT(texture_height, std::max(2 * rows, 2)) << c;
    EXPECT_EQ(0, texture_width & (texture_width - 1)) << c;
    EXPECT_EQ(0, texture_height & (texture_height - 1)) << c;
  }
  font.release();
}

// The quad shows just the glyph's bitmap out of its larger texture: the ink
// of a printed letter is as wide and as tall as FreeType's bitmap of it, and
// starts at the letter's left bearing.
TEST_F(TextureFontGl, EachLetterIsDrawnAtTheSizeOfItsBitmap) {
  TextureFont font;
  font.load(kFontFile, 40u);
  const SizedFace sized(40);
  ASSERT_TRUE(sized.face);
  const FT_Face face = sized.face;
  for (const char* letter : {"W", "H", "M"}) {
    SCOPED_TRACE(letter);
    ASSERT_EQ(0, FT_Load_Char(face, static_cast<unsigned char>(letter[0]), FT_LOAD_RENDER));
    const int width = static_cast<int>(face->glyph->bitmap.width);
    const int rows = static_cast<int>(face->glyph->bitmap.rows);
    clear();
    font.print(40, 40, "%s", letter);
    const Ink ink = ink_in(screen());
    ASSERT_TRUE(ink.any());
    EXPECT_NEAR(width, ink.right - ink.left + 1, 2);
    EXPECT_NEAR(rows, ink.bottom - ink.top + 1, 2);
    EXPECT_NEAR(40 + face->glyph->bitmap_left, ink.left, 1) << "the bitmap stands at its left bearing";
    // Texel for pixel: each bitmap pixel shows at its place from the baseline
    // (40 + 40 pixels from the top) and the left bearing, the white letter
    // blended by its coverage over black (so the square of the coverage).
    const std::vector<unsigned char> red = screen();
    const int left = 40 + face->glyph->bitmap_left, top = 80 - face->glyph->bitmap_top;
    int worst = 0;
    for (int y = 0; y < rows; ++y)
      for (int x = 0; x < width; ++x) {
        const int coverage = face->glyph->bitmap.buffer[y * face->glyph->bitmap.pitch + x];
        const int want = coverage * coverage / 255;
        worst = std::max(worst, std::abs(red[(top + y) * kWidth + left + x] - want));
      }
    EXPECT_LE(worst, 8) << "the largest difference from the bitmap";
  }
  font.release();
}

TEST_F(TextureFontGl, FontThatTookTheGlyphsPrintsTheSameAfterTheOtherIsGone) {
  TextureFont* original = new TextureFont;
  original->load(kFontFile, 20u);
  original->print(5, 5, "Nová hra %d", 12);
  const std::vector<unsigned char> before = screen();
  TextureFont label;
  label.take_glyphs(original->height, original->glyph_textures, original->list_base);
  delete original;
  clear();
  label.print(5, 5, "Nová hra %d", 12);
  EXPECT_TRUE(ink_in(before).any());
  EXPECT_EQ(before, screen());
  label.release();
}

TEST(TextureFontFatal, UnreadableFontFileEndsTheProgram) {
  test_support::TempDir dir;
  test_support::write_file(dir.file("bad.ttf"), "no font here");
  std::filesystem::create_directory(dir.file("folder.ttf"));  // a folder is a file that cannot be opened
  for (const char* file : {"missing.ttf", "bad.ttf", "folder.ttf"}) {
    const auto result = test_support::run_child(test_support::child_program("child_font"), {file}, dir.path(),
                                                {{"DRAVIK_MESSAGE_BOX", "ok"}});
    EXPECT_EQ(1, result.exit_status) << file << "\n" << result.output;
    EXPECT_EQ(std::string::npos, result.output.find("not reached"));
    EXPECT_NE(std::string::npos,
              test_support::read_file(dir.file("cerr.txt"))
                  .find(std::string("  6 :error konec(1) T :FT_New_Face failed (there is probably a problem with your "
                                    "font file) L :") +
                        file + "\n"))
        << file;
  }
}

// --- the outline font ---------------------------------------------------------

TEST(OutlineFontReveal, OneCharacterShowsAtOnce) {
  OutlineFont font;
  const OutlineFont::RevealFrame first = font.next_reveal_frame(1);
  EXPECT_EQ(1, first.visible);
  EXPECT_EQ(0, font.step_delay) << "the animation is complete at once";
  std::vector<int> z;
  for (int frame = 0; frame < 20; ++frame) z.push_back(font.next_reveal_frame(1).newest_z);
  EXPECT_EQ(-14, z.front()) << "it still flies in";
  EXPECT_EQ(0, z.back()) << "and settles at z 0";
}

TEST(OutlineFontReveal, FourCharactersOneEverySixteenFrames) {
  OutlineFont font;
  std::vector<OutlineFont::RevealFrame> frames;
  for (int frame = 0; frame < 200; ++frame) frames.push_back(font.next_reveal_frame(4));
  const int expected_first_frame[] = {1, 17, 33, 49};  // 1-based frame where n + 1 characters show
  for (int n = 0; n < 4; ++n) {
    EXPECT_EQ(n + 1, frames[expected_first_frame[n] - 1].visible) << n;
    if (n > 0) {
      EXPECT_EQ(n, frames[expected_first_frame[n] - 2].visible) << n;
    }
  }
  for (int i = 0; i < 16; ++i) EXPECT_EQ(-15 + i, frames[16 + i].newest_z) << "the second flies in from -15 to 0";
  EXPECT_EQ(3, font.cycles) << "the animation stops after 3 steps";
  EXPECT_EQ(0, font.step_delay);
  EXPECT_EQ(4, frames.back().visible);
  for (int i = 100; i < 200; ++i) EXPECT_EQ(0, frames[i].newest_z) << i;
}

TEST(OutlineFontReveal, NullTextChangesNothing) {
  OutlineFont font;
  font.draw(nullptr);
  EXPECT_EQ(0, font.cycles);
  EXPECT_EQ(0, font.frame_counter);
  EXPECT_EQ(-15, font.z_offset);
}

TEST(OutlineFontFace, UnknownFaceFallsBackToABoldSansFace) {
  platform::LogicalFont font;
  font.weight = platform::FW_BOLD;
  font.face = "Wingdings";
  const std::string file = platform::resolve_font_file(font);
  ASSERT_FALSE(file.empty());
  FT_Library library;
  ASSERT_EQ(0, FT_Init_FreeType(&library));
  FT_Face face;
  ASSERT_EQ(0, FT_New_Face(library, file.c_str(), 0, &face));
  EXPECT_TRUE(face->style_flags & FT_STYLE_FLAG_BOLD) << file;
  EXPECT_FALSE(face->style_flags & FT_STYLE_FLAG_ITALIC) << file;
  EXPECT_NE(std::string::npos, std::string(face->family_name).find("Sans")) << face->family_name;
  FT_Done_Face(face);
  FT_Done_FreeType(library);

  font.face = "DejaVu Serif";
  font.weight = platform::FW_NORMAL;
  EXPECT_EQ("DejaVu Serif", platform::font_family_of(platform::resolve_font_file(font))) << "a known face is kept";
}

// Drawn through draw, a character shows in its texture's colour, lit by
// nothing but white, and the texture and its coordinate generation are off
// again afterwards.
TEST_F(OutlineFontGl, DrawnTextTakesItsTexturesColour) {
  OutlineFont font;
  font.create(nullptr);
  font.texture = test_support::make_rgb_texture(1, 1, {200, 120, 40});
  glBindTexture(GL_TEXTURE_2D, 0);                         // draw binds it
  glTexGeni(GL_S, GL_TEXTURE_GEN_MODE, GL_OBJECT_LINEAR);  // the caller's mode
  glTexGeni(GL_T, GL_TEXTURE_GEN_MODE, GL_OBJECT_LINEAR);
  glMatrixMode(GL_PROJECTION);
  glLoadIdentity();
  glOrtho(-0.2, 1.133, -0.2, 0.8, -20, 20);  // deep enough for the newest character's z of -15
  glMatrixMode(GL_MODELVIEW);
  glLoadIdentity();
  font.draw("I");
  const std::vector<unsigned char> rgb = gl->read_rgb();
  int inked = 0;
  for (std::size_t i = 0; i < rgb.size(); i += 3) {
    if (rgb[i] == 0 && rgb[i + 1] == 0 && rgb[i + 2] == 0) continue;
    ++inked;
    EXPECT_NEAR(rgb[i], 200, 2) << i / 3;
    EXPECT_NEAR(rgb[i + 1], 120, 2) << i / 3;
    EXPECT_NEAR(rgb[i + 2], 40, 2) << i / 3;
    if (::testing::Test::HasFailure()) break;
  }
  EXPECT_GT(inked, 1000) << "the I is drawn";
  EXPECT_FALSE(glIsEnabled(GL_TEXTURE_2D));
  EXPECT_FALSE(glIsEnabled(GL_TEXTURE_GEN_S));
  EXPECT_FALSE(glIsEnabled(GL_TEXTURE_GEN_T));
  glDeleteTextures(1, &font.texture);
  font.texture = 0;
}

TEST_F(OutlineFontGl, GlyphsAreFilledExtrudedAndAdvance) {
  OutlineFont font;
  font.create(nullptr);
  ASSERT_NE(0u, font.list_base);
  for (unsigned c : {unsigned('0'), unsigned(':'), unsigned('9'), 255u - 1})
    EXPECT_TRUE(glIsList(font.list_base + c)) << c;

  // Front view: one em spans the window's height.
  glMatrixMode(GL_PROJECTION);
  glLoadIdentity();
  glOrtho(-0.2, 1.133, -0.2, 0.8, -5, 5);  // 320 x 240 pixels, square
  glMatrixMode(GL_MODELVIEW);
  glLoadIdentity();
  glCallList(font.list_base + 'I');
  GLfloat matrix[16];
  glGetFloatv(GL_MODELVIEW_MATRIX, matrix);
  EXPECT_GT(matrix[12], 0.2f) << "the list ends with the advance";
  EXPECT_LT(matrix[12], 0.6f);
  const Ink ink = ink_in(screen());
  ASSERT_TRUE(ink.any());
  EXPECT_GT(ink.bottom - ink.top, 120) << "a capital I is about 0.73 em tall";

  // Side view (turned a quarter about y): z 0 .. -0.2 becomes x 0 .. -0.2, so
  // the extruded glyph stands 0.2 em (48 pixels) wide, filled by its walls.
  // The view reaches 0.5 em behind the face, so a deeper glyph would show.
  clear();
  glMatrixMode(GL_PROJECTION);
  glLoadIdentity();
  glOrtho(-0.5, 0.833, -0.2, 0.8, -5, 5);
  glMatrixMode(GL_MODELVIEW);
  glLoadIdentity();
  glRotatef(90, 0, 1, 0);
  glCallList(font.list_base + '0');
  const std::vector<unsigned char> side = screen();
  const Ink edge_on = ink_in(side);
  ASSERT_TRUE(edge_on.any());
  EXPECT_NEAR(72, edge_on.left, 2) << "the back face, 0.2 em behind";
  EXPECT_NEAR(120, edge_on.right, 2) << "the front face";
  const int middle_row = (edge_on.top + edge_on.bottom) / 2;
  for (int x = edge_on.left + 4; x < edge_on.right - 4; ++x)
    EXPECT_GE(side[(edge_on.top + 2) * kWidth + x], 128) << "wall at the top, x " << x;
  EXPECT_GE(side[middle_row * kWidth + (edge_on.left + edge_on.right) / 2], 128)
      << "the outer wall of the 0 faces the viewer";
  font.texture = 0;
}
