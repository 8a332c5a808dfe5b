// The console report of a benchmark program, with the ratio of two
// benchmarks' median times over their repetitions printed at the end: the
// measured path against its bare baseline. The benchmarks register with
// ->Repetitions(BENCH_REPETITIONS)->ReportAggregatesOnly(true).
#pragma once

#include <benchmark/benchmark.h>

#include <cstdio>
#include <map>
#include <string>
#include <vector>

constexpr int BENCH_REPETITIONS = 7;

class MedianRatioReporter : public benchmark::ConsoleReporter {
 public:
  MedianRatioReporter() : ConsoleReporter(OO_None) {}  // plain text, as CI logs want it

  void ReportRuns(const std::vector<Run>& runs) override {
    ConsoleReporter::ReportRuns(runs);
    for (const Run& run : runs)
      if (run.run_type == Run::RT_Aggregate && run.aggregate_name == "median")
        median_seconds[run.run_name.function_name] = run.GetAdjustedRealTime();
  }

  // Prints "label: x.xx (median a / median b)"; nothing when either is missing.
  void print_ratio(const char* label, const std::string& measured, const std::string& baseline) const {
    const auto m = median_seconds.find(measured);
    const auto b = median_seconds.find(baseline);
    if (m == median_seconds.end() || b == median_seconds.end() || b->second <= 0) return;
    std::printf("%s: %.2f (medians of %d repetitions)\n", label, m->second / b->second, BENCH_REPETITIONS);
  }

 private:
  std::map<std::string, double> median_seconds;
};
