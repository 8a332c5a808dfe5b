// Video decoding over the platform layer and the video texture player, on
// tiny AVI files that ffmpeg makes for each test.
#include <gtest/gtest.h>

#include <GL/gl.h>

#include <cstdint>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "engine/platform/avi_decoder.h"
#include "engine/platform/clock.h"
#include "engine/platform/message_box.h"
#include "engine/platform/win_types.h"
#include "engine/video/avi_player.h"
#include "tests/support/gl_test_context.h"
#include "tests/support/test_support.h"

namespace {

constexpr const char* FFMPEG = "/usr/bin/ffmpeg";
constexpr int FRAME = 16;

struct Rgb {
  int r, g, b;
};

// Solid frames in these colours, except frame 2: red on top, blue below, and
// frame 5: cyan on the left, orange on the right.
const Rgb FRAME_COLOURS[] = {{200, 30, 30},   {30, 200, 30},  {255, 0, 0},    {30, 30, 200},
                             {220, 220, 40},  {40, 220, 220}, {220, 40, 220}, {128, 128, 128},
                             {250, 250, 250}, {10, 10, 10},   {90, 160, 30},  {160, 30, 90}};
constexpr Rgb SPLIT_BOTTOM = {0, 0, 255};
constexpr Rgb SPLIT_RIGHT = {250, 120, 0};

// Picks a pixel's colour from its position in the frame. Only frame 2 looks at the vertical half
// and only frame 5 at the horizontal one; every other frame is one solid colour. For example, (2,
// false) gives {0, 0, 255} and (5, true, false) gives {250, 120, 0}. The frame must be 0 to 11,
// the size of the colour table.
Rgb expected_colour(int frame, bool top_half, bool left_half = true) {
  if (frame == 2 && !top_half) return SPLIT_BOTTOM;
  if (frame == 5 && !left_half) return SPLIT_RIGHT;
  return FRAME_COLOURS[frame];
}

// Writes `frames` raw frames and encodes them at `rate` frames per second.
bool make_video(const std::string& path, int frames, int rate, const std::vector<std::string>& codec) {
  // The raw input is frames × 16 × 16 × 3 bytes, top row first, in RGB order to match the rgb24
  // input format given to ffmpeg below. Four frames make 3072 bytes.
  std::string raw;
  for (int f = 0; f < frames; ++f)
    for (int y = 0; y < FRAME; ++y)
      for (int x = 0; x < FRAME; ++x) {
        // y below 8 is the top half and x below 8 the left half, so each split frame changes
        // colour at the middle row or column.
        const Rgb c = expected_colour(f, y < FRAME / 2, x < FRAME / 2);
        raw.push_back(static_cast<char>(c.r));
        raw.push_back(static_cast<char>(c.g));
        raw.push_back(static_cast<char>(c.b));
      }
  // The raw frames go to a file beside the output and are read back by ffmpeg as its input.
  const std::string raw_path = path + ".rgb";
  if (!test_support::write_file(raw_path, raw)) return false;
  // clang-format off
  std::vector<std::string> args = {"-loglevel", "error", "-y", "-f", "rawvideo", "-pix_fmt", "rgb24",
                                   "-s", std::to_string(FRAME) + "x" + std::to_string(FRAME),
                                   "-r", std::to_string(rate), "-i", raw_path};
  // clang-format on
  args.insert(args.end(), codec.begin(), codec.end());
  // The codec arguments come after the input, so they apply to the output, and the output path is
  // last. With -y, a test can write the same name again and again.
  args.push_back(path);
  const auto result = test_support::run_child(FFMPEG, args, ".");
  // Only ffmpeg's exit status is checked; whether the file decodes is left to the tests.
  return result.exit_status == 0;
}

// Uncompressed BGR frames lose nothing, which is why the raw cases compare with a tolerance of 0.
const std::vector<std::string> RAW_BGR = {"-c:v", "rawvideo", "-pix_fmt", "bgr24"};

// The BGR pixel at column x of row `row_from_bottom`.
Rgb pixel_at(const std::vector<std::uint8_t>& pixels, int stride, int x, int row_from_bottom) {
  // Rows are counted from the bottom of the buffer and bytes stand in BGR order, so they are
  // turned around into RGB. With stride 52, x 14 and row 14, the pixel starts at byte 14 × 52 + 42
  // = 770.
  const std::uint8_t* p = pixels.data() + row_from_bottom * stride + x * 3;
  return {p[2], p[1], p[0]};
}

::testing::AssertionResult near(Rgb got, Rgb want, int tolerance) {
  // Each channel may differ by up to the tolerance, inclusive. A failure prints both colours so
  // the message shows which channel went off.
  if (std::abs(got.r - want.r) <= tolerance && std::abs(got.g - want.g) <= tolerance &&
      std::abs(got.b - want.b) <= tolerance)
    return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure() << "got " << got.r << "," << got.g << "," << got.b << " want " << want.r << ","
                                       << want.g << "," << want.b;
}

// The fixture skips when ffmpeg is absent, and only then makes the temporary directory, which
// lasts for the whole test.
class AviDecoding : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!test_support::file_exists(FFMPEG)) GTEST_SKIP() << "no ffmpeg";
    dir = std::make_unique<test_support::TempDir>();
  }
  std::unique_ptr<test_support::TempDir> dir;
};

}  // namespace

