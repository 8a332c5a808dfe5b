// The texture store: its pure rules (power-of-two sizes, colour key, filter and
// format tables), handles, loading into real GL textures, screenshots, its log,
// and the fatal reports of files it cannot read (in a child process).
#include <FreeImage.h>
#include <GL/gl.h>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <climits>
#include <cstring>
#include <filesystem>
#include <functional>
#include <vector>

#include "engine/render/texture_store.h"
#include "tests/support/gl_test.h"
#include "tests/support/test_support.h"

using test_support::TempDir;

namespace {

// Colour of one picture pixel in red, green, blue order; write_image stores it through the FI_RGBA
// offsets, so it lands in whatever byte order the image library uses.
struct Rgb {
  unsigned char r, g, b;
};

// Writes a 24-bit image; colour(x, y) with y counted from the top of the picture.
void write_image(const std::string& path, int width, int height, const std::function<Rgb(int, int)>& colour,
                 FREE_IMAGE_FORMAT format = FIF_BMP, int flags = 0) {
  // A 24-bit bitmap with no colour masks, so each scanline holds three bytes per pixel and pixel x
  // starts at byte 3 * x.
  FIBITMAP* bitmap = FreeImage_Allocate(width, height, 24, 0, 0, 0);
  for (int y = 0; y < height; ++y) {
    BYTE* line = FreeImage_GetScanLine(bitmap, height - 1 - y);  // scanline 0 is the bottom row
    for (int x = 0; x < width; ++x) {
      const Rgb c = colour(x, y);
      line[3 * x + FI_RGBA_RED] = c.r;
      line[3 * x + FI_RGBA_GREEN] = c.g;
      line[3 * x + FI_RGBA_BLUE] = c.b;
    }
  }
  // An ASSERT in a void helper returns only from the helper on failure; the calling test goes on,
  // with the failure already recorded.
  ASSERT_TRUE(FreeImage_Save(format, bitmap, path.c_str(), flags));
  FreeImage_Unload(bitmap);
}

// A uniform colour far from the default green key, so no pixel of a picture drawn with it is ever
// made transparent.
Rgb plain(int, int) { return {10, 20, 30}; }

// The error log opened "cerr.txt" in the folder the program started in.
const std::string start_folder = [] {
  char buffer[4096] = "";
  // getcwd returns null when the path does not fit the 4096-byte buffer or cannot be read; the
  // start folder is then taken as ".".
  return std::string(getcwd(buffer, sizeof(buffer)) ? buffer : ".");
}();

// GL fixture for the store tests; the size given to GlTest matches the 1280 by 1024 viewport the
// screenshot tests draw into, and each test gets its own TempDir.
class TextureStoreGl : public test_support::GlTest {
 protected:
  TextureStoreGl() : GlTest(1280, 1024) {}

  // Level-0 texels as read back from GL, four bytes per texel in RGBA order, row 0 being the first
  // row GL stores.
  struct Texels {
    int width = 0;
    int height = 0;
    std::vector<unsigned char> rgba;
    // A texel starts at byte (row * width + x) * 4; in a 512-wide texture, at(3, 2) starts at byte
    // (2 * 512 + 3) * 4 = 4108.
    const unsigned char* at(int x, int row) const { return &rgba[(static_cast<std::size_t>(row) * width + x) * 4]; }
  };
  // Binds the texture, asks for its level-0 size and copies that level out as RGBA bytes; RGBA
  // rows are always a multiple of four bytes, so the default pack alignment leaves no gaps. The
  // texture stays bound afterwards.
  static Texels read_texture(GLuint name) {
    Texels t;
    glBindTexture(GL_TEXTURE_2D, name);
    glGetTexLevelParameteriv(GL_TEXTURE_2D, 0, GL_TEXTURE_WIDTH, &t.width);
    glGetTexLevelParameteriv(GL_TEXTURE_2D, 0, GL_TEXTURE_HEIGHT, &t.height);
    t.rgba.resize(static_cast<std::size_t>(t.width) * t.height * 4);
    glGetTexImage(GL_TEXTURE_2D, 0, GL_RGBA, GL_UNSIGNED_BYTE, t.rgba.data());
    return t;
  }

  // Per-test temporary folder; the store's logs are read back from its Data/Log folder.
  TempDir dir;
};

}  // namespace

// The cases show the rule: an exact power of two above 1 gives 0 (the side keeps its size), 1
// gives 1, zero and negatives give 0, and any other value goes to the nearer power, a tie going
// down: 6 lies 2 from 4 and 2 from 8 and gives 4, while 800 lies 224 from 1024 but 288 from 512
// and gives 1024.
TEST(TextureStoreRules, NearestPowerOfTwo) {
  // clang-format off
  const std::pair<int, int> cases[] = {{0, 0},   {1, 1},   {2, 0},     {3, 2},   {5, 4},    {6, 4},   {7, 8},
                                       {256, 0}, {480, 512}, {640, 512}, {800, 1024}, {-4, 0}, {12, 8}, {1024, 0},
                                       // above 2^30 the next power does not fit an int: the largest one that does
                                       {1 << 30, 0}, {(1 << 30) + 1, 1 << 30}, {INT_MAX, 1 << 30}};
  // clang-format on
  for (const auto& [n, expected] : cases) EXPECT_EQ(expected, nearest_power_of_two(n)) << n;
}

