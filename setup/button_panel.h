// The black panel nulovani with its four stacked button pictures: which of them
// show, and what the pointer does to them. Coordinates are pixels inside the panel.
#pragma once

#include <array>

enum class ButtonPicture { none = -1, UlozitN, ulozitA, KonecN, KonecA };
enum class ButtonAction { none, save, quit };

class ButtonPanel {
 public:
  // At load only the normal pictures show.
  void hide_highlighted();
  // The mouse-move handler of the picture on top at x, y, or of the panel itself.
  void mouse_move(int x, int y);
  // The visible picture on top at x, y, or none.
  ButtonPicture picture_at(int x, int y) const;
  // What a click on that picture does; the normal pictures have no click handler.
  static ButtonAction click(ButtonPicture picture);

  bool visible(ButtonPicture picture) const { return shown[index(picture)]; }

 private:
  static int index(ButtonPicture picture) { return static_cast<int>(picture); }
  void show(ButtonPicture picture, bool on) { shown[index(picture)] = on; }

  std::array<bool, 4> shown = {{true, true, true, true}};
};
