// Every kind of file the game reads, missing, spoilt or no regular file (a
// folder, a FIFO), under the real program:
// each run either ends with exactly its report (in "cerr.txt", and in a message
// box where the reader shows one) or loads on and quits through its own keys;
// never a crash, a hang or a sanitizer's report.
#include <signal.h>

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "game/screen_state.h"
#include "tests/faults/game_folder.h"
#include "tests/support/test_support.h"

using faults::Damage;
using faults::GameRun;

namespace {

const std::string kSeparator = "/**************************************************/";

// What one run must show. A fatal report ends the program by itself; otherwise
// the game loads on and leaves through ESC on the logos and ESC on the menu.
struct Outcome {
  bool fatal = false;
  std::string report;  // the report line in "cerr.txt", "" for none
  std::string box;     // the message box as the program prints it, "" for none
};

Outcome fatal(const std::string& line, const std::string& box = "") { return {true, line, box}; }
Outcome goes_on(const std::string& line = "", const std::string& box = "") { return {false, line, box}; }

// One file of the game: where it lies, what a missing one (or a folder in its
// place) gives and what a spoilt one (empty, cut short, random bytes) gives,
// with its own outcome for a file cut short where that differs; and whether
// the game is left to go on from the logos to the intro (which uses the file)
// before ESC.
struct FileCase {
  const char* kind;
  const char* path;
  Outcome missing;
  Outcome spoilt;
  std::optional<Outcome> cut_short = std::nullopt;
  bool to_the_intro = false;
};

// A fatal report: its line in "cerr.txt", and the same caption and text in a
// message box when the reader shows one.
Outcome fatal_report(int code, const std::string& caption, const std::string& text, bool with_box = true) {
  const std::string line = "  " + std::to_string(code) + " :error konec(1) T :" + text + " L :" + caption;
  return fatal(line, with_box ? "[message box] " + caption + ": " + text : "");
}

Outcome texture_fails(const std::string& path) {
  return fatal_report(1, "Error - nemuze najit soubor", "Soubor " + path + " nenalezen");
}
Outcome progress_file_fails(const std::string& path) { return fatal_report(0, "Spatne nacteni souboru", path, false); }
Outcome model_fails(const std::string& path) {
  return fatal_report(0, "Model error(BIN) " + path + " ", "begin");  // the binary reader's status
}
Outcome font_fails(const std::string& path) {
  return fatal_report(6, path, "FT_New_Face failed (there is probably a problem with your font file)");
}
const Outcome kNoVideo = goes_on("", "[message box] Error: Failed To Open The AVI Stream");

const FileCase kFiles[] = {
    {"texture", "Data/Gfx/kapka.bmp", texture_fails("Data/Gfx/kapka.bmp"), texture_fails("Data/Gfx/kapka.bmp")},
    {"loading_picture", "Data/Gfx/load.bmp", texture_fails("Data/Gfx/load.bmp"), texture_fails("Data/Gfx/load.bmp")},
    {"sprite_sheet", "Data/Gfx/Postavy/ZCarodej_utok.BMP", texture_fails("Data/Gfx/Postavy/ZCarodej_utok.BMP"),
     texture_fails("Data/Gfx/Postavy/ZCarodej_utok.BMP")},
    // Lines that match nothing are ignored: a spoilt script leaves its screen short of controls.
    {"screen_script", "Data/Menu/menu_nast.men", fatal_report(0, "Error loading Menu", "Data/Menu/menu_nast.men"),
     goes_on()},
    {"model", "Data/Models/bonus2.qfo", model_fails("Data/Models/bonus2.qfo"), model_fails("Data/Models/bonus2.qfo")},
    {"sound_effect", "Data/sound/zvuky/stisknutiTlacitka.WAV", goes_on(), goes_on()},
    // The intro's music, played while the intro runs after the logos.
    {"music", "Data/sound/hudba/introXX.mp3", goes_on(), goes_on(), std::nullopt, true},
    {"font", "Data/Fonts/font1.ttf", font_fails("Data/Fonts/font1.ttf"), font_fails("Data/Fonts/font1.ttf")},
    // A video cut short still opens and plays the frames it has.
    {"video", "Data/Avi/intro.avi", kNoVideo, kNoVideo, goes_on(), true},
    // Damaged progress and texts keep what cannot be read.
    {"mission_texts", "Data/text.txt", progress_file_fails("Data/text.txt"), goes_on()},
    {"level_unlocks", "Data/data1.txt", progress_file_fails("Data/data1.txt"), goes_on()},
    {"research_state", "Data/data2.txt", progress_file_fails("Data/data2.txt"), goes_on()},
    // Malformed settings lines never fail the load: the defaults stay.
    {"engine_settings", "eng_config.cfi", fatal_report(0, "Nemuzu nacist configuracni soubor", "Chyba v programu"),
     goes_on()},
    {"game_settings", "gam_config.cfi",
     fatal_report(0, "Configuracni soubor", "Nebyl nalezen conf. soubor gam_config.cfi"), goes_on()},
};

// Test names and failure messages show the kind of file only.
void PrintTo(const FileCase& file, std::ostream* os) { *os << file.kind; }

const Damage kDamages[] = {Damage::kMissing, Damage::kFolder,    Damage::kFifo,
                           Damage::kEmpty,   Damage::kTruncated, Damage::kRandomBytes};

// The error file of a run: its reports between the opening and the closing lines.
std::string expected_error_file(const Outcome& outcome) {
  std::string file = kSeparator + "\nSTART\n";
  if (!outcome.report.empty()) file += outcome.report + "\n";
  return file + "END\n" + kSeparator + "\n";
}

// The message-box lines a run printed.
std::vector<std::string> boxes_in(const std::string& output) {
  std::vector<std::string> boxes;
  for (std::size_t at = output.find("[message box] "); at != std::string::npos;
       at = output.find("[message box] ", at + 1))
    boxes.push_back(output.substr(at, output.find('\n', at) - at));
  return boxes;
}

// The sanitizer build loads slowly; a run normally takes seconds.
constexpr int kTimeoutS = 240;

std::unique_ptr<GameRun> start_game(const std::string& folder) {
  return std::make_unique<GameRun>(
      folder, std::map<std::string, std::string>{
                  {"DRAVIK_MESSAGE_BOX", "ok"}, {"SDL_AUDIODRIVER", "dummy"}, {"LP_NUM_THREADS", "1"}});
}

// Waits for the run to end by its report, or to load, show its first screens
// and quit through ESC, and checks how it ended. All runs start at once and
// are looked at in turn, so a run may have gone on by itself from the logos
// to the intro and from the intro to the menu. Without the error file
// (something else in its place) its contents are not looked at.
void expect_outcome(GameRun& run, const Outcome& outcome, bool to_the_intro, bool with_error_file = true) {
  if (outcome.fatal)
    EXPECT_TRUE(run.wait_for_end(kTimeoutS)) << "no end after the report";
  else if (to_the_intro)
    EXPECT_TRUE(faults::quit_after_screens(run, {SCREEN_INTRO, SCREEN_MAIN_MENU}, kTimeoutS))
        << "no intro: " << run.stuck_at;
  else
    EXPECT_TRUE(faults::quit_after_screens(run, {SCREEN_LOGOS, SCREEN_INTRO, SCREEN_MAIN_MENU}, kTimeoutS))
        << "did not load and quit: " << run.stuck_at;
  run.wait_for_end(10);
  const std::string output = run.output();
  EXPECT_EQ("", faults::sanitizer_report(output));
  EXPECT_EQ(0, run.signal) << output;
  EXPECT_EQ(outcome.fatal ? 1 : 0, run.exit_status) << output;
  if (with_error_file) {
    EXPECT_EQ(expected_error_file(outcome), test_support::read_file(run.folder() + "/cerr.txt")) << output;
  }
  const std::vector<std::string> boxes = boxes_in(output);
  EXPECT_EQ(outcome.box.empty() ? std::vector<std::string>{} : std::vector<std::string>{outcome.box}, boxes);
}

class FileFaults : public ::testing::TestWithParam<FileCase> {};

TEST_P(FileFaults, EachDamageGivesItsReportOrTheGameGoesOn) {
  if (!test_support::display_available()) GTEST_SKIP() << "no X display";
  const FileCase& file = GetParam();
  test_support::TempDir dir(false);
  // Every damage runs at once, each in its own copy of the game.
  std::vector<std::unique_ptr<GameRun>> runs;
  unsigned seed = 1;
  for (Damage damage : kDamages) {
    const std::string folder = dir.file(faults::damage_name(damage));
    faults::make_game_folder(folder, file.path);
    faults::damage_file(folder + "/" + file.path, damage, seed++);
    runs.push_back(start_game(folder));
  }
  for (std::size_t i = 0; i < runs.size(); ++i) {
    const Damage damage = kDamages[i];
    SCOPED_TRACE(std::string(file.kind) + " " + faults::damage_name(damage));
    // A folder or a FIFO in place of the file is a missing file, and the game does not wait on the FIFO.
    const bool is_missing = damage == Damage::kMissing || damage == Damage::kFolder || damage == Damage::kFifo;
    const Outcome& outcome = is_missing                                       ? file.missing
                             : damage == Damage::kTruncated && file.cut_short ? *file.cut_short
                                                                              : file.spoilt;
    expect_outcome(*runs[i], outcome, file.to_the_intro);
  }
}

// A FIFO that nobody reads in place of a file the game writes would hold the
// game in its open: it counts as a file that cannot be created, with that
// file's outcome.
struct WrittenFile {
  const char* kind;
  const char* path;
  Outcome outcome;
};

const WrittenFile kWrittenFiles[] = {
    {"error_file", "cerr.txt", goes_on()},  // the reports are lost
    {"engine_log", "Data/Log/EngineLog.log", goes_on()},
    {"screen_log", "Data/Log/GuiLog0.txt", goes_on()},
    {"settings_scratch_copy", "configtemp.txt",
     fatal_report(0, "Nemuzu nacist configuracni soubor", "Chyba v programu")},
};

TEST(WrittenFileFaults, AFifoInPlaceOfAWrittenFileFailsItsWriteWithoutWaiting) {
  if (!test_support::display_available()) GTEST_SKIP() << "no X display";
  test_support::TempDir dir(false);
  std::vector<std::unique_ptr<GameRun>> runs;
  for (const WrittenFile& file : kWrittenFiles) {
    const std::string folder = dir.file(file.kind);
    faults::make_game_folder(folder);
    faults::damage_file(folder + "/" + file.path, Damage::kFifo, 0);
    runs.push_back(start_game(folder));
  }
  for (std::size_t i = 0; i < runs.size(); ++i) {
    const WrittenFile& file = kWrittenFiles[i];
    SCOPED_TRACE(file.kind);
    const std::string fifo = runs[i]->folder() + "/" + file.path;
    expect_outcome(*runs[i], file.outcome, false, std::string(file.path) != "cerr.txt");
    EXPECT_TRUE(std::filesystem::is_fifo(fifo)) << "the FIFO stays";
  }
}

INSTANTIATE_TEST_SUITE_P(EveryFileKind, FileFaults, ::testing::ValuesIn(kFiles),
                         [](const ::testing::TestParamInfo<FileCase>& info) { return std::string(info.param.kind); });

}  // namespace
