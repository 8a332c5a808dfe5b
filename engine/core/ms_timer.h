// A millisecond stopwatch on the system's millisecond clock.
#pragma once

#include <cstdint>

class MsTimer {
 public:
  MsTimer();

  // Milliseconds since the previous call (wrapping like the clock); 0 on the first.
  unsigned int delta_ms();

  std::uint32_t last_ms;
  std::uint32_t now_ms;
};
