/*
 * The edit field keeps what was typed in its own string and copies it into the label text on each
 * draw, where the label's font prints it. on_key handles Enter, then Backspace, then the printable
 * key range, and then wraps using the line widths and line count the font kept from the last draw.
 * line_breaks counts the breaks in typed, both entered and added by wrapping. Draw also advances
 * the counter that decides when the caret shows.
 */
#include "engine/gui/gui_edit.h"

#include "engine/platform/win_types.h"
#include "engine/render/quad_2d.h"

namespace {

// The caret is hidden for the first 40 draws of a cycle of 81 and shown for
// the rest; an accepted key restarts it visible.
constexpr int kCaretHiddenDraws = 40;
constexpr int kBlinkCycleEnd = 80;
// Setting the counter to 41 puts it past the hidden range, so the next draw raises it to 42 and
// shows the caret.
constexpr int kCaretShown = 41;
// Virtual-key codes 32 to 254 are typed as the character with the same code, except that letters
// are lowered.
constexpr int kFirstTypedKey = 32;
constexpr int kLastTypedKey = 254;
// The space a line keeps free at the box's right edge besides a font height.
constexpr float kWrapMargin = 5.0f;

}  // namespace

GuiEdit::GuiEdit(const std::string& control_name, float left, float top, float control_width, float control_height,
                 const std::string& start_text, float font_height, GLuint* glyph_textures, GLuint list_base)
    : GuiLabel(control_name, font_height, glyph_textures, list_base, 0.0f, 0.0f, start_text), typed(start_text) {
  x = left;
  y = top;
  width = control_width;
  height = control_height;
}

// The caller ensures typed is not empty. A trailing line break is removed together with the
// character before it, so "ab\n" becomes "a", and a lone "\n" becomes empty.
void GuiEdit::erase_last() {
  if (typed.back() == '\n') {
    line_breaks -= 1;
    typed.erase(typed.size() >= 2 ? typed.size() - 2 : 0);
  } else {
    typed.pop_back();
  }
}

void GuiEdit::type_characters(KeyStates keys) {
  const bool shift = keys[platform::VK_SHIFT] != 0;
  const int hi = static_cast<int>(font.height);
  for (int k = kFirstTypedKey; k <= kLastTypedKey; ++k) {
    if (!keys[k]) continue;
    // Room means the text is below max_length and the box still fits another line. For example,
    // with height 100 and font height 16, 6.25 lines fit, so typing continues while the last draw
    // counted 6 lines but stops at 7. The line count does not change within one call.
    const bool room = static_cast<int>(typed.size()) < max_length &&
                      height / static_cast<float>(hi) > static_cast<float>(font.line_count);
    if (!room) continue;
    const bool letter = k >= 'A' && k <= 'Z';
    // Without Shift, 'A' (65) becomes 'a' (97).
    typed += static_cast<char>(letter && !shift ? k + 32 : k);
    blink_counter = kCaretShown;
    keys[k] = 0;
  }
}

void GuiEdit::on_key(KeyStates keys) {
  // Enter ignores max_length and the line limit. It is handled before Backspace, so with both keys
  // set, Backspace erases the new break along with the character before it.
  if (keys[platform::VK_RETURN]) {
    typed += '\n';
    line_breaks += 1;
    keys[platform::VK_RETURN] = 0;
  }
  if (keys[platform::VK_BACK] && !typed.empty()) {
    erase_last();
    keys[platform::VK_BACK] = 0;
  }
  type_characters(keys);
  wrap_lines();
}

void GuiEdit::wrap_lines() {
  const float hi = static_cast<float>(static_cast<int>(font.height));
  // For example, with x 100, width 200 and font height 16, the limit is 400 and a line is ended
  // once its right edge passes 379.
  const float limit = 2.0f * x + width;
  for (int i = 0; i < font.line_count; ++i) {
    // Lines with an index below line_breaks are taken as already ended and are skipped. The break
    // is appended at the end of typed, so the next character starts the new line.
    if (static_cast<float>(font.line_right[i]) > limit - hi - kWrapMargin && i >= line_breaks) {
      line_breaks += 1;
      typed += '\n';
    }
  }
}

void GuiEdit::draw(bool focused) {
  glColor3f(0.0f, 0.5f, 1.0f);
  Quad2D box(x, y, width, height);
  box.draw();
  glLineWidth(4.0f);
  glColor3f(0.0f, 0.0f, 1.0f);
  Quad2D frame(x, y, width, height);
  frame.primitive = GL_LINE_LOOP;
  frame.draw();
  // The text follows the box corner on every draw, and set_text refreshes the label from typed.
  text_x = x;
  text_y = y;
  set_text(typed);
  draw_text();
  blink_counter += 1;
  // The counter advances even without the focus, but only the focused field draws a caret.
  if (focused && blink_counter > kCaretHiddenDraws) draw_caret();
  if (blink_counter > kBlinkCycleEnd) blink_counter = 0;
}

void GuiEdit::draw_caret() {
  const int hi = static_cast<int>(font.height);
  // With no line counted yet, the first line's right edge is used.
  const int lines = font.line_count < 1 ? 1 : font.line_count;
  const int caret_x = static_cast<int>(static_cast<float>(font.line_right[lines - 1]) - x) + 2;
  const int caret_y = static_cast<int>(static_cast<float>(lines * hi) + y);
  glLineWidth(4.0f);
  glColor3f(1.0f, 1.0f, 1.0f);
  // Zero width makes the loop a vertical stroke, and the height 2 - hi extends it back up from the
  // line's bottom. For example, with two lines, a font height of 16 and y 50, it runs from 82 to
  // 68.
  Quad2D caret(static_cast<float>(caret_x), static_cast<float>(caret_y), 0.0f, static_cast<float>(2 - hi));
  caret.primitive = GL_LINE_LOOP;
  caret.draw();
}
