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

constexpr Uint32 kEnter = SDL_MESSAGEBOX_BUTTON_RETURNKEY_DEFAULT;
constexpr Uint32 kEscape = SDL_MESSAGEBOX_BUTTON_ESCAPEKEY_DEFAULT;

// A box as SDL shows it; the texts are kept here while the box is up.
struct BuiltBox {
  std::string title;
  std::string message;
  SDL_MessageBoxButtonData buttons[2];
  SDL_MessageBoxData data{};
};

Uint32 sdl_icon_flags(unsigned flags) {
  switch (flags & 0xF0u) {
    case MB_ICONERROR: return SDL_MESSAGEBOX_ERROR;
    case MB_ICONEXCLAMATION: return SDL_MESSAGEBOX_WARNING;
    default: return SDL_MESSAGEBOX_INFORMATION;
  }
}

void build_box(const std::string& text, const std::string& caption, unsigned flags, BuiltBox* box) {
  box->title = cp1250_to_utf8(caption);
  box->message = cp1250_to_utf8(text);
  int count = 1;
  if ((flags & 0x0Fu) == MB_YESNO) {
    box->buttons[0] = {kEnter, IDYES, "Ano"};
    box->buttons[1] = {kEscape, IDNO, "Ne"};
    count = 2;
  } else {
    box->buttons[0] = {kEnter | kEscape, IDOK, "OK"};
  }
  box->data.flags = sdl_icon_flags(flags);
  box->data.window = nullptr;
  box->data.title = box->title.c_str();
  box->data.message = box->message.c_str();
  box->data.numbuttons = count;
  box->data.buttons = box->buttons;
}

const char* icon_name(Uint32 sdl_flags) {
  if (sdl_flags & SDL_MESSAGEBOX_ERROR) return "error";
  if (sdl_flags & SDL_MESSAGEBOX_WARNING) return "warning";
  return "information";
}

const char* answer_name(int id) {
  switch (id) {
    case IDOK: return "ok";
    case IDYES: return "yes";
    case IDNO: return "no";
    default: return "?";
  }
}

std::string button_names(const SDL_MessageBoxData& data) {
  std::string names;
  for (int i = 0; i < data.numbuttons; ++i) {
    const SDL_MessageBoxButtonData& button = data.buttons[i];
    if (i > 0) names += ' ';
    names += std::string("[") + button.text + ": " + answer_name(button.buttonid);
    if (button.flags & kEnter) names += ", Enter";
    if (button.flags & kEscape) names += ", Esc";
    names += ']';
  }
  return names;
}

// What the box shows, read back from the data SDL gets.
void record(const std::string& text, const std::string& caption, unsigned flags, const SDL_MessageBoxData& data) {
  last_box() =
      MessageBoxRecord{text, caption, flags, icon_name(data.flags), button_names(data), data.title, data.message};
  ++box_count;
  log_message_box(last_box());
}

// The id of the button that the key presses, or 0 when none does.
int button_pressed_by(Uint32 key, const SDL_MessageBoxData& data) {
  for (int i = 0; i < data.numbuttons; ++i) {
    if (data.buttons[i].flags & key) return data.buttons[i].buttonid;
  }
  return 0;
}

// The answer the environment gives for tests, or 0 to show the box.
int scripted_answer(const SDL_MessageBoxData& data) {
  const char* answer = std::getenv("DRAVIK_MESSAGE_BOX");
  if (!answer || !*answer) return 0;
  const int pressed = button_pressed_by(std::strcmp(answer, "no") == 0 ? kEscape : kEnter, data);
  return pressed > 0 ? pressed : IDOK;
}

}  // namespace

int message_box(const std::string& text, const std::string& caption, unsigned flags) {
  BuiltBox box;
  build_box(text, caption, flags, &box);
  record(text, caption, flags, box.data);
  std::fprintf(stderr, "[message box] %s: %s\n", box.title.c_str(), box.message.c_str());

  if (int answer = scripted_answer(box.data)) return answer;

  int pressed = 0;
  if (SDL_ShowMessageBox(&box.data, &pressed) != 0 || pressed <= 0) {
    // No display to show it on: the safe answer (OK, or No for a question).
    const int safe = button_pressed_by(kEscape, box.data);
    return safe > 0 ? safe : IDOK;
  }
  return pressed;
}

const MessageBoxRecord& last_message_box() { return last_box(); }

int message_box_count() { return box_count; }

}  // namespace platform
