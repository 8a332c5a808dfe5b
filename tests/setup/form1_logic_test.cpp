// The setup dialog without its widgets: what Form_Load preselects from the two
// settings files, and exactly what a save writes.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "setup/form1_logic.h"
#include "tests/support/permission_user.h"
#include "tests/support/test_support.h"

using test_support::file_exists;
using test_support::read_file;
using test_support::TempDir;
using test_support::write_file;

namespace {

using ComboTexts = std::array<std::string, combo_count>;

// The dialog over a fresh folder, optionally with both settings files.
class SetupForm1LogicTest : public ::testing::Test {
 protected:
  std::string engine_path() const { return dir.file("eng_config.cfi"); }
  std::string game_path() const { return dir.file("gam_config.cfi"); }
  // A null text leaves that file absent. The files are written before logic.load because that is
  // when they are read; a failed ASSERT returns from this helper, so logic.load is then skipped.
  void load(const char* engine, const char* game) {
    if (engine) {
      ASSERT_TRUE(write_file(engine_path(), engine));
    }
    if (game) {
      ASSERT_TRUE(write_file(game_path(), game));
    }
    logic.load(dir.path());
  }
  // Turns the preselected index into the text the combo would show, or "" when preselected gives
  // -1; e.g. combo 0 with index 1 gives "1024x768".
  std::string shown(int combo) const {
    int i = logic.preselected(combo);
    return i < 0 ? "" : combo_settings()[static_cast<std::size_t>(combo)].choices[static_cast<std::size_t>(i)].text;
  }

