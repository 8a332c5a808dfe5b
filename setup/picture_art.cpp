/*
 * Paints the banner and button pictures pixel by pixel into RGB bytes, using a hash in place of
 * random numbers. Canvas owns the picture, drops writes outside it and clamps each channel.
 * paint_banner layers sky, battlements, stone and the wooden sign in that order, so each layer
 * overwrites the one before it. Frames and rivets go on last; the captions are drawn elsewhere, in
 * caption_gold's colour.
 */
#include "setup/picture_art.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

namespace {

// A fixed hash so every start paints the same pictures.
int noise(int x, int y, int seed) {
  // Unsigned 32-bit arithmetic wraps, so large coordinates or seeds cannot overflow, and the final
  // mask keeps the result in 0 to 255.
  std::uint32_t h = static_cast<std::uint32_t>(x) * 374761393u + static_cast<std::uint32_t>(y) * 668265263u +
                    static_cast<std::uint32_t>(seed) * 2246822519u;
  h = (h ^ (h >> 13)) * 1274126177u;
  return static_cast<int>((h ^ (h >> 16)) & 0xff);
}

// Clamping first keeps the cast in range: 300.0 becomes 255, and 127.9 becomes 127 by truncation.
unsigned char clamp(double v) { return static_cast<unsigned char>(std::clamp(v, 0.0, 255.0)); }

class Canvas {
 public:
  Canvas(int w, int h) { picture.width = w, picture.height = h, picture.pixels.assign(std::size_t(w) * h * 3, 0); }
  void set(int x, int y, double r, double g, double b) {
    if (x < 0 || y < 0 || x >= picture.width || y >= picture.height) return;
    // Three bytes per pixel, stored row by row: in a picture 10 wide, pixel (2, 1) starts at byte
    // 36.
    unsigned char* p = &picture.pixels[(std::size_t(y) * picture.width + x) * 3];
    p[0] = clamp(r), p[1] = clamp(g), p[2] = clamp(b);
  }
  void set(int x, int y, const Rgb& c) { set(x, y, c.r, c.g, c.b); }
  // A frame of the given thickness, lit on the top and left edge.
  void frame(int x0, int y0, int w, int h, int thickness, const Rgb& c) {
    for (int y = y0; y < y0 + h; ++y) {
      for (int x = x0; x < x0 + w; ++x) {
        // edge is the distance to the nearest side, and only pixels nearer than thickness belong
        // to the frame.
        int edge = std::min(std::min(x - x0, x0 + w - 1 - x), std::min(y - y0, y0 + h - 1 - y));
        if (edge >= thickness) continue;
        // The top and left bands are brightened and the rest darkened. The outermost ring is
        // dimmed further: with thickness 3, a top-edge pixel gets 1.25 × 0.6 = 0.75.
        double light = (x - x0 < thickness || y - y0 < thickness) ? 1.25 : 0.7;
        if (edge == 0) light *= 0.6;
        set(x, y, c.r * light, c.g * light, c.b * light);
      }
    }
  }
  void rivet(int cx, int cy, const Rgb& c) {
    for (int dy = -2; dy <= 2; ++dy) {
      for (int dx = -2; dx <= 2; ++dx) {
        // The limit 5 leaves a disc of 21 pixels, dropping the four corners of the 5 by 5 square.
        if (dx * dx + dy * dy > 5) continue;
        // The light falls toward the lower right: dx + dy = -3 gives 1.75, and +3 gives 0.85.
        double light = 1.3 - 0.15 * (dx + dy);
        set(cx + dx, cy + dy, c.r * light, c.g * light, c.b * light);
      }
    }
  }
  RgbPicture picture;
};

// Dark planks with a wavy grain, running across the area.
void paint_wood(Canvas& canvas, int x0, int y0, int w, int h, double brightness, int plank_height) {
  const Rgb base = {88, 54, 28};
  for (int y = y0; y < y0 + h; ++y) {
    for (int x = x0; x < x0 + w; ++x) {
      // The plank index shifts both the wave and the grain, so neighbouring planks do not line up.
      int plank = (y - y0) / plank_height;
      double wave = std::sin((x + plank * 37) * 0.045) * 2.5 + std::sin(x * 0.013 + plank) * 4.0;
      double grain = 0.5 + 0.5 * std::sin((y + wave) * 1.7 + plank * 2.1);
      // The noise moves the shade by at most about ±0.053 (128 / 2400).
      double shade = brightness * (0.72 + 0.28 * grain) + (noise(x, y, plank) - 128) / 2400.0;
      if ((y - y0) % plank_height == 0) shade *= 0.45;  // the seam between planks
      canvas.set(x, y, base.r * shade, base.g * shade, base.b * shade);
    }
  }
}

// Rows of cut stone blocks with dark mortar, from y0 down.
void paint_stone(Canvas& canvas, int y0, int y1) {
  const int block_w = 48, block_h = 24;
  for (int y = y0; y < y1; ++y) {
    int row = (y - y0) / block_h;
    for (int x = 0; x < canvas.picture.width; ++x) {
      // Odd rows shift by half a block (24 pixels), which staggers the joints. The first 2 rows
      // and columns of each block are mortar.
      int shifted = x + (row % 2) * block_w / 2;
      int block = shifted / block_w;
      bool mortar = (y - y0) % block_h < 2 || shifted % block_w < 2;
      if (mortar) {
        canvas.set(x, y, 34, 30, 27);
        continue;
      }
      // Each block gets one tone from 92 to 125, plus up to about ±9 per pixel.
      double tone = 92 + noise(block, row, 7) % 34 + (noise(x, y, 3) - 128) / 14.0;
      double top_light = (y - y0) % block_h < 4 ? 1.15 : 1.0;
      canvas.set(x, y, tone * 1.05 * top_light, tone * 0.98 * top_light, tone * 0.88 * top_light);
    }
  }
}

// Sky fading from deep blue at the top to dusk, with a few stars.
void paint_sky(Canvas& canvas, int y1) {
  for (int y = 0; y < y1; ++y) {
    // t runs from 0 at the top to just under 1 at y1. Stars need a noise value above 252 (3 in
    // 256) and lie in the upper 70% only.
    double t = double(y) / y1;
    for (int x = 0; x < canvas.picture.width; ++x) {
      bool star = noise(x, y, 11) > 252 && t < 0.7;
      if (star) {
        canvas.set(x, y, 230, 226, 200);
      } else {
        canvas.set(x, y, 14 + 60 * t, 18 + 28 * t, 44 + 20 * t);
      }
    }
  }
}

// Merlons standing on the wall top, as silhouettes of the same stone.
void paint_battlements(Canvas& canvas, int wall_top) {
  const int merlon_w = 36, gap = 24, merlon_h = 18;
  for (int y = wall_top - merlon_h; y < wall_top; ++y) {
    for (int x = 0; x < canvas.picture.width; ++x) {
      // The pattern repeats every 60 pixels: 36 of merlon, then 24 of gap. The +12 makes x 0 to 23
      // merlon, 24 to 47 gap and 48 to 83 the next merlon.
      if ((x + 12) % (merlon_w + gap) >= merlon_w) continue;
      double tone = 84 + (noise(x, y, 5) - 128) / 12.0;
      if (y == wall_top - merlon_h) tone *= 1.3;
      canvas.set(x, y, tone * 1.05, tone * 0.98, tone * 0.88);
    }
  }
}

}  // namespace

