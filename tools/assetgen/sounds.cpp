// Effect sounds under Data/sound/zvuky: short synthesised PCM WAV files.
#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "tools/assetgen/parts.h"
#include "tools/assetgen/wave.h"

namespace assetgen {

namespace {

// Calls add_tone four times at ratios 1, 1.59, 2.41 and 3.7 of base, then adds one noise layer;
// for base 820 the frequencies passed are 820, 1303.8, 1976.2 and 3034, while the fifth argument
// falls from 0.3 to about 0.081 and the sixth rises from 11 to 16.4.
void clang(Wave& w, Rng& rng, double base) {
  for (double ratio : {1.0, 1.59, 2.41, 3.7}) add_tone(w, 0, 0.45, base * ratio, 0.3 / ratio, 9 + ratio * 2);
  add_noise(w, rng, 0, 0.08, 0.6, 40, 0.6);
}

// Calls add_tone for harmonics 1 to 4 of both from and to, so every partial keeps the same ratio;
// groan(190, 95) gives 190 to 95, 380 to 190, 570 to 285 and 760 to 380.
void groan(Wave& w, Rng& rng, double from, double to) {
  for (int h = 1; h <= 4; ++h) add_tone(w, 0.02, 0.75, from * h, 0.35 / h, 3, to * h);
  add_noise(w, rng, 0, 0.7, 0.15, 4, 0.1);
}

// One output file: seconds sizes the Wave, and make adds every layer into it using the supplied
// Rng.
struct Effect {
  const char* file;
  double seconds;
  std::function<void(Wave&, Rng&)> make;
};

// Built once on first call and shared; generate_sounds seeds by position, so inserting an entry
// changes the noise of every later one.
const std::vector<Effect>& effects() {
  static const std::vector<Effect> list = {
      {"jednotkaUtok1.WAV", 0.45, [](Wave& w, Rng& r) { clang(w, r, 820); }},
      {"jednotkaUtok2.WAV", 0.45, [](Wave& w, Rng& r) { clang(w, r, 640); }},
      {"jednotkaSmrt1.WAV", 0.8, [](Wave& w, Rng& r) { groan(w, r, 190, 95); }},
      {"jednotkaSmrt2.WAV", 0.8, [](Wave& w, Rng& r) { groan(w, r, 150, 70); }},
      {"jednotkaSmrt3.WAV", 0.8, [](Wave& w, Rng& r) { groan(w, r, 230, 120); }},
      {"KataluptUtok.WAV", 0.7,
       [](Wave& w, Rng& r) {
         add_tone(w, 0, 0.5, 70, 0.9, 8, 45);
         add_noise(w, r, 0, 0.25, 0.7, 18, 0.3);
         add_noise(w, r, 0.12, 0.5, 0.3, 6, 0.05);
       }},
      {"KatapultSmrt.wav", 1.2,
       [](Wave& w, Rng& r) {
         // Six noise layers start 0.13 apart, with the fourth argument stepping down from 0.6 to
         // 0.25.
         for (int i = 0; i < 6; ++i) add_noise(w, r, i * 0.13, 0.4, 0.6 - i * 0.07, 10, 0.25);
         add_tone(w, 0, 0.8, 90, 0.5, 5, 50);
       }},
      {"lukostrelecUtok.WAV", 0.45,
       [](Wave& w, Rng& r) {
         add_pluck(w, r, 0, 0.4, 180, 0.8);
         add_noise(w, r, 0.02, 0.35, 0.25, 8, 0.5);
       }},
      {"lukostrelecUtok2.WAV", 0.45,
       [](Wave& w, Rng& r) {
         add_pluck(w, r, 0, 0.4, 215, 0.8);
         add_noise(w, r, 0.02, 0.35, 0.25, 8, 0.6);
       }},
      {"stisknutiTlacitka.WAV", 0.08,
       [](Wave& w, Rng& r) {
         add_tone(w, 0, 0.06, 1800, 0.6, 60);
         add_noise(w, r, 0, 0.02, 0.4, 150, 0.7);
       }},
      {"Dest01.wav", 3.0, [](Wave& w, Rng& r) { add_noise(w, r, 0, 3.0, 0.5, 0, 0.35); }},
      {"Dest02.wav", 3.0,
       [](Wave& w, Rng& r) {
         add_noise(w, r, 0, 3.0, 0.4, 0, 0.3);
         add_noise(w, r, 0.3, 2.5, 0.9, 1.4, 0.02);
       }},
      {"Fireball.wav", 1.0,
       [](Wave& w, Rng& r) {
         add_noise(w, r, 0, 1.0, 0.8, 1.5, 0.15);
         add_tone(w, 0, 1.0, 120, 0.3, 2, 260);
       }},
      {"kouzloVZ.wav", 1.2,
       [](Wave& w, Rng&) {
         // Six tones start 0.15 apart and step down from 1200 to 600; this maker ignores the Rng,
         // so its output does not depend on its seed.
         for (int i = 0; i < 6; ++i) add_tone(w, i * 0.15, 0.5, 1200 - i * 120, 0.25, 5);
         add_tone(w, 0, 1.2, 300, 0.2, 1.5, 150);
       }},
      {"FireballNar.wav", 1.5,
       [](Wave& w, Rng& r) {
         add_noise(w, r, 0, 1.5, 1.0, 3, 0.08);
         add_tone(w, 0, 1.2, 55, 0.8, 3, 35);
         add_noise(w, r, 0, 0.2, 0.5, 20, 0.7);
       }},
      {"going.wav", 0.3, [](Wave& w, Rng& r) { add_noise(w, r, 0, 0.3, 0.5, 6, 0.12); }},
  };
  return list;
}

}  // namespace

void generate_sounds(const Context& context) {
  // Seeds run from 1 upwards with the list order, so jednotkaUtok1.WAV gets 1 and going.wav gets
  // 16, and each rerun writes the same files.
  uint32_t seed = 1;
  for (const Effect& e : effects()) {
    Wave w(e.seconds);
    Rng rng(seed++);
    e.make(w, rng);
    // Runs only once every layer has been added, so it acts on the mixed sound rather than on
    // single layers.
    w.normalise(0.8);
    // The file name is kept in its mixed case under sound/zvuky/.
    w.write_wav(context.out.path(std::string("sound/zvuky/") + e.file));
  }
}

}  // namespace assetgen
