// Clocks of the program: the millisecond clock counted from boot, the tick
// count and the high-resolution counter. Tests can replace each source.
#pragma once

#include <cstdint>
#include <functional>

namespace platform {

// Milliseconds since boot, 32 bits, wrapping like timeGetTime.
std::uint32_t time_get_time();
// Milliseconds since boot, like GetTickCount (the same source here).
std::uint32_t get_tick_count();
// The high-resolution counter and its ticks per second.
std::int64_t query_performance_counter();
std::int64_t query_performance_frequency();

// Test seams: a replacement source, or an empty function for the real one.
void set_test_millisecond_clock(std::function<std::uint32_t()> source);
void set_test_performance_counter(std::function<std::int64_t()> counter, std::int64_t frequency);

}  // namespace platform
