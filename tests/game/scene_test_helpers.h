// Helpers of the scene, weather and random-event tests: a scripted
// millisecond clock, a check of how many random draws a call took, and a
// solid texture to draw with.
#pragma once

#include <GL/gl.h>

#include <cstdint>
#include <functional>
#include <vector>

#include "engine/core/random.h"
#include "engine/platform/clock.h"

namespace scene_test {

// The millisecond clock reads `now` while the object lives.
class ScriptedClock {
 public:
  explicit ScriptedClock(std::uint32_t start = 1000) : now(start) {
    platform::set_test_millisecond_clock([this] { return now; });
  }
  ~ScriptedClock() { platform::set_test_millisecond_clock({}); }
  ScriptedClock(const ScriptedClock&) = delete;
  ScriptedClock& operator=(const ScriptedClock&) = delete;
  std::uint32_t now;
};

// Markers that follow the scripted values; no value of these tests reaches them.
constexpr int MARKER = 30000;
constexpr int MARKER_COUNT = 4;

// Scripts the values, runs the call and answers how many draws it took (the
// values first, then the markers).
inline int draws_taken(const std::vector<int>& values, const std::function<void()>& call) {
  std::vector<int> script = values;
  for (int i = 0; i < MARKER_COUNT; ++i) script.push_back(MARKER + i);
  script_random_values(script);
  call();
  const int count = static_cast<int>(values.size());
  const int next = random_draw();
  int taken = 0;
  if (next >= MARKER && next < MARKER + MARKER_COUNT) {
    taken = count + (next - MARKER);
  } else {
    int left = 1;  // `next` was one of the values
    while (random_draw() != MARKER) ++left;
    taken = count - left;
  }
  script_random_values({});
  return taken;
}

// A 2 x 2 texture of one colour, nearest filtering.
inline GLuint solid_texture(unsigned char r, unsigned char g, unsigned char b) {
  const unsigned char pixels[12] = {r, g, b, r, g, b, r, g, b, r, g, b};
  GLuint name = 0;
  glGenTextures(1, &name);
  glBindTexture(GL_TEXTURE_2D, name);
  glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
  glTexImage2D(GL_TEXTURE_2D, 0, GL_RGB, 2, 2, 0, GL_RGB, GL_UNSIGNED_BYTE, pixels);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
  glBindTexture(GL_TEXTURE_2D, 0);
  return name;
}

}  // namespace scene_test