Rgb caption_gold(bool highlighted) { return highlighted ? Rgb{255, 222, 110} : Rgb{198, 156, 62}; }

RgbPicture paint_banner() {
  Canvas canvas(banner_width, banner_height);
  // Sky lies above row 46, merlons fill rows 28 to 45, and stone runs from 46 down.
  const int wall_top = 46;
  paint_sky(canvas, wall_top);
  paint_battlements(canvas, wall_top);
  paint_stone(canvas, wall_top, banner_height);
  const SignArea s = banner_sign;
  paint_wood(canvas, s.x, s.y, s.w, s.h, 0.85, 15);
  canvas.frame(s.x, s.y, s.w, s.h, 4, {176, 132, 48});
  // The rivets sit 8 pixels in from each corner of the sign; the far side uses -9 because its last
  // pixel is at s.w - 1.
  for (int cx : {s.x + 8, s.x + s.w - 9}) {
    for (int cy : {s.y + 8, s.y + s.h - 9}) canvas.rivet(cx, cy, {150, 150, 156});
  }
  // The outer frame comes last, so it covers the edges of every layer.
  canvas.frame(0, 0, banner_width, banner_height, 3, {150, 112, 40});
  return canvas.picture;
}

RgbPicture paint_button(bool highlighted) {
  Canvas canvas(button_width, button_height);
  // The highlighted picture gets brighter wood, a brighter frame and lighter rivets. The rivets
  // sit 6 pixels in from either end.
  paint_wood(canvas, 0, 0, button_width, button_height, highlighted ? 1.35 : 0.9, 12);
  canvas.frame(0, 0, button_width, button_height, 3, highlighted ? Rgb{232, 186, 72} : Rgb{122, 92, 44});
  const Rgb iron = highlighted ? Rgb{190, 186, 170} : Rgb{120, 120, 126};
  canvas.rivet(6, button_height / 2, iron);
  canvas.rivet(button_width - 7, button_height / 2, iron);
  return canvas.picture;
}
