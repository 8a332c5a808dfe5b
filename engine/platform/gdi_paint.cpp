/*
 * Paints plain windows by drawing straight into each window's SDL surface; the handle doubles as
 * the device context. A paint runs invalidate_rect (which may mark an erase), then get_paint_dc
 * (which clears the client area to white when an erase waits or the window was never painted),
 * then drawing calls, then release_paint_dc, which pushes the surface to the screen. Text is
 * measured and rendered with one sans face that fontconfig finds and FreeType loads once.
 * text_extent and render_text sum the same advances, so a rendered cell has the measured size.
 * Every text_out call is also logged for tests.
 */
#include "engine/platform/gdi_paint.h"

#include <SDL.h>
#include <fontconfig/fontconfig.h>
#include <ft2build.h>
#include FT_FREETYPE_H

#include <algorithm>
#include <cstddef>
#include <set>

#include "engine/platform/native_window.h"
#include "engine/platform/text_encoding.h"
#include "engine/platform/window_system.h"

namespace platform {

namespace {

// About the cell of GDI's default system font.
constexpr int kFontPixelSize = 13;

std::vector<TextOutRecord> records;
// Windows whose next get_paint_dc must clear the background; being a set, many erase requests
// before a paint give a single clear.
std::set<Hwnd> erase_pending;
// Windows cleared at least once; a window missing here is cleared at its first paint even without
// an erase request.
std::set<Hwnd> painted_once;

// tried stops a failed lookup from being repeated, so a system without a usable sans font costs
// one search per run.
struct SansFace {
  FT_Library library = nullptr;
  FT_Face face = nullptr;
  bool tried = false;
};

// Empty path when fontconfig cannot start, the name cannot be parsed, or the best match after
// substitution names no file.
std::string sans_font_file() {
  std::string path;
  if (!FcInit()) return path;
  FcPattern* pattern = FcNameParse(reinterpret_cast<const FcChar8*>("sans"));
  if (!pattern) return path;
  FcConfigSubstitute(nullptr, pattern, FcMatchPattern);
  FcDefaultSubstitute(pattern);
  FcResult result = FcResultNoMatch;
  FcPattern* match = FcFontMatch(nullptr, pattern, &result);
  FcChar8* file = nullptr;
  if (match && FcPatternGetString(match, FC_FILE, 0, &file) == FcResultMatch && file)
    path = reinterpret_cast<const char*>(file);
  if (match) FcPatternDestroy(match);
  FcPatternDestroy(pattern);
  return path;
}

// The face is loaded on first use and kept to the end of the run.
FT_Face sans_face() {
  static SansFace sans;
  if (!sans.tried) {
    sans.tried = true;
    const std::string file = sans_font_file();
    // The library starts only once a file is found; if the face then fails to load, face stays
    // null and every later call returns null.
    if (!file.empty() && FT_Init_FreeType(&sans.library) == 0) {
      if (FT_New_Face(sans.library, file.c_str(), 0, &sans.face) != 0)
        sans.face = nullptr;
      else
        FT_Set_Pixel_Sizes(sans.face, 0, kFontPixelSize);
    }
  }
  return sans.face;
}

// Code points of a UTF-8 text; a broken sequence gives U+FFFD.
std::vector<std::uint32_t> code_points(const std::string& utf8) {
  std::vector<std::uint32_t> points;
  for (std::size_t i = 0; i < utf8.size();) {
    const unsigned char lead = static_cast<unsigned char>(utf8[i]);
    // Sequence length from the lead byte: 0xxxxxxx has no extra bytes, 110xxxxx one, 1110xxxx two,
    // 11110xxx three; a continuation byte as lead gives -1. Example: 0xC3 >> 5 is 6, so one byte
    // follows.
    int extra = lead < 0x80 ? 0 : (lead >> 5) == 0x6 ? 1 : (lead >> 4) == 0xE ? 2 : (lead >> 3) == 0x1E ? 3 : -1;
    if (extra < 0 || i + extra >= utf8.size()) {
      points.push_back(0xFFFD);
      ++i;
      continue;
    }
    // The lead keeps 6 - extra payload bits (masks 0x1F, 0x0F, 0x07). Example: C3 A9 gives (0x03
    // << 6) | 0x29 = 0xE9.
    std::uint32_t point = extra == 0 ? lead : lead & (0x3Fu >> extra);
    for (int k = 1; k <= extra; ++k) point = (point << 6) | (static_cast<unsigned char>(utf8[i + k]) & 0x3Fu);
    points.push_back(point);
    i += extra + 1;
  }
  return points;
}

// Coverage (0 to 255) of one pixel of a rendered glyph. Outlines come as 8 bits
// a pixel; a face's embedded bitmaps come as 1 bit a pixel; anything else is blank.
std::uint8_t glyph_coverage(const FT_Bitmap& bitmap, unsigned row, unsigned column) {
  const unsigned char* line = bitmap.buffer + static_cast<std::ptrdiff_t>(row) * bitmap.pitch;
  if (bitmap.pixel_mode == FT_PIXEL_MODE_GRAY) return line[column];
  if (bitmap.pixel_mode == FT_PIXEL_MODE_MONO) return ((line[column / 8] >> (7 - column % 8)) & 1) ? 255 : 0;
  return 0;
}

int cell_height(FT_Face face) {
  // Size metrics are 26.6 fixed point and the descender is negative. Example: ascender 768 (12 px)
  // and descender -192 (-3 px) give 960 >> 6 = 15 pixels.
  return static_cast<int>((face->size->metrics.ascender - face->size->metrics.descender) >> 6);
}

// The text rendered black on an opaque white cell.
SDL_Surface* render_text(const std::string& text) {
  FT_Face face = sans_face();
  if (!face) return nullptr;
  // Sizing the cell by text_extent keeps measuring and drawing in step; text with no loadable
  // glyph has width 0 and gets no surface.
  const Point size = text_extent(text);
  if (size.x <= 0 || size.y <= 0) return nullptr;
  SDL_Surface* cell = SDL_CreateRGBSurfaceWithFormat(0, size.x, size.y, 32, SDL_PIXELFORMAT_ARGB8888);
  if (!cell) return nullptr;
  SDL_FillRect(cell, nullptr, SDL_MapRGB(cell->format, 255, 255, 255));
  const int baseline = static_cast<int>(face->size->metrics.ascender >> 6);
  int pen_x = 0;
  for (std::uint32_t point : code_points(cp1250_to_utf8(text))) {
    if (FT_Load_Char(face, point, FT_LOAD_RENDER) != 0) continue;
    const FT_GlyphSlot glyph = face->glyph;
    const FT_Bitmap& bitmap = glyph->bitmap;
    for (unsigned row = 0; row < bitmap.rows; ++row) {
      // Example: baseline 12 and bitmap_top 9 put the glyph's first row at y 3; rows outside the
      // cell are skipped.
      const int y = baseline - glyph->bitmap_top + static_cast<int>(row);
      if (y < 0 || y >= cell->h) continue;
      auto* line = reinterpret_cast<std::uint32_t*>(static_cast<std::uint8_t*>(cell->pixels) + y * cell->pitch);
      for (unsigned column = 0; column < bitmap.width; ++column) {
        const int x = pen_x + glyph->bitmap_left + static_cast<int>(column);
        if (x < 0 || x >= cell->w) continue;
        // Only ink is written, and it only darkens: the blank parts of a glyph's
        // box leave what a neighbour drew there.
        const std::uint8_t coverage = glyph_coverage(bitmap, row, column);
        if (coverage == 0) continue;
        std::uint8_t level = 0, unused_g = 0, unused_b = 0;
        SDL_GetRGB(line[x], cell->format, &level, &unused_g, &unused_b);
        // The minimum lets overlapping glyphs keep each other's ink: a pixel at 100 stays 100 when
        // a neighbour's coverage 64 alone would give 191.
        level = std::min(level, static_cast<std::uint8_t>(255 - coverage));
        line[x] = SDL_MapRGB(cell->format, level, level, level);
      }
    }
    pen_x += static_cast<int>(glyph->advance.x >> 6);
  }
  return cell;
}

// OpenGL windows get no surface here, so fill_rect, text_out and read_window_pixel all fail on
// them.
SDL_Surface* surface_of(Hwnd hwnd) {
  SDL_Window* window = sdl_window_of(hwnd);
  if (!window || hwnd->opengl) return nullptr;
  return SDL_GetWindowSurface(window);
}

}  // namespace

bool invalidate_rect(Hwnd hwnd, bool erase) {
  if (!is_window(hwnd)) return false;
  if (erase) erase_pending.insert(hwnd);
  return request_paint(hwnd);
}

PaintDc get_paint_dc(Hwnd hwnd) {
  // A window is cleared to its white background before its first painting too.
  if (erase_pending.count(hwnd) || !painted_once.count(hwnd)) {
    Rect client;
    // The flags change only when the clear succeeds, so a window that had no surface is cleared at
    // a later paint.
    if (get_client_rect(hwnd, &client) && fill_rect(hwnd, client, 255, 255, 255)) {
      erase_pending.erase(hwnd);
      painted_once.insert(hwnd);
    }
  }
  return hwnd;
}

void release_paint_dc(Hwnd hwnd, PaintDc dc) {
  if (dc != hwnd) return;
  SDL_Window* window = sdl_window_of(hwnd);
  if (window && surface_of(hwnd)) SDL_UpdateWindowSurface(window);
}

bool text_out(PaintDc dc, int x, int y, const std::string& text) {
  // Recorded before any check, so tests also see calls on windows that cannot draw.
  records.push_back(TextOutRecord{dc, x, y, text});
  SDL_Surface* target = surface_of(dc);
  if (!target) return false;
  SDL_Surface* cell = render_text(text);
  if (!cell) return false;
  // The cell is opaque white, so the whole text box is covered with white; the blit clips it to
  // the target.
  SDL_Rect place{x, y, cell->w, cell->h};
  const bool drawn = SDL_BlitSurface(cell, nullptr, target, &place) == 0;
  SDL_FreeSurface(cell);
  return drawn;
}

Point text_extent(const std::string& text) {
  Point size;
  FT_Face face = sans_face();
  if (!face) return size;
  for (std::uint32_t point : code_points(cp1250_to_utf8(text))) {
    // Only advances are summed, so a glyph whose ink overhangs its advance is cut off at the cell
    // edge. The height is the face's line cell whatever the text.
    if (FT_Load_Char(face, point, FT_LOAD_DEFAULT) == 0) size.x += static_cast<int>(face->glyph->advance.x >> 6);
  }
  size.y = cell_height(face);
  return size;
}

bool draw_text_centred(PaintDc dc, const Rect& rect, const std::string& text) {
  const Point size = text_extent(text);
  // Integer division rounds toward zero: a 100-wide rect and 37-wide text start at left + 31.
  const int x = rect.left + (rect.right - rect.left - size.x) / 2;
  const int y = rect.top + (rect.bottom - rect.top - size.y) / 2;
  return text_out(dc, x, y, text);
}

bool fill_rect(PaintDc dc, const Rect& rect, std::uint8_t r, std::uint8_t g, std::uint8_t b) {
  SDL_Surface* target = surface_of(dc);
  if (!target) return false;
  SDL_Rect area{rect.left, rect.top, rect.right - rect.left, rect.bottom - rect.top};
  return SDL_FillRect(target, &area, SDL_MapRGB(target->format, r, g, b)) == 0;
}

const std::vector<TextOutRecord>& text_out_records() { return records; }

void clear_text_out_records() { records.clear(); }

bool read_window_pixel(Hwnd hwnd, int x, int y, std::uint8_t* r, std::uint8_t* g, std::uint8_t* b) {
  SDL_Surface* surface = surface_of(hwnd);
  if (!surface || x < 0 || y < 0 || x >= surface->w || y >= surface->h) return false;
  if (SDL_LockSurface(surface) != 0) return false;
  const std::uint8_t* row = static_cast<const std::uint8_t*>(surface->pixels) + y * surface->pitch;
  std::uint32_t pixel = 0;
  // The pixel's bytes are copied rather than read as a word, since formats narrower than four
  // bytes have no aligned 32-bit value at x.
  SDL_memcpy(&pixel, row + x * surface->format->BytesPerPixel, surface->format->BytesPerPixel);
  SDL_UnlockSurface(surface);
  SDL_GetRGB(pixel, surface->format, r, g, b);
  return true;
}

}  // namespace platform
