#include "engine/platform/sound_library.h"

#include <SDL2/SDL.h>
#include <SDL2/SDL_mixer.h>

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libavutil/samplefmt.h>
}

#include <algorithm>
#include <atomic>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <map>
#include <memory>
#include <vector>

#include "engine/platform/regular_file.h"

namespace platform {
namespace sound {

namespace {

constexpr float kVersion = 3.74f;
constexpr const char* kVendorAddress = "www.libsdl.org/projects/SDL_mixer";
constexpr int kChunkFrames = 1024;        // device buffer, about 23 ms at 44.1 kHz
constexpr int kSilentChunkFrames = 4096;  // the carrier that a stream's channel loops
constexpr int kChannelBits = 12;          // a channel handle: generation << 12 | index
constexpr int kMaxChannels = (1 << kChannelBits) - 1;
constexpr int kMaxGeneration = (0x7fffffff >> kChannelBits) - 1;

int to_mixer_volume(int volume) {
  volume = std::clamp(volume, 0, MAX_VOLUME);
  return (volume * MIX_MAX_VOLUME + MAX_VOLUME / 2) / MAX_VOLUME;
}

// Decodes one file with FFmpeg, a little at a time, into the device's format.
// Only the audio thread uses it while its stream plays; the main thread only
// while it does not.
class StreamDecoder {
 public:
  ~StreamDecoder() { release(); }

  bool open(const char* path, int out_rate, SDL_AudioFormat out_format, int out_channels) {
    if (!can_open_regular_file(path)) return false;
    if (avformat_open_input(&format, path, nullptr, nullptr) < 0) return false;
    if (avformat_find_stream_info(format, nullptr) < 0) return false;
    const AVCodec* codec_type = nullptr;
    stream_index = av_find_best_stream(format, AVMEDIA_TYPE_AUDIO, -1, -1, &codec_type, 0);
    if (stream_index < 0 || !codec_type) return false;
    codec = avcodec_alloc_context3(codec_type);
    if (!codec) return false;
    if (avcodec_parameters_to_context(codec, format->streams[stream_index]->codecpar) < 0) return false;
    if (avcodec_open2(codec, codec_type, nullptr) < 0) return false;
    channels = codec->ch_layout.nb_channels;
    if (channels < 1 || channels > 8 || codec->sample_rate <= 0) return false;
    converter = SDL_NewAudioStream(AUDIO_F32SYS, static_cast<Uint8>(channels), codec->sample_rate, out_format,
                                   static_cast<Uint8>(out_channels), out_rate);
    packet = av_packet_alloc();
    frame = av_frame_alloc();
    return converter && packet && frame;
  }

  // Back to the first sample; false when the file cannot seek.
  bool rewind() {
    const std::int64_t start = format->start_time != AV_NOPTS_VALUE ? format->start_time : 0;
    if (av_seek_frame(format, -1, start, AVSEEK_FLAG_BACKWARD) < 0) return false;
    avcodec_flush_buffers(codec);
    SDL_AudioStreamClear(converter);
    input_ended = false;
    drained = false;
    return true;
  }

  // The whole file, decoded into the device's format; false when it gives nothing.
  bool decode_all(std::vector<Uint8>& pcm) {
    for (;;) {
      take_available(pcm);
      if (!decode_more()) break;
    }
    take_available(pcm);  // the converter's last samples, flushed at the end
    return !pcm.empty();
  }

  // Fills the buffer with the next len bytes; at the end of the file it starts
  // again when looping, else it pads with silence and answers false.
  bool fill(Uint8* out, int len, bool looping) {
    int filled = 0;
    bool produced_since_rewind = true;
    while (filled < len) {
      const int got = SDL_AudioStreamGet(converter, out + filled, len - filled);
      if (got < 0) break;
      if (got > 0) produced_since_rewind = true;
      filled += got;
      if (filled >= len) return true;
      if (decode_more() || SDL_AudioStreamAvailable(converter) > 0) continue;
      // A pass that gave nothing would loop for ever: stop instead.
      if (!looping || !produced_since_rewind || !rewind()) break;
      produced_since_rewind = false;
    }
    std::memset(out + filled, 0, static_cast<std::size_t>(len - filled));
    return false;
  }

