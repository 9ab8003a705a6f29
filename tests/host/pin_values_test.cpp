/*
 * Checks how the text of a pin's value becomes what a module reads: volts into signal level, list
 * text into an index, and control text into a variable of the pin's datatype. The first two are
 * tables of cases run through parameterized tests. The writes go into a patterned byte buffer, and
 * each test checks both the value and that the bytes around it kept their pattern.
 */
#include "pin_values.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "module_abi.h"

namespace {

struct VoltCase {
  const char* text;
  float signal;
};

class ReadingAnAudioDefault : public testing::TestWithParam<VoltCase> {};

TEST_P(ReadingAnAudioDefault, TakesATenthOfTheVolts) {
  EXPECT_FLOAT_EQ(signalFromVolts(GetParam().text), GetParam().signal);
}

INSTANTIATE_TEST_SUITE_P(Volts, ReadingAnAudioDefault,
                         testing::Values(VoltCase{"10", 1.0f}, VoltCase{"5", 0.5f},
                                         VoltCase{"0", 0.0f}, VoltCase{"-2.5", -0.25f},
                                         VoltCase{"", 0.0f}));

struct ListCase {
  const char* text;
  const char* items;
  int16_t index;
};

class ReadingAListValue : public testing::TestWithParam<ListCase> {};

TEST_P(ReadingAListValue, FindsTheItemByPositionOrByName) {
  const ListCase& c = GetParam();
  EXPECT_EQ(listIndexFromText(c.text, c.items), c.index);
}

// A number is taken as a position and other text as an item's name, and a name that is not in the
// list, such as "Bogus", gives index 0. Only commas separate items: "Off/On" is one item, which
// puts "Trigger" at 1, and the space in "File Pos" belongs to the name.
INSTANTIATE_TEST_SUITE_P(Lists, ReadingAListValue,
                         testing::Values(ListCase{"1", "Off,On", 1}, ListCase{"0", "Off,On", 0},
                                         ListCase{"On", "Off,On", 1}, ListCase{"Off", "Off,On", 0},
                                         ListCase{"File Pos", "Full,File Pos", 1},
                                         ListCase{"Trigger", "Off/On,Trigger", 1},
                                         ListCase{"Of", "Off,On", 0},
                                         ListCase{"Bogus", "Off,On", 0},
                                         ListCase{"", "Off,On", 0}));

// A control variable written into the middle of a byte field, at an odd address, so that a
// write of the wrong width or alignment shows in the bytes around it.
class WritingAControlVariable : public testing::Test {
 protected:
  // The pattern is neither 0 nor 1, so a stray byte from a small number written too wide stands
  // out.
  static constexpr unsigned char kUntouched = 0xAA;
  WritingAControlVariable() { std::memset(bytes, kUntouched, sizeof bytes); }

  void* variable() { return bytes + 1; }
  // Checks the byte before the variable and all bytes from width onwards. A width of 0 therefore
  // asks that nothing at all was written.
  bool untouchedFrom(size_t width) const {
    for (size_t i = 1 + width; i < sizeof bytes; ++i) {
      if (bytes[i] != kUntouched) return false;
    }
    return bytes[0] == kUntouched;
  }
  template <typename T>
  T read() const {
    // The value is copied out byte by byte because reading a T directly through an unaligned
    // address is undefined behaviour.
    T value;
    std::memcpy(&value, bytes + 1, sizeof value);
    return value;
  }

  unsigned char bytes[16];
  // Holds the text that a text variable points at, so it has to outlive any reading of that
  // pointer.
  std::string owned;
};

TEST_F(WritingAControlVariable, WritesAListIndexAsSixteenBits) {
  ASSERT_TRUE(writeControlVariable(variable(), DT_ENUM, "Rev", "Fwd,Rev", owned));
  EXPECT_EQ(read<int16_t>(), 1);
  EXPECT_TRUE(untouchedFrom(2));
}

TEST_F(WritingAControlVariable, WritesABoolAsOneByte) {
  ASSERT_TRUE(writeControlVariable(variable(), DT_BOOL, "1", "", owned));
  EXPECT_EQ(read<uint8_t>(), 1);
  EXPECT_TRUE(untouchedFrom(1));
}

TEST_F(WritingAControlVariable, WritesAFloatAndAnIntAsThirtyTwoBits) {
  ASSERT_TRUE(writeControlVariable(variable(), DT_FLOAT, "0.25", "", owned));
  EXPECT_EQ(read<float>(), 0.25f);
  EXPECT_TRUE(untouchedFrom(4));
  // The int goes over the same four bytes as the float before it, so the bytes beyond them must
  // still hold the pattern.
  ASSERT_TRUE(writeControlVariable(variable(), DT_INT, "-7", "", owned));
  EXPECT_EQ(read<int32_t>(), -7);
  EXPECT_TRUE(untouchedFrom(4));
}

TEST_F(WritingAControlVariable, PointsATextVariableAtTheHostsOwnCopy) {
  ASSERT_TRUE(writeControlVariable(variable(), DT_TEXT, "take.wav", "wav", owned));
  // Compares addresses, not characters: the variable must point into owned, not at the literal
  // passed in.
  EXPECT_EQ(read<const char*>(), owned.c_str());
  EXPECT_EQ(owned, "take.wav");
  EXPECT_TRUE(untouchedFrom(sizeof(const char*)));
}

TEST_F(WritingAControlVariable, RefusesAudioAndUnknownDatatypesAndWritesNothing) {
  // The buffer is not refilled between rounds, so a write by one datatype would also fail the
  // rounds after it.
  for (int32_t datatype : {static_cast<int32_t>(DT_AUDIO), 2, 3, 7, 9}) {
    EXPECT_FALSE(writeControlVariable(variable(), datatype, "1", "", owned)) << datatype;
    EXPECT_TRUE(untouchedFrom(0)) << datatype;
  }
}

}  // namespace
