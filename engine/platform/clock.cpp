/*
 * Gives millisecond and high-resolution time from clock_gettime, unless a test has put a
 * replacement into the function-local statics below. Setting an empty function brings back the
 * real clock.
 */
#include "engine/platform/clock.h"

#include <time.h>

namespace platform {

namespace {

std::function<std::uint32_t()>& millisecond_source() {
  static std::function<std::uint32_t()> source;
  return source;
}

struct CounterSource {
  std::function<std::int64_t()> counter;
  std::int64_t frequency = 0;
};

CounterSource& counter_source() {
  static CounterSource source;
  return source;
}

std::uint32_t boot_milliseconds() {
  timespec ts{};
  // CLOCK_BOOTTIME also counts time spent suspended.
  clock_gettime(CLOCK_BOOTTIME, &ts);
  const std::uint64_t ms =
      static_cast<std::uint64_t>(ts.tv_sec) * 1000u + static_cast<std::uint64_t>(ts.tv_nsec) / 1000000u;
  // Cut to 32 bits, the value wraps to 0 after 2^32 ms.
  return static_cast<std::uint32_t>(ms);
}

}  // namespace

std::uint32_t time_get_time() {
  if (millisecond_source()) return millisecond_source()();
  return boot_milliseconds();
}

std::uint32_t get_tick_count() { return time_get_time(); }

std::int64_t query_performance_counter() {
  if (counter_source().counter) return counter_source().counter();
  timespec ts{};
  clock_gettime(CLOCK_MONOTONIC, &ts);
  // Nanoseconds, hence the frequency of 1000000000 below.
  return static_cast<std::int64_t>(ts.tv_sec) * 1000000000LL + ts.tv_nsec;
}

std::int64_t query_performance_frequency() {
  // The test frequency is used only while a test counter is set, so the two always match.
  if (counter_source().counter) return counter_source().frequency;
  return 1000000000LL;
}

void set_test_millisecond_clock(std::function<std::uint32_t()> source) { millisecond_source() = std::move(source); }

void set_test_performance_counter(std::function<std::int64_t()> counter, std::int64_t frequency) {
  counter_source().counter = std::move(counter);
  counter_source().frequency = frequency;
}

}  // namespace platform
