#include "envelope.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

TEST(Envelope, EachColumnSpansItsOwnSamplesSoNoPeakIsLost) {
  // 7 samples over 3 columns: [0, 2), [2, 4), [4, 7).
  const std::vector<float> samples = {0.1f, -0.5f, 0.9f, 0.2f, -0.3f, 0.4f, 0.0f};
  const std::vector<float> lows = {-0.5f, 0.2f, -0.3f};
  const std::vector<float> highs = {0.1f, 0.9f, 0.4f};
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

TEST(Jumps, AreFoundWhereAPositionMovesByMoreThanTheThreshold) {
  const std::vector<float> position = {0.50f, 0.51f, 0.52f, 0.10f, 0.11f, 0.90f, 0.89f};
  EXPECT_EQ(jumps(position, 0.05f), (std::vector<int64_t>{3, 5}));
}

}  // namespace
