// What the level select says, read from the font as the game's frames print
// it: the pointer to the research beside its button on the second mission
// while the hint is pending, hovered or not, and no text at all otherwise.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/gui/gui_button.h"
#include "game/asset_loading.h"
#include "game/frame.h"
#include "game/game_globals.h"
#include "game/mission_setup.h"
#include "game/mouse_input.h"
#include "game/screen_state.h"
#include "tests/game/screen_test_support.h"
#include "tests/support/print_recorder.h"

namespace {

constexpr int WIDTH = 560;
constexpr int HEIGHT = 210;

class LevelSelectTexts : public screen_test::ScreenTest {
 protected:
  LevelSelectTexts() : ScreenTest(WIDTH, HEIGHT) {}

  void SetUp() override {
    ScreenTest::SetUp();
    if (!ready()) return;
    load_phase = 3;
    show_fps = false;
    screen_state = SCREEN_LEVEL_SELECT;
    for (int n = 1; n <= 3; ++n) add_button("ID_BUTTON" + std::to_string(n), 10.0f + 30.0f * n, 10.0f);
    add_button("ID_BUT_VYZ", 100.0f, 150.0f);
  }
  void TearDown() override {
    level_select_screen.clear();
    buttons.clear();
    ScreenTest::TearDown();
  }
  void add_button(const std::string& id, float x, float y) {
    buttons.push_back(std::make_unique<GuiButton>(id, 0, 0, 0, x, y, 40.0f, 20.0f, 255, 255, 255));
    level_select_screen.controls.push_back(buttons.back().get());
  }

  std::vector<std::unique_ptr<GuiButton>> buttons;
};

TEST_F(LevelSelectTexts, TheResearchPointerShowsOnTheSecondMissionWhileTheHintIsPending) {
  if (!ready()) return;
  struct Case {
    int level;
    bool pending;
    bool hovered;
    bool pointer;
  };
  const Case cases[] = {
      {1, true, false, true},   {1, true, true, true},  // the hint stays while the button is hovered
      {0, true, false, false},  {2, true, false, false},
      {11, true, false, false}, {1, false, false, false},  // gone once the player has been to the research
  };
  // Beside the research button (100, 150, 40 x 20): 20 pixels right of it, centred on
  // it for a font of the window's width / 70 (8 pixels here).
  const test_support::ExpectedPrint pointer = {
      " <<< Ve výzkumu můžete zkoumat nové technologie! !!! ", 160.0f, 160.0f - 8 / 2, {}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "level " << c.level << " pending " << c.pending << " hovered " << c.hovered);
    current_level = c.level;
    research_hint_pending = c.pending;
    research_hover = c.hovered;
    test_support::PrintRecorder recorder;
    render_frame();
    std::vector<test_support::ExpectedPrint> expected;
    if (c.pointer) expected.push_back(pointer);
    EXPECT_TRUE(test_support::prints_are(recorder.prints(), expected));
  }
}

}  // namespace
