#include "setup/error_box.h"

#include <FL/Fl.H>
#include <FL/Fl_Button.H>
#include <FL/Fl_Return_Button.H>
#include <FL/Fl_Window.H>
#include <FL/fl_ask.H>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "engine/platform/message_box_log.h"
#include "setup/form1.h"

namespace {

// The boxes' icons as the engine's boxes name theirs.
std::string icon_name(const char* label) {
  if (label && std::strcmp(label, "!") == 0) return "warning";
  if (label && std::strcmp(label, "i") == 0) return "information";
  return label ? label : "";
}

// The buttons shown, left to right. Enter presses the return button; Escape
// closes the box with the answer of button 0 (a box of one button: that one).
std::vector<Fl_Button*> shown_buttons(Fl_Window* box) {
  std::vector<Fl_Button*> buttons;
  for (int i = 0; i < box->children(); ++i) {
    auto* button = dynamic_cast<Fl_Button*>(box->child(i));
    if (button && button->visible()) buttons.push_back(button);
  }
  std::sort(buttons.begin(), buttons.end(), [](Fl_Button* a, Fl_Button* b) { return a->x() < b->x(); });
  return buttons;
}

bool takes_enter(Fl_Button* button) { return dynamic_cast<Fl_Return_Button*>(button) != nullptr; }

bool takes_escape(Fl_Button* button, std::size_t count) { return count == 1 || button->argument() == 0; }

std::string button_names(const std::vector<Fl_Button*>& buttons) {
  std::string names;
  for (Fl_Button* button : buttons) {
    if (!names.empty()) names += ' ';
    names += std::string("[") + (button->label() ? button->label() : "") + ": ";
    names += buttons.size() == 1 ? std::string("ok") : std::to_string(button->argument());
    if (takes_enter(button)) names += ", Enter";
    if (takes_escape(button, buttons.size())) names += ", Esc";
    names += ']';
  }
  return names;
}

// The box's message: the text box beside the icon.
std::string message_of(Fl_Window* box, Fl_Widget* icon) {
  for (int i = 0; i < box->children(); ++i) {
    Fl_Widget* child = box->child(i);
    if (child != icon && child->visible() && child->label() && !dynamic_cast<Fl_Button*>(child)) return child->label();
  }
  return "";
}

// Runs once the box is up (tests only): records it as shown and, when
// DRAVIK_MESSAGE_BOX gives an answer, presses the button of that answer.
void answer_box(void* scripted_answer) {
  Fl_Widget* icon = fl_message_icon();
  Fl_Window* box = icon->window();
  if (!box || !box->shown()) {
    Fl::repeat_timeout(0.01, answer_box, scripted_answer);  // not up yet: look again
    return;
  }
  const std::vector<Fl_Button*> buttons = shown_buttons(box);
  platform::MessageBoxRecord record;
  record.icon = icon_name(icon->label());
  record.buttons = button_names(buttons);
  record.title = box->label() ? box->label() : "";
  record.message = message_of(box, icon);
  platform::log_message_box(record);
  if (!scripted_answer) return;
  const bool no = std::strcmp(static_cast<const char*>(scripted_answer), "no") == 0;
  for (Fl_Button* button : buttons) {
    if (no ? takes_escape(button, buttons.size()) : takes_enter(button)) {
      button->do_callback();
      return;
    }
  }
  box->hide();
}

}  // namespace

std::string save_failure_text(const std::vector<std::string>& files) {
  std::string text = "Nastavení nelze uložit do souboru:";
  for (const std::string& file : files) text += "\n" + file;
  return text;
}

void report_save_failure(const std::vector<std::string>& files) {
  if (files.empty()) return;
  std::string text = save_failure_text(files);
  const char* answer = std::getenv("DRAVIK_MESSAGE_BOX");
  if (answer && !*answer) answer = nullptr;
  if (answer) std::fprintf(stderr, "%s: %s\n", form1_caption, text.c_str());
  const char* log = std::getenv("DRAVIK_MESSAGE_BOX_LOG");
  const bool watched = answer || (log && *log);
  fl_message_title(form1_caption);
  fl_close = "OK";  // the box's only button, as the player knows it
  if (watched) Fl::add_timeout(0.0, answer_box, const_cast<char*>(answer));
  fl_alert("%s", text.c_str());
  if (watched) Fl::remove_timeout(answer_box);
}