// Four frames at 25 per second, whether the file counts its frames (AVI) or
// gives only its whole duration (Matroska keeps no count).
TEST_F(AviDecoding, DecoderMeasuresTheStream) {
  // The same four frames are written in two containers, both under the name v.avi. The Matroska
  // case expects the decoder to go by the file's content, not its name.
  const struct {
    const char* what;
    std::vector<std::string> codec;
  } files[] = {
      {"avi", RAW_BGR},
      {"matroska", {"-c:v", "mjpeg", "-f", "matroska"}},
  };
  for (const auto& f : files) {
    SCOPED_TRACE(f.what);
    ASSERT_TRUE(make_video("v.avi", 4, 25, f.codec));
    platform::AviDecoder decoder;
    ASSERT_TRUE(decoder.open("v.avi"));
    EXPECT_EQ(decoder.frame_width(), FRAME);
    EXPECT_EQ(decoder.frame_height(), FRAME);
    EXPECT_EQ(decoder.frame_count(), 4);
    // At 25 frames per second each frame lasts 40 ms, so four samples give 160 ms.
    EXPECT_EQ(decoder.sample_to_ms(4), 160);
    EXPECT_TRUE(decoder.open_frames());
  }
}

TEST_F(AviDecoding, DecoderRefusesMissingAndNonVideoFiles) {
  ASSERT_TRUE(test_support::write_file("text.avi", "not a video at all"));
  platform::AviDecoder decoder;
  EXPECT_FALSE(decoder.open("missing.avi"));
  EXPECT_FALSE(decoder.open("text.avi"));
  EXPECT_FALSE(decoder.is_open());
  std::vector<std::uint8_t> pixels(FRAME * FRAME * 3);
  // A decoder whose open failed must refuse to decode too, not just report that it is closed.
  EXPECT_FALSE(decoder.decode_frame(0, FRAME, FRAME, pixels.data(), FRAME * 3));
}

// Frames asked for out of order come out right: seeking goes back to a key
// frame and decodes forward; rows come bottom first in BGR order.
TEST_F(AviDecoding, DecoderGivesAnyFrameBottomRowFirst) {
  // The lossy codecs need a tolerance. With -g 4 and -bf 0, mpeg4 writes a key frame every fourth
  // frame and predicts the frames between, with no B-frames.
  const struct {
    const char* what;
    std::vector<std::string> codec;
    int tolerance;
  } codecs[] = {
      {"raw", RAW_BGR, 0},
      {"mjpeg", {"-c:v", "mjpeg", "-q:v", "1", "-pix_fmt", "yuvj444p"}, 24},
      {"mpeg4 with inter frames", {"-c:v", "mpeg4", "-g", "4", "-bf", "0", "-q:v", "1"}, 40},
  };
  for (const auto& c : codecs) {
    SCOPED_TRACE(c.what);
    ASSERT_TRUE(make_video("v.avi", 12, 25, c.codec));
    platform::AviDecoder decoder;
    ASSERT_TRUE(decoder.open("v.avi"));
    ASSERT_TRUE(decoder.open_frames());
    EXPECT_EQ(decoder.frame_count(), 12);
    // Each row gets 52 bytes instead of 48, so a decoder that ignored the stride would shift every
    // later row.
    const int stride = FRAME * 3 + 4;  // rows may be padded
    std::vector<std::uint8_t> pixels(stride * FRAME);
    // The order jumps back (7 to 3, 11 to 5) and repeats frame 2, so each request may need a seek
    // rather than the next frame in line.
    for (int frame : {2, 0, 7, 3, 11, 5, 6, 2}) {
      ASSERT_TRUE(decoder.decode_frame(frame, FRAME, FRAME, pixels.data(), stride)) << frame;
      // Column 1 of row 1 from the bottom lies in the bottom-left quarter, and column 14 of row 14
      // in the top-right one. This catches both a vertical flip (frame 2) and a mirror (frame 5).
      EXPECT_TRUE(near(pixel_at(pixels, stride, 1, 1), expected_colour(frame, false, true), c.tolerance)) << frame;
      EXPECT_TRUE(near(pixel_at(pixels, stride, 14, FRAME - 2), expected_colour(frame, true, false), c.tolerance))
          << frame;
    }
    // Frame 12 lies past the last of the twelve frames, which are numbered 0 to 11.
    EXPECT_FALSE(decoder.decode_frame(12, FRAME, FRAME, pixels.data(), stride));
    EXPECT_TRUE(decoder.decode_frame(2, FRAME, FRAME, pixels.data(), stride));  // still usable after the end
  }
}