 private:
  // Feeds one more decoded frame into the converter; false once the file is
  // used up (the converter then holds its last samples).
  bool decode_more() {
    while (!drained) {
      const int received = avcodec_receive_frame(codec, frame);
      if (received == 0) {
        put_frame();
        av_frame_unref(frame);
        return true;
      }
      if (received != AVERROR(EAGAIN)) {
        SDL_AudioStreamFlush(converter);
        drained = true;
        break;
      }
      if (input_ended) {
        avcodec_send_packet(codec, nullptr);
        continue;
      }
      if (av_read_frame(format, packet) < 0) {
        input_ended = true;
        avcodec_send_packet(codec, nullptr);
        continue;
      }
      // A damaged packet is skipped; the decoder goes on with the next.
      if (packet->stream_index == stream_index) avcodec_send_packet(codec, packet);
      av_packet_unref(packet);
    }
    return false;
  }

  void take_available(std::vector<Uint8>& pcm) {
    const int available = SDL_AudioStreamAvailable(converter);
    if (available <= 0) return;
    const std::size_t at = pcm.size();
    pcm.resize(at + static_cast<std::size_t>(available));
    const int got = SDL_AudioStreamGet(converter, pcm.data() + at, available);
    pcm.resize(at + static_cast<std::size_t>(got > 0 ? got : 0));
  }

  void put_frame() {
    if (frame->ch_layout.nb_channels != channels || frame->nb_samples <= 0) return;
    const auto sample_format = static_cast<AVSampleFormat>(frame->format);
    const bool planar = av_sample_fmt_is_planar(sample_format) != 0;
    const AVSampleFormat packed = av_get_packed_sample_fmt(sample_format);
    interleaved.resize(static_cast<std::size_t>(frame->nb_samples) * channels);
    for (int i = 0; i < frame->nb_samples; ++i) {
      for (int c = 0; c < channels; ++c) {
        const std::uint8_t* plane = frame->extended_data[planar ? c : 0];
        const int index = planar ? i : i * channels + c;
        interleaved[static_cast<std::size_t>(i) * channels + c] = sample_value(packed, plane, index);
      }
    }
    SDL_AudioStreamPut(converter, interleaved.data(), static_cast<int>(interleaved.size() * sizeof(float)));
  }

  static float sample_value(AVSampleFormat packed, const std::uint8_t* plane, int index) {
    switch (packed) {
      case AV_SAMPLE_FMT_U8: return (plane[index] - 128) / 128.0f;
      case AV_SAMPLE_FMT_S16: return reinterpret_cast<const std::int16_t*>(plane)[index] / 32768.0f;
      case AV_SAMPLE_FMT_S32:
        return static_cast<float>(reinterpret_cast<const std::int32_t*>(plane)[index] / 2147483648.0);
      case AV_SAMPLE_FMT_S64:
        return static_cast<float>(reinterpret_cast<const std::int64_t*>(plane)[index] / 9223372036854775808.0);
      case AV_SAMPLE_FMT_FLT: return reinterpret_cast<const float*>(plane)[index];
      case AV_SAMPLE_FMT_DBL: return static_cast<float>(reinterpret_cast<const double*>(plane)[index]);
      default: return 0.0f;
    }
  }

  void release() {
    if (converter) SDL_FreeAudioStream(converter);
    av_frame_free(&frame);
    av_packet_free(&packet);
    avcodec_free_context(&codec);
    avformat_close_input(&format);
    converter = nullptr;
  }