TEST(TextureStoreRules, ColourKeyOverATwoPixelRow) {
  // Source pixels are blue, green, red; the second one is near the green key.
  const unsigned char source[] = {0, 255, 0, /* exact key */ 0, 250, 5 /* red 5, green 250 */};
  struct Case {
    unsigned char tolerance;
    unsigned char second_alpha;
  };
  // The second pixel differs from the key by 5 in red and 5 in green, so it turns transparent only
  // once the tolerance reaches 5: tolerances 0 and 4 leave it opaque, 5 and 10 clear it, which
  // shows the bound is inclusive.
  for (const Case& c : {Case{0, 255}, Case{10, 0}, Case{4, 255}, Case{5, 0}}) {
    // Zeroed so that the eight output bytes, two RGBA pixels, start from known values.
    unsigned char rgba[8] = {};
    key_row_to_rgba(source, 3, 2, ColorKey{0, 255, 0, c.tolerance}, rgba);
    // The exact key matches at every tolerance, 0 included.
    EXPECT_EQ(0, rgba[3]) << "the exact key is transparent at tolerance " << int(c.tolerance);
    EXPECT_EQ(c.second_alpha, rgba[7]) << "tolerance " << int(c.tolerance);
    const unsigned char expected_rgb[] = {0, 255, 0, 5, 250, 0};
    // Output order is red, green, blue, alpha, the reverse of the source's blue, green, red.
    EXPECT_EQ(0, std::memcmp(expected_rgb, rgba, 3));
    EXPECT_EQ(0, std::memcmp(expected_rgb + 3, rgba + 4, 3)) << "red and blue swap into place";
  }
}

// Source pixels lie 4 bytes apart here; their fourth byte never reaches the output, whose alpha
// comes from the key test alone: the magenta first pixel gets 0 and the second gets 255 although
// its source alpha is 0.
TEST(TextureStoreRules, ColourKeyReadsAtThePixelStepAndIgnoresSourceAlpha) {
  const unsigned char source[] = {255, 0, 255, 7, 1, 2, 3, 0};  // 32-bit: blue, green, red, alpha
  unsigned char rgba[8] = {};
  key_row_to_rgba(source, 4, 2, ColorKey{255, 0, 255, 0}, rgba);
  const unsigned char expected[] = {255, 0, 255, 0, 3, 2, 1, 255};
  EXPECT_EQ(0, std::memcmp(expected, rgba, 8));
}

TEST(TextureStoreRules, ColourKeyOverLongRowsFollowsThePerChannelRule) {
  // Rows of both pixel steps with key pixels at the start, middle and end, and
  // neighbours that differ from the key in one byte only (the word compare
  // must look at exactly the pixel's three colour bytes).
  struct Case {
    ColorKey key;
    int step;
  };
  // The last case asks for green 256: the byte written for it wraps to 0, which lies outside 256
  // plus or minus 0, so the reference rule below expects every pixel, the key pixels too, to stay
  // opaque.
  const Case cases[] = {{{0, 255, 0, 0}, 3},   {{0, 255, 0, 0}, 4}, {{255, 0, 255, 0}, 3},
                        {{255, 0, 255, 0}, 4}, {{0, 255, 0, 3}, 3}, {{0, 256, 0, 0}, 3}};
  constexpr int kPixels = 11;
  for (const Case& c : cases) {
    std::vector<unsigned char> source(kPixels * c.step);
    for (int x = 0; x < kPixels; ++x) {
      unsigned char* p = &source[x * c.step];
      // Key pixels sit at the first, middle and last position, covering the start, the inside and
      // the tail of a row.
      const bool keyed = x == 0 || x == 5 || x == kPixels - 1;
      p[0] = static_cast<unsigned char>(c.key.b);
      p[1] = static_cast<unsigned char>(c.key.g);
      p[2] = static_cast<unsigned char>(c.key.r);
      // Flips one bit in one colour byte; the byte cycles through blue, green, red and the bit
      // through 0 to 7, so x = 1 changes green by 2 and x = 2 changes red by 4. With tolerance 3
      // the first still counts as keyed and the second does not.
      if (!keyed) p[x % 3] ^= static_cast<unsigned char>(1 << (x % 8));
      if (c.step == 4) p[3] = static_cast<unsigned char>(0x40 + x);  // source alpha, never read
    }
    // Prefilled with 0xAA so that any output byte the function leaves unwritten shows up as a
    // mismatch.
    std::vector<unsigned char> rgba(kPixels * 4, 0xAA);
    key_row_to_rgba(source.data(), c.step, kPixels, c.key, rgba.data());
    for (int x = 0; x < kPixels; ++x) {
      const unsigned char* p = &source[x * c.step];
      // The per-channel rule the function must agree with: a channel is near when it lies within
      // the key value plus or minus the tolerance, bounds included, and a pixel is transparent
      // only when red, green and blue are all near.
      const auto near = [&](int value, int key) {
        return value >= key - c.key.tolerance && value <= key + c.key.tolerance;
      };
      const bool transparent = near(p[2], c.key.r) && near(p[1], c.key.g) && near(p[0], c.key.b);
      const unsigned char expected[] = {p[2], p[1], p[0], static_cast<unsigned char>(transparent ? 0 : 255)};
      EXPECT_EQ(0, std::memcmp(expected, &rgba[x * 4], 4))
          << "pixel " << x << " step " << c.step << " key g " << c.key.g << " tolerance " << int(c.key.tolerance);
    }
  }
}

TEST(TextureStoreRules, FilterTable) {
  struct Case {
    int filter;
    GLint min_filter;
    GLint mag_filter;
    bool mipmaps;
  };
  // From the cases: 0 and 0x11 give nearest filtering both ways, 0x1100 and 0x1111 linear both
  // ways; 0x100000 alone changes nothing, while 0x101000 gives linear minification with nearest
  // magnification. Only 0x10100, 0x101100 and 0x111100 ask for mipmaps, the first with
  // nearest-nearest mipmap minification, the other two with linear-linear.
  const Case cases[] = {
      {0, GL_NEAREST, GL_NEAREST, false},
      {0x11, GL_NEAREST, GL_NEAREST, false},
      {0x1100, GL_LINEAR, GL_LINEAR, false},
      {0x1111, GL_LINEAR, GL_LINEAR, false},
      {0x10100, GL_NEAREST_MIPMAP_NEAREST, GL_LINEAR, true},
      {0x100000, GL_NEAREST, GL_NEAREST, false},
      {0x101000, GL_LINEAR, GL_NEAREST, false},
      {0x101100, GL_LINEAR_MIPMAP_LINEAR, GL_LINEAR, true},
      {0x111100, GL_LINEAR_MIPMAP_LINEAR, GL_LINEAR, true},
  };
  for (const Case& c : cases) {
    const TextureFilters f = texture_filters_for(c.filter);
    EXPECT_EQ(c.min_filter, f.min_filter) << std::hex << c.filter;
    EXPECT_EQ(c.mag_filter, f.mag_filter) << std::hex << c.filter;
    EXPECT_EQ(c.mipmaps, f.mipmaps) << std::hex << c.filter;
  }
}