TEST_F(AviDecoding, DecoderScalesToTheRequestedSize) {
  ASSERT_TRUE(make_video("v.avi", 4, 25, RAW_BGR));
  platform::AviDecoder decoder;
  ASSERT_TRUE(decoder.open("v.avi") && decoder.open_frames());
  // A 16 × 16 frame is stretched to 40 × 6. The stride of 120 is exactly 40 × 3, so these rows
  // have no padding.
  const int width = 40, height = 6, stride = 120;
  std::vector<std::uint8_t> pixels(stride * height);
  ASSERT_TRUE(decoder.decode_frame(2, width, height, pixels.data(), stride));
  // Pixel (0, 0) is the bottom-left one, in frame 2's blue half; (39, 5) is the top row, in its
  // red half.
  EXPECT_TRUE(near(pixel_at(pixels, stride, 0, 0), SPLIT_BOTTOM, 8));
  EXPECT_TRUE(near(pixel_at(pixels, stride, width - 1, height - 1), expected_colour(2, true), 8));
}

// ---- the player ----

namespace {

// The millisecond clock that AviPlayback installs reads this variable, so the tests move time
// forward by hand.
std::uint32_t fake_now = 0;

// The texture's rows, bottom row first, in RGB.
std::vector<std::uint8_t> texture_rgb(unsigned texture, int width, int height) {
  std::vector<std::uint8_t> rgb(width * height * 3);
  glBindTexture(GL_TEXTURE_2D, texture);
  // An alignment of 1 keeps the rows read back unpadded, so the vector's size of width × height ×
  // 3 always fits.
  glPixelStorei(GL_PACK_ALIGNMENT, 1);
  glGetTexImage(GL_TEXTURE_2D, 0, GL_RGB, GL_UNSIGNED_BYTE, rgb.data());
  return rgb;
}

// GTEST_SKIP in the base SetUp only returns from that function, so IsSkipped is checked before any
// GL work is done.
class AviPlayback : public AviDecoding {
 protected:
  void SetUp() override {
    AviDecoding::SetUp();
    if (IsSkipped()) return;
    if (!test_support::display_available()) GTEST_SKIP() << "no display";
    gl = std::make_unique<test_support::GlTestContext>(32, 32);
    ASSERT_TRUE(gl->ok()) << gl->error();
    setenv("DRAVIK_MESSAGE_BOX", "ok", 1);
    // The playback clock is shared by all players, so each test starts it afresh. This keeps one
    // test's elapsed time out of the next.
    AviPlayer::reset_shared_clock();
    // The clock starts away from zero, and the lambda reads the global on every call, so later
    // additions are seen.
    fake_now = 5000;
    platform::set_test_millisecond_clock([] { return fake_now; });
  }
  // An empty function removes the test clock again.
  void TearDown() override { platform::set_test_millisecond_clock({}); }
  std::unique_ptr<test_support::GlTestContext> gl;
};

}  // namespace

