// Value types, hit tests, the 640x480 scaling and the bounded text helpers.
#include <gtest/gtest.h>

#include <string>

#include "engine/core/int_copy.h"
#include "engine/core/string_util.h"
#include "engine/core/vector.h"
#include "engine/core/virtual_screen.h"

namespace {

// Each component follows plain float arithmetic: a * -2 gives 3.5 * -2 = -7 in z, and a / 2 gives
// 3.5 / 2 = 1.75.
TEST(Vector3Test, OperatorsWorkComponentWiseAndLeaveOperandsAlone) {
  const Vector3 a(1.0f, -2.0f, 3.5f);
  const Vector3 b(0.5f, 4.0f, -1.0f);  // every component of the sum differs from the others
  const Vector3 sum = a + b;
  EXPECT_FLOAT_EQ(sum.x, 1.5f);
  EXPECT_FLOAT_EQ(sum.y, 2.0f);
  EXPECT_FLOAT_EQ(sum.z, 2.5f);
  const float factor = -2.0f;
  const Vector3 scaled = a * factor;
  EXPECT_FLOAT_EQ(scaled.x, -2.0f);
  EXPECT_FLOAT_EQ(scaled.y, 4.0f);
  EXPECT_FLOAT_EQ(scaled.z, -7.0f);
  const Vector3 divided = a / 2.0f;
  EXPECT_FLOAT_EQ(divided.x, 0.5f);
  EXPECT_FLOAT_EQ(divided.y, -1.0f);
  EXPECT_FLOAT_EQ(divided.z, 1.75f);
  // The operators return new values, so a still holds what it was built with after the sum, the
  // scaling and the division.
  EXPECT_FLOAT_EQ(a.x, 1.0f);
  EXPECT_FLOAT_EQ(a.y, -2.0f);
}

// EXPECT_EQ compares exactly, so each default and shared component must be zero, not merely close
// to it.
TEST(Vector3Test, DefaultsAndTheSharedZeroAreAllZero) {
  const Vector3 v;
  const Vector4 h;
  for (float c : {v.x, v.y, v.z, zero_vector3.x, zero_vector3.y, zero_vector3.z, h.x, h.y, h.z, h.w})
    EXPECT_EQ(c, 0.0f);
}

TEST(MakeHelpersTest, BoxTakesTheMinimaAndExtentsMaxPlusAbsMin) {
  struct Case {
    float min[3];
    float max[3];
    float position[3];
    float extent[3];
  };
  // Position is the min corner, and each extent is max plus the absolute min. In the first case x
  // gives 1 + |-1| = 2 and z gives 3 + |-3| = 6.
  const Case cases[] = {
      {{-1, -2, -3}, {1, 2, 3}, {-1, -2, -3}, {2, 4, 6}},
      {{0, 0, 0}, {5, 6, 7}, {0, 0, 0}, {5, 6, 7}},
      {{-0.5f, -4, -1}, {0, 0, 2}, {-0.5f, -4, -1}, {0.5f, 4, 3}},
  };
  for (const Case& c : cases) {
    const Box box = make_box(c.min[0], c.min[1], c.min[2], c.max[0], c.max[1], c.max[2]);
    EXPECT_FLOAT_EQ(box.x, c.position[0]);
    EXPECT_FLOAT_EQ(box.y, c.position[1]);
    EXPECT_FLOAT_EQ(box.z, c.position[2]);
    EXPECT_FLOAT_EQ(box.width, c.extent[0]);
    EXPECT_FLOAT_EQ(box.height, c.extent[1]);
    EXPECT_FLOAT_EQ(box.depth, c.extent[2]);
  }
  // The make helpers copy their arguments in order, into r, g, b and into x, y.
  const Color3 color = make_color3(0.25f, 0.5f, 1.0f);
  EXPECT_FLOAT_EQ(color.r, 0.25f);
  EXPECT_FLOAT_EQ(color.g, 0.5f);
  EXPECT_FLOAT_EQ(color.b, 1.0f);
  const Vector2 p = make_vec2(3.0f, -4.0f);
  EXPECT_FLOAT_EQ(p.x, 3.0f);
  EXPECT_FLOAT_EQ(p.y, -4.0f);
}

// The rectangle is given as x, y, width, height = 10, 20, 100, 50, so it spans x 10..110 and y
// 20..70. All four edges count as inside.
TEST(HitTest, EveryEdgeIsInsideAndOneStepBeyondIsOut) {
  // Rectangle from (10, 20) to (110, 70).
  struct Case {
    int x, y;
    bool inside;
  };
  const Case cases[] = {
      {10, 20, true}, {110, 70, true},  {110, 20, true}, {10, 70, true},  {60, 45, true},
      {9, 45, false}, {111, 45, false}, {60, 19, false}, {60, 71, false},
  };
  for (const Case& c : cases) {
    // The streamed coordinates name the failing case in the output.
    EXPECT_EQ(point_in_rect(c.x, c.y, 10.0f, 20.0f, 100.0f, 50.0f), c.inside) << c.x << "," << c.y;
    EXPECT_EQ(point_in_rect_f(static_cast<float>(c.x), static_cast<float>(c.y), 10.0f, 20.0f, 100.0f, 50.0f), c.inside);
    // z is 500 and depth is 0, so a point at z 0 would lie outside any 3D check. A pass shows that
    // only x and y decide.
    Box box;
    box.x = 10.0f;
    box.y = 20.0f;
    box.z = 500.0f;
    box.width = 100.0f;
    box.height = 50.0f;
    box.depth = 0.0f;
    EXPECT_EQ(box_contains_xy(box, static_cast<float>(c.x), static_cast<float>(c.y)), c.inside)
        << "z and depth play no part";
  }
  // With width 0.5 the right edge is 10.5, which is inside; 10.51 is past it.
  EXPECT_TRUE(point_in_rect_f(10.5f, 20.25f, 10.0f, 20.0f, 0.5f, 0.25f));
  EXPECT_FALSE(point_in_rect_f(10.51f, 20.0f, 10.0f, 20.0f, 0.5f, 0.25f));
}

// A value is multiplied by screen / 640 (or screen / 480) in single precision and truncated
// towards zero. 333 at 1024 gives 333 * 1.6 = 532.8, so 532; in y, 333 * 1024 / 480 = 710.4, so
// 710.
TEST(VirtualScreenTest, ScalesIntsByTheSinglePrecisionFactors) {
  struct Case {
    int value, screen, x_result, y_result;
  };
  // 640 at 800 is exactly 800 in x. In y it is 640 * 800 / 480 = 1066.67, so 1066. For -7 at 800,
  // x gives -8.75 and becomes -8.
  const Case cases[] = {
      {640, 800, 800, 1066},  // whole pixels are never truncated one short
      {480, 600, 450, 600},  {333, 1024, 532, 710},
      {300, 768, 360, 480},  {100, 640, 100, 133},  // width 640 leaves x alone
      {100, 480, 75, 100},                          // height 480 leaves y alone
      {0, 1280, 0, 0},       {-7, 800, -8, -11},    // truncation towards zero
  };
  for (const Case& c : cases) {
    EXPECT_EQ(scale_x_640(c.value, c.screen), c.x_result) << c.value << " at " << c.screen;
    EXPECT_EQ(scale_y_480(c.value, c.screen), c.y_result) << c.value << " at " << c.screen;
  }
}

TEST(VirtualScreenTest, RectIsUnchangedOnlyAtExactly640x480) {
  // EXPECT_EQ here checks that the four inputs come back unchanged, with no float rounding at all.
  const RectF same = scale_rect_640x480(1.3f, 2.7f, 333.3f, 0.1f, 640, 480);
  EXPECT_EQ(same.x, 1.3f);
  EXPECT_EQ(same.y, 2.7f);
  EXPECT_EQ(same.width, 333.3f);
  EXPECT_EQ(same.height, 0.1f);

  // At 1024x768 both factors are 1.6: 640 becomes 1024, 480 becomes 768, 320 becomes 512 and 240
  // becomes 384.
  const RectF big = scale_rect_640x480(640.0f, 480.0f, 320.0f, 240.0f, 1024, 768);
  EXPECT_FLOAT_EQ(big.x, 1024.0f);
  EXPECT_FLOAT_EQ(big.y, 768.0f);
  EXPECT_FLOAT_EQ(big.width, 512.0f);
  EXPECT_FLOAT_EQ(big.height, 384.0f);

  // Only one side at its virtual size still scales both.
  const RectF wide = scale_rect_640x480(100.0f, 100.0f, 10.0f, 10.0f, 640, 960);
  // At 640x960 the x factor is 1 and the y factor is 2, so y becomes 200 and height becomes 20.
  EXPECT_FLOAT_EQ(wide.x, 100.0f);
  EXPECT_FLOAT_EQ(wide.y, 200.0f);
  EXPECT_FLOAT_EQ(wide.height, 20.0f);
}

TEST(FormatStringTest, FormatsAndStaysWithin255Characters) {
  EXPECT_EQ(format_string("image%d.jpg", 7), "image7.jpg");
  EXPECT_EQ(format_string("Data/Models/level%d.qfo", 12), "Data/Models/level12.qfo");
  // A null format gives an empty string rather than failing.
  EXPECT_EQ(format_string(nullptr), "");
  EXPECT_EQ(format_string("%s", ""), "");
  const std::string long_text(1000, 'x');
  // The 1002-character result is cut to its first 255 characters, so it still starts with "ab"
  // followed by the text.
  const std::string cut = format_string("ab%s", long_text.c_str());
  EXPECT_EQ(cut.size(), 255u);
  EXPECT_EQ(cut.substr(0, 3), "abx");
}

TEST(TextAfterLastTest, GivesTheTailAfterTheLastCharacter) {
  struct Case {
    const char* text;
    char c;
    const char* tail;
  };
  // clang-format off
  const Case cases[] = {
      {"model.part.qfo", '.', "qfo"}, {"level1.txt", '.', "txt"}, {"noextension", '.', ""},
      {"trailing.", '.', ""},         {"", '.', ""},              {".hidden", '.', "hidden"},
      {"a/b/c", '/', "c"},
  };
  // clang-format on
  for (const Case& c : cases) EXPECT_EQ(text_after_last(c.text, c.c), c.tail) << c.text;
  // A 400-character tail is cut to 255 characters, the same limit as format_string.
  const std::string long_tail(400, 'y');
  EXPECT_EQ(text_after_last("name." + long_tail, '.'), std::string(255, 'y'));
}

// Zero and negative counts copy nothing, so the -1 fill stays in every slot.
TEST(CopyIntsTest, CopiesExactlyCountInts) {
  const int source[5] = {1, 2, 3, 4, 5};
  struct Case {
    int count;
    int expected[5];
  };
  const Case cases[] = {
      {3, {1, 2, 3, -1, -1}},
      {5, {1, 2, 3, 4, 5}},
      {0, {-1, -1, -1, -1, -1}},
      {-4, {-1, -1, -1, -1, -1}},
  };
  for (const Case& c : cases) {
    // The -1 fill marks each slot that copy_ints did not write.
    int destination[5] = {-1, -1, -1, -1, -1};
    copy_ints(destination, source, c.count);
    for (int i = 0; i < 5; ++i) EXPECT_EQ(destination[i], c.expected[i]) << "count " << c.count << " slot " << i;
  }
}

// Ints are copied one at a time from the front. With the destination one past the source, each
// read sees the value just written: data[1] = data[0] = 1, then data[2] = data[1] = 1, and so on.
TEST(CopyIntsTest, CopiesFirstToLastSoAForwardOverlapRepeatsTheHead) {
  int data[5] = {1, 2, 3, 4, 5};
  copy_ints(data + 1, data, 4);
  const int expected[5] = {1, 1, 1, 1, 1};
  for (int i = 0; i < 5; ++i) EXPECT_EQ(data[i], expected[i]);
}

}  // namespace
