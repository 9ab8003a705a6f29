// The outline of a waveform at a given width: the lowest and highest sample under
// each column, so that a plot shows every peak however long the signal. Built as the
// samples come, so that no signal need be held whole.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

struct ColumnRange {
  float low;
  float high;
};

// `columns` ranges over a signal of `total` samples, column c covering samples
// [c * total / columns, (c + 1) * total / columns), at least one sample each. Each range
// also takes in the last sample of the column before and the first of the column after:
// the line from one column's edge to the next is part of the waveform, and without it
// a cycle about a column long looks pinched where it is not.
class EnvelopeBuilder {
 public:
  EnvelopeBuilder(int64_t total, int columns);

  void add(const float* samples, size_t count);
  // Empty for an empty signal; columns no sample has reached yet read as 0.
  std::vector<ColumnRange> ranges() const;

 private:
  int64_t first(int column) const;
  int64_t end(int column) const;

  int64_t total_;
  int columns_;
  int64_t next_ = 0;  // the index of the next sample to come
  int column_ = 0;    // the first column that sample can fall in
  // Where column_ ends, and the last column the samples up to there fall in.
  int64_t columnEnd_ = 0;
  int lastColumn_ = -1;
  std::vector<ColumnRange> ranges_;
  std::vector<ColumnRange> edges_;  // each column's first sample (low) and last (high)
  std::vector<bool> reached_;
};

// The same for a whole signal at once.
std::vector<ColumnRange> envelope(const std::vector<float>& samples, int columns);

// Where a position signal jumps by more than `threshold` from one sample to the next:
// the seams of a loop, a rewind, a move of File Pos. Keeps at most `most` + 1 of them,
// enough to tell that there were more than `most`.
class JumpFinder {
 public:
  JumpFinder(float threshold, size_t most) : threshold_(threshold), most_(most) {}

  void add(const float* position, size_t count);
  const std::vector<int64_t>& found() const { return found_; }

 private:
  float threshold_;
  size_t most_;
  int64_t next_ = 0;
  float last_ = 0.0f;
  std::vector<int64_t> found_;
};

std::vector<int64_t> jumps(const std::vector<float>& position, float threshold);