TEST_F(AviPlayback, OpenMeasuresAndLogs) {
  ASSERT_TRUE(make_video("v.avi", 4, 25, RAW_BGR));
  const int first = AviPlayer::avi_log_counter;
  AviPlayer unused;
  const std::string log_name;
  {
    // The player is destroyed at the closing brace, before its log file is read below.
    AviPlayer player;
    EXPECT_EQ(player.log.get_name(), "logAviFile" + std::to_string(first + 1) + ".txt");
    ASSERT_TRUE(player.open("v.avi", 16, 16, 1));
    EXPECT_TRUE(player.is_open());
    EXPECT_EQ(player.frame_count, 4);
    // 1000 ms divided by 25 frames per second gives 40 ms per frame.
    EXPECT_EQ(player.ms_per_frame, 40);
    EXPECT_EQ(player.frame_width, FRAME);
    EXPECT_NE(player.texture, 0u);
    GLint filter = 0;
    glBindTexture(GL_TEXTURE_2D, player.texture);
    glGetTexParameteriv(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, &filter);
    EXPECT_EQ(filter, GL_LINEAR);
  }
  const std::string name = "logAviFile" + std::to_string(first + 1) + ".txt";
  EXPECT_EQ(test_support::read_file("Data/Log/" + name), "Start log file(Olvo Dravik) name : " + name +
                                                             " ...OK\n\n"
                                                             "Start loading : v.avi\n"
                                                             "Loading stream AVI file\n"
                                                             "Width :  16\n"
                                                             "Height :  16\n"
                                                             "Num frames :  4\n"
                                                             "end.\n");
}

// Filter 0 is nearest and 1 linear, both ways; any other value leaves the
// texture's own defaults.
TEST_F(AviPlayback, TheFilterArgumentSetsBothFilters) {
  ASSERT_TRUE(make_video("v.avi", 4, 25, RAW_BGR));
  // Filter 2 expects OpenGL's own defaults for a new texture: linear magnification and
  // nearest-mipmap-linear minification.
  const struct {
    int filter;
    GLint mag, min;
  } cases[] = {{0, GL_NEAREST, GL_NEAREST}, {1, GL_LINEAR, GL_LINEAR}, {2, GL_LINEAR, GL_NEAREST_MIPMAP_LINEAR}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.filter);
    AviPlayer player;
    ASSERT_TRUE(player.open("v.avi", 16, 16, c.filter));
    GLint mag = 0, min = 0;
    glBindTexture(GL_TEXTURE_2D, player.texture);
    glGetTexParameteriv(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, &mag);
    glGetTexParameteriv(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, &min);
    EXPECT_EQ(mag, c.mag);
    EXPECT_EQ(min, c.min);
  }
}

namespace {

// The player's quad at z -20 fills the whole window.
void look_at_the_video_quad() {
  glMatrixMode(GL_PROJECTION);
  glLoadIdentity();
  // The view spans exactly the quad's ±11 by ±8.3 units, so the quad covers the whole 32 × 32
  // viewport.
  glOrtho(-11, 11, -8.3, 8.3, 1, 100);
  glMatrixMode(GL_MODELVIEW);
  glLoadIdentity();
}

// The picture's colour is copied into the local type with int channels, which near compares.
Rgb screen_pixel(const test_support::GlTestContext& gl, int x, int y) {
  const test_support::Rgb c = gl.read_pixel(x, y);
  return {c.r, c.g, c.b};
}

}  // namespace

// As the game plays its videos: the frame is scaled to a texture of another
// size, and the quad shows it upright and unmirrored.
TEST_F(AviPlayback, TheQuadShowsTheFrameScaledUprightAndUnmirrored) {
  ASSERT_TRUE(make_video("v.avi", 12, 25, RAW_BGR));
  AviPlayer player;
  // The 16 × 16 frames are scaled into a 64 × 32 texture, a size other than the frame's.
  ASSERT_TRUE(player.open("v.avi", 64, 32, 0));
  glViewport(0, 0, 32, 32);
  look_at_the_video_quad();
  // A white colour leaves the texture's colours as they are on the quad.
  glColor3f(1, 1, 1);
  player.draw();
  const struct {
    int step_ms;
    int frame;
  } steps[] = {{80, 2}, {120, 5}};
  for (const auto& s : steps) {
    SCOPED_TRACE(s.frame);
    fake_now += s.step_ms;
    player.advance();
    ASSERT_EQ(player.current_frame, s.frame);
    glClear(GL_COLOR_BUFFER_BIT);
    player.draw();
    EXPECT_TRUE(near(screen_pixel(*gl, 4, 4), expected_colour(s.frame, true, true), 8)) << "top left";
    EXPECT_TRUE(near(screen_pixel(*gl, 27, 4), expected_colour(s.frame, true, false), 8)) << "top right";
    EXPECT_TRUE(near(screen_pixel(*gl, 4, 27), expected_colour(s.frame, false, true), 8)) << "bottom left";
    EXPECT_TRUE(near(screen_pixel(*gl, 27, 27), expected_colour(s.frame, false, false), 8)) << "bottom right";
  }
}

