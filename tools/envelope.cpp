/*
 * Condenses a signal for plotting: the lowest and highest sample under each column, and the
 * indices at which a position has just leapt.
 */
#include "envelope.h"

#include <algorithm>
#include <cmath>

std::vector<ColumnRange> envelope(const std::vector<float>& samples, int columns) {
  std::vector<ColumnRange> ranges;
  const size_t n = samples.size();
  if (n == 0 || columns <= 0) return ranges;
  for (int c = 0; c < columns; ++c) {
    const size_t first = std::min(n - 1, c * n / columns);
    // With 3 samples over 6 columns, column 0 would span 0 to 0; its end is raised to 1, since an
    // empty span has no minimum to read.
    const size_t end = std::max(first + 1, (c + 1) * n / columns);
    const auto [low, high] = std::minmax_element(samples.begin() + first, samples.begin() + end);
    ranges.push_back({*low, *high});
  }
  return ranges;
}

std::vector<size_t> jumps(const std::vector<float>& position, float threshold) {
  std::vector<size_t> found;
  for (size_t i = 1; i < position.size(); ++i) {
    if (std::fabs(position[i] - position[i - 1]) > threshold) found.push_back(i);
  }
  return found;
}
