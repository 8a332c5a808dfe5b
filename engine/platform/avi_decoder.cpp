/*
 * Decodes video with the FFmpeg libraries. open reads the container, picks its first video stream
 * and works out the frame rate and frame count. open_frames then adds the decoder, frame and
 * packet that decode_frame needs. All library objects live in one State, which close or a new open
 * drops whole. decode_frame turns a frame index into stream timestamps through the frame rate. It
 * decodes forward, or first seeks back to a key frame, then scales the frame to BGR24 and stores
 * the rows bottom-up.
 */
#include "engine/platform/avi_decoder.h"

#include "engine/platform/regular_file.h"

#include <cstdint>
#include <cstring>
#include <vector>

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libavutil/imgutils.h>
#include <libswscale/swscale.h>
}

namespace platform {

namespace {

// Frames further ahead than this are reached by a seek, not by decoding on.
constexpr int MAX_DECODE_AHEAD = 32;

// Negative counts become 0, and counts above INT32_MAX become INT32_MAX.
int clamp_count(std::int64_t count) {
  if (count < 0) return 0;
  return count > INT32_MAX ? INT32_MAX : static_cast<int>(count);
}

}  // namespace

struct AviDecoder::State {
  AVFormatContext* format = nullptr;
  AVCodecContext* codec = nullptr;
  AVStream* stream = nullptr;
  AVFrame* frame = nullptr;
  AVPacket* packet = nullptr;
  SwsContext* scaler = nullptr;
  AVRational frame_rate{0, 1};  // frames per second
  int width = 0;
  int height = 0;
  int count = 0;
  int last_decoded = -1;  // frame now in `frame`, -1 for none
  // Set once the demuxer has run out and the end-of-input signal has gone to the decoder; after
  // that, a decoder asking for more input means no frames are left.
  bool input_ended = false;
  std::vector<std::uint8_t> scaled;  // top row first, as the scaler writes it

  // Tears down whatever a partial open or open_frames got, in reverse order of use.
  ~State() {
    sws_freeContext(scaler);
    av_packet_free(&packet);
    av_frame_free(&frame);
    avcodec_free_context(&codec);
    avformat_close_input(&format);
  }

  AVRational frame_duration() const { return av_inv_q(frame_rate); }

  // A stream without a start time is taken to start at 0.
  std::int64_t start_time() const { return stream->start_time == AV_NOPTS_VALUE ? 0 : stream->start_time; }

  int frame_index_of(std::int64_t timestamp) const {
    // av_rescale_q rounds to nearest. With time base 1/90000, 25 fps and start 0, timestamp 7200
    // is 7200 / 90000 s × 25 = frame 2.
    return static_cast<int>(av_rescale_q(timestamp - start_time(), stream->time_base, frame_duration()));
  }

  std::int64_t timestamp_of(int index) const {
    // The inverse of frame_index_of: frame 2 at 25 fps in a 1/90000 time base is 7200.
    return start_time() + av_rescale_q(index, frame_duration(), stream->time_base);
  }

  // The next decoded frame of the stream into `frame`; false at its end or on an error.
  bool decode_next() {
    for (;;) {
      const int received = avcodec_receive_frame(codec, frame);
      if (received == 0) {
        const std::int64_t ts = frame->best_effort_timestamp;
        // A frame without a timestamp is numbered one past the previous frame.
        last_decoded = ts == AV_NOPTS_VALUE ? last_decoded + 1 : frame_index_of(ts);
        return true;
      }
      // EAGAIN means the decoder wants more input; any other error, or EAGAIN after input ended,
      // means no more frames.
      if (received != AVERROR(EAGAIN) || input_ended) return false;
      if (!feed_packet()) return false;
    }
  }

  // One packet of the video stream to the decoder, or the end-of-input signal.
  bool feed_packet() {
    for (;;) {
      const int read = av_read_frame(format, packet);
      if (read < 0) {
        input_ended = true;
        // An empty packet tells the decoder to hand out the frames it still holds.
        return avcodec_send_packet(codec, nullptr) == 0;
      }
      // Packets of other streams, such as audio, are dropped.
      if (packet->stream_index != stream->index) {
        av_packet_unref(packet);
        continue;
      }
      const int sent = avcodec_send_packet(codec, packet);
      av_packet_unref(packet);
      // A damaged packet is skipped; the decoder takes the next one.
      if (sent == 0 || sent == AVERROR_INVALIDDATA) return true;
      return false;
    }
  }

  bool seek_before(int index) {
    // The backward flag lands on the key frame at or before the timestamp. Flushing drops frames
    // from the old position, and last_decoded = -1 makes reach decode forward from there.
    if (av_seek_frame(format, stream->index, timestamp_of(index), AVSEEK_FLAG_BACKWARD) < 0) return false;
    avcodec_flush_buffers(codec);
    input_ended = false;
    last_decoded = -1;
    return true;
  }

  bool reach(int index) {
    if (last_decoded == index) return true;
    // Decoding on is chosen only for a later frame at most 32 past the last one. With frame 10
    // decoded, frame 40 is decoded on from there, while frame 50 or frame 5 needs a seek.
    const bool ahead = last_decoded >= 0 && index > last_decoded && index - last_decoded <= MAX_DECODE_AHEAD;
    if (!ahead && !seek_before(index)) return false;
    while (decode_next()) {
      // The first frame at or past the index is taken, because timestamps may skip the exact
      // index.
      if (last_decoded >= index) return true;
    }
    return false;
  }

