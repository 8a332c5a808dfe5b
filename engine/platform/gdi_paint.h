// Painting plain (non-OpenGL) windows in place of GDI: a device context is the
// window's own SDL surface; text is drawn black on white with the system's
// sans face (fontconfig, FreeType), like GDI's default font and colours.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "engine/platform/win_types.h"

namespace platform {

// Device context for painting: the window itself (null: none).
using PaintDc = Hwnd;

// Marks the whole client area for repainting: the window gets one WM_PAINT
// however many requests come before it (request_paint); with erase the
// background is cleared to white at the next paint.
bool invalidate_rect(Hwnd hwnd, bool erase);
// Takes the window's surface for drawing (GetDC); clears a pending erase first.
PaintDc get_paint_dc(Hwnd hwnd);
// Shows what was drawn (ReleaseDC).
void release_paint_dc(Hwnd hwnd, PaintDc dc);
// Writes text (code page 1250) with its cell's top left at x, y of the client
// area: the cell is filled white, then each glyph adds its ink (a glyph's box
// may overlap its neighbours'); whatever lies outside the surface is clipped.
// Gives false when nothing could be drawn (no window surface).
bool text_out(PaintDc dc, int x, int y, const std::string& text);
// Width and height of the text's cell in pixels.
Point text_extent(const std::string& text);
// Writes one line of text centred horizontally and vertically in rect.
bool draw_text_centred(PaintDc dc, const Rect& rect, const std::string& text);
// Fills a rectangle of the client area with a colour.
bool fill_rect(PaintDc dc, const Rect& rect, std::uint8_t r, std::uint8_t g, std::uint8_t b);

// --- Test seams ---------------------------------------------------------------
// Every text_out call, with or without a surface to draw on.
struct TextOutRecord {
  Hwnd hwnd = nullptr;
  int x = 0;
  int y = 0;
  std::string text;
};
const std::vector<TextOutRecord>& text_out_records();
void clear_text_out_records();
// Colour of one pixel of the window's surface; false outside it or without one.
bool read_window_pixel(Hwnd hwnd, int x, int y, std::uint8_t* r, std::uint8_t* g, std::uint8_t* b);

}  // namespace platform
