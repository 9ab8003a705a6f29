// Collects the repetitions of every benchmark of the run and prints the one table: medians
// with their spread, and the ratios between benchmarks of the same run.
#pragma once

#include <benchmark/benchmark.h>

#include <map>
#include <string>
#include <vector>

namespace bench {

// Per repetition: nanoseconds per unit (sample, frame or load) and allocations per call.
struct Measured {
  std::vector<double> nanos;
  std::vector<double> allocations;
};

class TableReporter : public benchmark::BenchmarkReporter {
 public:
  bool ReportContext(const Context&) override { return true; }
  void ReportRuns(const std::vector<Run>& runs) override;

  // Empty when the benchmark did not run (or skipped itself).
  const Measured& of(const std::string& name) const;

 private:
  std::map<std::string, Measured> measured_;
};

// Median and half the range of the repetitions, as a fraction of the median.
struct Summary {
  double median = 0.0;
  double spread = 0.0;
  bool valid = false;
};
Summary summarise(const std::vector<double>& values);

// "8.12 ±1.3%", or "n/a".
std::string withSpread(const Summary& s, double scale = 1.0, int digits = 2);
std::string ratioOf(const Summary& over, const Summary& under);

}  // namespace bench
