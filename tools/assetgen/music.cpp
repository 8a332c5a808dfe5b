// Music under Data/sound/hudba: a small modal lute-and-drum piece per track, written as WAV
// and encoded to MP3 with lame at 44.1 kHz, the rate the game mixes at: a track of another
// rate is converted while it is decoded, and that conversion loses the last few milliseconds,
// which a looped track would bring back as a gap at every turn.
#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "tools/assetgen/parts.h"
#include "tools/assetgen/wave.h"

namespace assetgen {

namespace {

struct Track {
  const char* file;
  int bars;
  double bar_seconds;
  bool loop;  // the end flows into the start (tails wrap round)
  bool drums;
  uint32_t seed;
};

double note_freq(int degree, int octave) {
  static const int dorian[] = {0, 2, 3, 5, 7, 9, 10};  // D dorian
  int d = ((degree % 7) + 7) % 7, o = octave + (degree - d) / 7;
  return 146.83 * std::pow(2.0, o + dorian[d] / 12.0);
}

void compose(Wave& w, Rng& rng, const Track& t) {
  const int progression[] = {0, 6, 0, 4, 2, 6, 3, 4};  // chord roots as scale degrees
  std::vector<int> phrase(8);
  int degree = 4;
  for (int& n : phrase) {
    degree = std::clamp(degree + static_cast<int>(rng.range(-2.99, 3)), 0, 9);
    n = degree;
  }
  const double beat = t.bar_seconds / 4;
  for (int bar = 0; bar < t.bars; ++bar) {
    double start = bar * t.bar_seconds;
    int root = progression[bar % 8];
    // Drone: root and fifth, swelling within the bar.
    for (int k : {root, root + 4}) {
      double f = note_freq(k, -1);
      add_tone(w, start, t.bar_seconds, f, 0.12, 0.4);
      add_tone(w, start, t.bar_seconds, f * 2, 0.05, 0.8);
    }
    // Melody: the phrase, varied every other pass; rests now and then.
    if (bar % 8 == 7 && t.bars > 8) rng.next();
    for (int b = 0; b < 4; ++b) {
      int n = phrase[(bar * 4 + b) % 8] + ((bar / 8) % 2 ? (b % 2 ? 2 : 0) : 0);
      if (rng.uniform() < 0.15) continue;
      add_pluck(w, rng, start + b * beat, beat * 1.8, note_freq(n, 1), 0.35);
      if (rng.uniform() < 0.3) add_pluck(w, rng, start + (b + 0.5) * beat, beat, note_freq(n + 1, 1), 0.25);
    }
    // Chord strum on the first beat.
    for (int k : {root, root + 2, root + 4}) add_pluck(w, rng, start + k * 0.012, t.bar_seconds, note_freq(k, 0), 0.18);
    if (t.drums) {
      for (int b = 0; b < 4; ++b) {
        double at = start + b * beat;
        add_tone(w, at, 0.3, b % 2 ? 90 : 65, b % 2 ? 0.25 : 0.45, 14, 45);
        add_noise(w, rng, at, 0.08, 0.12, 40, 0.3);
      }
    }
  }
}

// Samples past the end are added back to the start, so a loop has no seam.
void wrap_tail(Wave& full, Wave& loop) {
  for (size_t i = 0; i < full.size(); ++i) loop.add(i % loop.size(), full.at(i));
}

const Track TRACKS[] = {
    {"menu", 36, 2.0, true, false, 100},
    {"tema1", 56, 1.8, true, true, 200},
    {"introXX", 8, 1.75, false, true, 300},
    {"outroXX", 12, 2.0, false, false, 400},
};

}  // namespace

void generate_music(const Context& context) {
  for (const Track& t : TRACKS) {
    double length = t.bars * t.bar_seconds;
    Wave full(length + (t.loop ? 3.0 : 1.0));
    Rng rng(t.seed);
    compose(full, rng, t);
    Wave track(t.loop ? length : length + 1.0);
    if (t.loop) {
      wrap_tail(full, track);
    } else {
      for (size_t i = 0; i < track.size(); ++i) track.at(i) = full.at(i);
      for (size_t i = 0; i < static_cast<size_t>(SAMPLE_RATE); ++i)  // fade out over the last second
        track.at(track.size() - 1 - i) *= static_cast<float>(i) / SAMPLE_RATE;
    }
    track.normalise(0.7);
    std::string wav = context.work_dir + "/" + t.file + ".wav";
    track.write_wav_at_twice_the_rate(wav, t.loop);
    run_command("'" + context.lame + "' --quiet -m m -b 96 --resample 44.1 '" + wav + "' '" +
                context.out.path(std::string("sound/hudba/") + t.file + ".mp3") + "'");
  }
}

}  // namespace assetgen
