#include "envelope.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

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

TEST(Jumps, AreFoundWhereAPositionMovesByMoreThanTheThreshold) {
  const std::vector<float> position = {0.50f, 0.51f, 0.52f, 0.10f, 0.11f, 0.90f, 0.89f};
  EXPECT_EQ(jumps(position, 0.05f), (std::vector<int64_t>{3, 5}));
}

}  // namespace
