// Helpers of the screen tests: a steady frame rate for the frame timer, the
// fixture of a window that stands for the game's screen, the generated Data
// folder linked into a test's working folder, the lines of a GUI screen's log
// and a PNG file of a read-back frame.
#pragma once

#include <GL/gl.h>
#include <stdlib.h>

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "engine/core/frame_timer.h"
#include "engine/gui/gui_screen.h"
#include "engine/platform/clock.h"
#include "game/game_globals.h"
#include "tests/support/gl_test.h"
#include "tests/support/test_support.h"

namespace screen_test {

// Divisible by every frame rate the tests use (30, 60, 144), so each
// counter step gives the rate exactly.
constexpr std::int64_t COUNTER_FREQUENCY = 720720;

// From the next FrameTimer::update on, frame_timer reports exactly fps.
inline void set_frame_rate(double fps) {
  static std::int64_t counter = 0;
  const auto step = static_cast<std::int64_t>(static_cast<double>(COUNTER_FREQUENCY) / fps);
  for (double& sample : FrameTimer::fps_samples) sample = 1.0 / fps;  // frame lengths
  platform::set_test_performance_counter([step] { return counter += step; }, COUNTER_FREQUENCY);
  frame_timer.last_count = counter;
  frame_timer.fps = fps;
}

// A window of the game's screen size, drawn at a steady 60 frames a second;
// every message box is answered at once.
class ScreenTest : public test_support::GlTest {
 protected:
  ScreenTest(int width, int height) : GlTest(width, height) {}

  void SetUp() override {
    GlTest::SetUp();
    if (!ready()) return;
    setenv("DRAVIK_MESSAGE_BOX", "ok", 0);
    screen_width = gl->width();
    screen_height = gl->height();
    glViewport(0, 0, gl->width(), gl->height());
    set_frame_rate(60.0);
  }

  // The folder the program started in, where the engine's logs lie.
  const std::string start_dir = std::filesystem::current_path().string();
};

// The lines a screen's log holds after its banner.
inline std::vector<std::string> log_lines(const GuiScreen& screen, const std::string& start_dir) {
  std::vector<std::string> lines = test_support::read_lines(start_dir + "/Data/Log/" + screen.log.get_name());
  std::vector<std::string> events;
  for (std::size_t i = 1; i < lines.size(); ++i)
    if (!lines[i].empty()) events.push_back(lines[i]);
  return events;
}

namespace png_detail {

inline std::uint32_t crc32(const unsigned char* data, std::size_t size, std::uint32_t crc = 0) {
  crc = ~crc;
  for (std::size_t i = 0; i < size; ++i) {
    crc ^= data[i];
    for (int k = 0; k < 8; ++k) crc = (crc >> 1) ^ (0xEDB88320u & (0u - (crc & 1u)));
  }
  return ~crc;
}

inline void put32(std::vector<unsigned char>& out, std::uint32_t v) {
  for (int shift = 24; shift >= 0; shift -= 8) out.push_back(static_cast<unsigned char>(v >> shift));
}

inline void chunk(std::vector<unsigned char>& out, const char* type, const std::vector<unsigned char>& data) {
  put32(out, static_cast<std::uint32_t>(data.size()));
  std::vector<unsigned char> body(type, type + 4);
  body.insert(body.end(), data.begin(), data.end());
  out.insert(out.end(), body.begin(), body.end());
  put32(out, crc32(body.data(), body.size()));
}

// A zlib stream of stored (uncompressed) blocks.
inline std::vector<unsigned char> zlib_stored(const std::vector<unsigned char>& raw) {
  std::vector<unsigned char> out = {0x78, 0x01};
  std::size_t pos = 0;
  do {
    const std::size_t n = std::min<std::size_t>(65535, raw.size() - pos);
    out.push_back(pos + n == raw.size() ? 1 : 0);
    out.push_back(static_cast<unsigned char>(n));
    out.push_back(static_cast<unsigned char>(n >> 8));
    out.push_back(static_cast<unsigned char>(~n));
    out.push_back(static_cast<unsigned char>(~n >> 8));
    out.insert(out.end(), raw.begin() + static_cast<std::ptrdiff_t>(pos),
               raw.begin() + static_cast<std::ptrdiff_t>(pos + n));
    pos += n;
  } while (pos < raw.size());
  std::uint32_t a = 1, b = 0;
  for (unsigned char c : raw) {
    a = (a + c) % 65521;
    b = (b + a) % 65521;
  }
  put32(out, (b << 16) | a);
  return out;
}

}  // namespace png_detail

// An 8-bit RGB PNG of tightly packed rows, the top row first.
inline bool write_png(const std::string& path, int width, int height, const std::vector<unsigned char>& rgb) {
  using namespace png_detail;
  std::vector<unsigned char> raw;
  const std::size_t row = static_cast<std::size_t>(width) * 3;
  for (int y = 0; y < height; ++y) {
    raw.push_back(0);  // no filter
    raw.insert(raw.end(), rgb.begin() + static_cast<std::ptrdiff_t>(y * row),
               rgb.begin() + static_cast<std::ptrdiff_t>((y + 1) * row));
  }
  std::vector<unsigned char> header;
  put32(header, static_cast<std::uint32_t>(width));
  put32(header, static_cast<std::uint32_t>(height));
  header.insert(header.end(), {8, 2, 0, 0, 0});  // 8 bits, RGB
  std::vector<unsigned char> file = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
  chunk(file, "IHDR", header);
  chunk(file, "IDAT", zlib_stored(raw));
  chunk(file, "IEND", {});
  std::ofstream out(path, std::ios::binary);
  out.write(reinterpret_cast<const char*>(file.data()), static_cast<std::streamsize>(file.size()));
  return static_cast<bool>(out);
}

}  // namespace screen_test
