// The save and quit buttons: a button reacts only after the pointer has moved onto
// it and its highlighted picture has replaced the normal one.
#include <gtest/gtest.h>

#include "setup/button_panel.h"
#include "setup/form1_layout.h"

namespace {

struct ButtonCase {
  const char* name;
  TwipRect place;
  ButtonPicture normal;
  ButtonPicture highlighted;
  ButtonAction action;
};

const ButtonCase buttons[] = {
    {"save", form1_layout::save_button, ButtonPicture::UlozitN, ButtonPicture::ulozitA, ButtonAction::save},
    {"quit", form1_layout::quit_button, ButtonPicture::KonecN, ButtonPicture::KonecA, ButtonAction::quit},
};

struct Point {
  int x, y;
};
Point centre(const TwipRect& r) {
  PixelRect p = to_pixels(r);
  return {p.x + p.w / 2, p.y + p.h / 2};
}
const Point panel_spot = {4, 4};  // black panel, no picture

// A panel after Form_Load.
ButtonPanel loaded_panel() {
  ButtonPanel panel;
  panel.hide_highlighted();
  return panel;
}

TEST(SetupButtonPanel, LoadShowsOnlyTheNormalPictures) {
  ButtonPanel panel = loaded_panel();
  EXPECT_TRUE(panel.visible(ButtonPicture::UlozitN));
  EXPECT_FALSE(panel.visible(ButtonPicture::ulozitA));
  EXPECT_TRUE(panel.visible(ButtonPicture::KonecN));
  EXPECT_FALSE(panel.visible(ButtonPicture::KonecA));
  EXPECT_EQ(panel.picture_at(panel_spot.x, panel_spot.y), ButtonPicture::none);
}

TEST(SetupButtonPanel, ClickWithoutMovingOntoTheButtonDoesNothing) {
  for (const ButtonCase& b : buttons) {
    SCOPED_TRACE(b.name);
    ButtonPanel panel = loaded_panel();
    Point p = centre(b.place);
    EXPECT_EQ(panel.picture_at(p.x, p.y), b.normal);
    EXPECT_EQ(ButtonPanel::click(panel.picture_at(p.x, p.y)), ButtonAction::none);
  }
}

TEST(SetupButtonPanel, MovingOntoTheButtonHighlightsItAndThenItClicks) {
  for (const ButtonCase& b : buttons) {
    SCOPED_TRACE(b.name);
    ButtonPanel panel = loaded_panel();
    Point p = centre(b.place);
    panel.mouse_move(p.x, p.y);
    EXPECT_FALSE(panel.visible(b.normal));
    EXPECT_TRUE(panel.visible(b.highlighted));
    EXPECT_EQ(panel.picture_at(p.x, p.y), b.highlighted);
    // Further moves over the highlighted picture change nothing.
    panel.mouse_move(p.x + 1, p.y);
    EXPECT_TRUE(panel.visible(b.highlighted));
    EXPECT_EQ(ButtonPanel::click(panel.picture_at(p.x, p.y)), b.action);
  }
}

TEST(SetupButtonPanel, ThePanelRestoresBothNormalPictures) {
  ButtonPanel panel = loaded_panel();
  Point save = centre(form1_layout::save_button);
  Point quit = centre(form1_layout::quit_button);
  panel.mouse_move(save.x, save.y);
  // Straight from one button onto the other: both stay highlighted.
  panel.mouse_move(quit.x, quit.y);
  EXPECT_TRUE(panel.visible(ButtonPicture::ulozitA));
  EXPECT_TRUE(panel.visible(ButtonPicture::KonecA));

  panel.mouse_move(panel_spot.x, panel_spot.y);
  EXPECT_TRUE(panel.visible(ButtonPicture::UlozitN));
  EXPECT_FALSE(panel.visible(ButtonPicture::ulozitA));
  EXPECT_TRUE(panel.visible(ButtonPicture::KonecN));
  EXPECT_FALSE(panel.visible(ButtonPicture::KonecA));
  EXPECT_EQ(ButtonPanel::click(panel.picture_at(quit.x, quit.y)), ButtonAction::none);
}

TEST(SetupButtonPanel, PicturesCoverExactlyTheirPlaces) {
  ButtonPanel panel = loaded_panel();
  PixelRect save = to_pixels(form1_layout::save_button);
  EXPECT_EQ(save.x, 24);
  EXPECT_EQ(save.y, 96);
  EXPECT_EQ(save.w, 100);
  EXPECT_EQ(save.h, 35);
  EXPECT_EQ(panel.picture_at(save.x, save.y), ButtonPicture::UlozitN);
  EXPECT_EQ(panel.picture_at(save.x + save.w - 1, save.y + save.h - 1), ButtonPicture::UlozitN);
  EXPECT_EQ(panel.picture_at(save.x - 1, save.y), ButtonPicture::none);
  EXPECT_EQ(panel.picture_at(save.x, save.y + save.h), ButtonPicture::none);
}

}  // namespace