// The quad spans 22 x 16.6 units: seen through a view of 24 x 18 units, it
// leaves exactly the outermost pixel of the 32 free on every side.
TEST_F(AviPlayback, TheQuadIsElevenBy8Point3UnitsEachSideOfTheMiddle) {
  ASSERT_TRUE(make_video("v.avi", 4, 25, RAW_BGR));
  AviPlayer player;
  ASSERT_TRUE(player.open("v.avi", 16, 16, 0));
  glViewport(0, 0, 32, 32);
  glMatrixMode(GL_PROJECTION);
  glLoadIdentity();
  // At 24 units over 32 pixels, each column spans 0.75 units. Column 0 is centred at −11.625,
  // outside the quad, and column 1 at −10.875, inside it. Rows span 0.5625 units, so row 0 is
  // centred at −8.72 (outside) and row 1 at −8.16 (inside).
  glOrtho(-12, 12, -9, 9, 1, 100);
  glMatrixMode(GL_MODELVIEW);
  glLoadIdentity();
  glColor3f(1, 1, 1);
  player.draw();  // the first draw shows the still empty texture
  // 40 ms is one frame, which brings the player to frame 1.
  fake_now += 40;
  player.advance();
  ASSERT_EQ(player.current_frame, 1);
  // The clear is black, so any pixel the quad leaves uncovered fails the green test below.
  glClearColor(0, 0, 0, 1);
  glClear(GL_COLOR_BUFFER_BIT);
  player.draw();
  const auto lit = [&](int x, int y) { return screen_pixel(*gl, x, y).g > 100; };  // frame 1 is green
  // Columns and rows 2 to 29 stay clear of the corners, so each edge is checked on its own.
  for (int i = 2; i < 30; ++i) {
    EXPECT_TRUE(lit(1, i) && lit(30, i)) << "x reaches -11 and 11, row " << i;
    EXPECT_FALSE(lit(0, i) || lit(31, i)) << "and no further, row " << i;
    EXPECT_TRUE(lit(i, 1) && lit(i, 30)) << "y reaches -8.3 and 8.3, column " << i;
    EXPECT_FALSE(lit(i, 0) || lit(i, 31)) << "and no further, column " << i;
  }
}

TEST_F(AviPlayback, FirstDrawUploadsNothingThenFramesArriveInBgrBottomRowFirst) {
  ASSERT_TRUE(make_video("v.avi", 4, 25, RAW_BGR));
  AviPlayer player;
  ASSERT_TRUE(player.open("v.avi", 16, 16, 0));
  player.draw();
  EXPECT_EQ(player.current_frame, 0);
  // Every byte is zero: the first draw has copied no frame into the texture yet.
  for (std::uint8_t byte : texture_rgb(player.texture, 16, 16)) ASSERT_EQ(byte, 0);

  fake_now += 80;  // two frames of 40 ms
  player.advance();
  EXPECT_EQ(player.current_frame, 2);
  player.draw();
  const auto rgb = texture_rgb(player.texture, 16, 16);
  // The index is (row × 16 + x) × 3, and row 0 is the first row that was uploaded.
  const auto at = [&](int x, int row) {
    return Rgb{rgb[(row * 16 + x) * 3], rgb[(row * 16 + x) * 3 + 1], rgb[(row * 16 + x) * 3 + 2]};
  };
  EXPECT_TRUE(near(at(3, 0), SPLIT_BOTTOM, 0));               // first texture row: the bottom of the picture
  EXPECT_TRUE(near(at(3, 15), expected_colour(2, true), 0));  // red on top
}