  bool scale_into(int out_width, int out_height, std::uint8_t* pixels, int stride) {
    // The cached context is reused while the source and output parameters stay the same; otherwise
    // a new one replaces it.
    scaler = sws_getCachedContext(scaler, frame->width, frame->height, static_cast<AVPixelFormat>(frame->format),
                                  out_width, out_height, AV_PIX_FMT_BGR24, SWS_BILINEAR, nullptr, nullptr, nullptr);
    if (!scaler) return false;
    const int row_bytes = out_width * 3;
    scaled.resize(static_cast<std::size_t>(row_bytes) * out_height);
    std::uint8_t* planes[4] = {scaled.data(), nullptr, nullptr, nullptr};
    int strides[4] = {row_bytes, 0, 0, 0};
    // sws_scale returns the height of the slice it wrote; anything short of the full output is a
    // failure.
    if (sws_scale(scaler, frame->data, frame->linesize, 0, frame->height, planes, strides) != out_height) return false;
    // Bottom row first, like a bottom-up bitmap.
    for (int row = 0; row < out_height; ++row)
      std::memcpy(pixels + static_cast<std::size_t>(row) * stride,
                  scaled.data() + static_cast<std::size_t>(out_height - 1 - row) * row_bytes, row_bytes);
    return true;
  }
};

AviDecoder::AviDecoder() = default;
AviDecoder::~AviDecoder() = default;

bool AviDecoder::open(const std::string& path) {
  close();
  av_log_set_level(AV_LOG_ERROR);  // the library's warnings are no concern of the player
  if (!can_open_regular_file(path)) return false;
  auto s = std::make_unique<State>();
  // On any early return, s frees what it holds, and state stays empty from the close above.
  if (avformat_open_input(&s->format, path.c_str(), nullptr, nullptr) < 0) return false;
  if (avformat_find_stream_info(s->format, nullptr) < 0) return false;
  // The first video stream of the file.
  for (unsigned i = 0; i < s->format->nb_streams && !s->stream; ++i) {
    if (s->format->streams[i]->codecpar->codec_type == AVMEDIA_TYPE_VIDEO) s->stream = s->format->streams[i];
  }
  if (!s->stream) return false;
  s->width = s->stream->codecpar->width;
  s->height = s->stream->codecpar->height;
  // The average rate comes first, then the base rate, then the inverse of the time base (1/1000
  // gives 1000 fps). This keeps frame_duration from being zero.
  s->frame_rate = s->stream->avg_frame_rate.num > 0 ? s->stream->avg_frame_rate : s->stream->r_frame_rate;
  if (s->frame_rate.num <= 0 || s->frame_rate.den <= 0) s->frame_rate = av_inv_q(s->stream->time_base);
  // Tried in order: the stream's frame count, then the stream duration, then the container
  // duration in AV_TIME_BASE units. For example, 10,000,000 at 25 fps gives 250 frames.
  if (s->stream->nb_frames > 0) {
    s->count = clamp_count(s->stream->nb_frames);
  } else if (s->stream->duration != AV_NOPTS_VALUE) {
    s->count = clamp_count(av_rescale_q(s->stream->duration, s->stream->time_base, s->frame_duration()));
  } else if (s->format->duration != AV_NOPTS_VALUE) {
    s->count = clamp_count(av_rescale_q(s->format->duration, AV_TIME_BASE_Q, s->frame_duration()));
  }
  state = std::move(s);
  return true;
}

bool AviDecoder::open_frames() {
  if (!state) return false;
  // Once the decoder is open, a later call returns true without opening it again.
  if (state->codec) return true;
  const AVCodec* decoder = avcodec_find_decoder(state->stream->codecpar->codec_id);
  if (!decoder) return false;
  AVCodecContext* codec = avcodec_alloc_context3(decoder);
  if (!codec || avcodec_parameters_to_context(codec, state->stream->codecpar) < 0 ||
      avcodec_open2(codec, decoder, nullptr) < 0) {
    // Freeing on failure leaves state->codec null, so frames_open stays false.
    avcodec_free_context(&codec);
    return false;
  }
  state->codec = codec;
  state->frame = av_frame_alloc();
  state->packet = av_packet_alloc();
  return state->frame && state->packet;
}

bool AviDecoder::frames_open() const { return state && state->codec && state->frame && state->packet; }

void AviDecoder::close() { state.reset(); }

bool AviDecoder::is_open() const { return state != nullptr; }

int AviDecoder::frame_width() const { return state ? state->width : 0; }

int AviDecoder::frame_height() const { return state ? state->height : 0; }

int AviDecoder::frame_count() const { return state ? state->count : 0; }

std::int64_t AviDecoder::sample_to_ms(std::int64_t sample) const {
  if (!state) return 0;
  // At 25 fps, sample 250 is 10000 ms.
  return av_rescale_q(sample, state->frame_duration(), AVRational{1, 1000});
}

bool AviDecoder::decode_frame(int n, int width, int height, std::uint8_t* pixels, int stride) {
  // Each output row needs width × 3 bytes, so the stride must hold at least that.
  if (!frames_open() || n < 0 || width <= 0 || height <= 0 || stride < width * 3) return false;
  if (!state->reach(n)) {
    state->last_decoded = -1;  // position unknown: the next request seeks
    return false;
  }
  return state->scale_into(width, height, pixels, stride);
}

}  // namespace platform
