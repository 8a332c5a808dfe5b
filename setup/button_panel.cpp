/*
 * Decides which of the four stacked button pictures show and which one the pointer is over,
 * keeping that state in the shown array. picture_at searches the visible pictures top first;
 * mouse_move swaps a normal picture for its highlighted one, or restores both normals when the
 * pointer is on bare panel; click turns only a highlighted picture into an action.
 */
#include "setup/button_panel.h"

#include "setup/form1_layout.h"

namespace {

// Tests in pixels with the right and bottom edges left out: save_button becomes x 24, w 100, so x
// 24 to 123 are inside.
bool inside(const TwipRect& twips, int x, int y) {
  PixelRect r = to_pixels(twips);
  return x >= r.x && x < r.x + r.w && y >= r.y && y < r.y + r.h;
}

}  // namespace

void ButtonPanel::hide_highlighted() {
  show(ButtonPicture::ulozitA, false);
  show(ButtonPicture::KonecA, false);
}

ButtonPicture ButtonPanel::picture_at(int x, int y) const {
  // Highlighted pictures lie on top of their normal ones.
  struct Stacked {
    ButtonPicture picture;
    const TwipRect& place;
  };
  // Each highlighted picture comes before its normal one, so when both show the highlighted one
  // wins.
  const Stacked top_first[] = {{ButtonPicture::KonecA, form1_layout::quit_button},
                               {ButtonPicture::KonecN, form1_layout::quit_button},
                               {ButtonPicture::ulozitA, form1_layout::save_button},
                               {ButtonPicture::UlozitN, form1_layout::save_button}};
  for (const Stacked& s : top_first) {
    if (visible(s.picture) && inside(s.place, x, y)) return s.picture;
  }
  return ButtonPicture::none;
}

void ButtonPanel::mouse_move(int x, int y) {
  switch (picture_at(x, y)) {
    case ButtonPicture::none:  // the panel itself restores both normal pictures
      show(ButtonPicture::UlozitN, true);
      show(ButtonPicture::KonecN, true);
      hide_highlighted();
      break;
    case ButtonPicture::UlozitN:
      show(ButtonPicture::UlozitN, false);
      show(ButtonPicture::ulozitA, true);
      break;
    case ButtonPicture::KonecN:
      show(ButtonPicture::KonecN, false);
      show(ButtonPicture::KonecA, true);
      break;
    // Once a button is highlighted, moves over it find ulozitA or KonecA and change nothing; only
    // a move onto bare panel puts the normal pictures back.
    default:  // the highlighted pictures have no mouse-move handler
      break;
  }
}

ButtonAction ButtonPanel::click(ButtonPicture picture) {
  if (picture == ButtonPicture::ulozitA) return ButtonAction::save;
  if (picture == ButtonPicture::KonecA) return ButtonAction::quit;
  return ButtonAction::none;
}
