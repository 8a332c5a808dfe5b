/*
 * Measures the milliseconds between successive delta_ms calls.
 */
#include "engine/core/ms_timer.h"

#include "engine/platform/clock.h"

MsTimer::MsTimer() : last_ms(0), now_ms(0) {}

unsigned int MsTimer::delta_ms() {
  now_ms = platform::time_get_time();
  if (last_ms == 0) {
    last_ms = now_ms;
    return 0;
  }
  // Unsigned subtraction survives the clock's wrap: last 4294967290 and now 6 give 12.
  std::uint32_t delta = now_ms - last_ms;
  last_ms = now_ms;
  return delta;
}
