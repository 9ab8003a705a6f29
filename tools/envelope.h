// The outline of a waveform at a given width: the lowest and highest sample under
// each column, so that a plot shows every peak however long the signal.
#pragma once

#include <cstddef>
#include <vector>

struct ColumnRange {
  float low;
  float high;
};

// `columns` ranges, column c covering samples [c * n / columns, (c + 1) * n / columns),
// at least one sample each; empty for an empty signal.
std::vector<ColumnRange> envelope(const std::vector<float>& samples, int columns);

// Where a position signal jumps by more than `threshold` from one sample to the next:
// the seams of a loop, a rewind, a move of File Pos.
std::vector<size_t> jumps(const std::vector<float>& position, float threshold);
