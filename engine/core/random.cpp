#include "engine/core/random.h"

#include <cstdint>
#include <deque>

namespace {

// The runtime's generator starts as if seeded with 1.
std::uint32_t random_state = 1;
std::deque<int> scripted_values;

}  // namespace

void seed_random(unsigned seed) { random_state = seed; }

int random_draw() {
  if (!scripted_values.empty()) {
    int value = scripted_values.front();
    scripted_values.pop_front();
    return value;
  }
  random_state = random_state * 214013u + 2531011u;
  return static_cast<int>((random_state >> 16) & 0x7FFFu);
}

int random_int(int n) {
  if (n == 0) return 0;
  int value = random_draw();
  if (n > 0) return value % n;
  // The remainder of a non-negative value by a negative n lies in 0 .. -n - 1.
  return value % n + n;
}

int random_range(int low, int high) { return low + random_int(high - low); }

void script_random_values(const std::vector<int>& values) { scripted_values.assign(values.begin(), values.end()); }