TEST(TextureStoreRules, ImageAndScreenshotFormatTables) {
  // Extensions are looked up exactly: only the lower-case names listed map to a format, so "BMP",
  // "png" and the empty string give -1.
  const std::pair<const char*, int> images[] = {
      {"bmp", FIF_BMP}, {"jpg", FIF_JPEG}, {"jpeg", FIF_JPEG}, {"tga", FIF_TARGA}, {"pcx", FIF_PCX},
      {"gif", FIF_GIF}, {"ico", FIF_ICO},  {"png", -1},        {"", -1},           {"BMP", -1}};
  for (const auto& [extension, format] : images) EXPECT_EQ(format, image_format_for(extension)) << extension;

  struct Shot {
    int format, type, flags;
  };
  // Formats 0 and 1 save BMP with flags 0 and 1, formats 2 to 6 save JPEG with flags 0x80 to
  // 0x800, and any other number, such as 7 or -1, falls back to JPEG with flags 0.
  const Shot shots[] = {{0, FIF_BMP, 0},      {1, FIF_BMP, 1},      {2, FIF_JPEG, 0x80},
                        {3, FIF_JPEG, 0x100}, {4, FIF_JPEG, 0x200}, {5, FIF_JPEG, 0x400},
                        {6, FIF_JPEG, 0x800}, {7, FIF_JPEG, 0},     {-1, FIF_JPEG, 0}};
  for (const Shot& s : shots) {
    EXPECT_EQ(s.type, screenshot_format_for(s.format).file_type) << s.format;
    EXPECT_EQ(s.flags, screenshot_format_for(s.format).save_flags) << s.format;
  }
}

TEST(TextureStoreHandles, RequestsSameNameCaseAndEmpty) {
  TempDir dir;
  TextureStore store;
  EXPECT_EQ(0, store.add_texture("Data/Gfx/a.bmp", 0x1100, false));
  // The key is set after the first request and before the second, so the two entries show which
  // key each request captured.
  store.key_r = 10;  // a key of four different values, none of them a default
  store.key_g = 20;
  store.key_b = 30;
  store.key_tolerance = 9;
  EXPECT_EQ(1, store.add_texture("Data/Gfx/b.bmp", 0x11, true));
  // A repeated name returns the existing handle without adding an entry or changing it; the 0x11
  // filter asked for here is dropped.
  EXPECT_EQ(0, store.add_texture("Data/Gfx/a.bmp", 0x11, false)) << "same name, same handle";
  EXPECT_EQ(2, store.add_texture("Data/Gfx/A.bmp", 0x1100, false)) << "names are case-sensitive";
  // An empty name is refused with -1 and takes no handle, so the next handle stays 3.
  EXPECT_EQ(-1, store.add_texture("", 0x1100, false));
  ASSERT_EQ(3u, store.get_entries().size());
  EXPECT_EQ(3, store.get_next_handle());
  const TextureEntry& first = store.get_entries()[0];
  EXPECT_EQ(0x1100, first.filter) << "the earlier request keeps its filter";
  EXPECT_EQ((std::vector<int>{0, 255, 0, 0}),
            (std::vector<int>{first.key_r, first.key_g, first.key_b, first.key_tolerance}))
      << "and its key, the default green";
  const TextureEntry& second = store.get_entries()[1];
  EXPECT_EQ(0x11, second.filter);
  EXPECT_EQ("Data/Gfx/b.bmp", second.file_name);
  EXPECT_EQ((std::vector<int>{10, 20, 30, 9}),
            (std::vector<int>{second.key_r, second.key_g, second.key_b, second.key_tolerance}));
  EXPECT_TRUE(second.used);
  EXPECT_FALSE(second.loaded);
  // Handles outside 0 to 2 name no entry and give GL name 0.
  for (int handle : {-1, 3, 100}) EXPECT_EQ(0u, store.gl_id(handle)) << handle;
}

TEST(TextureStoreHandles, LogsAreNumberedPerStore) {
  TempDir dir;
  // texture_store_count is global and grows by one per store built here, so the expected names are
  // taken relative to its value before these two.
  const int before = texture_store_count;
  TextureStore first;
  TextureStore second;
  EXPECT_EQ("GfxLog" + std::to_string(before) + ".txt", first.get_log().get_name());
  EXPECT_EQ("GfxLog" + std::to_string(before + 1) + ".txt", second.get_log().get_name());
  EXPECT_EQ(before + 2, texture_store_count);
}

