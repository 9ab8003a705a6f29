/*
 * Reduces sample streams to what a plot can show: a low and high per column, and the places where
 * a position jumps. Both builders carry their state from one add() to the next, so a signal may
 * come in blocks of any size, but in order. The free functions run the same builders over a whole
 * signal.
 */
#include "envelope.h"

#include <algorithm>
#include <cmath>
#include <limits>

// An empty signal gets no columns, so first() and end() are never asked to divide by 0.
EnvelopeBuilder::EnvelopeBuilder(int64_t total, int columns)
    : total_(total), columns_(total > 0 ? std::max(columns, 0) : 0) {
  ranges_.assign(static_cast<size_t>(columns_), {0.0f, 0.0f});
  edges_.assign(static_cast<size_t>(columns_), {0.0f, 0.0f});
  reached_.assign(static_cast<size_t>(columns_), false);
}

int64_t EnvelopeBuilder::first(int column) const {
  return std::min(total_ - 1, column * total_ / columns_);
}

// With 3 samples over 5 columns, columns 0 and 1 both cover sample 0, columns 2 and 3 sample 1,
// and column 4 sample 2.
int64_t EnvelopeBuilder::end(int column) const {
  return std::max(first(column) + 1, (column + 1) * total_ / columns_);
}

// With fewer samples than columns a sample stands under several columns in a row. The
// columns a sample falls in are worked out only where a column ends, so that the samples
// of a long render cost no division each.
void EnvelopeBuilder::add(const float* samples, size_t count) {
  for (size_t i = 0; i < count && next_ < total_; ++i, ++next_) {
    if (next_ >= columnEnd_) {
      while (column_ < columns_ && end(column_) <= next_) ++column_;
      columnEnd_ = column_ < columns_ ? end(column_) : total_;
      lastColumn_ = column_ - 1;
      while (lastColumn_ + 1 < columns_ && first(lastColumn_ + 1) <= next_) ++lastColumn_;
    }
    for (int c = column_; c <= lastColumn_; ++c) {
      ColumnRange& range = ranges_[static_cast<size_t>(c)];
      ColumnRange& edges = edges_[static_cast<size_t>(c)];
      edges.high = samples[i];
      // The first sample replaces the initial zeros; otherwise a column running from 0.2 to 0.5
      // would reach down to 0.
      if (!reached_[static_cast<size_t>(c)]) {
        range = {samples[i], samples[i]};
        edges.low = samples[i];
        reached_[static_cast<size_t>(c)] = true;
        continue;
      }
      range.low = std::min(range.low, samples[i]);
      range.high = std::max(range.high, samples[i]);
    }
  }
}

std::vector<ColumnRange> EnvelopeBuilder::ranges() const {
  std::vector<ColumnRange> joined = ranges_;
  auto takeIn = [&](size_t c, float value) {
    joined[c].low = std::min(joined[c].low, value);
    joined[c].high = std::max(joined[c].high, value);
  };
  for (size_t c = 0; c < joined.size(); ++c) {
    if (!reached_[c]) continue;
    if (c > 0 && reached_[c - 1]) takeIn(c, edges_[c - 1].high);
    if (c + 1 < joined.size() && reached_[c + 1]) takeIn(c, edges_[c + 1].low);
  }
  return joined;
}

std::vector<ColumnRange> envelope(const std::vector<float>& samples, int columns) {
  EnvelopeBuilder builder(static_cast<int64_t>(samples.size()), columns);
  builder.add(samples.data(), samples.size());
  return builder.ranges();
}

void JumpFinder::add(const float* position, size_t count) {
  for (size_t i = 0; i < count; ++i, ++next_) {
    // The very first sample has nothing before it to jump from. The index kept is that of the
    // sample after the jump.
    if (next_ > 0 && std::fabs(position[i] - last_) > threshold_ && found_.size() <= most_) {
      found_.push_back(next_);
    }
    last_ = position[i];
  }
}

std::vector<int64_t> jumps(const std::vector<float>& position, float threshold) {
  JumpFinder finder(threshold, std::numeric_limits<size_t>::max() - 1);
  finder.add(position.data(), position.size());
  return finder.found();
}
