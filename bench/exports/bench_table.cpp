/*
 * Gathers benchmark repetitions and turns them into the table's texts. ReportRuns files each one
 * under its benchmark's name, of() looks that name up, and summarise reduces the values to a
 * Summary for withSpread and ratioOf. A benchmark without results passes through as an empty
 * Measured and an invalid Summary, and ends as "n/a".
 */
#include "bench_table.h"

#include <algorithm>
#include <cstdio>

namespace bench {

void TableReporter::ReportRuns(const std::vector<Run>& runs) {
  for (const Run& run : runs) {
    // Repetitions also bring aggregate runs, such as the mean, which would distort the median if
    // counted as measurements.
    if (run.run_type != Run::RT_Iteration || run.error_occurred) continue;
    const auto units = run.counters.find("units");
    if (units == run.counters.end() || units->second.value <= 0) continue;
    Measured& m = measured_[run.run_name.function_name];
    // The adjusted time is per iteration, so dividing by the units in one iteration gives time per
    // unit.
    m.nanos.push_back(run.GetAdjustedCPUTime() / units->second.value);
    const auto allocations = run.counters.find("allocations");
    if (allocations != run.counters.end()) m.allocations.push_back(allocations->second.value);
  }
}

const Measured& TableReporter::of(const std::string& name) const {
  static const Measured none;
  const auto found = measured_.find(name);
  return found == measured_.end() ? none : found->second;
}

Summary summarise(const std::vector<double>& values) {
  if (values.empty()) return {};
  std::vector<double> sorted = values;
  std::sort(sorted.begin(), sorted.end());
  const size_t n = sorted.size();
  const double median = n % 2 ? sorted[n / 2] : (sorted[n / 2 - 1] + sorted[n / 2]) / 2;
  // For 8, 10 and 11 this is (11 - 8) / (2 * 10) = 0.15, shown as ±15%.
  const double spread = median > 0 ? (sorted.back() - sorted.front()) / (2 * median) : 0.0;
  return {median, spread, true};
}

std::string withSpread(const Summary& s, double scale, int digits) {
  if (!s.valid) return "n/a";
  char text[48];
  std::snprintf(text, sizeof text, "%.*f ±%.0f%%", digits, s.median * scale, s.spread * 100);
  return text;
}

std::string ratioOf(const Summary& over, const Summary& under) {
  if (!over.valid || !under.valid || under.median <= 0) return "n/a";
  char text[24];
  std::snprintf(text, sizeof text, "%.2f", over.median / under.median);
  return text;
}

}  // namespace bench
