#include "engine/platform/message_box.h"

#include <SDL.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "engine/platform/text_encoding.h"
#include "engine/platform/win_types.h"

namespace platform {

namespace {

// Built on first use: a static object of the program may show a box while the
// statics are still being built, before this file's own statics exist.
MessageBoxRecord& last_box() {
  static MessageBoxRecord* record = new MessageBoxRecord;
  return *record;
}
int box_count = 0;  // constant-initialised, ready before any constructor runs

Uint32 sdl_icon_flags(unsigned flags) {
  switch (flags & 0xF0u) {
    case MB_ICONERROR: return SDL_MESSAGEBOX_ERROR;
    case MB_ICONEXCLAMATION: return SDL_MESSAGEBOX_WARNING;
    default: return SDL_MESSAGEBOX_INFORMATION;
  }
}

// The answer the environment gives for tests, or 0 to show the box.
int scripted_answer(bool yes_no) {
  const char* answer = std::getenv("DRAVIK_MESSAGE_BOX");
  if (!answer || !*answer) return 0;
  if (std::strcmp(answer, "no") == 0) return yes_no ? IDNO : IDOK;
  return yes_no ? IDYES : IDOK;
}

}  // namespace

int message_box(const std::string& text, const std::string& caption, unsigned flags) {
  last_box() = MessageBoxRecord{text, caption, flags};
  ++box_count;
  const bool yes_no = (flags & 0x0Fu) == MB_YESNO;
  const std::string utf8_text = cp1250_to_utf8(text);
  const std::string utf8_caption = cp1250_to_utf8(caption);
  std::fprintf(stderr, "[message box] %s: %s\n", utf8_caption.c_str(), utf8_text.c_str());

  if (int answer = scripted_answer(yes_no)) return answer;

  SDL_MessageBoxButtonData buttons[2];
  int count = 0;
  if (yes_no) {
    buttons[0] = {SDL_MESSAGEBOX_BUTTON_RETURNKEY_DEFAULT, IDYES, "Ano"};
    buttons[1] = {SDL_MESSAGEBOX_BUTTON_ESCAPEKEY_DEFAULT, IDNO, "Ne"};
    count = 2;
  } else {
    buttons[0] = {SDL_MESSAGEBOX_BUTTON_RETURNKEY_DEFAULT | SDL_MESSAGEBOX_BUTTON_ESCAPEKEY_DEFAULT, IDOK, "OK"};
    count = 1;
  }
  SDL_MessageBoxData data{};
  data.flags = sdl_icon_flags(flags);
  data.window = nullptr;
  data.title = utf8_caption.c_str();
  data.message = utf8_text.c_str();
  data.numbuttons = count;
  data.buttons = buttons;
  int pressed = 0;
  if (SDL_ShowMessageBox(&data, &pressed) != 0 || pressed <= 0) {
    // No display to show it on: the safe answer (OK, or No for a question).
    return yes_no ? IDNO : IDOK;
  }
  return pressed;
}

const MessageBoxRecord& last_message_box() { return last_box(); }

int message_box_count() { return box_count; }

}  // namespace platform