TEST_F(AviPlayback, SharedClockGivesFramesLoopsAndReportsTheEnd) {
  ASSERT_TRUE(make_video("v.avi", 12, 25, RAW_BGR));
  AviPlayer player;
  ASSERT_TRUE(player.open("v.avi", 16, 16, 1));
  player.draw();  // the first draw starts the clock
  const struct {
    int step_ms;
    int frame;
    bool ended;
  } steps[] = {{0, 0, false},  {400, 10, false}, {0, 10, false}, {39, 10, false},
               {1, 11, false}, {40, 0, true},    {40, 1, true}};
  for (const auto& s : steps) {
    fake_now += s.step_ms;
    player.advance();
    EXPECT_EQ(player.current_frame, s.frame) << s.step_ms;
    EXPECT_EQ(player.end_reached(), s.ended) << s.step_ms;
  }

  // A second player continues the shared time, wrapping past its own end.
  ASSERT_TRUE(make_video("short.avi", 4, 25, RAW_BGR));
  AviPlayer second;
  // The second player is advanced without a draw of its own: the clock was already started by the
  // first player's draw.
  ASSERT_TRUE(second.open("short.avi", 16, 16, 1));
  fake_now += 80;  // shared elapsed 40 + 80 = 120 ms
  second.advance();
  // 120 ms at 40 ms per frame is frame 3, the last of the short video. Another 40 ms reaches 160
  // ms, which wraps it to frame 0 and ends it.
  EXPECT_EQ(second.current_frame, 3);
  EXPECT_FALSE(second.end_reached());
  fake_now += 40;
  second.advance();
  EXPECT_EQ(second.current_frame, 0);
  EXPECT_TRUE(second.end_reached());
  EXPECT_TRUE(player.end_reached());
  // Opening again clears the end that was reached before.
  ASSERT_TRUE(player.open("v.avi", 16, 16, 1));
  EXPECT_FALSE(player.end_reached());
}

TEST_F(AviPlayback, MissingFileShowsTheBoxAndDrawsNothing) {
  // The count is read first, so the test checks for exactly one new box whatever earlier tests
  // showed.
  const int boxes = platform::message_box_count();
  AviPlayer player;
  EXPECT_FALSE(player.open("missing.avi", 16, 16, 1));
  EXPECT_EQ(platform::message_box_count(), boxes + 1);
  EXPECT_EQ(platform::last_message_box().text, "Failed To Open The AVI Stream");
  EXPECT_EQ(platform::last_message_box().caption, "Error");
  EXPECT_EQ(platform::last_message_box().flags, platform::MB_OK | platform::MB_ICONEXCLAMATION);
  EXPECT_FALSE(player.is_open());
  EXPECT_EQ(player.frame_count, 0);
  EXPECT_EQ(player.texture, 0u);

  // Texturing is turned off first, so the check below shows that a closed player's draw does not
  // turn it on.
  glDisable(GL_TEXTURE_2D);
  glViewport(0, 0, 32, 32);
  look_at_the_video_quad();
  // These values times 255 give 51, 102 and 153, the colour expected at the middle pixel if
  // nothing is drawn.
  glClearColor(0.2f, 0.4f, 0.6f, 1);
  glClear(GL_COLOR_BUFFER_BIT);
  glColor3f(1, 1, 1);
  player.draw();
  fake_now += 1000;
  player.advance();
  EXPECT_EQ(player.current_frame, 0);
  EXPECT_FALSE(glIsEnabled(GL_TEXTURE_2D));
  EXPECT_FALSE(player.end_reached());
  EXPECT_TRUE(near(screen_pixel(*gl, 16, 16), Rgb{51, 102, 153}, 1)) << "no quad where the video would be";
}

namespace {

// The same video with a compression code that no decoder takes.
bool make_undecodable_video(const std::string& path) {
  // The file is rewritten by hand; the valid video is made first so the measurements stay right.
  if (!make_video(path, 4, 25, RAW_BGR)) return false;
  std::string bytes = test_support::read_file(path);
  const std::size_t format = bytes.find("strf");
  if (format == std::string::npos) return false;
  // In an AVI file, a chunk's four-byte id and four-byte size come before its data. In the bitmap
  // header, the compression field follows the size, width and height (4 bytes each), then the
  // planes and bit count (2 bytes each). So the field starts 8 + 16 bytes past "strf".
  bytes.replace(format + 8 + 16, 4, "QQQQ");  // the bitmap header's compression
  return test_support::write_file(path, bytes);
}

}  // namespace

