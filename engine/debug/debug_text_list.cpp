/*
 * Collects debug lines while enabled and invalidates the attached window on each append; draw
 * paints the newest ten lines from the top down.
 */
#include "engine/debug/debug_text_list.h"

#include "engine/core/string_util.h"
#include "engine/platform/gdi_paint.h"

namespace {

constexpr int kLineHeight = 20;
constexpr int kLinesInView = 10;
constexpr int kTextX = 10;

}  // namespace

DebugTextList::DebugTextList() : window(nullptr), enabled(true) {}

DebugTextList::~DebugTextList() = default;

void DebugTextList::add_line(const std::string& text) {
  if (!enabled) return;
  lines.push_back(text);
  repaint();
}

void DebugTextList::add_number(const std::string& text, int number) {
  if (!enabled) return;
  lines.push_back(text + format_string("%d", number));
  repaint();
}

void DebugTextList::repaint() {
  // With no window attached, lines are still stored but no repaint is requested.
  if (window != nullptr) platform::invalidate_rect(window, true);
}

void DebugTextList::draw(platform::Hwnd handle) {
  if (!enabled) return;
  platform::PaintDc dc = platform::get_paint_dc(handle);
  int count = static_cast<int>(lines.size());
  int scroll = count > kLinesInView ? kLineHeight * count - kLineHeight * kLinesInView : 0;
  // The lines above the last ten lie wholly above the window: only those in view are drawn.
  const int first_in_view = count > kLinesInView ? count - kLinesInView : 0;
  for (int i = first_in_view; i < count; ++i) platform::text_out(dc, kTextX, kLineHeight * i - scroll, lines[i]);
  platform::release_paint_dc(handle, dc);
}
