/*
 * Points the fonts' static record pointers at the recorder's own vectors for its lifetime, and
 * saves the previous pointers so recorders nest. The queries filter the recorded prints by
 * position or text prefix. prints_are matches expected prints to recorded ones one to one, using
 * each recorded print at most once, and reports both the missing and the unexpected. Texts stay in
 * code page 1250 and become UTF-8 only in messages.
 */
#include "tests/support/print_recorder.h"

#include <cmath>
#include <sstream>

namespace test_support {

namespace {

constexpr float COLOUR_TOLERANCE = 0.01f;

bool near(float a, float b, float tolerance) { return std::fabs(a - b) <= tolerance; }

// All four channels must each lie within 0.01.
bool same_colour(const float* a, const Rgba& b) {
  for (int i = 0; i < 4; ++i)
    if (!near(a[i], b[i], COLOUR_TOLERANCE)) return false;
  return true;
}

std::string describe(const std::string& text, float x, float y, const float* colour) {
  std::ostringstream out;
  out << "\"" << utf8(text) << "\" at (" << x << ", " << y << ")";
  // A print with no colour (null) is described by text and position only.
  if (colour) out << " in (" << colour[0] << ", " << colour[1] << ", " << colour[2] << ", " << colour[3] << ")";
  return out.str();
}

std::string describe(const RecordedPrint& p) { return describe(p.text, p.x, p.y, p.colour); }

std::string describe(const ExpectedPrint& e) {
  return describe(e.text, e.x, e.y, e.colour ? e.colour->data() : nullptr);
}

}  // namespace

PrintRecorder::PrintRecorder() : outer_prints(TextureFont::print_record), outer_outlines(OutlineFont::draw_record) {
  // The initialiser list has already saved the outer pointers, so the destructor can put them
  // back.
  TextureFont::print_record = &printed;
  OutlineFont::draw_record = &outlined;
}

PrintRecorder::~PrintRecorder() {
  // Restoring the saved pointers lets an enclosing recorder record again, so recorders must end in
  // reverse order of creation.
  TextureFont::print_record = outer_prints;
  OutlineFont::draw_record = outer_outlines;
}

void PrintRecorder::clear() {
  printed.clear();
  outlined.clear();
}

std::vector<RecordedPrint> PrintRecorder::at(float x, float y, float tolerance) const {
  std::vector<RecordedPrint> found;
  for (const RecordedPrint& p : printed)
    if (near(p.x, x, tolerance) && near(p.y, y, tolerance)) found.push_back(p);
  return found;
}

std::vector<RecordedPrint> PrintRecorder::starting_with(const std::string& prefix) const {
  std::vector<RecordedPrint> found;
  for (const RecordedPrint& p : printed)
    if (p.text.compare(0, prefix.size(), prefix) == 0) found.push_back(p);
  return found;
}

std::vector<std::string> PrintRecorder::texts() const {
  std::vector<std::string> all;
  for (const RecordedPrint& p : printed) all.push_back(p.text);
  return all;
}

std::string PrintRecorder::listing() const {
  std::string lines;
  for (const RecordedPrint& p : printed) lines += "  " + describe(p) + "\n";
  return lines;
}

::testing::AssertionResult prints_are(const std::vector<RecordedPrint>& actual,
                                      const std::vector<ExpectedPrint>& expected, float tolerance) {
  std::vector<bool> matched(actual.size(), false);
  std::string problems;
  for (const ExpectedPrint& e : expected) {
    bool found = false;
    // Each expectation takes the first still-unmatched print that fits. Example: two identical
    // expectations need two identical prints, and the second takes the second print.
    for (std::size_t i = 0; i < actual.size() && !found; ++i) {
      const RecordedPrint& p = actual[i];
      if (matched[i] || p.text != e.text || !near(p.x, e.x, tolerance) || !near(p.y, e.y, tolerance)) continue;
      // An expectation with no colour accepts any colour.
      if (e.colour && !same_colour(p.colour, *e.colour)) continue;
      matched[i] = found = true;
    }
    if (!found) problems += "  missing " + describe(e) + "\n";
  }
  // A print claimed by no expectation is reported, so the check fails on extra prints as well as
  // on missing ones.
  for (std::size_t i = 0; i < actual.size(); ++i)
    if (!matched[i]) problems += "  not expected " + describe(actual[i]) + "\n";
  if (problems.empty()) return ::testing::AssertionSuccess();
  std::string printed;
  for (const RecordedPrint& p : actual) printed += "  " + describe(p) + "\n";
  return ::testing::AssertionFailure() << "\n" << problems << "what was printed:\n" << printed;
}

std::string utf8(const std::string& cp1250) {
  std::string out;
  for (char c : cp1250) {
    const unsigned code = cp1250_code_point(static_cast<unsigned char>(c));
    // Code points below 0x80 stay one byte; the others are written as two UTF-8 bytes. Example:
    // 0x0161 gives 0xC5 0xA1.
    if (code < 0x80) {
      out += static_cast<char>(code);
    } else {
      out += static_cast<char>(0xC0 | (code >> 6));
      out += static_cast<char>(0x80 | (code & 0x3F));
    }
  }
  return out;
}

}  // namespace test_support
