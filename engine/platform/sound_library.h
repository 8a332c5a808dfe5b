// The sound library under the sound manager, over SDL2_mixer: samples loaded
// whole, streams decoded from disk while they play, music modules played as
// songs, software channels with looping, pause and volume, and an effects
// master volume.
//
// What callers may rely on:
// - Every call before init, after a failed init or after the last close does
//   nothing harmful (loads give a null handle, plays give NO_CHANNEL).
// - A channel handle carries a generation: NO_CHANNEL (-1) and the handle of a
//   channel that has since been given to another sound do nothing. No handle
//   value means "all channels".
// - Any number of streams play at once, each on its own channel, so a new
//   track can start before the old one stops. A stream keeps only a decoder
//   and a short buffer in memory, whatever the file's length.
// - A freshly started channel plays at full volume until its volume is set.
// - Volumes run from 0 to 255 (mapped to SDL_mixer's 0 to 128).
// - init and close are counted: the device closes with the last close.
// - Only one song (music module) sounds at a time: a song that starts replaces
//   the one playing. Songs are decoded whole when they load and played by the
//   library's music player, so their volume acts like a channel's.
// - Samples that SDL_mixer cannot decode (MPEG layer II) are decoded with
//   FFmpeg, as streams are.
#pragma once

namespace platform {
namespace sound {

// Handles of loaded sounds; 0 is the null handle that every call ignores.
struct SampleHandle {
  int value = 0;
  bool is_null() const { return value == 0; }
};
struct StreamHandle {
  int value = 0;
  bool is_null() const { return value == 0; }
};
struct SongHandle {
  int value = 0;
  bool is_null() const { return value == 0; }
};

constexpr int NO_CHANNEL = -1;    // result of a play that started nothing
constexpr int FREE_CHANNEL = -1;  // as a play's channel argument: any free channel

// Sample and stream modes: the loop bits decide how the next play loops; the
// other bits (sample format, hardware mixing) are accepted and ignored.
constexpr unsigned LOOP_OFF = 0x1;
constexpr unsigned LOOP_NORMAL = 0x2;
constexpr unsigned MODE_DEFAULT = 0x130;  // 16-bit signed mono
constexpr unsigned MODE_HARDWARE_2D = 0x80000;

constexpr int MAX_VOLUME = 255;

// The version of the interface this library offers (the manager asks for 3.74).
float get_version();
// The web address where the library can be had, for the "wrong version" message.
const char* vendor_address();

// Opens the output device (mix_rate Hz, software channels); false and nothing
// opened when the device cannot start. Every further init only counts.
bool init(int mix_rate, int max_software_channels, unsigned flags);
// Counts one close; the last one stops every channel, frees every sound and
// closes the device.
void close();
bool is_open();

// Samples: the whole file decoded into memory (wav, mp3, mp2, ogg, ...).
SampleHandle sample_load(const char* path, unsigned mode);
bool sample_set_mode(SampleHandle sample, unsigned mode);
// The decoded length of a loaded sample in seconds of the device's rate; 0 for a null handle.
double sample_seconds(SampleHandle sample);
void sample_free(SampleHandle sample);
// Plays the sample on the channel (FREE_CHANNEL: the lowest free one); gives
// the channel handle or NO_CHANNEL.
int play_sound(int channel, SampleHandle sample);
bool stop_sound(int channel);

// Channels (of samples and streams alike).
bool set_paused(int channel, bool paused);
bool set_volume(int channel, int volume);  // 0..255
bool is_playing(int channel);              // false for stale and absent handles
bool is_paused(int channel);
int get_volume(int channel);  // 0..255 as last set, -1 for stale and absent handles

// The volume of every sample and stream channel on top of its own (0..255).
void set_sfx_master_volume(int volume);
int get_sfx_master_volume();

// Streams: opened, then decoded a little at a time while they play.
StreamHandle stream_open(const char* path, unsigned mode);
bool stream_set_mode(StreamHandle stream, unsigned mode);
// Starts the stream from its beginning (restarting it when it already plays);
// gives the channel handle or NO_CHANNEL.
int stream_play(int channel, StreamHandle stream);
bool stream_stop(StreamHandle stream);
bool stream_close(StreamHandle stream);

// Music modules (mid, xm, mod, s3m, it) played as songs.
SongHandle song_load(const char* path);
void song_free(SongHandle song);
bool song_play(SongHandle song);
bool song_stop(SongHandle song);
bool song_set_looping(SongHandle song, bool looping);
bool song_set_paused(SongHandle song, bool paused);
bool song_set_master_volume(SongHandle song, int volume);  // 0..255
bool song_is_playing(SongHandle song);

// Test seam: the version that get_version reports (a negative value restores
// the real one).
void set_test_version(float version);

}  // namespace sound
}  // namespace platform
