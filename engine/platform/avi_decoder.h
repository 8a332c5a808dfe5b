// Video files decoded frame by frame: the first video stream of a file, its
// frame size, length in frames and duration, and frame n as 24-bit BGR
// pixels, bottom row first, scaled to a requested size.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

namespace platform {

class AviDecoder {
 public:
  AviDecoder();
  ~AviDecoder();
  AviDecoder(const AviDecoder&) = delete;
  AviDecoder& operator=(const AviDecoder&) = delete;

  // Opens the file and its first video stream and measures it; false when
  // the file cannot be read or holds no video stream.
  bool open(const std::string& path);
  // Opens the frame decoder of the stream; false when no decoder takes it.
  bool open_frames();
  void close();
  bool is_open() const;
  bool frames_open() const;

  int frame_width() const;
  int frame_height() const;
  // The container's frame count, or the duration times the frame rate.
  int frame_count() const;
  // Time of sample n in milliseconds; sample_to_ms(frame_count()) is the duration.
  std::int64_t sample_to_ms(std::int64_t sample) const;

  // Decodes frame n into pixels (rows of stride bytes, at least width * 3,
  // bottom row first) at width x height. Seeks to the key frame before n and
  // decodes forward, unless n lies a little ahead of the last frame decoded.
  // False (pixels unchanged) when the frame cannot be decoded.
  bool decode_frame(int n, int width, int height, std::uint8_t* pixels, int stride);

 private:
  struct State;
  std::unique_ptr<State> state;
};

}  // namespace platform