TEST_F(TextureStoreGl, PicturesBecomePowerOfTwoTexturesWithTheBottomRowFirst) {
  // Top row red, bottom row blue, the rest grey on the left half and light on the right.
  auto rows = [](int width, int height) {
    return [width, height](int x, int y) {
      return y == 0            ? Rgb{255, 0, 0}
             : y == height - 1 ? Rgb{0, 0, 255}
             : x < width / 2   ? Rgb{90, 90, 90}
                               : Rgb{200, 200, 200};
    };
  };
  // Sides chosen so that rounding goes up (480 to 512, 100 to 128, 800 to 1024), down (640 and 600
  // to 512) or not at all (256, and 1, which the rule maps to itself).
  write_image("wide.bmp", 640, 480, rows(640, 480));
  write_image("square.bmp", 256, 256, rows(256, 256));
  write_image("dot.bmp", 1, 1, plain);
  write_image("big.bmp", 800, 600, rows(800, 600));
  write_image("strip.bmp", 256, 100, rows(256, 100));
  TextureStore store;
  const int wide = store.add_texture("wide.bmp", 0x11, false);
  const int square = store.add_texture("square.bmp", 0x11, false);
  const int dot = store.add_texture("dot.bmp", 0x11, false);
  const int big = store.add_texture("big.bmp", 0x11, false);
  const int strip = store.add_texture("strip.bmp", 0x11, false);
  // false loads without the emptying that a true argument performs, as the forced-load test shows.
  EXPECT_TRUE(store.load_all(false));

  struct Case {
    int handle, width, height;
  };
  // Each side is rounded on its own; a side that is a power of two keeps its size.
  for (const Case& c :
       {Case{wide, 512, 512}, Case{square, 256, 256}, Case{dot, 1, 1}, Case{big, 1024, 512}, Case{strip, 256, 128}}) {
    SCOPED_TRACE(c.handle);
    ASSERT_NE(0u, store.gl_id(c.handle));
    const Texels t = read_texture(store.gl_id(c.handle));
    ASSERT_EQ(c.width, t.width);
    ASSERT_EQ(c.height, t.height);
    // The pictures hold no pure green, so the default key clears nothing and the first texel is
    // fully opaque.
    EXPECT_EQ(255, t.at(0, 0)[3]);
    // The 1 by 1 picture has no separate top and bottom rows, so its colour checks are skipped.
    if (c.handle == dot) continue;
    // Scaled or not, the picture stands upright and whole: blue at the bottom
    // (the first texture row), red at the top, across the whole width.
    for (int x : {0, c.width / 2, c.width - 1}) {
      SCOPED_TRACE(x);
      const unsigned char* bottom = t.at(x, 0);
      const unsigned char* top = t.at(x, c.height - 1);
      // Loose bounds allow for the blending that scaling does at the edge rows.
      EXPECT_GT(bottom[2], 150);
      EXPECT_LT(bottom[0], 100);
      EXPECT_GT(top[0], 150);
      EXPECT_LT(top[2], 100);
    }
    for (int row : {c.height / 4, c.height / 2, 3 * c.height / 4}) {
      SCOPED_TRACE(row);
      // Sampling a quarter and three quarters across stays away from the boundary between the two
      // greys; the margin of 2 allows for scaling.
      EXPECT_NEAR(90, t.at(c.width / 4, row)[0], 2);
      EXPECT_NEAR(200, t.at(3 * c.width / 4, row)[0], 2);
    }
  }
  const Texels t = read_texture(store.gl_id(square));
  EXPECT_EQ(0, t.at(5, 0)[0]) << "texture row 0 is the picture's bottom row (blue)";
  EXPECT_EQ(255, t.at(5, 0)[2]);
  EXPECT_EQ(255, t.at(5, 255)[0]) << "the last texture row is the top row (red)";
  // Bytes are counted as width * height * 4 of each source picture, not of its rounded texture:
  // wide alone adds 640 * 480 * 4 = 1228800, logged as 1228.800000 kb.
  EXPECT_EQ((640 * 480 + 256 * 256 + 1 + 800 * 600 + 256 * 100) * 4, store.get_total_bytes())
      << "measured before scaling";

  const std::string log = test_support::read_file(dir.file("Data/Log/" + store.get_log().get_name()));
  // The " ScaleW : 1" block comes from the 1 by 1 picture, for which the rounding rule returns 1
  // rather than 0.
  for (const char* line :
       {"--------------------------------\n", "Image Name : wide.bmp\n", "Image Memory : 1228.800000 kb\n",
        " Width : 640 \n Height : 480 \n Bpp : 32 \n Filter : 0x11\n", " ScaleW : 512\n ScaleH : 512\n",
        " ScaleW : 1\n ScaleH : 1\n", "Image loading : "})
    EXPECT_NE(std::string::npos, log.find(line)) << line;
  EXPECT_NE(std::string::npos, log.find(" ScaleW : 1024\n ScaleH : 512\n"));
  EXPECT_NE(std::string::npos, log.find(" ScaleW : 256\n ScaleH : 128\n"));
  EXPECT_NE(std::string::npos, log.find("Image Id : " + std::to_string(store.gl_id(wide)) + " \n"));

  // One unscaled picture's lines, in their order.
  const std::vector<std::string> lines = test_support::read_lines(dir.file("Data/Log/" + store.get_log().get_name()));
  // square.bmp needs no rounding, so its block has no ScaleW and ScaleH lines and the Image Id
  // line follows the Filter line directly.
  const auto name_line = std::find(lines.begin(), lines.end(), "Image Name : square.bmp");
  ASSERT_NE(lines.end(), name_line);
  ASSERT_GE(lines.end() - name_line, 9);
  ASSERT_GE(name_line - lines.begin(), 1);
  const std::vector<std::string> expected = {"--------------------------------",
                                             "Image Name : square.bmp",
                                             "Image Memory : 262.144000 kb",
                                             " Width : 256 ",
                                             " Height : 256 ",
                                             " Bpp : 32 ",
                                             " Filter : 0x11",
                                             "Image Id : " + std::to_string(store.gl_id(square)) + " "};
  // The eight lines run from the dashes before the name to the Image Id line; 256 * 256 * 4 =
  // 262144 bytes gives 262.144000 kb.
  EXPECT_EQ(expected, std::vector<std::string>(name_line - 1, name_line + 7));
  const std::string& time_line = name_line[7];
  EXPECT_EQ(0u, time_line.rfind("Image loading : ", 0)) << time_line;
  // The loading time varies from run to run, so only the start and the trailing "s " of its line
  // are compared.
  EXPECT_EQ("s ", time_line.substr(time_line.size() - 2)) << time_line;
  EXPECT_EQ("--------------------------------", name_line[8]) << "the next picture follows";
}

