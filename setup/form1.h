// The setup dialog's window: banner, labels, the five drop-downs and the black
// panel with the save and quit buttons, over the logic in Form1Logic and ButtonPanel.
#pragma once

#include <FL/Fl_Box.H>
#include <FL/Fl_Choice.H>
#include <FL/Fl_Double_Window.H>
#include <FL/Fl_Group.H>
#include <FL/Fl_RGB_Image.H>

#include <array>
#include <functional>
#include <memory>
#include <string>

#include "setup/button_panel.h"
#include "setup/form1_logic.h"

extern const char* const form1_caption;

// A drop-down list whose text area shows exactly its own background colour
// (the plain choice widget draws that area in a lighter field colour).
class DropDownList : public Fl_Choice {
 public:
  using Fl_Choice::Fl_Choice;
  void draw() override;
};

// nulovani: routes the pointer to ButtonPanel and shows its four pictures accordingly.
class NulovaniPanel : public Fl_Group {
 public:
  NulovaniPanel(int x, int y, int w, int h);
  int handle(int event) override;
  void sync_pictures();

  ButtonPanel buttons;
  std::array<Fl_Box*, 4> pictures = {};  // UlozitN, ulozitA, KonecN, KonecA
  std::function<void(ButtonAction)> on_click;

 private:
  ButtonPicture pressed = ButtonPicture::none;
};

class Form1 {
 public:
  explicit Form1(const std::string& folder);
  void show();

 private:
  void Form_Load(const std::string& folder);
  void save();
  void quit();
  void add_labels();
  void add_combos();
  void add_button_pictures();

  // The pictures outlive the window whose boxes show them.
  std::unique_ptr<Fl_RGB_Image> banner;
  std::array<std::unique_ptr<Fl_RGB_Image>, 4> button_images;
  Fl_Double_Window window;
  std::array<Fl_Choice*, combo_count> combos = {};
  NulovaniPanel* nulovani = nullptr;
  Form1Logic logic;
};