  TempDir dir;
  Form1Logic logic;
};

// Every choice: the file line that preselects it, and what saving it writes.
struct ChoiceCase {
  // An index into combo_settings(); combos 3 and up belong to the game file.
  int combo;
  const char* text;
  const char* file_line;      // in the combo's section
  const char* saved_section;  // the whole file after saving only this choice
};

// Thirteen rows: three resolutions, two fullscreen, three depths, three details and two
// anisotropic, the same choices the labels test lists.
const ChoiceCase choice_cases[] = {
    {0, "800x600", "rectR=800", "[GL_APP]\nrectR=800\nrectB=600\n"},
    {0, "1024x768", "rectR=1024", "[GL_APP]\nrectR=1024\nrectB=768\n"},
    {0, "1280x1024", "rectR=1280", "[GL_APP]\nrectR=1280\nrectB=1024\n"},
    {1, "Ano", "fullscreen=1", "[GL_APP]\nfullscreen=1\n"},
    {1, "Ne", "fullscreen=0", "[GL_APP]\nfullscreen=0\n"},
    {2, u8"16 bitů", "bpp=16", "[GL_APP]\nbpp=16\n"},
    {2, u8"24 bitů", "bpp=24", "[GL_APP]\nbpp=24\n"},
    {2, u8"32 bitů", "bpp=32", "[GL_APP]\nbpp=32\n"},
    {3, u8"Malé", "gfx=1", "[SETGFX]\ngfx=1\n"},
    {3, u8"Střední", "gfx=2", "[SETGFX]\ngfx=2\n"},
    {3, u8"Velké", "gfx=3", "[SETGFX]\ngfx=3\n"},
    {4, "Ano", "anisotropic=1", "[SETGFX]\nanisotropic=1\n"},
    {4, "Ne", "anisotropic=0", "[SETGFX]\nanisotropic=0\n"},
};

// Combos 0 to 2 go to eng_config.cfi under GL_APP, 3 and 4 to gam_config.cfi under SETGFX; the
// tests below pick file and section from this.
bool in_game_file(int combo) { return combo >= 3; }

TEST(SetupForm1Logic, EveryChoiceIsPreselectedByItsFileValue) {
  for (const ChoiceCase& c : choice_cases) {
    SCOPED_TRACE(c.text);
    TempDir case_dir;
    std::string section = in_game_file(c.combo) ? "[SETGFX]\n" : "[GL_APP]\n";
    std::string file = case_dir.file(in_game_file(c.combo) ? "gam_config.cfi" : "eng_config.cfi");
    // A file with this one line leaves every other combo without its key, so each of them must
    // preselect -1.
    ASSERT_TRUE(write_file(file, section + c.file_line + "\n"));
    Form1Logic case_logic;
    case_logic.load(case_dir.path());
    for (int combo = 0; combo < combo_count; ++combo) {
      int i = case_logic.preselected(combo);
      if (combo != c.combo) {
        EXPECT_EQ(i, -1) << "combo " << combo;
        continue;
      }
      ASSERT_GE(i, 0);
      EXPECT_STREQ(combo_settings()[static_cast<std::size_t>(combo)].choices[static_cast<std::size_t>(i)].text, c.text);
    }
  }
}

TEST(SetupForm1Logic, EveryChoiceSavesItsValuesIntoItsFile) {
  for (const ChoiceCase& c : choice_cases) {
    SCOPED_TRACE(c.text);
    TempDir case_dir;
    Form1Logic case_logic;
    case_logic.load(case_dir.path());
    ComboTexts texts;
    // The other four texts stay empty, which writes nothing, so the other file must not be
    // created.
    texts[static_cast<std::size_t>(c.combo)] = c.text;
    EXPECT_TRUE(case_logic.save(texts).empty());
    std::string written = case_dir.file(in_game_file(c.combo) ? "gam_config.cfi" : "eng_config.cfi");
    std::string other = case_dir.file(in_game_file(c.combo) ? "eng_config.cfi" : "gam_config.cfi");
    // The whole file must equal saved_section: choosing 800x600 writes both rectR=800 and
    // rectB=600, although preselection reads only rectR.
    EXPECT_EQ(read_file(written), c.saved_section);
    EXPECT_FALSE(file_exists(other));
  }
}

// rectB=600 is not 1024's height, yet the width alone selects 1024x768, and read_text(0) gives the
// raw width "1024".
TEST_F(SetupForm1LogicTest, ResolutionShownFromWidthAloneAndSavedAsAPair) {
  load("[GL_APP]\nrectL=0\nrectT=0\nrectR=1024\nrectB=600\nfullscreen=0\nbpp=32\n[WIN_APP]\nrectR=320\nrectB=240\n",
       "[SETGFX]\ngfx=3\nanisotropic=1\n");
  EXPECT_EQ(shown(0), "1024x768");
  EXPECT_EQ(logic.read_text(0), "1024");
  EXPECT_EQ(shown(1), "Ne");
  EXPECT_EQ(shown(2), u8"32 bitů");
  EXPECT_EQ(shown(3), u8"Velké");
  EXPECT_EQ(shown(4), "Ano");

  // Saving without a change rewrites the pair, so rectB becomes 768.
  EXPECT_TRUE(logic.save({shown(0), shown(1), shown(2), shown(3), shown(4)}).empty());
  // Keys are replaced in place, keeping their order and the WIN_APP section; only rectB changes.
  EXPECT_EQ(
      read_file(engine_path()),
      "[GL_APP]\nrectL=0\nrectT=0\nrectR=1024\nrectB=768\nfullscreen=0\nbpp=32\n[WIN_APP]\nrectR=320\nrectB=240\n");
  EXPECT_EQ(read_file(game_path()), "[SETGFX]\ngfx=3\nanisotropic=1\n");
}

// The settings files the build ships: a window of 1024 x 768 at the finest
// detail, and anisotropic filtering off for a player to turn on.
TEST_F(SetupForm1LogicTest, TheShippedSettingsAreShownAsTheyShip) {
  const std::string data = std::string(DRAVIK_SOURCE_DIR) + "/data/";
  // The strings returned by read_file live until the end of this statement, so their c_str
  // pointers stay valid throughout load.
  load(read_file(data + "eng_config.cfi").c_str(), read_file(data + "gam_config.cfi").c_str());
  EXPECT_EQ(shown(0), "1024x768");
  EXPECT_EQ(shown(1), "Ne");
  EXPECT_EQ(shown(2), u8"32 bitů");
  EXPECT_EQ(shown(3), u8"Velké");
  EXPECT_EQ(shown(4), "Ne");
}

TEST_F(SetupForm1LogicTest, UnknownValueLeavesTheComboEmptyAndIsKeptOnSave) {
  // fullscreen=2, gfx=0 and anisotropic=yes match no choice, so those combos show nothing.
  load("[GL_APP]\nrectR=800\nrectB=600\nfullscreen=2\nbpp=16\n", "[SETGFX]\ngfx=0\nanisotropic=yes\n");
  EXPECT_EQ(shown(0), "800x600");
  EXPECT_EQ(shown(1), "");
  EXPECT_EQ(shown(2), u8"16 bitů");
  EXPECT_EQ(shown(3), "");
  EXPECT_EQ(shown(4), "");

  // Empty texts skip their combos, so fullscreen=2 and the whole game file survive; only bpp
  // changes, to 24.
  EXPECT_TRUE(logic.save({shown(0), "", u8"24 bitů", "", ""}).empty());
  EXPECT_EQ(read_file(engine_path()), "[GL_APP]\nrectR=800\nrectB=600\nfullscreen=2\nbpp=24\n");
  EXPECT_EQ(read_file(game_path()), "[SETGFX]\ngfx=0\nanisotropic=yes\n");
}

TEST_F(SetupForm1LogicTest, ValueWithCommentIsCutAtTheBlank) {
  // A value ends at the first blank or tab before its comment, so "800 # sirka okna" reads as
  // "800" and "32\t# barvy" as "32".
  load("[GL_APP]\nrectR=800 # sirka okna\nbpp=32\t# barvy\n", "[SETGFX]\ngfx=2 #detail\n");
  EXPECT_EQ(logic.read_text(0), "800");
  EXPECT_EQ(shown(0), "800x600");
  EXPECT_EQ(shown(2), u8"32 bitů");
  EXPECT_EQ(shown(3), u8"Střední");
}

TEST_F(SetupForm1LogicTest, PreselectionComparesExactly) {
  // Matching compares text, not numbers: "0800", "+1", "32bit" and an empty value match nothing,
  // so only anisotropic=1 is preselected.
  load("[GL_APP]\nrectR=0800\nfullscreen=+1\nbpp=32bit\n", "[SETGFX]\ngfx=\nanisotropic=1\n");
  EXPECT_EQ(shown(0), "");
  EXPECT_EQ(shown(1), "");
  EXPECT_EQ(shown(2), "");
  EXPECT_EQ(shown(3), "");
  EXPECT_EQ(shown(4), "Ano");
}

TEST_F(SetupForm1LogicTest, MissingFilesStartEmptyAndAnEmptySaveWritesNothing) {
  load(nullptr, nullptr);
  for (int combo = 0; combo < combo_count; ++combo) {
    EXPECT_EQ(logic.preselected(combo), -1);
    // For a missing file read_text gives "x", not ""; the test fixes that value.
    EXPECT_EQ(logic.read_text(combo), "x");
  }
  // With all texts empty there is nothing to write, so no file is created and no failure is
  // reported.
  EXPECT_TRUE(logic.save(ComboTexts{}).empty());
  EXPECT_FALSE(file_exists(engine_path()));
  EXPECT_FALSE(file_exists(game_path()));

  // Texts that are no choice (not even the same letters in another case) write nothing.
  EXPECT_TRUE(logic.save({"800X600", "ano", "16", "x", " Ne"}).empty());
  EXPECT_FALSE(file_exists(engine_path()));
  EXPECT_FALSE(file_exists(game_path()));
}

TEST_F(SetupForm1LogicTest, SaveWithMissingFilesCreatesBothInTheKeyOrder) {
  load(nullptr, nullptr);
  EXPECT_TRUE(logic.save({"1280x1024", "Ano", u8"16 bitů", u8"Malé", "Ne"}).empty());
  // Keys come out in a fixed order, rectR, rectB, fullscreen and bpp, then gfx and anisotropic,
  // whatever order the texts were chosen in.
  EXPECT_EQ(read_file(engine_path()), "[GL_APP]\nrectR=1280\nrectB=1024\nfullscreen=1\nbpp=16\n");
  EXPECT_EQ(read_file(game_path()), "[SETGFX]\ngfx=1\nanisotropic=0\n");
}

TEST_F(SetupForm1LogicTest, FilesAreNamedInTheGivenFolder) {
  load(nullptr, nullptr);
  // FileName is the full path: the given folder joined with the fixed file name.
  EXPECT_EQ(logic.file(SettingsFileId::engine).FileName, engine_path());
  EXPECT_EQ(logic.file(SettingsFileId::game).FileName, game_path());
}

TEST_F(SetupForm1LogicTest, UnwritableFilesAreReportedEachOnce) {
  load(nullptr, "[SETGFX]\ngfx=1\n");
  // A directory at the engine path makes writing fail where load only saw no file; the game file
  // must still be saved.
  std::filesystem::create_directory(engine_path());  // cannot be written
  std::vector<std::string> failed = logic.save({"800x600", "Ne", u8"24 bitů", u8"Velké", "Ano"});
  EXPECT_EQ(failed, std::vector<std::string>{engine_path()});
  // gfx is replaced in place and anisotropic is appended after it.
  EXPECT_EQ(read_file(game_path()), "[SETGFX]\ngfx=3\nanisotropic=1\n");

  Form1Logic elsewhere;
  // load on a folder that does not exist still works; the three engine texts are empty, so only
  // gam_config.cfi is attempted and reported.
  elsewhere.load(dir.file("missing_folder"));
  failed = elsewhere.save({"", "", "", u8"Velké", "Ano"});
  EXPECT_EQ(failed, std::vector<std::string>{dir.file("missing_folder/gam_config.cfi")});
}

// The dialog as the user whose permissions count, with the real causes of a
// settings file that cannot be saved: each is reported, stays as it was, and
// the other file is saved all the same. The engine file holds 1280 x 1024.
TEST(SetupForm1Access, AFileThatCannotBeReadOrWrittenIsReportedAndKept) {
  const std::string engine_before = "[GL_APP]\nrectR=1280\nrectB=1024\n";
  const std::string game_before = "[SETGFX]\ngfx=1\n";
  const std::string engine_saved = "[GL_APP]\nrectR=800\nrectB=600\nfullscreen=0\nbpp=24\n";
  const std::string game_saved = "[SETGFX]\ngfx=3\nanisotropic=1\n";
  struct Case {
    const char* name;
    mode_t folder_mode;
    mode_t engine_mode;   // 0: no files
    const char* outcome;  // the resolution preselected, then the files reported
    bool engine_kept;
  };
  // A write-only engine file (0222) shows no resolution and is still reported and kept; a 0555
  // folder without files lets neither file be created, so both are reported.
  const Case cases[] = {
      {"both files readable and writable", 0777, 0666, "1280x1024 |", false},
      {"an engine file that cannot be read", 0777, 0222, " | eng_config.cfi", true},
      {"an engine file that cannot be written", 0777, 0444, "1280x1024 | eng_config.cfi", true},
      {"a folder that takes no new file", 0555, 0, " | eng_config.cfi gam_config.cfi", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TempDir dir;
    // The test folder is opened to others so that the user of as_permission_user can reach the
    // setup folder inside it.
    ASSERT_EQ(0, chmod(dir.path().c_str(), 0755));
    const std::string folder = dir.file("setup");
    ASSERT_TRUE(std::filesystem::create_directory(folder));
    const std::string engine = folder + "/eng_config.cfi";
    const std::string game = folder + "/gam_config.cfi";
    if (c.engine_mode != 0) {
      ASSERT_TRUE(write_file(engine, engine_before));
      ASSERT_TRUE(write_file(game, game_before));
      ASSERT_EQ(0, chmod(engine.c_str(), c.engine_mode));
      // The game file is made writable in every case, so its save is checked against the same
      // result each time.
      ASSERT_EQ(0, chmod(game.c_str(), 0666));
    }
    ASSERT_EQ(0, chmod(folder.c_str(), c.folder_mode));
    // Nothing is asserted inside the lambda; the checks come after the modes are restored, so a
    // failed assertion never leaves the folder locked.
    const std::optional<std::string> outcome = test_support::as_permission_user([&] {
      Form1Logic logic;
      logic.load(folder);
      const int shown = logic.preselected(0);
      std::string text = shown < 0 ? "" : combo_settings()[0].choices[static_cast<std::size_t>(shown)].text;
      text += " |";
      for (const std::string& failed : logic.save({"800x600", "Ne", u8"24 bitů", u8"Velké", "Ano"}))
        text += " " + std::filesystem::path(failed).filename().string();
      return text;
    });
    ASSERT_EQ(0, chmod(folder.c_str(), 0755));
    // Not asserted: with no files the engine file does not exist and this chmod fails.
    chmod(engine.c_str(), 0644);  // for the test's own user to read
    ASSERT_TRUE(outcome.has_value());
    EXPECT_EQ(c.outcome, *outcome);
    if (c.engine_mode == 0) {
      // A folder that takes no new file must stay empty after the save.
      EXPECT_TRUE(std::filesystem::is_empty(folder)) << "no file was made";
      continue;
    }
    EXPECT_EQ(c.engine_kept ? engine_before : engine_saved, read_file(engine));
    EXPECT_EQ(game_saved, read_file(game));
  }
}

// The labels and choice texts must match the dialog's texts byte for byte, UTF-8 letters included.
TEST(SetupChoices, LabelsAndChoicesAreTheDialogTexts) {
  const char* const labels[] = {u8"Rozlišení", "Fullscreen", u8"Barevná Hloubka", "Detaily", "Anisotrop. vyhl."};
  const std::vector<std::vector<std::string>> choices = {
      {"800x600", "1024x768", "1280x1024"}, {"Ano", "Ne"}, {u8"16 bitů", u8"24 bitů", u8"32 bitů"},
      {u8"Malé", u8"Střední", u8"Velké"},   {"Ano", "Ne"},
  };
  for (int i = 0; i < combo_count; ++i) {
    const ComboSetting& setting = combo_settings()[static_cast<std::size_t>(i)];
    EXPECT_STREQ(setting.label, labels[i]);
    std::vector<std::string> texts;
    for (const ComboChoice& choice : setting.choices) texts.push_back(choice.text);
    EXPECT_EQ(texts, choices[static_cast<std::size_t>(i)]);
  }
}

}  // namespace
