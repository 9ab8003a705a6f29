#include "csv_writer.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <sstream>
#include <string>

namespace {

// Each column is named with its unit, File Pos in the volts of its pin (0 to 10 V over the
// file) and Play Length in milliseconds, the number its pin's volts show.
TEST(PositionCsv, WritesEveryNthSampleWithItsTimeFilePosInVoltsAndPlayLengthInMsAcrossBlocks) {
  const float filePos[] = {0.0f, 0.25f, 0.5f, 0.75f, 1.0f};
  const float playLength[] = {250.0f, 250.0f, 250.0f, 12.5f, 12.5f};
  std::ostringstream out;
  PositionCsv csv(out, 4, 2);
  // Blocks of 3 and 2 samples: the stride carries over the seam.
  EXPECT_TRUE(csv.take({0, 3, nullptr, nullptr, filePos, playLength}));
  EXPECT_TRUE(csv.take({3, 2, nullptr, nullptr, filePos + 3, playLength + 3}));
  EXPECT_EQ(out.str(),
            "sample,seconds,file_pos_v,play_length_ms\n"
            "0,0,0,2500\n"
            "2,0.5,5,2500\n"
            "4,1,10,125\n");
}

// Each number in the fewest digits that read back as the very value: File Pos and Play
// Length as ten times the float the module wrote, exact in a double.
TEST(PositionCsv, EveryNumberReadsBackAsTheValueWrittenInItsShortestForm) {
  const float filePos[] = {0.1f, 1.0f / 3.0f, 1e-8f, 0.99999994f, -0.0f, 0.5f};
  const float playLength[] = {0.1f, 0.1f, -2.5f, 1e30f, 1e30f, 0.0f};
  std::ostringstream out;
  PositionCsv csv(out, 44100, 1);
  ASSERT_TRUE(csv.take({0, 6, nullptr, nullptr, filePos, playLength}));
  std::istringstream in(out.str());
  std::string row;
  std::getline(in, row);
  for (int i = 0; i < 6; ++i) {
    ASSERT_TRUE(std::getline(in, row));
    std::istringstream fields(row);
    std::string sample, seconds, pos, length;
    std::getline(fields, sample, ',');
    std::getline(fields, seconds, ',');
    std::getline(fields, pos, ',');
    std::getline(fields, length, ',');
    EXPECT_EQ(std::stoll(sample), i);
    EXPECT_EQ(std::strtod(seconds.c_str(), nullptr), i / 44100.0) << row;
    const double readPos = std::strtod(pos.c_str(), nullptr);
    const double volts = filePos[i] * 10.0;
    EXPECT_EQ(std::memcmp(&readPos, &volts, sizeof readPos), 0) << row;
    EXPECT_EQ(std::strtod(length.c_str(), nullptr), playLength[i] * 10.0) << row;
  }
  EXPECT_NE(out.str().find("\n0,0,1.0000000149011612,1.0000000149011612\n"), std::string::npos)
      << out.str();
}

}  // namespace
