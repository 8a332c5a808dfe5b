#include "setup/error_box.h"

#include <FL/fl_ask.H>

#include <cstdio>
#include <cstdlib>

#include "setup/form1.h"

std::string save_failure_text(const std::vector<std::string>& files) {
  std::string text = "Nastavení nelze uložit do souboru:";
  for (const std::string& file : files) text += "\n" + file;
  return text;
}

void report_save_failure(const std::vector<std::string>& files) {
  if (files.empty()) return;
  std::string text = save_failure_text(files);
  const char* answer = std::getenv("DRAVIK_MESSAGE_BOX");
  if (answer && *answer) {
    std::fprintf(stderr, "%s: %s\n", form1_caption, text.c_str());
    return;
  }
  fl_message_title(form1_caption);
  fl_close = "OK";  // the box's only button, as the player knows it
  fl_alert("%s", text.c_str());
}
