// What a drawn screen shows, measured against the pictures of the Data folder: a picture as
// a textured quad stretched over a window rectangle shows it, the controls of a screen script
// laid out for the window, and the comparisons of a read-back frame with both. A frame is
// anything with width, height and at(x, y) giving a pixel (three bytes, or an Rgb), rows
// from the top.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <sstream>
#include <string>
#include <vector>

#include "tests/support/gl_test_context.h"
#include "tests/support/test_support.h"

namespace screen_probe {

// A pixel's red, green and blue.
using Shade = std::array<int, 3>;

inline Shade colour_of(const unsigned char* p) { return {p[0], p[1], p[2]}; }
inline Shade colour_of(const test_support::Rgb& p) { return {p.r, p.g, p.b}; }

template <typename Frame>
Shade pixel(const Frame& frame, int x, int y) {
  return colour_of(frame.at(x, y));
}

inline int distance(const Shade& a, const Shade& b) {
  return std::abs(a[0] - b[0]) + std::abs(a[1] - b[1]) + std::abs(a[2] - b[2]);
}
inline int brightness(const Shade& c) { return c[0] + c[1] + c[2]; }

// A rectangle of window pixels, top left origin.
struct Rect {
  float x = 0, y = 0, w = 0, h = 0;
  bool contains(int px, int py) const { return px >= x && px < x + w && py >= y && py < y + h; }
  Rect inset(float by) const { return {x + by, y + by, w - 2 * by, h - 2 * by}; }
};

inline std::ostream& operator<<(std::ostream& out, const Rect& r) {
  return out << "(" << r.x << ", " << r.y << ", " << r.w << " x " << r.h << ")";
}

// A rectangle of the 640 x 480 screen scaled to the window, as the GUI and the HUD scale it.
inline Rect scaled(float x, float y, float w, float h, int width, int height) {
  if (width == 640 && height == 480) return {x, y, w, h};
  const float sx = static_cast<float>(width) * 0.0015625f, sy = static_cast<float>(height) * 0.0020833334f;
  return {x * sx, y * sy, w * sx, h * sy};
}

// A 24-bit BMP, rows from the top; a picture of one colour stands in for what is not a file
// (black for "nothing drawn").
struct Bitmap {
  std::string name;
  int width = 0, height = 0;
  std::vector<unsigned char> rgb;

