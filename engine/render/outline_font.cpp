/*
 * Builds 256 extruded outline display lists from a bold Wingdings font and draws text through them
 * with a reveal animation. create must run first, with a context current. Each draw of a non-null
 * text calls next_reveal_frame once, so the animation advances one step per draw and calls one
 * list per visible character. The reveal state lives in the object's fields and carries over
 * between texts drawn with the same object.
 */
#include "engine/render/outline_font.h"

#include <algorithm>
#include <cstring>

#include "engine/platform/outline_font_builder.h"

namespace {

constexpr float kExtrusion = 0.2f;

// The font the clock is written in: bold "Wingdings" of em height 12.
platform::LogicalFont clock_font() {
  platform::LogicalFont font;
  font.height = -12;
  font.weight = platform::FW_BOLD;
  font.charset = platform::ANSI_CHARSET;
  font.out_precision = platform::OUT_TT_PRECIS;
  font.clip_precision = platform::CLIP_DEFAULT_PRECIS;
  font.quality = platform::ANTIALIASED_QUALITY;
  font.pitch_and_family = platform::DEFAULT_PITCH | platform::FF_DONTCARE;
  font.face = "Wingdings";
  return font;
}

}  // namespace

std::vector<RecordedOutline>* OutlineFont::draw_record = nullptr;

OutlineFont::~OutlineFont() {
  if (list_base != 0) glDeleteLists(list_base, OUTLINE_FONT_LISTS);
}

void OutlineFont::create(platform::Hwnd /*window: its context is the current one*/) {
  list_base = glGenLists(OUTLINE_FONT_LISTS);
  platform::GlyphMetricsFloat metrics[OUTLINE_FONT_LISTS];
  platform::use_font_outlines(clock_font(), 0, OUTLINE_FONT_LISTS - 1, list_base, 0.0f, kExtrusion,
                              platform::WGL_FONT_POLYGONS, metrics);
}

OutlineFont::RevealFrame OutlineFont::next_reveal_frame(int length) {
  RevealFrame frame;
  frame.visible = std::min(reveal_index + 1, length);
  if (reveal_index >= 0 && reveal_index < length) {
    // When z_offset reaches 1, the previous character has finished its flight, and the new newest
    // character starts at -step_delay. With step_delay 15, each newest character goes -15, -14,
    // ..., 0 over the 16 frames before the next reveal.
    if (z_offset == 1) z_offset = -step_delay;
    frame.newest_moves = true;
    frame.newest_z = z_offset;
    z_offset += 1;
  }
  if (cycles >= length - 1) {  // every character is out: the newest settles at z 0
    step_delay = 0;
    frame_counter = 0;
    return frame;
  }
  frame_counter += 1;
  if (frame_counter > step_delay) {
    frame_counter = 0;
    reveal_index += 1;
    // Passing the last character wraps to -1, which gives a frame with nothing visible; the next
    // step starts again at the first character. From the initial state with one unchanging text,
    // the freeze above stops the index at length - 1 first.
    if (reveal_index == length) reveal_index = -1;
    cycles += 1;
  }
  return frame;
}

void OutlineFont::draw(const char* text) {
  // A null text returns before next_reveal_frame, so the animation does not advance on that call.
  if (!text) return;
  glEnable(GL_TEXTURE_GEN_S);
  glEnable(GL_TEXTURE_GEN_T);
  glEnable(GL_TEXTURE_2D);
  glBindTexture(GL_TEXTURE_2D, texture);
  glPushMatrix();
  glPushAttrib(GL_LIST_BIT);
  glListBase(list_base);
  glColor3ub(255, 255, 255);

  const RevealFrame frame = next_reveal_frame(static_cast<int>(std::strlen(text)));
  if (draw_record) draw_record->push_back({text, frame.visible});
  for (int i = 0; i < frame.visible; ++i) {
    if (frame.newest_moves && i == frame.visible - 1)  // the newest is the last one drawn
      glTranslatef(0.0f, 0.0f, static_cast<float>(frame.newest_z));
    glCallLists(1, GL_UNSIGNED_BYTE, text + i);
  }

  glPopAttrib();
  glPopMatrix();
  glDisable(GL_TEXTURE_2D);
  glDisable(GL_TEXTURE_GEN_S);
  glDisable(GL_TEXTURE_GEN_T);
}