TEST_F(AviPlayback, UndecodableStreamIsReportedAndLeavesThePlayerClosed) {
  ASSERT_TRUE(make_undecodable_video("u.avi"));
  AviPlayer player;
  EXPECT_FALSE(player.open("u.avi", 16, 16, 1));
  EXPECT_EQ(platform::last_message_box().text, "Failed To Open The AVI Frame");
  EXPECT_EQ(platform::last_message_box().caption, "Error");
  EXPECT_FALSE(player.is_open());
  EXPECT_EQ(player.texture, 0u);
  // The log's name is kept before the log is closed, so its finished text can be read from
  // Data/Log.
  const std::string name = player.log.get_name();
  player.log.close();
  // The stream was measured, but nothing of it is logged.
  EXPECT_EQ(test_support::read_file("Data/Log/" + name), "Start log file(Olvo Dravik) name : " + name +
                                                             " ...OK\n\n"
                                                             "Start loading : u.avi\n"
                                                             "Loading stream AVI file\n"
                                                             "end.\n");
}

// Opening again after a good file: a failure closes the player, so it never
// plays the earlier stream by the new file's measures.
TEST_F(AviPlayback, FailedOpenAfterAGoodOneLeavesThePlayerClosed) {
  ASSERT_TRUE(make_video("v.avi", 4, 25, RAW_BGR));
  // With -frames:v 0 the output gets no frames, even though one raw frame is given.
  std::vector<std::string> no_frames = RAW_BGR;
  no_frames.insert(no_frames.end(), {"-frames:v", "0"});
  ASSERT_TRUE(make_video("empty.avi", 1, 25, no_frames));
  ASSERT_TRUE(make_undecodable_video("u.avi"));
  // The three ways to fail are a missing file, a file without frames and a stream that cannot be
  // decoded.
  for (const char* path : {"missing.avi", "empty.avi", "u.avi"}) {
    SCOPED_TRACE(path);
    AviPlayer player;
    ASSERT_TRUE(player.open("v.avi", 16, 16, 1));
    const unsigned texture = player.texture;
    EXPECT_FALSE(player.open(path, 16, 16, 1));
    EXPECT_FALSE(player.is_open());
    // 100 ms would be frame 2 of the earlier video. Staying at frame 0 shows that the closed
    // player neither draws nor advances.
    fake_now += 100;
    player.draw();
    player.advance();
    EXPECT_EQ(player.current_frame, 0);
    ASSERT_TRUE(player.open("v.avi", 16, 16, 1));
    EXPECT_EQ(player.texture, texture);  // opened again, the same texture
  }
}

// The last copied frame is shared: a second player at the frame that the
// first one copied last leaves its texture as it was.
TEST_F(AviPlayback, FrameCopiedByOnePlayerIsNotCopiedByAnother) {
  ASSERT_TRUE(make_video("v.avi", 4, 25, RAW_BGR));
  AviPlayer first;
  AviPlayer second;
  // Both players show the same file by the same shared clock.
  ASSERT_TRUE(first.open("v.avi", 16, 16, 0));
  ASSERT_TRUE(second.open("v.avi", 16, 16, 0));
  first.draw();
  fake_now += 80;
  first.advance();
  first.draw();  // copies frame 2
  // The clock has not moved since the first player's draw, so the second one also stands at frame
  // 2.
  second.advance();
  EXPECT_EQ(second.current_frame, 2);
  second.draw();
  // Frame 2 was the last frame copied, by the first player, so the second player's texture keeps
  // its initial zeros.
  for (std::uint8_t byte : texture_rgb(second.texture, 16, 16)) ASSERT_EQ(byte, 0);
  // 120 ms is frame 3, which no player has copied yet.
  fake_now += 40;
  second.advance();
  second.draw();  // frame 3 is new
  const auto rgb = texture_rgb(second.texture, 16, 16);
  // The first texel comes from the bottom row; frame 3 is solid, so any row would give its colour.
  EXPECT_TRUE(near(Rgb{rgb[0], rgb[1], rgb[2]}, expected_colour(3, false), 0));
}

TEST_F(AviPlayback, VideoWithoutFramesStaysClosed) {
  std::vector<std::string> no_frames = RAW_BGR;
  no_frames.insert(no_frames.end(), {"-frames:v", "0"});
  ASSERT_TRUE(make_video("empty.avi", 1, 25, no_frames));
  AviPlayer player;
  EXPECT_FALSE(player.open("empty.avi", 16, 16, 1));
  EXPECT_EQ(player.frame_count, 0);
  EXPECT_FALSE(player.is_open());
  // A video without frames leaves no frame duration either.
  EXPECT_EQ(player.ms_per_frame, 0);
  player.draw();
  // Drawing and advancing a player that never opened must leave it at frame 0.
  player.advance();
  EXPECT_EQ(player.current_frame, 0);
}
