/*
 * Loads sound files by extension and plays them through the platform sound library, keeping one
 * entry per successful-kind load in the order of the load calls. Ids start at 1 and id n maps to
 * entries[n - 1], so find_entry is the one gate for every per-id call and it refuses everything
 * once enabled is false. Samples and streams are played on library channels, modules as songs, and
 * volume goes to channels or song volume to match. The destructor runs close, which shuts streams
 * and the library, before free_entries releases the remaining handles.
 */
#include "engine/sound/sound_manager.h"

#include <cstdio>

#include "engine/core/error_log.h"
#include "engine/core/string_util.h"
#include "engine/platform/regular_file.h"

namespace sound = platform::sound;

namespace {

constexpr float kRequiredVersion = 3.74f;
constexpr int kMixRate = 44100;
constexpr unsigned kSampleMode = sound::MODE_HARDWARE_2D | sound::MODE_DEFAULT;  // 0x80130
constexpr unsigned kStreamMode = sound::MODE_DEFAULT;                            // 0x130
// load divides the length by 1000 before comparing: 4,999,999 bytes gives 4999 and loads as a
// sample, 5,000,000 gives 5000 and streams. A file that cannot be opened measures 0 and so goes
// the sample way.
constexpr long long kStreamSizeThousands = 5000;  // files of 5,000,000 bytes and more stream

constexpr const char* kErrorCaption = "Chyba";
constexpr const char* kErrorPrefix = "Chyba : ";
constexpr const char* kVersionMessage = "Pouzivate spatnou verzi knihovny. Novou verzi jsi muzete stahnout na";
constexpr const char* kInitError = "Chyba : Init";
constexpr const char* kInitMessage = " Zařízení nebylo správně inicializováno. ";

enum class FileKind { sampled, module, unknown };

struct ExtensionKind {
  const char* extension;
  FileKind kind;
};

// Matched against the lower-cased extension, so "MP3" counts as "mp3". Any other extension makes
// load return -1 without adding an entry, so next_id does not advance.
constexpr ExtensionKind kExtensionKinds[] = {
    {"mp3", FileKind::sampled}, {"mp2", FileKind::sampled}, {"wav", FileKind::sampled},
    {"ogg", FileKind::sampled}, {"mid", FileKind::module},  {"xm", FileKind::module},
    {"mod", FileKind::module},  {"s3m", FileKind::module},  {"it", FileKind::module},
};

FileKind kind_of_extension(const std::string& extension) {
  const std::string lower = lower_case(extension);
  for (const ExtensionKind& row : kExtensionKinds)
    if (lower == row.extension) return row.kind;
  return FileKind::unknown;
}

// The file's length in bytes; 0 for a file that cannot be opened.
long long file_length(const std::string& path) {
  std::FILE* file = platform::open_regular_file(path, "rb");
  if (!file) return 0;
  // A failed seek gives 0, and a failed ftell (-1) is turned into 0 on the return.
  const long long end = std::fseek(file, 0, SEEK_END) == 0 ? std::ftell(file) : 0;
  std::fclose(file);
  return end < 0 ? 0 : end;
}

}  // namespace

// Set straight on the library here, before init and regardless of enabled, unlike the member
// set_sfx_master_volume.
SoundManager::SoundManager() { sound::set_sfx_master_volume(255); }

SoundManager::~SoundManager() {
  close();
  free_entries();
}

bool SoundManager::init() {
  if (sound::get_version() < kRequiredVersion) {
    const std::string text = std::string(kVersionMessage) + " " + sound::vendor_address() + " \n";
    set_error(kErrorPrefix + text);
    error_log.report(0, true, false, kErrorCaption, text);
    return false;  // reached only while the program is already exiting
  }
  // The device is opened with the channels member (32 unless changed). On failure enabled is
  // cleared, after which load returns -1 and every id lookup fails.
  if (!sound::init(kMixRate, channels, 0)) {
    set_error(kInitError);
    error_log.report(0, false, false, kErrorCaption, kInitMessage);
    enabled = false;
    return false;
  }
  // Recorded so close shuts the library only from the manager whose init opened it.
  library_started = true;
  set_sfx_master_volume(255);
  return true;
}

void SoundManager::close() {
  for (SoundEntry& entry : entries) {
    if (entry.kind != SOUND_STREAM || entry.stream.is_null()) continue;
    sound::stream_close(entry.stream);
    // The handle is cleared so free_entries, which the destructor runs after close, does not close
    // this stream a second time.
    entry.stream = {};
  }
  // Only the manager that started the library closes it, so the other manager
  // going first leaves the device running.
  if (library_started) sound::close();
  library_started = false;
}

SoundId SoundManager::load(const std::string& path) {
  // A switched-off manager adds no entry, so its ids stay unused.
  if (!enabled) return -1;
  switch (kind_of_extension(file_extension(path))) {
    case FileKind::sampled:
      if (file_length(path) / 1000 < kStreamSizeThousands) return load_sample(path);
      return open_stream(path);
    case FileKind::module: return load_module(path);
    case FileKind::unknown: break;
  }
  return -1;
}