TEST_F(TextureStoreGl, ColourKeyMakesMatchingPixelsTransparent) {
  write_image("keyed.bmp", 4, 4, [](int x, int) {
    return x == 0 ? Rgb{0, 255, 0} : x == 1 ? Rgb{5, 250, 0} : x == 2 ? Rgb{255, 0, 255} : Rgb{1, 2, 3};
  });
  TextureStore store;
  const int green_exact = store.add_texture("keyed.bmp", 0x11, false);
  // The new key affects only requests made after it; keyed.bmp keeps the exact default green with
  // tolerance 0.
  store.set_color_key(0, 255, 0, 10);
  write_image("keyed2.bmp", 4, 4, [](int x, int) { return x == 1 ? Rgb{5, 250, 0} : Rgb{1, 2, 3}; });
  const int green_loose = store.add_texture("keyed2.bmp", 0x11, false);
  store.load_all(false);
  const Texels exact = read_texture(store.gl_id(green_exact));
  // Every row of these pictures repeats the same columns, so row 1 stands for all; x = 0 is pure
  // green, x = 1, at (5, 250, 0), misses an exact key, and magenta and (1, 2, 3) never match.
  EXPECT_EQ(0, exact.at(0, 1)[3]);
  EXPECT_EQ(255, exact.at(1, 1)[3]);
  EXPECT_EQ(255, exact.at(2, 1)[3]);
  EXPECT_EQ(255, exact.at(3, 1)[3]);
  const Texels loose = read_texture(store.gl_id(green_loose));
  // With tolerance 10 the pixel 5 off in red and in green becomes transparent, while (1, 2, 3)
  // stays opaque.
  EXPECT_EQ(0, loose.at(1, 2)[3]);
  EXPECT_EQ(255, loose.at(0, 2)[3]);
}

TEST_F(TextureStoreGl, PalettedAndJpegFilesLoad) {
  // An 8-bit paletted BMP: index 1 (red) on the top half, index 2 (blue) below.
  FIBITMAP* paletted = FreeImage_Allocate(8, 8, 8, 0, 0, 0);
  RGBQUAD* palette = FreeImage_GetPalette(paletted);
  palette[1].rgbRed = 255;
  palette[1].rgbGreen = palette[1].rgbBlue = 0;
  palette[2].rgbBlue = 255;
  palette[2].rgbRed = palette[2].rgbGreen = 0;
  // Scanline 0 is the picture's bottom row, so scanlines 0 to 3 take index 2 (blue) and 4 to 7
  // take index 1 (red).
  for (int y = 0; y < 8; ++y) std::memset(FreeImage_GetScanLine(paletted, y), y < 4 ? 2 : 1, 8);
  ASSERT_TRUE(FreeImage_Save(FIF_BMP, paletted, "paletted.bmp", 0));
  FreeImage_Unload(paletted);
  // The upper-case extension still has to load as JPEG, although the format table itself accepts
  // only lower-case names.
  write_image(
      "X.JPG", 16, 16,
      [](int, int) {
        return Rgb{200, 40, 40};
      },
      FIF_JPEG, JPEG_QUALITYSUPERB);

  TextureStore store;
  const int bmp = store.add_texture("paletted.bmp", 0x11, false);
  const int jpg = store.add_texture("X.JPG", 0x11, false);
  store.load_all(false);
  const Texels p = read_texture(store.gl_id(bmp));
  ASSERT_EQ(8, p.width);
  for (int x = 0; x < 8; ++x) {
    EXPECT_EQ(0, p.at(x, 0)[0]) << x;
    EXPECT_EQ(255, p.at(x, 0)[2]) << "bottom rows blue";
    EXPECT_EQ(255, p.at(x, 7)[0]) << "top rows red";
    EXPECT_EQ(0, p.at(x, 7)[2]);
    EXPECT_EQ(255, p.at(x, 7)[3]);
  }
  const Texels j = read_texture(store.gl_id(jpg));
  ASSERT_EQ(16, j.width);
  // JPEG is lossy, so the flat colour is expected back only within 6.
  EXPECT_NEAR(200, j.at(8, 8)[0], 6);
  EXPECT_NEAR(40, j.at(8, 8)[1], 6);
}

TEST_F(TextureStoreGl, FilterFlagsReachTheTexture) {
  write_image("f.bmp", 8, 8, plain);
  const std::pair<int, std::pair<GLint, GLint>> cases[] = {
      {0, {GL_NEAREST, GL_NEAREST}},
      {0x1111, {GL_LINEAR, GL_LINEAR}},
      {0x10100, {GL_NEAREST_MIPMAP_NEAREST, GL_LINEAR}},
      {0x101100, {GL_LINEAR_MIPMAP_LINEAR, GL_LINEAR}},
  };
  for (const auto& [filter, expected] : cases) {
    TextureStore store;
    store.add_texture("f.bmp", filter, false);
    store.load_all(false);
    // Each store is new, so its only texture has handle 0.
    glBindTexture(GL_TEXTURE_2D, store.gl_id(0));
    GLint min_filter = 0, mag_filter = 0, level1_width = 0;
    glGetTexParameteriv(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, &min_filter);
    glGetTexParameteriv(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, &mag_filter);
    // Level 1 of an 8 by 8 texture is 4 wide when mipmaps were built; GL reports width 0 for a
    // level that was never defined.
    glGetTexLevelParameteriv(GL_TEXTURE_2D, 1, GL_TEXTURE_WIDTH, &level1_width);
    EXPECT_EQ(expected.first, min_filter) << std::hex << filter;
    EXPECT_EQ(expected.second, mag_filter) << std::hex << filter;
    EXPECT_EQ(texture_filters_for(filter).mipmaps ? 4 : 0, level1_width) << "mipmaps built " << std::hex << filter;
  }
}

