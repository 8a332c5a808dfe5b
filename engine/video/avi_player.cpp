/*
 * Plays an AVI file as a texture drawn on a fixed quad, and needs the caller's GL context current.
 * open measures the stream, sizes a row-padded pixel buffer and creates the texture, and a decoder
 * is kept only once every step succeeded. Each draw copies the current frame into the texture when
 * it changed, draws the quad, then advances the clock. The clock fields are static, so every
 * player shares one elapsed time and one last copied frame, and rewind resets them for all.
 */
#include "engine/video/avi_player.h"

#include <GL/gl.h>

#include "engine/core/error_log.h"
#include "engine/core/string_util.h"
#include "engine/platform/clock.h"
#include "engine/platform/message_box.h"
#include "engine/platform/win_types.h"

namespace {

// The decoded pixels are uploaded in blue-green-red order; the first upload in create_texture
// sends only the zeroed buffer, so its GL_RGB order has no visible effect.
constexpr GLenum BGR_ORDER = 0x80E0;  // GL_BGR

// The video quad: z, half width and half height in the caller's modelview.
constexpr float QUAD_Z = -20.0f;
constexpr float QUAD_HALF_WIDTH = 11.0f;
constexpr float QUAD_HALF_HEIGHT = 8.3f;

constexpr int FILTER_NEAREST = 0;
constexpr int FILTER_LINEAR = 1;

}  // namespace

// Numbers each player's log: logAviFile0.txt, logAviFile1.txt and so on.
int AviPlayer::avi_log_counter = 0;
std::uint32_t AviPlayer::last_tick = 0;
std::uint32_t AviPlayer::elapsed_ms = 0;
int AviPlayer::last_copied_frame = 0;

AviPlayer::AviPlayer() {
  log.open(format_string("logAviFile%d.txt", avi_log_counter).c_str());
  ++avi_log_counter;
}

AviPlayer::~AviPlayer() {
  close();
  log.close();
}

void AviPlayer::reset_shared_clock() {
  last_tick = 0;
  elapsed_ms = 0;
  last_copied_frame = 0;
}

void AviPlayer::rewind() {
  reset_shared_clock();
  current_frame = 0;
  reached_end = false;
}

bool AviPlayer::open(const std::string& path, int width, int height, int filter) {
  log.write_line("Start loading : " + path);
  // A failed open leaves the player closed, never a decoder of an earlier
  // file beside the measures of this one.
  close();
  texture_width = width;
  texture_height = height;
  reached_end = false;
  log.write_line("Loading stream AVI file");

  auto stream = std::make_unique<platform::AviDecoder>();
  if (!stream->open(path)) {
    platform::message_box("Failed To Open The AVI Stream", "Error", platform::MB_OK | platform::MB_ICONEXCLAMATION);
    return false;
  }
  frame_width = stream->frame_width();
  frame_height = stream->frame_height();
  frame_count = stream->frame_count();
  // Without frames, or with less than a millisecond per frame, there is no timing to play by.
  ms_per_frame = frame_count > 0 ? static_cast<int>(stream->sample_to_ms(frame_count) / frame_count) : 0;
  if (ms_per_frame <= 0) return false;

  // Rows are padded to a multiple of 4 bytes to match the unpack alignment of 4: width 10 needs 30
  // bytes and gets 32.
  pixel_stride = (texture_width * 3 + 3) & ~3;
  pixels.assign(static_cast<std::size_t>(pixel_stride) * (texture_height > 0 ? texture_height : 0), 0);

  if (!stream->open_frames()) {
    error_log.report(0, false, true, "Error", "Failed To Open The AVI Frame");
    return false;
  }
  log.write_value("Width : ", frame_width);
  log.write_value("Height : ", frame_height);
  log.write_value("Num frames : ", frame_count);

  create_texture(filter);
  // Moved in last, so draw, grab_frame and advance see a decoder only after a complete open.
  decoder = std::move(stream);
  return true;
}

void AviPlayer::create_texture(int filter) {
  if (texture == 0) glGenTextures(1, &texture);  // an opened-again player keeps its texture
  glBindTexture(GL_TEXTURE_2D, texture);
  // Any other filter value leaves the texture's filter parameters as they were.
  if (filter == FILTER_NEAREST || filter == FILTER_LINEAR) {
    const GLint mode = filter == FILTER_NEAREST ? GL_NEAREST : GL_LINEAR;
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, mode);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, mode);
  }
  // Pushing and popping the pixel-store state keeps the caller's unpack alignment unchanged.
  glPushClientAttrib(GL_CLIENT_PIXEL_STORE_BIT);
  glPixelStorei(GL_UNPACK_ALIGNMENT, 4);
  glTexImage2D(GL_TEXTURE_2D, 0, GL_RGB, texture_width, texture_height, 0, GL_RGB, GL_UNSIGNED_BYTE, pixels.data());
  glPopClientAttrib();
}

void AviPlayer::grab_frame() {
  if (!decoder || current_frame == last_copied_frame) return;
  // Set before decoding, so a frame that fails to decode is not retried on later draws.
  last_copied_frame = current_frame;
  // A frame that cannot be decoded leaves the texture at the previous one.
  if (!decoder->decode_frame(current_frame, texture_width, texture_height, pixels.data(), pixel_stride)) return;
  glBindTexture(GL_TEXTURE_2D, texture);
  glPushClientAttrib(GL_CLIENT_PIXEL_STORE_BIT);
  glPixelStorei(GL_UNPACK_ALIGNMENT, 4);
  glTexSubImage2D(GL_TEXTURE_2D, 0, 0, 0, texture_width, texture_height, BGR_ORDER, GL_UNSIGNED_BYTE, pixels.data());
  glPopClientAttrib();
}

void AviPlayer::draw() {
  if (!decoder) return;
  glEnable(GL_TEXTURE_2D);
  grab_frame();
  glBindTexture(GL_TEXTURE_2D, texture);
  glBegin(GL_QUADS);
  glTexCoord2f(1, 1);
  glVertex3f(QUAD_HALF_WIDTH, QUAD_HALF_HEIGHT, QUAD_Z);
  glTexCoord2f(0, 1);
  glVertex3f(-QUAD_HALF_WIDTH, QUAD_HALF_HEIGHT, QUAD_Z);
  glTexCoord2f(0, 0);
  glVertex3f(-QUAD_HALF_WIDTH, -QUAD_HALF_HEIGHT, QUAD_Z);
  glTexCoord2f(1, 0);
  glVertex3f(QUAD_HALF_WIDTH, -QUAD_HALF_HEIGHT, QUAD_Z);
  glEnd();
  // The clock moves after drawing, so each draw shows the frame chosen at the previous draw.
  advance();
}

void AviPlayer::advance() {
  if (!decoder) return;
  const std::uint32_t now = platform::get_tick_count();
  // The first call after a reset adds nothing, because last_tick is still 0.
  const std::uint32_t delta = last_tick != 0 ? now - last_tick : 0;
  last_tick = now;
  elapsed_ms += delta;
  // With 40 ms a frame, 130 ms elapsed gives frame 3.
  current_frame = static_cast<int>(elapsed_ms / static_cast<std::uint32_t>(ms_per_frame));
  // At 250 frames of 40 ms, reaching 10000 ms gives frame 250, which wraps to 0 and drops the
  // leftover milliseconds.
  if (current_frame >= frame_count) {
    current_frame = 0;
    elapsed_ms = 0;
    reached_end = true;
  }
}

// Only the decoder goes; the texture and pixel buffer stay for a later open.
void AviPlayer::close() { decoder.reset(); }