SoundId SoundManager::load_sample(const std::string& path) {
  return add_entry(path, SOUND_SAMPLE, sound::sample_load(path.c_str(), kSampleMode), {}, {});
}

SoundId SoundManager::open_stream(const std::string& path) {
  return add_entry(path, SOUND_STREAM, {}, sound::stream_open(path.c_str(), kStreamMode), {});
}

SoundId SoundManager::load_module(const std::string& path) {
  return add_entry(path, SOUND_MODULE, {}, {}, sound::song_load(path.c_str()));
}

// Every load appends one entry, also when the library gave a null handle, so
// the ids keep counting with the load calls.
SoundId SoundManager::add_entry(const std::string& path, SoundKind kind, sound::SampleHandle sample,
                                sound::StreamHandle stream, sound::SongHandle module) {
  SoundEntry entry;
  entry.kind = kind;
  entry.id = next_id;
  entry.path = path;
  entry.sample = sample;
  entry.stream = stream;
  entry.module = module;
  entries.push_back(entry);
  // Post-increment: the caller gets the id just stored in the entry, and the next load gets the
  // following one.
  return next_id++;
}

// The text after the last '.'; a dot in a folder name thus never counts.
std::string SoundManager::file_extension(const std::string& path) const {
  if (!enabled) return "";
  return ::file_extension(path);
}

void SoundManager::set_error(const std::string& text) { last_error = text; }

SoundEntry* SoundManager::find_entry(SoundId id) {
  // With three entries, ids 1 to 3 are found; 0, 4 and the -1 of a failed load give null.
  if (!enabled || id < 1 || id > static_cast<int>(entries.size())) return nullptr;
  return &entries[static_cast<std::size_t>(id - 1)];
}

void SoundManager::play(SoundId id) {
  SoundEntry* entry = find_entry(id);
  if (!entry || entry->paused) return;
  // A paused entry is not restarted until pause_all(false) clears the flag.
  start(*entry, false);
  // Re-applies the stored volume to every entry, which includes the channel that start just
  // opened.
  set_volume(volume);
}

bool SoundManager::play_looped(SoundId id) {
  SoundEntry* entry = find_entry(id);
  if (!entry || entry->paused) return false;
  start(*entry, true);
  // The looped music follows the music slider from its first note.
  apply_volume(*entry, volume);
  return true;
}

void SoundManager::start(SoundEntry& entry, bool looped) {
  const unsigned mode = looped ? sound::LOOP_NORMAL : sound::LOOP_OFF;
  switch (entry.kind) {
    case SOUND_MODULE:
      sound::song_set_looping(entry.module, looped);
      sound::song_play(entry.module);
      break;
    case SOUND_SAMPLE:
      sound::sample_set_mode(entry.sample, mode);
      // Each play of a sample takes a new free channel, and only the latest one is kept for stop,
      // pause and volume.
      entry.channel = sound::play_sound(sound::FREE_CHANNEL, entry.sample);
      break;
    case SOUND_STREAM:
      sound::stream_set_mode(entry.stream, mode);
      entry.channel = sound::stream_play(sound::FREE_CHANNEL, entry.stream);
      break;
  }
}

void SoundManager::stop(SoundId id) {
  SoundEntry* entry = find_entry(id);
  if (!entry) return;
  switch (entry->kind) {
    case SOUND_MODULE: sound::song_stop(entry->module); break;
    case SOUND_SAMPLE: sound::stop_sound(entry->channel); break;
    case SOUND_STREAM: sound::stream_stop(entry->stream); break;
  }
}

void SoundManager::stop_all() {
  // Goes through stop by id, so a switched-off manager stops nothing.
  for (const SoundEntry& entry : entries) stop(entry.id);
}

void SoundManager::pause_all(bool pause) {
  if (!enabled) return;
  for (SoundEntry& entry : entries) {
    // The flag blocks play and play_looped on this entry until the opposite call.
    entry.paused = pause;
    if (entry.kind == SOUND_MODULE)
      sound::song_set_paused(entry.module, pause);
    else
      sound::set_paused(entry.channel, pause);
  }
}

void SoundManager::set_volume(unsigned char v) {
  // Stored even when switched off, so get_volume reports the last request.
  volume = v;
  if (!enabled) return;
  for (SoundEntry& entry : entries) apply_volume(entry, v);
}

void SoundManager::apply_volume(SoundEntry& entry, unsigned char v) {
  if (entry.kind == SOUND_MODULE)
    sound::song_set_master_volume(entry.module, v);
  else
    sound::set_volume(entry.channel, v);
}

void SoundManager::set_sfx_master_volume(unsigned char v) {
  if (enabled) sound::set_sfx_master_volume(v);
}

void SoundManager::free_entries() {
  for (SoundEntry& entry : entries) {
    // All three release calls run for each entry, relying on the entry's unset handles being null.
    sound::sample_free(entry.sample);
    sound::stream_close(entry.stream);
    sound::song_free(entry.module);
  }
  entries.clear();
}
