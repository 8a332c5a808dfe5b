// The program's one pseudo-random generator: the 15-bit linear congruential
// generator of the Windows C runtime (seed 1 gives 41, 18467, 6334, 26500).
// Every random draw of the engine and the game goes through random_draw.
#pragma once

#include <vector>

// Largest value random_draw gives.
constexpr int RANDOM_MAX = 32767;

// Starts the sequence anew (the game seeds it once from the tick count).
void seed_random(unsigned seed);
// One draw, 0 to RANDOM_MAX; the replacement for the runtime's rand().
int random_draw();
// n > 0: 0 to n - 1; n < 0: n to -1; n = 0: 0.
int random_int(int n);
// low to high - 1 when high > low; low when high = low.
int random_range(int low, int high);

// Test seam: the next draws give these values in order (taken before the
// generator, which does not advance for them); an empty list ends the script.
void script_random_values(const std::vector<int>& values);