// The store's anisotropy reaches every texture made after it was set, and
// none made before; at 0 the driver's default (1) stays.
TEST_F(TextureStoreGl, AnisotropyReachesTheTexturesMadeAfterItIsSet) {
  write_image("a.bmp", 8, 8, plain);
  write_image("b.bmp", 8, 8, plain);
  write_image("c.bmp", 8, 8, plain);
  TextureStore store;
  // A fresh store reports anisotropy 0, which leaves the driver's value of 1 on a.bmp.
  EXPECT_EQ(0.0f, store.get_anisotropy());
  store.add_texture("a.bmp", 0x1100, false);
  store.load_all(false);
  // Set between two load_all calls: a.bmp is already a GL texture and keeps 1, while b.bmp and
  // c.bmp are created after and get 4, with and without mipmaps.
  store.set_anisotropy(4.0f);
  store.add_texture("b.bmp", 0x1100, false);
  store.add_texture("c.bmp", 0x101100, false);
  store.load_all(false);
  const float expected[] = {1.0f, 4.0f, 4.0f};
  for (int handle = 0; handle < 3; ++handle) {
    glBindTexture(GL_TEXTURE_2D, store.gl_id(handle));
    GLfloat value = 0.0f;
    glGetTexParameterfv(GL_TEXTURE_2D, GL_TEXTURE_MAX_ANISOTROPY_EXT, &value);
    EXPECT_EQ(expected[handle], value) << "texture " << handle;
  }
}

TEST_F(TextureStoreGl, DeleteAndRequestAgain) {
  write_image("a.bmp", 4, 4, plain);
  write_image("b.bmp", 4, 4, plain);
  TextureStore store;
  const int a = store.add_texture("a.bmp", 0x1100, false);
  const int b = store.add_texture("b.bmp", 0x1100, false);
  store.load_all(false);
  const GLuint a_name = store.gl_id(a);
  const GLuint b_name = store.gl_id(b);
  // Deleting frees the GL texture but keeps the entry and its recorded name.
  store.delete_texture(a);
  EXPECT_FALSE(glIsTexture(a_name));
  EXPECT_EQ(a_name, store.gl_id(a)) << "a released handle keeps its old number";
  // Handles -1 and 2 name no entry and are ignored.
  store.delete_texture(-1);
  store.delete_texture(2);

  // The released entry for a.bmp no longer matches its name, so the request appends a new entry
  // with handle 2.
  const int again = store.add_texture("a.bmp", 0x1100, false);
  EXPECT_EQ(2, again) << "a released entry no longer matches";
  // load_all loads only the entry not yet loaded; b keeps its GL name.
  store.load_all(false);
  EXPECT_NE(0u, store.gl_id(again));
  EXPECT_EQ(b_name, store.gl_id(b)) << "only the new entry was loaded";
  const std::string log = test_support::read_file(dir.file("Data/Log/" + store.get_log().get_name()));
  // Each load writes one Image Name line, so a.bmp, loaded twice, appears twice.
  std::size_t names = 0;
  for (std::size_t at = log.find("Image Name : a.bmp"); at != std::string::npos;
       at = log.find("Image Name : a.bmp", at + 1))
    ++names;
  EXPECT_EQ(2u, names);
  EXPECT_NE(std::string::npos, log.find("Delete texture s id : " + std::to_string(a_name) + " \n"));

  // The GL may hand the released name out again; deleting the old handle once
  // more, or delete_all, must not take the newer texture with it.
  const GLuint reused = store.gl_id(again);
  store.delete_texture(a);
  EXPECT_TRUE(glIsTexture(reused));
  // delete_all releases every loaded texture and starts handles and the byte count again from 0.
  store.delete_all();
  EXPECT_FALSE(glIsTexture(reused));
  EXPECT_FALSE(glIsTexture(b_name));
  EXPECT_EQ(0, store.add_texture("b.bmp", 0x1100, false)) << "handles start again at 0";
  EXPECT_EQ(0, store.get_total_bytes());
}

TEST_F(TextureStoreGl, ForcedLoadEmptiesTheStoreAndDestructorLogsTheSummary) {
  write_image("a.bmp", 4, 4, plain);
  std::string log_name;
  {
    TextureStore store;
    log_name = store.get_log().get_name();
    store.add_texture("a.bmp", 0x1100, false);
    store.load_all(false);
    // The same name returns the existing handle, so the store still holds one entry of 4 * 4 * 4 =
    // 64 bytes when the forced load runs.
    store.add_texture("a.bmp", 0x1100, false);
    // Loading with true empties the store; the log then holds " !!! Delete All(1) Texture !!! "
    // and 0.064000 kb for that one entry.
    EXPECT_TRUE(store.load_all(true));
    EXPECT_TRUE(store.get_entries().empty());
    EXPECT_EQ(0, store.get_next_handle());
  }
  // The last four lines written when the store goes out of scope are the delete-all count, now 0,
  // the total memory, the time line and "end.".
  const std::vector<std::string> lines = test_support::read_lines(dir.file("Data/Log/" + log_name));
  ASSERT_GE(lines.size(), 4u);
  EXPECT_EQ(" !!! Delete All(0) Texture !!! ", lines[lines.size() - 4]);
  EXPECT_EQ(" Complet memory : 0.000000 kb", lines[lines.size() - 3]);
  EXPECT_EQ(0u, lines[lines.size() - 2].rfind("Complet time loading: ", 0));
  EXPECT_EQ("end.", lines.back());
  EXPECT_NE(std::find(lines.begin(), lines.end(), " !!! Delete All(1) Texture !!! "), lines.end());
  EXPECT_NE(std::find(lines.begin(), lines.end(), " Complet memory : 0.064000 kb"), lines.end());
}

