// The settings dialog's pictures as the player sees them: painted at the sizes
// of their places, a night sky with a few stars over a wall of stone blocks
// with narrow joints, a sign with an iron rivet in each corner, and buttons
// that light up.
#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <utility>

#include "setup/picture_art.h"

namespace {

struct Pixel {
  int r, g, b;
  int brightest() const { return std::max({r, g, b}); }
  int spread() const { return brightest() - std::min({r, g, b}); }
};

Pixel at(const RgbPicture& p, int x, int y) {
  const unsigned char* c = &p.pixels[(static_cast<std::size_t>(y) * p.width + x) * 3];
  return {c[0], c[1], c[2]};
}

double mean_brightness(const RgbPicture& p) {
  double sum = 0;
  for (unsigned char c : p.pixels) sum += c;
  return sum / static_cast<double>(p.pixels.size());
}

constexpr int kBannerFrame = 3;  // the banner's own frame, left out of what is read

}  // namespace

// The places are 7200 x 2250 and 1500 x 525 twips: 480 x 150 and 100 x 35 pixels.
TEST(SetupPictureArt, PicturesFitTheirPlacesAndTheLitButtonIsLighter) {
  const RgbPicture banner = paint_banner();
  EXPECT_EQ(banner.width, 480);
  EXPECT_EQ(banner.height, 150);
  EXPECT_EQ(banner.pixels.size(), 480u * 150u * 3u);
  const RgbPicture normal = paint_button(false);
  const RgbPicture lit = paint_button(true);
  for (const RgbPicture* button : {&normal, &lit}) {
    EXPECT_EQ(button->width, 100);
    EXPECT_EQ(button->height, 35);
    EXPECT_EQ(button->pixels.size(), 100u * 35u * 3u);
  }
  EXPECT_GT(mean_brightness(lit), mean_brightness(normal) + 20);
}

// The top of the banner is dark and blue; a few stars shine in it.
TEST(SetupPictureArt, TheBannersSkyIsNightWithAFewStars) {
  const RgbPicture banner = paint_banner();
  int night = 0, stars = 0, all = 0;
  for (int y = kBannerFrame; y < 20; ++y) {
    for (int x = kBannerFrame; x < banner.width - kBannerFrame; ++x) {
      const Pixel p = at(banner, x, y);
      ++all;
      if (p.brightest() > 180) ++stars;
      if (p.b > p.r && p.b > p.g && p.brightest() < 100) ++night;
    }
  }
  EXPECT_GT(night, all * 95 / 100);
  EXPECT_GT(stars, 0);
  EXPECT_LT(stars, all / 50);
}

// Outside the sign, mortar of the wall runs either along a whole row (the
// joint under a course of blocks) or at most 2 pixels wide between two blocks.
TEST(SetupPictureArt, TheWallsJointsAreNarrow) {
  const RgbPicture banner = paint_banner();
  const SignArea s = banner_sign;
  const auto mortar = [&](int x, int y) {
    const Pixel p = at(banner, x, y);
    return p.r == 34 && p.g == 30 && p.b == 27;
  };
  int bed_rows = 0, head_joints = 0;
  for (int y = kBannerFrame; y < banner.height - kBannerFrame; ++y) {
    std::vector<int> runs;
    int in_row = 0, outside_sign = 0;
    for (int x = kBannerFrame; x < banner.width - kBannerFrame; ++x) {
      if (x >= s.x && x < s.x + s.w && y >= s.y && y < s.y + s.h) continue;
      ++outside_sign;
      if (!mortar(x, y)) continue;
      ++in_row;
      if (x > kBannerFrame && mortar(x - 1, y) && !runs.empty())
        ++runs.back();
      else
        runs.push_back(1);
    }
    if (in_row == outside_sign) {
      ++bed_rows;
      continue;
    }
    for (int run : runs) EXPECT_LE(run, 2) << "row " << y;
    head_joints += static_cast<int>(runs.size());
  }
  EXPECT_GT(bed_rows, 0);
  EXPECT_GT(head_joints, 0);
}

// Iron (grey) shows on the sign only in four rivets, one in each corner, placed
// alike: the grey pixels mirror onto each other across both middle lines.
TEST(SetupPictureArt, TheSignsRivetsStandInItsFourCorners) {
  const RgbPicture banner = paint_banner();
  const SignArea s = banner_sign;
  std::set<std::pair<int, int>> iron;
  for (int y = s.y; y < s.y + s.h; ++y)
    for (int x = s.x; x < s.x + s.w; ++x) {
      const Pixel p = at(banner, x, y);
      if (p.spread() <= 16 && p.brightest() > 100) iron.insert({x - s.x, y - s.y});
    }
  ASSERT_GE(iron.size(), 4u * 9u) << "four rivets";
  for (const auto& [x, y] : iron) {
    const int from_side = std::min(x, s.w - 1 - x), from_edge = std::min(y, s.h - 1 - y);
    EXPECT_LT(from_side, 14) << "iron at " << x << ", " << y << " of the sign, away from its corners";
    EXPECT_LT(from_edge, 14) << "iron at " << x << ", " << y << " of the sign, away from its corners";
    EXPECT_TRUE(iron.count({s.w - 1 - x, y})) << x << ", " << y << " has no mirror across the upright middle";
    EXPECT_TRUE(iron.count({x, s.h - 1 - y})) << x << ", " << y << " has no mirror across the level middle";
  }
}
