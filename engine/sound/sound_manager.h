// Sounds and music loaded by file name and played, looped, stopped, paused and
// given a volume by 1-based sound id. Short files are loaded whole as samples,
// long ones streamed from disk, tracker modules played as songs.
//
// The game holds two managers for the whole run: the music manager (menu,
// battle, intro and outro music), which alone starts the sound library, and
// the effects manager (unit, spell and button sounds), which uses the library
// that the music manager started.
#pragma once

#include <string>
#include <vector>

#include "engine/platform/sound_library.h"

// The id that load gives: id n names the manager's entry n - 1; -1 means no sound.
using SoundId = int;

enum SoundKind {
  SOUND_MODULE = 0,  // a music module played as a song
  SOUND_SAMPLE = 1,  // a file loaded whole
  SOUND_STREAM = 2,  // a file streamed from disk
};

struct SoundEntry {
  SoundKind kind = SOUND_SAMPLE;
  int id = 0;
  std::string path;  // the file it was loaded from, as given to load
  // The library's handles; only the one of the entry's kind is set, and a
  // null handle (a file the library could not load) makes every call inert.
  platform::sound::SampleHandle sample;
  platform::sound::StreamHandle stream;
  platform::sound::SongHandle module;
  int channel = platform::sound::NO_CHANNEL;
  bool paused = false;
};

class SoundManager {
 public:
  SoundManager();
  ~SoundManager();
  SoundManager(const SoundManager&) = delete;
  SoundManager& operator=(const SoundManager&) = delete;

  // Starts the sound library; false (and the manager switched off) when the
  // device does not start. A library that is too old is a fatal report.
  bool init();
  // Closes the streams, then the library (when this manager started it).
  void close();

  SoundId load(const std::string& path);
  void play(SoundId id);
  // False only when nothing was started: a paused entry, an unknown id or a
  // manager that is switched off.
  bool play_looped(SoundId id);
  void stop(SoundId id);
  void stop_all();
  void pause_all(bool pause);
  void set_volume(unsigned char v);
  void set_sfx_master_volume(unsigned char v);

  bool is_enabled() const { return enabled; }
  const std::vector<SoundEntry>& get_entries() const { return entries; }
  const std::string& get_last_error() const { return last_error; }
  int get_channels() const { return channels; }
  int get_next_id() const { return next_id; }
  unsigned char get_volume() const { return volume; }

 private:
  SoundId load_sample(const std::string& path);
  SoundId open_stream(const std::string& path);
  SoundId load_module(const std::string& path);
  SoundId add_entry(const std::string& path, SoundKind kind, platform::sound::SampleHandle sample,
                    platform::sound::StreamHandle stream, platform::sound::SongHandle module);
  std::string file_extension(const std::string& path) const;
  void set_error(const std::string& text);
  // The entry of a valid id of an enabled manager, else null.
  SoundEntry* find_entry(SoundId id);
  void start(SoundEntry& entry, bool looped);
  void apply_volume(SoundEntry& entry, unsigned char v);
  void free_entries();

  bool enabled = true;
  std::vector<SoundEntry> entries;
  std::string last_error = "-no errors-";
  int channels = 32;
  int next_id = 1;
  unsigned char volume = 0;
  bool library_started = false;  // this manager's init opened the library
};
