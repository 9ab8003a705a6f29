#include "envelope.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <vector>

#include "plot_lanes.h"

namespace {

TEST(Envelope, EachColumnSpansItsOwnSamplesAndItsNeighboursEdgesSoNoPeakIsLost) {
  // 7 samples over 3 columns: [0, 2), [2, 4), [4, 7). Column 0 takes in the 0.9 that
  // follows it, column 1 the -0.5 before it and the -0.3 after it, column 2 the 0.2.
  const std::vector<float> samples = {0.1f, -0.5f, 0.9f, 0.2f, -0.3f, 0.4f, 0.0f};
  const std::vector<float> lows = {-0.5f, -0.5f, -0.3f};
  const std::vector<float> highs = {0.9f, 0.9f, 0.4f};
  const std::vector<ColumnRange> ranges = envelope(samples, 3);
  ASSERT_EQ(ranges.size(), 3u);
  for (size_t c = 0; c < ranges.size(); ++c) {
    EXPECT_EQ(ranges[c].low, lows[c]) << "column " << c;
    EXPECT_EQ(ranges[c].high, highs[c]) << "column " << c;
  }
}

TEST(Envelope, MoreColumnsThanSamplesRepeatSamplesRatherThanReadPastTheEnd) {
  const std::vector<ColumnRange> ranges = envelope({0.5f, -0.5f}, 4);
  ASSERT_EQ(ranges.size(), 4u);
  EXPECT_EQ(ranges[0].high, 0.5f);
  EXPECT_EQ(ranges[3].low, -0.5f);
  EXPECT_TRUE(envelope({}, 4).empty());
}

// A cycle of a little more than two columns: each column holds about half of it, and
// on its own would show a stroke from one peak to near the middle, leaving the other
// half's peak to a neighbour whose edges it never reaches. With the edges each column
// joins the line through its neighbours.
TEST(Envelope, BlocksOfAColumnJoinTheirNeighboursWhereverTheyAreCut) {
  std::vector<float> samples;
  for (int i = 0; i < 4000; ++i) samples.push_back(std::sin(2.0 * M_PI * i / 21.0));
  const std::vector<ColumnRange> whole = envelope(samples, 400);
  EnvelopeBuilder pieces(4000, 400);
  for (size_t at = 0; at < samples.size(); at += 37) {
    pieces.add(samples.data() + at, std::min<size_t>(37, samples.size() - at));
  }
  const std::vector<ColumnRange> joined = pieces.ranges();
  for (size_t c = 0; c + 1 < whole.size(); ++c) {
    EXPECT_EQ(joined[c].low, whole[c].low) << c;
    EXPECT_EQ(joined[c].high, whole[c].high) << c;
    // Neighbours overlap: no gap between one column's stroke and the next.
    EXPECT_LE(whole[c].low, whole[c + 1].high) << c;
    EXPECT_LE(whole[c + 1].low, whole[c].high) << c;
    EXPECT_GE(whole[c].high, samples[10 * c + 10]) << c;
    EXPECT_LE(whole[c].low, samples[10 * c + 10]) << c;
  }
}

// Three seconds at 44.1 kHz over the plot's columns, about 104 samples each, fed in the
// render's blocks: each column holds exactly the lowest and highest of its own samples and
// of its neighbours' edge samples, so a column is never narrower than what it covers, nor
// wider than the line through it. A tone whose cycle is shorter than a column fills every
// column to its peak; a cycle longer than a column (300 Hz is 147 samples) truly leaves
// some columns short of one peak.
TEST(Envelope, EveryColumnHoldsTheExactExtremesOfTheSamplesItCovers) {
  constexpr int kRate = 44100;
  constexpr int kTotal = 3 * kRate;
  constexpr double kPeak = 0.708;
  const auto tone = [](double hz) {
    return [hz](int i) { return kPeak * std::sin(2.0 * M_PI * hz * i / kRate); };
  };
  // As sox's sweep from 20 Hz to 20 kHz: the frequency rises by a constant factor a second.
  const auto sweep = [](int i) {
    const double rise = std::log(1000.0) / 3.0;
    const double t = static_cast<double>(i) / kRate;
    return kPeak * std::sin(2.0 * M_PI * 20.0 * (std::exp(rise * t) - 1.0) / rise);
  };
  const struct {
    const char* name;
    std::function<double(int)> at;
    bool steady;  // every column reaches the peak
  } cases[] = {
      {"300 Hz", tone(300.0), false}, {"660 Hz", tone(660.0), true}, {"sweep", sweep, false}};
  const int columns = plotColumns();
  for (const auto& c : cases) {
    std::vector<float> samples(kTotal);
    for (int i = 0; i < kTotal; ++i) samples[i] = static_cast<float>(c.at(i));
    EnvelopeBuilder builder(kTotal, columns);
    for (int at = 0; at < kTotal; at += 1024) {
      builder.add(samples.data() + at, std::min(1024, kTotal - at));
    }
    const std::vector<ColumnRange> ranges = builder.ranges();
    ASSERT_EQ(ranges.size(), static_cast<size_t>(columns)) << c.name;
    for (int col = 0; col < columns; ++col) {
      const auto from = samples.begin() + static_cast<int64_t>(col) * kTotal / columns;
      const auto to = samples.begin() + static_cast<int64_t>(col + 1) * kTotal / columns;
      float low = *std::min_element(from, to);
      float high = *std::max_element(from, to);
      for (auto edge : {from - 1, to}) {
        if (edge < samples.begin() || edge >= samples.end()) continue;
        low = std::min(low, *edge);
        high = std::max(high, *edge);
      }
      ASSERT_EQ(ranges[col].high, high) << c.name << ", column " << col;
      ASSERT_EQ(ranges[col].low, low) << c.name << ", column " << col;
      if (c.steady) {
        ASSERT_NEAR(ranges[col].high, kPeak, 0.005) << c.name << ", column " << col;
        ASSERT_NEAR(ranges[col].low, -kPeak, 0.005) << c.name << ", column " << col;
      }
    }
  }
}

TEST(Jumps, AreFoundWhereAPositionMovesByMoreThanTheThreshold) {
  const std::vector<float> position = {0.50f, 0.51f, 0.52f, 0.10f, 0.11f, 0.90f, 0.89f};
  EXPECT_EQ(jumps(position, 0.05f), (std::vector<int64_t>{3, 5}));
}

}  // namespace