TEST_F(TextureStoreGl, ScreenshotOfOddWidthIsUprightAndComplete) {
  // An odd width makes each 3-byte row 3837 bytes, not a multiple of 4, so any mix-up of row
  // padding between GL and the file would skew later rows and misplace the corner colours.
  const int width = 1279;
  const int height = 1024;
  glViewport(0, 0, 1280, 1024);
  glClearColor(0, 0, 1, 1);  // blue everywhere ...
  glClear(GL_COLOR_BUFFER_BIT);
  glEnable(GL_SCISSOR_TEST);
  // GL counts rows from the bottom, so rows 1014 to 1023 are the top 10 of the 1024.
  glScissor(0, height - 10, 20, 10);  // ... red at the top left ...
  glClearColor(1, 0, 0, 1);
  glClear(GL_COLOR_BUFFER_BIT);
  // Columns 1274 to 1278 are the shot's last five; column 1279 of the 1280-wide surface lies
  // outside the 1279-wide shot.
  glScissor(width - 5, 0, 5, 5);  // ... green in the bottom-right corner of the shot
  glClearColor(0, 1, 0, 1);
  glClear(GL_COLOR_BUFFER_BIT);
  glDisable(GL_SCISSOR_TEST);
  glFinish();

  TextureStore store;
  ASSERT_TRUE(store.save_screenshot("shot.bmp", width, height, 0));
  FIBITMAP* shot = FreeImage_Load(FIF_BMP, "shot.bmp", 0);
  ASSERT_NE(shot, nullptr);
  EXPECT_EQ(static_cast<unsigned>(width), FreeImage_GetWidth(shot));
  // FreeImage rows count from the bottom, so a y counted from the top becomes row height - 1 - y.
  auto pixel = [&](int x, int y_from_top) {
    RGBQUAD c;
    FreeImage_GetPixelColor(shot, x, height - 1 - y_from_top, &c);
    return Rgb{c.rgbRed, c.rgbGreen, c.rgbBlue};
  };
  EXPECT_EQ(255, pixel(3, 3).r) << "top left red";
  EXPECT_EQ(0, pixel(3, 3).b);
  EXPECT_EQ(255, pixel(width - 1, height - 1).g) << "last column, bottom row green";
  // Column 1273 lies just left of the green block and is still blue.
  EXPECT_EQ(255, pixel(width - 6, height - 1).b);
  EXPECT_EQ(255, pixel(640, 512).b);
  EXPECT_EQ(0, pixel(640, 512).r);
  FreeImage_Unload(shot);
  EXPECT_NE(std::string::npos, test_support::read_file(dir.file("Data/Log/" + store.get_log().get_name()))
                                   .find("## Save image screenshot : shot.bmp \n"));

  // Format 4 saves a JPEG; only its width is checked here.
  EXPECT_TRUE(store.save_screenshot("shot.jpg", 64, 48, 4));
  FIBITMAP* jpeg = FreeImage_Load(FIF_JPEG, "shot.jpg", 0);
  ASSERT_NE(jpeg, nullptr);
  EXPECT_EQ(64u, FreeImage_GetWidth(jpeg));
  FreeImage_Unload(jpeg);
}

// The JPEG formats save at their own qualities: over a noisy picture each
// better quality makes a larger file; any other number saves with the
// library's default, which is the good quality of format 3.
TEST_F(TextureStoreGl, JpegScreenshotsTakeTheQualityOfTheirFormat) {
  std::vector<unsigned char> noise(256 * 256 * 3);
  // A linear congruential generator with a fixed seed, so the noise, and with it every file size,
  // is the same on each run.
  unsigned state = 12345;
  for (unsigned char& byte : noise) {
    state = state * 1103515245u + 12345u;
    byte = static_cast<unsigned char>(state >> 16);
  }
  glViewport(0, 0, 1280, 1024);
  glRasterPos2f(-1.0f, -1.0f);  // the bottom left corner in the fresh identity matrices
  glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
  // Full-detail noise makes the JPEG size track the quality closely.
  glDrawPixels(256, 256, GL_RGB, GL_UNSIGNED_BYTE, noise.data());
  glFinish();
  TextureStore store;
  std::vector<std::uintmax_t> sizes;
  // Formats 2 to 6 are the five JPEG qualities of the table; 9 lies outside it and takes the
  // fallback.
  for (int format : {2, 3, 4, 5, 6, 9}) {
    const std::string name = "q" + std::to_string(format) + ".jpg";
    ASSERT_TRUE(store.save_screenshot(name, 256, 256, format)) << format;
    FIBITMAP* jpeg = FreeImage_Load(FIF_JPEG, name.c_str(), 0);
    ASSERT_NE(jpeg, nullptr) << format;
    FreeImage_Unload(jpeg);
    sizes.push_back(std::filesystem::file_size(name));
  }
  // Sizes must fall strictly from format 2 to 6: sizes[0], of q2.jpg, is the largest and sizes[4],
  // of q6.jpg, the smallest.
  for (std::size_t i = 1; i < 5; ++i) EXPECT_GT(sizes[i - 1], sizes[i]) << "format " << i + 1 << " against " << i + 2;
  // sizes[1] is format 3 and sizes[5] format 9, so the fallback must match format 3 byte for byte.
  EXPECT_EQ(sizes[1], sizes[5]) << "the library's default is good quality";
}

TEST_F(TextureStoreGl, FailedScreenshotIsReportedAndGoesOn) {
  TextureStore store;
  // The folder does not exist, so the save fails and the report names the path as given.
  EXPECT_FALSE(store.save_screenshot("no/such/folder/shot.bmp", 16, 16, 0));
  EXPECT_NE(std::string::npos,
            test_support::read_file(start_folder + "/cerr.txt")
                .find("  5 :error konec(0) T :Nepodařilo se uložit ScreenShot. L :no/such/folder/shot.bmp\n"));
  // A FIFO in place of the picture, even one with a reader, gets no bytes (a
  // picture larger than its buffer would block the game).
  ASSERT_EQ(0, mkfifo("fifo.jpg", 0644));
  // The read end is opened without blocking, so the FIFO already has a reader when the store tries
  // to write the picture.
  const int reader = open("fifo.jpg", O_RDONLY | O_NONBLOCK);
  ASSERT_LE(0, reader);
  EXPECT_FALSE(store.save_screenshot("fifo.jpg", 16, 16, 4));
  char byte = 0;
  // read returns 1 only if a byte arrived; 0 or -1 both mean the FIFO stayed empty.
  EXPECT_GE(0, read(reader, &byte, 1)) << "the picture went into the FIFO";
  close(reader);
  EXPECT_NE(std::string::npos, test_support::read_file(start_folder + "/cerr.txt")
                                   .find("  5 :error konec(0) T :Nepodařilo se uložit ScreenShot. L :fifo.jpg\n"));
  // An empty or negative size saves nothing and gets the same report.
  const std::pair<int, int> sizes[] = {{0, 0}, {0, 16}, {-16, 16}, {16, -1}, {-5, -5}};
  // Each size gets its own name, such as shot-16x16.bmp for (-16, 16), so the file check and the
  // report line belong to that case alone.
  for (const auto& [width, height] : sizes) {
    const std::string name = "shot" + std::to_string(width) + "x" + std::to_string(height) + ".bmp";
    EXPECT_FALSE(store.save_screenshot(name, width, height, 0)) << name;
    EXPECT_FALSE(test_support::file_exists(name)) << name;
    EXPECT_NE(std::string::npos, test_support::read_file(start_folder + "/cerr.txt")
                                     .find("  5 :error konec(0) T :Nepodařilo se uložit ScreenShot. L :" + name + "\n"))
        << name;
  }
}

