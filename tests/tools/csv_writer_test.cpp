#include "csv_writer.h"

#include <gtest/gtest.h>

#include <sstream>

namespace {

TEST(PositionCsv, WritesEveryNthSampleWithItsTimeAndPlayLengthInMillisecondsAcrossBlocks) {
  const float filePos[] = {0.0f, 0.25f, 0.5f, 0.75f, 1.0f};
  const float playLength[] = {250.0f, 250.0f, 250.0f, 12.5f, 12.5f};
  std::ostringstream out;
  PositionCsv csv(out, 4, 2);
  // Blocks of 3 and 2 samples: the stride carries over the seam.
  EXPECT_TRUE(csv.take({0, 3, nullptr, nullptr, filePos, playLength}));
  EXPECT_TRUE(csv.take({3, 2, nullptr, nullptr, filePos + 3, playLength + 3}));
  EXPECT_EQ(out.str(),
            "sample,seconds,file_pos,play_length_ms\n"
            "0,0,0,2500\n"
            "2,0.5,0.5,2500\n"
            "4,1,1,125\n");
}

}  // namespace
