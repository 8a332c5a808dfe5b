// A private copy of the built game for fault tests: the program and its two
// settings files beside a Data folder made of links to the generated one, and
// runs of that copy whose end the test waits for or brings about.
#pragma once

#include <sys/types.h>

#include <functional>
#include <initializer_list>
#include <map>
#include <memory>
#include <optional>
#include <string>

#include "tests/support/program_memory.h"

namespace faults {

// How a file is spoilt before the game runs.
enum class Damage { kMissing, kEmpty, kTruncated, kRandomBytes, kFolder, kFifo };

const char* damage_name(Damage damage);

// Fills the folder with the game: the program (a hard link, or a copy), both
// settings files, and Data with its sub-folders linked to the generated Data.
// The file at own_path (relative to the folder, empty for none) is a copy of
// its own, and every folder above it a real folder linking its other entries,
// so that it can be spoilt without touching the generated Data. A
// self-contained folder holds all of Data in real folders, with hard links or
// copies of the files, for a user who may not enter the generated one's folders.
void make_game_folder(const std::string& folder, const std::string& own_path = "", bool self_contained = false);

// Spoils the file: removed, emptied, cut to half its length, overwritten
// with as many bytes from the seeded generator, or replaced by a folder or by
// a FIFO that nobody writes.
void damage_file(const std::string& path, Damage damage, unsigned seed);

// The game program started in its folder, stdout and stderr in "output.txt",
// on a virtual X server of its own: the game draws only while its window has
// the focus, so runs side by side each need their own display. Its waits are
// on the program's own state (read from its memory): the screen it shows and
// the frames it draws; a clock only ends a run that hangs.
class GameRun {
 public:
  // With as_nobody (for a run by root), the program runs as the user nobody
  // so that file permissions hold for it.
  GameRun(const std::string& folder, const std::map<std::string, std::string>& env, bool as_nobody = false);
  ~GameRun();
  GameRun(const GameRun&) = delete;
  GameRun& operator=(const GameRun&) = delete;

  // True once the program has ended (after which exit_status or signal hold).
  bool ended();
  // Waits for the end at most the given seconds; kills the program after that.
  bool wait_for_end(int timeout_s);
  // Waits until the asset loading has ended; false when the program ended first.
  bool wait_for_loading(int timeout_s);
  // Waits until the game shows one of the screens and has drawn two frames of
  // it; false when it ended first.
  bool wait_for_screen(std::initializer_list<int> screens, int timeout_s);
  // Sends a signal to the program.
  void send(int signal_number);
  // The program's X window, or "" when it shows none yet.
  std::string window();
  // Its window's caption, which tells whether the window has the focus.
  std::string title();
  // Presses a key in the program's window (xdotool key names), held until
  // the game has drawn two frames, so that a frame reads it down.
  void press_key(const std::string& key);
  // A left click at a point of the window given on the 640 x 480 virtual
  // screen, for a window of the given size.
  void click_virtual(int x, int y, int width, int height);

  int exit_status = -1;  // -1 unless it exited normally
  int signal = 0;
  bool timed_out = false;
  // What the program showed when a wait last ran out of time, "" when none did.
  std::string stuck_at;
  std::string output() const;
  // The loading phase, the screen, whether frames are drawn and the caption, as read now.
  std::string state();
  const std::string& folder() const { return dir; }

 private:
  bool start_display();
  bool start_one_display();
  void stop_display();
  std::string xdotool(const std::string& args) const;
  // The running game's memory, once the process runs the game program.
  const ProgramMemory* memory();
  template <typename T>
  std::optional<T> read(const char* symbol);
  // Waits until the game has drawn the frames; false when it ended or hung.
  bool wait_frames(int frames, int timeout_s);
  bool wait_until(const std::function<bool()>& done, int timeout_s);

  std::string dir;
  std::string display;  // ":n"
  pid_t pid = -1;
  pid_t xvfb_pid = -1;
  std::unique_ptr<ProgramMemory> program_memory;
};

// Waits for the loading to end and the game to show the screens, then presses
// ESC until it ends (each screen goes back one step; the main menu quits).
// False when the program ended or hung before that, or did not end.
bool quit_after_screens(GameRun& run, std::initializer_list<int> screens, int timeout_s);

// Presses ESC until the program ends. False when it has not ended in time.
bool escape_until_end(GameRun& run, int timeout_s);

// Texts of the sanitizers' reports in a program's output, "" when there are none.
std::string sanitizer_report(const std::string& output);

}  // namespace faults
