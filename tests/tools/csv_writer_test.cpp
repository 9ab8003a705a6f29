#include "csv_writer.h"

#include <gtest/gtest.h>

#include <sstream>

namespace {

TEST(PositionCsv, WritesEveryNthSampleWithItsTimeAndPlayLengthInMilliseconds) {
  const std::vector<float> filePos = {0.0f, 0.25f, 0.5f, 0.75f, 1.0f};
  const std::vector<float> playLength = {250.0f, 250.0f, 250.0f, 12.5f, 12.5f};
  std::ostringstream out;
  writePositionCsv(out, filePos, playLength, 4, 2);
  EXPECT_EQ(out.str(),
            "sample,seconds,file_pos,play_length_ms\n"
            "0,0,0,2500\n"
            "2,0.5,0.5,2500\n"
            "4,1,1,125\n");
}

}  // namespace