  AVFormatContext* format = nullptr;
  AVCodecContext* codec = nullptr;
  AVPacket* packet = nullptr;
  AVFrame* frame = nullptr;
  SDL_AudioStream* converter = nullptr;
  int stream_index = -1;
  int channels = 0;
  bool input_ended = false;  // every packet read, the decoder told to finish
  bool drained = false;      // every frame out, the converter flushed
  std::vector<float> interleaved;
};

struct Sample {
  Mix_Chunk* chunk = nullptr;
  unsigned mode = LOOP_OFF;
  std::shared_ptr<std::vector<Uint8>> pcm;  // the samples of a chunk decoded here (the chunk points into it)
};

struct Stream {
  int id = 0;
  StreamDecoder decoder;
  std::atomic<bool> looping{false};
  std::atomic<bool> finished{false};  // set by the audio thread at the end of the file
  int channel = NO_CHANNEL;
};

// A music module decoded whole into the device's format. Songs are played by
// the library's own music player (the music hook below), so their volume acts
// in proportion like a channel's and 0 is silent, whatever the module decoder.
struct Song {
  Mix_Chunk* pcm = nullptr;
  bool looping = false;
  int volume = MAX_VOLUME;
};

// The song that sounds now. The audio thread reads it in the music hook; the
// main thread changes it only while holding the lock.
struct SongPlayer {
  SDL_SpinLock lock = 0;
  int song = 0;                    // the handle of the song last started, 0 for none
  const Mix_Chunk* pcm = nullptr;  // null once it stopped or ran out
  Uint32 position = 0;             // in bytes
  bool looping = false;
  bool paused = false;
  int mixer_volume = MIX_MAX_VOLUME;
  SDL_AudioFormat format = AUDIO_S16SYS;
};

struct ChannelSlot {
  int generation = 0;  // of the latest play on this channel; 0 never played
  int stream = 0;      // the stream that plays here, 0 for a sample
  int volume = MAX_VOLUME;
};

struct Library {
  int open_count = 0;
  int next_handle = 1;
  int next_generation = 1;
  int sfx_master_volume = MAX_VOLUME;
  float test_version = -1.0f;
  int device_rate = 0;
  SDL_AudioFormat device_format = AUDIO_S16SYS;
  int device_channels = 0;
  std::vector<Uint8> silence;
  Mix_Chunk* silent_chunk = nullptr;
  std::vector<ChannelSlot> slots;
  std::map<int, Sample> samples;
  std::map<int, std::unique_ptr<Stream>> streams;
  std::map<int, Song> songs;
  SongPlayer player;
};

Library& library() {
  static Library instance;
  return instance;
}

int new_handle() { return library().next_handle++; }

int new_generation() {
  Library& lib = library();
  if (lib.next_generation > kMaxGeneration) lib.next_generation = 1;
  return lib.next_generation++;
}

// The channel index a handle names, or -1 for NO_CHANNEL, a stale or a foreign value.
int channel_index(int handle) {
  const Library& lib = library();
  if (handle < 0 || lib.open_count == 0) return -1;
  const int index = handle & kMaxChannels;
  const int generation = handle >> kChannelBits;
  if (index >= static_cast<int>(lib.slots.size())) return -1;
  if (generation == 0 || lib.slots[index].generation != generation) return -1;
  return index;
}

int stream_channel_index(const Stream& stream) {
  const int index = channel_index(stream.channel);
  if (index < 0 || library().slots[index].stream != stream.id) return -1;
  return index;
}

// A stream that reached its end keeps its channel playing silence; this frees it.
void reap_finished_streams() {
  for (auto& [id, stream] : library().streams) {
    if (!stream->finished) continue;
    const int index = stream_channel_index(*stream);
    if (index >= 0) Mix_HaltChannel(index);
    stream->finished = false;
    stream->channel = NO_CHANNEL;
  }
}

// The channel a play uses: the lowest free one, or the one asked for (stopped first).
int pick_channel(int channel) {
  const Library& lib = library();
  const int count = static_cast<int>(lib.slots.size());
  if (channel == FREE_CHANNEL) {
    for (int i = 0; i < count; ++i)
      if (!Mix_Playing(i)) return i;
    return -1;
  }
  if (channel < 0 || channel >= count) return -1;
  Mix_HaltChannel(channel);
  return channel;
}

// Gives the channel to a new play: a new generation at full volume.
int claim_channel(int index, int stream_id) {
  ChannelSlot& slot = library().slots[index];
  slot.generation = new_generation();
  slot.stream = stream_id;
  slot.volume = MAX_VOLUME;
  return (slot.generation << kChannelBits) | index;
}

void SDLCALL stream_effect(int, void* buffer, int len, void* user_data) {
  Stream* stream = static_cast<Stream*>(user_data);
  if (!stream->decoder.fill(static_cast<Uint8*>(buffer), len, stream->looping)) stream->finished = true;
}

Sample* find_sample(SampleHandle handle) {
  auto it = library().samples.find(handle.value);
  return it == library().samples.end() ? nullptr : &it->second;
}

Stream* find_stream(StreamHandle handle) {
  auto it = library().streams.find(handle.value);
  return it == library().streams.end() ? nullptr : it->second.get();
}

Song* find_song(SongHandle handle) {
  auto it = library().songs.find(handle.value);
  return it == library().songs.end() ? nullptr : &it->second;
}

// Runs a change of the song player under its lock.
template <typename Change>
void change_player(Change change) {
  SongPlayer& player = library().player;
  SDL_AtomicLock(&player.lock);
  change(player);
  SDL_AtomicUnlock(&player.lock);
}

bool is_current_song(SongHandle handle) { return handle.value != 0 && library().player.song == handle.value; }

void halt_if_current(SongHandle handle) {
  if (!is_current_song(handle)) return;
  change_player([](SongPlayer& player) {
    player.song = 0;
    player.pcm = nullptr;
  });
}

// The music player: mixes the current song into the buffer (which holds
// silence), at its volume; a looped song starts again at its end.
void SDLCALL play_song(void*, Uint8* stream, int len) {
  SongPlayer& player = library().player;
  SDL_AtomicLock(&player.lock);
  int filled = 0;
  while (player.pcm && !player.paused && filled < len) {
    const Uint32 left = player.pcm->alen - player.position;
    if (left == 0) {
      if (player.looping && player.pcm->alen > 0) {
        player.position = 0;
        continue;
      }
      player.pcm = nullptr;
      break;
    }
    const Uint32 count = std::min(left, static_cast<Uint32>(len - filled));
    SDL_MixAudioFormat(stream + filled, player.pcm->abuf + player.position, player.format, count, player.mixer_volume);
    player.position += count;
    filled += static_cast<int>(count);
  }
  SDL_AtomicUnlock(&player.lock);
}

// True for a file of MPEG audio layer I or II (after an ID3v2 tag, if any),
// which SDL_mixer does not read: its guess for an unknown file is a module,
// and the module decoder turns such a file into noise.
bool is_mpeg_layer_1_or_2(const char* path) {
  std::FILE* file = open_regular_file(path, "rb");
  if (!file) return false;
  unsigned char head[10] = {};
  bool found = false;
  if (std::fread(head, 1, sizeof head, file) == sizeof head) {
    long start = 0;
    if (head[0] == 'I' && head[1] == 'D' && head[2] == '3')  // tag size: four 7-bit bytes
      start = 10 + ((head[6] & 0x7f) << 21 | (head[7] & 0x7f) << 14 | (head[8] & 0x7f) << 7 | (head[9] & 0x7f));
    unsigned char sync[2] = {};
    if (std::fseek(file, start, SEEK_SET) == 0 && std::fread(sync, 1, 2, file) == 2) {
      const int layer_bits = (sync[1] >> 1) & 3;  // 3 layer I, 2 layer II, 1 layer III
      found = sync[0] == 0xff && (sync[1] & 0xe0) == 0xe0 && layer_bits >= 2;
    }
  }
  std::fclose(file);
  return found;
}

// Samples that SDL_mixer cannot read itself (MPEG layer II, for one) are
// decoded through FFmpeg, as streams are.
Mix_Chunk* decode_sample(const char* path, std::shared_ptr<std::vector<Uint8>>& pcm) {
  const Library& lib = library();
  StreamDecoder decoder;
  auto decoded = std::make_shared<std::vector<Uint8>>();
  if (!decoder.open(path, lib.device_rate, lib.device_format, lib.device_channels) || !decoder.decode_all(*decoded))
    return nullptr;
  Mix_Chunk* chunk = Mix_QuickLoad_RAW(decoded->data(), static_cast<Uint32>(decoded->size()));
  if (chunk) pcm = std::move(decoded);
  return chunk;
}

void free_everything() {
  Library& lib = library();
  Mix_HaltChannel(-1);
  Mix_HookMusic(nullptr, nullptr);  // waits for the audio thread: the songs are ours from here
  lib.player.song = 0;
  lib.player.pcm = nullptr;
  for (auto& [id, sample] : lib.samples) Mix_FreeChunk(sample.chunk);
  for (auto& [id, song] : lib.songs) Mix_FreeChunk(song.pcm);
  lib.samples.clear();
  lib.songs.clear();
  lib.streams.clear();
  if (lib.silent_chunk) Mix_FreeChunk(lib.silent_chunk);
  lib.silent_chunk = nullptr;
  lib.silence.clear();
  lib.slots.clear();
}

}  // namespace

float get_version() {
  const float test_version = library().test_version;
  return test_version >= 0.0f ? test_version : kVersion;
}

const char* vendor_address() { return kVendorAddress; }

void set_test_version(float version) { library().test_version = version; }

bool init(int mix_rate, int max_software_channels, unsigned) {
  Library& lib = library();
  const int channels = std::clamp(max_software_channels, 1, kMaxChannels);
  if (lib.open_count > 0) {
    if (channels > static_cast<int>(lib.slots.size())) {
      Mix_AllocateChannels(channels);
      lib.slots.resize(static_cast<std::size_t>(channels));
    }
    ++lib.open_count;
    return true;
  }
  SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");  // leave SIGINT and SIGTERM to end the program
  if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) return false;
  // SDL_mixer stores a pause as the tick count, so a pause at tick 0 would not
  // hold: let the clock (which starts with the first SDL init) pass 0 first.
  while (SDL_GetTicks() == 0) SDL_Delay(1);
  Mix_Init(MIX_INIT_MP3 | MIX_INIT_OGG | MIX_INIT_MOD | MIX_INIT_MID);
  if (Mix_OpenAudio(mix_rate, AUDIO_S16SYS, 2, kChunkFrames) != 0) {
    Mix_Quit();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    return false;
  }
  Uint16 format = AUDIO_S16SYS;
  Mix_QuerySpec(&lib.device_rate, &format, &lib.device_channels);
  lib.device_format = format;
  Mix_AllocateChannels(channels);
  lib.slots.assign(static_cast<std::size_t>(channels), ChannelSlot{});
  // The carrier of a stream's channel: silence that the stream's effect overwrites.
  const int frame_bytes = SDL_AUDIO_BITSIZE(format) / 8 * lib.device_channels;
  lib.silence.assign(static_cast<std::size_t>(kSilentChunkFrames) * frame_bytes, 0);
  lib.silent_chunk = Mix_QuickLoad_RAW(lib.silence.data(), static_cast<Uint32>(lib.silence.size()));
  Mix_MasterVolume(to_mixer_volume(lib.sfx_master_volume));
  lib.player.format = lib.device_format;
  Mix_HookMusic(play_song, nullptr);
  lib.open_count = 1;
  return true;
}

void close() {
  Library& lib = library();
  if (lib.open_count == 0) return;
  if (--lib.open_count > 0) return;
  free_everything();
  Mix_CloseAudio();
  Mix_Quit();
  SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

bool is_open() { return library().open_count > 0; }

SampleHandle sample_load(const char* path, unsigned mode) {
  if (!is_open() || !path || !can_open_regular_file(path)) return {};
  std::shared_ptr<std::vector<Uint8>> pcm;
  Mix_Chunk* chunk = is_mpeg_layer_1_or_2(path) ? decode_sample(path, pcm) : Mix_LoadWAV(path);
  if (!chunk) return {};
  const int id = new_handle();
  library().samples[id] = Sample{chunk, mode, pcm};
  return SampleHandle{id};
}

bool sample_set_mode(SampleHandle handle, unsigned mode) {
  Sample* sample = find_sample(handle);
  if (!sample) return false;
  sample->mode = mode;
  return true;
}

double sample_seconds(SampleHandle handle) {
  const Sample* sample = find_sample(handle);
  const Library& lib = library();
  const int frame_bytes = SDL_AUDIO_BITSIZE(lib.device_format) / 8 * lib.device_channels;
  if (!sample || frame_bytes <= 0 || lib.device_rate <= 0) return 0;
  return static_cast<double>(sample->chunk->alen) / frame_bytes / lib.device_rate;
}

void sample_free(SampleHandle handle) {
  Sample* sample = find_sample(handle);
  if (!sample) return;
  Mix_FreeChunk(sample->chunk);  // stops the channels that play it
  library().samples.erase(handle.value);
}

int play_sound(int channel, SampleHandle handle) {
  Sample* sample = find_sample(handle);
  if (!sample) return NO_CHANNEL;
  reap_finished_streams();
  const int index = pick_channel(channel);
  if (index < 0) return NO_CHANNEL;
  Mix_Volume(index, MIX_MAX_VOLUME);
  const int loops = (sample->mode & LOOP_NORMAL) ? -1 : 0;
  if (Mix_PlayChannel(index, sample->chunk, loops) < 0) return NO_CHANNEL;
  Mix_Resume(index);
  return claim_channel(index, 0);
}

bool stop_sound(int channel) {
  const int index = channel_index(channel);
  if (index < 0) return false;
  Mix_HaltChannel(index);
  return true;
}

bool set_paused(int channel, bool paused) {
  const int index = channel_index(channel);
  if (index < 0) return false;
  if (paused)
    Mix_Pause(index);
  else
    Mix_Resume(index);
  return true;
}

bool set_volume(int channel, int volume) {
  const int index = channel_index(channel);
  if (index < 0) return false;
  volume = std::clamp(volume, 0, MAX_VOLUME);
  Mix_Volume(index, to_mixer_volume(volume));
  library().slots[index].volume = volume;
  return true;
}

bool is_playing(int channel) {
  reap_finished_streams();
  const int index = channel_index(channel);
  return index >= 0 && Mix_Playing(index) != 0;
}

bool is_paused(int channel) {
  const int index = channel_index(channel);
  return index >= 0 && Mix_Playing(index) != 0 && Mix_Paused(index) != 0;
}

int get_volume(int channel) {
  const int index = channel_index(channel);
  return index < 0 ? -1 : library().slots[index].volume;
}

void set_sfx_master_volume(int volume) {
  Library& lib = library();
  lib.sfx_master_volume = std::clamp(volume, 0, MAX_VOLUME);
  if (is_open()) Mix_MasterVolume(to_mixer_volume(lib.sfx_master_volume));
}

int get_sfx_master_volume() { return library().sfx_master_volume; }

StreamHandle stream_open(const char* path, unsigned mode) {
  Library& lib = library();
  if (!is_open() || !path) return {};
  auto stream = std::make_unique<Stream>();
  if (!stream->decoder.open(path, lib.device_rate, lib.device_format, lib.device_channels)) return {};
  stream->id = new_handle();
  stream->looping = (mode & LOOP_NORMAL) != 0;
  const int id = stream->id;
  lib.streams[id] = std::move(stream);
  return StreamHandle{id};
}

bool stream_set_mode(StreamHandle handle, unsigned mode) {
  Stream* stream = find_stream(handle);
  if (!stream) return false;
  stream->looping = (mode & LOOP_NORMAL) != 0;
  return true;
}

int stream_play(int channel, StreamHandle handle) {
  Stream* stream = find_stream(handle);
  if (!stream) return NO_CHANNEL;
  reap_finished_streams();
  // Stopping the channel removes the effect, so from here the decoder is ours.
  stream_stop(handle);
  if (!stream->decoder.rewind()) return NO_CHANNEL;
  stream->finished = false;
  const int index = pick_channel(channel);
  if (index < 0) return NO_CHANNEL;
  if (!Mix_RegisterEffect(index, stream_effect, nullptr, stream)) return NO_CHANNEL;
  Mix_Volume(index, MIX_MAX_VOLUME);
  if (Mix_PlayChannel(index, library().silent_chunk, -1) < 0) {
    Mix_UnregisterAllEffects(index);
    return NO_CHANNEL;
  }
  Mix_Resume(index);
  stream->channel = claim_channel(index, stream->id);
  return stream->channel;
}

bool stream_stop(StreamHandle handle) {
  Stream* stream = find_stream(handle);
  if (!stream) return false;
  const int index = stream_channel_index(*stream);
  if (index >= 0) Mix_HaltChannel(index);
  stream->channel = NO_CHANNEL;
  return true;
}

bool stream_close(StreamHandle handle) {
  if (!stream_stop(handle)) return false;
  library().streams.erase(handle.value);
  return true;
}

SongHandle song_load(const char* path) {
  if (!is_open() || !path || !can_open_regular_file(path)) return {};
  // SDL_mixer decodes a module (or a MIDI file) whole, at the decoder's full volume.
  Mix_Chunk* pcm = Mix_LoadWAV(path);
  if (!pcm) return {};
  const int id = new_handle();
  library().songs[id] = Song{pcm, false, MAX_VOLUME};
  return SongHandle{id};
}

void song_free(SongHandle handle) {
  Song* song = find_song(handle);
  if (!song) return;
  halt_if_current(handle);
  Mix_FreeChunk(song->pcm);
  library().songs.erase(handle.value);
}

bool song_play(SongHandle handle) {
  Song* song = find_song(handle);
  if (!song) return false;
  change_player([&](SongPlayer& player) {
    player.song = handle.value;
    player.pcm = song->pcm;
    player.position = 0;
    player.looping = song->looping;
    player.paused = false;
    player.mixer_volume = to_mixer_volume(song->volume);
  });
  return true;
}

bool song_stop(SongHandle handle) {
  if (!find_song(handle)) return false;
  halt_if_current(handle);
  return true;
}

bool song_set_looping(SongHandle handle, bool looping) {
  Song* song = find_song(handle);
  if (!song) return false;
  song->looping = looping;
  return true;
}

bool song_set_paused(SongHandle handle, bool paused) {
  if (!find_song(handle)) return false;
  if (is_current_song(handle)) change_player([&](SongPlayer& player) { player.paused = paused; });
  return true;
}

bool song_set_master_volume(SongHandle handle, int volume) {
  Song* song = find_song(handle);
  if (!song) return false;
  song->volume = std::clamp(volume, 0, MAX_VOLUME);
  const int mixer_volume = to_mixer_volume(song->volume);
  if (is_current_song(handle)) change_player([&](SongPlayer& player) { player.mixer_volume = mixer_volume; });
  return true;
}

bool song_is_playing(SongHandle handle) {
  if (!is_current_song(handle)) return false;
  bool playing = false;
  change_player([&](SongPlayer& player) { playing = player.pcm != nullptr; });
  return playing;
}

}  // namespace sound
}  // namespace platform
