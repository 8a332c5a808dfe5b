// Reads what the screens say: while a PrintRecorder lives, every print of a
// texture font (its formatted text, position and colour) and every draw of
// the outline font is kept, in order. One recorder serves every screen test.
#pragma once

#include <gtest/gtest.h>

#include <array>
#include <optional>
#include <string>
#include <vector>

#include "engine/render/outline_font.h"
#include "engine/render/texture_font.h"

namespace test_support {

using Rgba = std::array<float, 4>;

// A text as the rules have a screen print it: its bytes (code page 1250),
// its position and, where the rules give one, its colour.
struct ExpectedPrint {
  std::string text;
  float x = 0.0f;
  float y = 0.0f;
  std::optional<Rgba> colour;
};

// Records from its construction to its destruction; a recorder made inside
// another takes over until it goes, then the outer one records again.
class PrintRecorder {
 public:
  PrintRecorder();
  ~PrintRecorder();
  PrintRecorder(const PrintRecorder&) = delete;
  PrintRecorder& operator=(const PrintRecorder&) = delete;

  const std::vector<RecordedPrint>& prints() const { return printed; }
  const std::vector<RecordedOutline>& outlines() const { return outlined; }
  void clear();

  // The prints within `tolerance` pixels of (x, y) on both axes, in order.
  std::vector<RecordedPrint> at(float x, float y, float tolerance = 1.0f) const;
  // The prints whose text begins with the prefix, in order.
  std::vector<RecordedPrint> starting_with(const std::string& prefix) const;
  // The texts of all prints, in order.
  std::vector<std::string> texts() const;
  // Every print on a line of its own, in UTF-8, for a failure message.
  std::string listing() const;

 private:
  std::vector<RecordedPrint> printed;
  std::vector<RecordedOutline> outlined;
  std::vector<RecordedPrint>* const outer_prints;
  std::vector<RecordedOutline>* const outer_outlines;
};

// Succeeds when every expected text was printed once at its place (within
// `tolerance` pixels) in its colour, and nothing else was printed.
::testing::AssertionResult prints_are(const std::vector<RecordedPrint>& actual,
                                      const std::vector<ExpectedPrint>& expected, float tolerance = 1.0f);

// A code page 1250 text in UTF-8, for messages that a person reads.
std::string utf8(const std::string& cp1250);

}  // namespace test_support
