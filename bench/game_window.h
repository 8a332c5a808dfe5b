// The game in a hidden SDL window of the bench programs: a working folder of
// its own whose Data links the generated folder's entries (the logs go to a
// Log of its own, so the game's relative paths resolve), a GL context, and
// the game's two loading phases. Header only: each bench program is one
// source file.
#pragma once

#include <SDL.h>
#include <stdlib.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "game/asset_loading.h"
#include "game/game_globals.h"

namespace bench {

// Makes a fresh working folder (prefix_XXXXXX in the temporary folder) whose
// Data links the generated folder's entries, and enters it.
inline bool enter_data_folder(const std::string& prefix)
{
  namespace fs = std::filesystem;
  const char* data = std::getenv("DRAVIK_DATA_DIR");
  const fs::path source = data ? fs::path(data) : fs::path(DRAVIK_DATA_DIR);
  if (!fs::is_directory(source)) return false;
  std::string folder = (fs::temp_directory_path() / (prefix + "_XXXXXX")).string();
  if (!mkdtemp(folder.data())) return false;
  fs::create_directories(fs::path(folder) / "Data" / "Log");
  for (const auto& entry : fs::directory_iterator(source))
    if (entry.path().filename() != "Log")
      fs::create_symlink(fs::absolute(entry.path()), fs::path(folder) / "Data" / entry.path().filename());
  fs::current_path(folder);
  return true;
}

// A hidden window with a current GL context, in a working folder with the
// Data links; the game is not loaded yet (load_phase 0).
class GameWindow {
 public:
  GameWindow(const char* name, int width, int height)
  {
    if (!std::getenv("DISPLAY") || SDL_Init(SDL_INIT_VIDEO) != 0) return;
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_COMPATIBILITY);
    window = SDL_CreateWindow(name, 0, 0, width, height, SDL_WINDOW_OPENGL | SDL_WINDOW_HIDDEN);
    if (!window) return;
    context = SDL_GL_CreateContext(window);
    if (!context || !enter_data_folder(name)) return;
    setenv("DRAVIK_MESSAGE_BOX", "ok", 0);
    setenv("SDL_AUDIODRIVER", "dummy", 0);
    screen_width = width;
    screen_height = height;
    ok = true;
  }
  ~GameWindow()
  {
    if (context) SDL_GL_DeleteContext(context);
    if (window) SDL_DestroyWindow(window);
  }
  GameWindow(const GameWindow&) = delete;
  GameWindow& operator=(const GameWindow&) = delete;

  // Both loading phases and the resize, the way the game loads at start.
  bool load_game()
  {
    if (!ok) return false;
    game_on_init();  // the loading picture
    game_on_init();  // everything else
    game_on_resize(screen_width, screen_height);
    return load_phase == 3;
  }

  // Shows the drawn frame, as the game's window does after each frame.
  void swap() { SDL_GL_SwapWindow(window); }

  bool ok = false;

 private:
  SDL_Window* window = nullptr;
  SDL_GLContext context = nullptr;
};

}  // namespace bench
