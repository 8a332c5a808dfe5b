// A video file played into an OpenGL texture: frames are decoded when the
// shared millisecond clock reaches them, copied into the texture and shown
// on a fixed quad.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/log_file.h"
#include "engine/platform/avi_decoder.h"

class AviPlayer {
 public:
  int current_frame = 0;  // the frame the next draw shows
  int frame_count = 0;
  int frame_width = 0;
  int frame_height = 0;
  int ms_per_frame = 0;
  int texture_width = 0;
  int texture_height = 0;
  unsigned int texture = 0;  // GL texture name
  LogFile log;

  AviPlayer();   // opens "logAviFile<n>.txt" with the shared log counter
  ~AviPlayer();  // close, then the log closes
  AviPlayer(const AviPlayer&) = delete;
  AviPlayer& operator=(const AviPlayer&) = delete;

  // filter 0 nearest, 1 linear; false (player closed) when the file, its
  // frames or its frame timing cannot be had.
  bool open(const std::string& path, int texture_width, int texture_height, int filter);
  void draw();
  void advance();
  // Starts a new showing: the shared clock from no tick, frame 0, the end flag down.
  void rewind();
  void grab_frame();
  void close();

  bool is_open() const { return decoder != nullptr; }
  // True once advance has found the clock at or past the end of the video
  // (the frame then starts again at 0); open clears it.
  bool end_reached() const { return reached_end; }

  // Shared by all players.
  static int avi_log_counter;
  // Back to no clock tick, no elapsed time and frame 0 as the last copied.
  static void reset_shared_clock();

 private:
  std::unique_ptr<platform::AviDecoder> decoder;  // non-null exactly when open
  std::vector<std::uint8_t> pixels;               // the texture-sized frame, BGR, bottom row first
  int pixel_stride = 0;                           // rows padded to 4 bytes, like a bitmap
  bool reached_end = false;

  static std::uint32_t last_tick;  // 0: no advance yet
  static std::uint32_t elapsed_ms;
  static int last_copied_frame;

  void create_texture(int filter);
};
