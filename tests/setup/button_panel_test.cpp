// The save and quit buttons: a button reacts only after the pointer has moved onto
// it and its highlighted picture has replaced the normal one.
#include <gtest/gtest.h>

#include "setup/button_panel.h"
#include "setup/form1_layout.h"

namespace {

// One row per button: the twip rectangle it occupies, the picture shown at rest, the picture shown
// once highlighted, and the action a click on the highlighted picture gives.
struct ButtonCase {
  const char* name;
  TwipRect place;
  ButtonPicture normal;
  ButtonPicture highlighted;
  ButtonAction action;
};

// The loops below run every row through the same steps, so another button needs only another row
// here.
const ButtonCase buttons[] = {
    {"save", form1_layout::save_button, ButtonPicture::UlozitN, ButtonPicture::ulozitA, ButtonAction::save},
    {"quit", form1_layout::quit_button, ButtonPicture::KonecN, ButtonPicture::KonecA, ButtonAction::quit},
};

struct Point {
  int x, y;
};
// Converts to pixels before halving, so the point lies inside the picture whatever the twip scale;
// integer division rounds down, e.g. a 100 x 35 rect at 24, 96 gives 74, 113.
Point centre(const TwipRect& r) {
  PixelRect p = to_pixels(r);
  return {p.x + p.w / 2, p.y + p.h / 2};
}
// Moving here counts as leaving both buttons, which the restore test relies on.
const Point panel_spot = {4, 4};  // black panel, no picture

// A panel after Form_Load.
ButtonPanel loaded_panel() {
  ButtonPanel panel;
  // Every test builds its panel through this call, so each starts with only the normal pictures
  // showing, as the first test checks.
  panel.hide_highlighted();
  return panel;
}

TEST(SetupButtonPanel, LoadShowsOnlyTheNormalPictures) {
  ButtonPanel panel = loaded_panel();
  EXPECT_TRUE(panel.visible(ButtonPicture::UlozitN));
  EXPECT_FALSE(panel.visible(ButtonPicture::ulozitA));
  EXPECT_TRUE(panel.visible(ButtonPicture::KonecN));
  EXPECT_FALSE(panel.visible(ButtonPicture::KonecA));
  // The bare panel reports none, so picture_at tells a button from empty space.
  EXPECT_EQ(panel.picture_at(panel_spot.x, panel_spot.y), ButtonPicture::none);
}

TEST(SetupButtonPanel, ClickWithoutMovingOntoTheButtonDoesNothing) {
  for (const ButtonCase& b : buttons) {
    SCOPED_TRACE(b.name);
    ButtonPanel panel = loaded_panel();
    Point p = centre(b.place);
    EXPECT_EQ(panel.picture_at(p.x, p.y), b.normal);
    // click is static and sees only the picture under the pointer; the normal picture maps to no
    // action, so a click before any move is ignored.
    EXPECT_EQ(ButtonPanel::click(panel.picture_at(p.x, p.y)), ButtonAction::none);
  }
}

TEST(SetupButtonPanel, MovingOntoTheButtonHighlightsItAndThenItClicks) {
  for (const ButtonCase& b : buttons) {
    SCOPED_TRACE(b.name);
    ButtonPanel panel = loaded_panel();
    Point p = centre(b.place);
    // One move onto the centre swaps the pictures; the highlighted one is then found at the same
    // point, which is what click needs.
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

  // Only a move onto the bare panel restores the normal pictures, and it restores both at once.
  panel.mouse_move(panel_spot.x, panel_spot.y);
  EXPECT_TRUE(panel.visible(ButtonPicture::UlozitN));
  EXPECT_FALSE(panel.visible(ButtonPicture::ulozitA));
  EXPECT_TRUE(panel.visible(ButtonPicture::KonecN));
  EXPECT_FALSE(panel.visible(ButtonPicture::KonecA));
  // quit's centre shows KonecN again, so a click there does nothing until the pointer moves back.
  EXPECT_EQ(ButtonPanel::click(panel.picture_at(quit.x, quit.y)), ButtonAction::none);
}

// The places in pixels inside the panel: save at 360, 1440 twips and quit at
// 360, 2040, both 1500 x 525 twips.
TEST(SetupButtonPanel, PicturesCoverExactlyTheirPlaces) {
  // These pixels follow from 15 twips per pixel: 360, 1440 and 2040 twips give 24, 96 and 136, and
  // 1500 x 525 gives 100 x 35.
  const struct {
    ButtonPicture picture;
    PixelRect place;
  } cases[] = {{ButtonPicture::UlozitN, {24, 96, 100, 35}}, {ButtonPicture::KonecN, {24, 136, 100, 35}}};
  ButtonPanel panel = loaded_panel();
  for (const auto& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.picture));
    const PixelRect& p = c.place;
    // The first and last pixels show the picture and the four pixels just outside each edge show
    // none, so a rect one pixel too large or too small fails.
    EXPECT_EQ(panel.picture_at(p.x, p.y), c.picture);
    EXPECT_EQ(panel.picture_at(p.x + p.w - 1, p.y + p.h - 1), c.picture);
    EXPECT_EQ(panel.picture_at(p.x - 1, p.y), ButtonPicture::none);
    EXPECT_EQ(panel.picture_at(p.x + p.w, p.y), ButtonPicture::none);
    EXPECT_EQ(panel.picture_at(p.x, p.y - 1), ButtonPicture::none);
    EXPECT_EQ(panel.picture_at(p.x, p.y + p.h), ButtonPicture::none);
  }
}

}  // namespace