namespace {

// One file the child process is asked to load; content and folder decide what stands at that path
// before the run.
struct FatalCase {
  const char* file;
  const char* content;  // written first unless null
  // Report line expected in the cerr.txt of the folder the child runs in.
  const char* cerr_line;
  const char* log_line;  // expected in GfxLog0.txt, or null
  bool folder = false;   // the file is a folder
};

}  // namespace

TEST(TextureStoreFatal, FilesThatCannotBeReadEndTheProgram) {
  // A file that is not a picture, such as broken.bmp, gets the same not-found report as a missing
  // file or a folder; only an unknown or empty extension gets its own text, and x.png also gets a
  // line in the store's log.
  const FatalCase cases[] = {
      {"x.png", "whatever",
       "  1 :error konec(1) T :Neznámá přípona u souboru \"x.png\", pripona : png L :Error - nejde nacist soubor\n",
       "Neznámá přípona u souboru \"x.png\", pripona : png\n"},
      {"Data/Gfx/none.bmp", nullptr,
       "  1 :error konec(1) T :Soubor Data/Gfx/none.bmp nenalezen L :Error - nemuze najit soubor\n", nullptr},
      {"broken.bmp", "not a picture at all",
       "  1 :error konec(1) T :Soubor broken.bmp nenalezen L :Error - nemuze najit soubor\n", nullptr},
      {"noext", "x",
       "  1 :error konec(1) T :Neznámá přípona u souboru \"noext\", pripona :  L :Error - nejde nacist soubor\n",
       nullptr},
      {"Data/Gfx/folder.bmp", nullptr,
       "  1 :error konec(1) T :Soubor Data/Gfx/folder.bmp nenalezen L :Error - nemuze najit soubor\n", nullptr, true},
  };
  for (const FatalCase& c : cases) {
    TempDir dir;
    if (c.content) test_support::write_file(dir.file(c.file), c.content);
    // The folder case makes a directory with a picture's name at the path.
    if (c.folder) std::filesystem::create_directories(dir.file(c.file));
    // The child gets the file as its only argument, runs in the temporary folder with
    // DRAVIK_MESSAGE_BOX set to "ok", and must exit with status 1 without printing "not reached".
    const auto result = test_support::run_child(test_support::child_program("child_texture_store"), {c.file},
                                                dir.path(), {{"DRAVIK_MESSAGE_BOX", "ok"}});
    EXPECT_EQ(1, result.exit_status) << c.file << "\n" << result.output;
    EXPECT_EQ(std::string::npos, result.output.find("not reached")) << c.file;
    EXPECT_NE(std::string::npos, test_support::read_file(dir.file("cerr.txt")).find(c.cerr_line)) << c.file;
    // Only cases with a log line check the child's GfxLog0.txt.
    if (c.log_line) {
      EXPECT_NE(std::string::npos, test_support::read_file(dir.file("Data/Log/GfxLog0.txt")).find(c.log_line))
          << c.file;
    }
  }
}

// The image library loads a picture whose file ends early with the rows it
// never read; the store refuses it like any other file it cannot read.
TEST(TextureStoreFatal, PicturesCutShortEndTheProgram) {
  struct CutCase {
    const char* file;
    FREE_IMAGE_FORMAT format;
    double kept;  // the part of the file left
  };
  // A 24-bit 64 by 64 BMP has 64 * 3 = 192 bytes per row, so keeping 0.99 of its roughly 12
  // kilobytes drops some 123 bytes, less than one row; keeping half cuts off many rows.
  const CutCase cases[] = {
      {"half.bmp", FIF_BMP, 0.5},
      {"last_row_short.bmp", FIF_BMP, 0.99},
      {"half.jpg", FIF_JPEG, 0.5},
      {"half.tga", FIF_TARGA, 0.5},
  };
  for (const CutCase& c : cases) {
    SCOPED_TRACE(c.file);
    TempDir dir;
    write_image(
        c.file, 64, 64,
        [](int x, int y) {
          // Red follows x and blue follows y, so the picture varies in both directions and each
          // cut removes real picture data.
          return Rgb{static_cast<unsigned char>(x * 4), 90, static_cast<unsigned char>(y * 4)};
        },
        c.format);
    const std::string whole = test_support::read_file(c.file);
    // The shortened copy replaces the file in place; the kept size rounds down to whole bytes.
    ASSERT_TRUE(test_support::write_file(c.file, whole.substr(0, static_cast<std::size_t>(whole.size() * c.kept))));
    const auto result = test_support::run_child(test_support::child_program("child_texture_store"), {c.file},
                                                dir.path(), {{"DRAVIK_MESSAGE_BOX", "ok"}});
    EXPECT_EQ(1, result.exit_status) << result.output;
    EXPECT_EQ(std::string::npos, result.output.find("not reached"));
    // As for broken.bmp above, a picture the store cannot read whole gets the not-found report
    // text.
    EXPECT_NE(std::string::npos, test_support::read_file("cerr.txt")
                                     .find(std::string("  1 :error konec(1) T :Soubor ") + c.file +
                                           " nenalezen L :Error - nemuze najit soubor\n"));
  }
}