  static Bitmap load(const std::string& path) {
    Bitmap b;
    b.name = path;
    const std::string file = test_support::read_file(path);
    auto u32 = [&](std::size_t at) {
      std::uint32_t v = 0;
      for (int i = 3; i >= 0; --i) v = (v << 8) | static_cast<unsigned char>(file[at + i]);
      return v;
    };
    if (file.size() < 54 || file.compare(0, 2, "BM") != 0 || (static_cast<unsigned char>(file[28]) != 24)) {
      ADD_FAILURE() << path << " is no 24-bit BMP";
      return filled("unreadable " + path, 255, 0, 255);
    }
    b.width = static_cast<int>(u32(18));
    b.height = static_cast<int>(u32(22));
    const std::size_t stride = (static_cast<std::size_t>(b.width) * 3 + 3) / 4 * 4, pixels = u32(10);
    if (file.size() < pixels + stride * b.height) {
      ADD_FAILURE() << path << " is cut short";
      return filled("unreadable " + path, 255, 0, 255);
    }
    b.rgb.resize(static_cast<std::size_t>(b.width) * b.height * 3);
    for (int y = 0; y < b.height; ++y)
      for (int x = 0; x < b.width; ++x) {
        const char* p = &file[pixels + (b.height - 1 - y) * stride + x * 3];  // the file's rows from the bottom
        unsigned char* q = &b.rgb[(static_cast<std::size_t>(y) * b.width + x) * 3];
        q[0] = static_cast<unsigned char>(p[2]), q[1] = static_cast<unsigned char>(p[1]),
        q[2] = static_cast<unsigned char>(p[0]);
      }
    return b;
  }
  static Bitmap filled(const std::string& name, int r, int g, int b) {
    Bitmap one;
    one.name = name;
    one.width = one.height = 1;
    one.rgb = {static_cast<unsigned char>(r), static_cast<unsigned char>(g), static_cast<unsigned char>(b)};
    return one;
  }
  // The picture drawn with the colour key: its key pixels show the black behind them.
  Bitmap keyed(int r, int g, int b) const {
    Bitmap out = *this;
    for (std::size_t i = 0; i < out.rgb.size(); i += 3)
      if (out.rgb[i] == r && out.rgb[i + 1] == g && out.rgb[i + 2] == b)
        out.rgb[i] = out.rgb[i + 1] = out.rgb[i + 2] = 0;
    return out;
  }
  // The colour the picture shows at window pixel (px, py) when stretched over `placed`,
  // times `tint`: the texels around the pixel's centre weighed as linear filtering weighs them.
  Shade over(const Rect& placed, int px, int py, float tint = 1.0f) const {
    const float u = (px + 0.5f - placed.x) / placed.w * width - 0.5f;
    const float v = (py + 0.5f - placed.y) / placed.h * height - 0.5f;
    const int u0 = static_cast<int>(std::floor(u)), v0 = static_cast<int>(std::floor(v));
    const float fu = u - u0, fv = v - v0;
    auto texel = [&](int x, int y, int c) {
      x = std::clamp(x, 0, width - 1), y = std::clamp(y, 0, height - 1);
      return static_cast<float>(rgb[(static_cast<std::size_t>(y) * width + x) * 3 + c]);
    };
    Shade out{};
    for (int c = 0; c < 3; ++c) {
      const float top = texel(u0, v0, c) * (1 - fu) + texel(u0 + 1, v0, c) * fu;
      const float bottom = texel(u0, v0 + 1, c) * (1 - fu) + texel(u0 + 1, v0 + 1, c) * fu;
      out[c] = static_cast<int>((top * (1 - fv) + bottom * fv) * tint + 0.5f);
    }
    return out;
  }
};

// The probe points of a rectangle that lie in the frame and outside every excluded one.
template <typename Frame, typename Visit>
void for_each_point(const Frame& frame, const Rect& box, const std::vector<Rect>& excluded, int step, Visit visit) {
  const int x0 = std::max(0, static_cast<int>(box.x)), y0 = std::max(0, static_cast<int>(box.y));
  const int x1 = std::min(frame.width, static_cast<int>(box.x + box.w));
  const int y1 = std::min(frame.height, static_cast<int>(box.y + box.h));
  for (int y = y0; y < y1; y += step)
    for (int x = x0; x < x1; x += step) {
      if (std::any_of(excluded.begin(), excluded.end(), [&](const Rect& e) { return e.contains(x, y); })) continue;
      visit(x, y);
    }
}

// The mean difference per colour channel between the frame inside `box` and the picture
// stretched over `placed`, times the tint (a disabled control is drawn at 0.4), compared in
// blocks of block x block pixels: the mean colours of a block, so that the blur of a picture
// drawn at another size than its own does not count, but what is drawn over it does.
template <typename Frame>
double difference(const Frame& frame, const Rect& box, const Rect& placed, const Bitmap& picture, float tint = 1.0f,
                  int block = 4) {
  long sum = 0, blocks = 0;
  for_each_point(frame, box, {}, block, [&](int x0, int y0) {
    Shade drawn{}, shown{};
    int n = 0;
    for (int y = y0; y < std::min<int>(y0 + block, box.y + box.h); ++y)
      for (int x = x0; x < std::min<int>(x0 + block, box.x + box.w); ++x) {
        const Shade f = pixel(frame, x, y), p = picture.over(placed, x, y, tint);
        for (int c = 0; c < 3; ++c) drawn[c] += f[c], shown[c] += p[c];
        ++n;
      }
    if (n == 0) return;
    for (int c = 0; c < 3; ++c) drawn[c] /= n, shown[c] /= n;
    sum += distance(drawn, shown);
    ++blocks;
  });
  return blocks ? static_cast<double>(sum) / (3.0 * static_cast<double>(blocks)) : 1e9;
}

// The pixels of the box where the frame differs clearly from the picture stretched over
// `placed`: what is drawn over it, a text for one.
template <typename Frame>
int ink(const Frame& frame, const Rect& box, const Rect& placed, const Bitmap& picture) {
  int n = 0;
  for_each_point(frame, box, {}, 1,
                 [&](int x, int y) { n += distance(pixel(frame, x, y), picture.over(placed, x, y)) > 120; });
  return n;
}

// Where two pictures stretched over `placed` differ clearly, the points at which the frame is
// nearer to the first than to the second.
struct Nearer {
  int points = 0;  // where they differ
  int nearer = 0;  // of those, nearer to the first
  double share() const { return points ? static_cast<double>(nearer) / points : 0.0; }
};

template <typename Frame>
Nearer nearer(const Frame& frame, const Rect& box, const Rect& placed, const Bitmap& first, const Bitmap& second,
              const std::vector<Rect>& excluded = {}) {
  Nearer result;
  for_each_point(frame, box, excluded, 2, [&](int x, int y) {
    const Shade a = first.over(placed, x, y), b = second.over(placed, x, y);
    if (distance(a, b) < 90) return;
    ++result.points;
    const Shade f = pixel(frame, x, y);
    result.nearer += distance(f, a) < distance(f, b);
  });
  return result;
}

// The frame shows `expected` stretched over `placed`, inside `box` and outside `excluded`,
// and none of the others: wherever it and another picture differ clearly, the frame is
// nearer to it at nine points of ten.
template <typename Frame>
void expect_shows(const Frame& frame, const Rect& box, const Rect& placed, const Bitmap& expected,
                  const std::vector<const Bitmap*>& others, const std::vector<Rect>& excluded = {}) {
  for (const Bitmap* other : others) {
    const Nearer n = nearer(frame, box, placed, expected, *other, excluded);
    EXPECT_GE(n.points, 200) << expected.name << " and " << other->name << " hardly differ in " << box;
    EXPECT_GE(n.share(), 0.9) << "in " << box << " the frame is nearer to " << expected.name << " than to "
                              << other->name << " at only " << n.nearer << " of " << n.points << " points";
  }
}

// The pixels of a rectangle that pass the test.
template <typename Frame, typename Test>
int count(const Frame& frame, const Rect& box, Test test) {
  int n = 0;
  for_each_point(frame, box, {}, 1, [&](int x, int y) { n += test(pixel(frame, x, y)); });
  return n;
}

// The mission texts of Data/text.txt read as the game reads them: "@n"
// breaks a line, "@end" ends a text, every other word is followed by a blank.
inline std::vector<std::string> mission_texts() {
  std::vector<std::string> texts(1);
  std::istringstream tokens(test_support::read_file("Data/text.txt"));
  for (std::string token; tokens >> token;) {
    if (token == "@end")
      texts.emplace_back();
    else
      texts.back() += token == "@n" ? std::string("\n") : token + " ";
  }
  texts.pop_back();
  return texts;
}

// Near-white pixels: the game's white texts.
inline bool white(const Shade& c) { return std::min({c[0], c[1], c[2]}) >= 170; }

// A control of a screen script: its kind, its rectangle scaled to the window and its pictures.
struct ScriptControl {
  std::string type, name;
  Rect rect;
  std::vector<std::string> pictures;  // image1, image2, ...
};

// The controls of a script in their order, laid out for a window of the size.
inline std::vector<ScriptControl> read_script(const std::string& path, int width, int height) {
  std::vector<ScriptControl> controls;
  std::istringstream in(test_support::read_file(path));
  for (std::string line; std::getline(in, line);) {
    std::istringstream words(line);
    std::string key;
    words >> key;
    if (key == "object") {
      controls.emplace_back();
      words >> controls.back().type;
    } else if (controls.empty()) {
      continue;
    } else if (key == "name") {
      words >> controls.back().name;
    } else if (key == "rect") {
      float x = 0, y = 0, w = 0, h = 0;
      words >> x >> y >> w >> h;
      controls.back().rect = scaled(x, y, w, h, width, height);
    } else if (key.rfind("image", 0) == 0) {
      std::string picture;
      words >> picture;
      controls.back().pictures.push_back(picture);
    }
  }
  if (controls.empty()) ADD_FAILURE() << path << " holds no control";
  return controls;
}

inline const ScriptControl& find_control(const std::vector<ScriptControl>& controls, const std::string& name) {
  for (const ScriptControl& c : controls)
    if (c.name == name) return c;
  ADD_FAILURE() << "no control " << name;
  static const ScriptControl none{"", "", {}, {}};
  return none;
}

// The rectangles of a script's controls other than its full-screen pictures.
inline std::vector<Rect> control_rects(const std::vector<ScriptControl>& controls) {
  std::vector<Rect> rects;
  for (const ScriptControl& c : controls)
    if (c.type != "IMAGE") rects.push_back(c.rect);
  return rects;
}

}  // namespace screen_probe
