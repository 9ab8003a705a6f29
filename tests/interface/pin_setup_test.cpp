/*
 * Checks how a module builds its pin array from the host's pin count and its own descriptions.
 * TestModule notes which descriptions were asked for, and RecordingHost notes the calls made to
 * it, so the tests can follow both passes: one reads descriptions up to the count, the other
 * rereads the last one to see whether it repeats. Most tests run the setup directly; those about a
 * second open go through MOD_OPEN.
 */
#include <gtest/gtest.h>

#include <numeric>

#include "recording_host.h"
#include "test_module.h"

namespace {

// A null variable means the pin gets no address from its description, so its datatype decides
// whether it has storage of its own.
PinInfo description(int32_t datatype, int32_t flags = 0, void* variable = nullptr) {
  PinInfo info{};
  info.datatype = datatype;
  info.flags = flags;
  info.variableAddress = variable;
  return info;
}

// Half open: range(16, 20) gives 16, 17, 18 and 19.
std::vector<int32_t> range(int32_t from, int32_t to) {
  std::vector<int32_t> values(static_cast<size_t>(to - from));
  std::iota(values.begin(), values.end(), from);
  return values;
}

class PinSetup : public ::testing::Test {
 protected:
  RecordingHost host;
  TestModule module{&RecordingHost::callback, host.handle()};
  float variable = 0;

  // Sixteen descriptions: audio pins with a variable, the last one as given.
  void sixteenDescriptions(PinInfo last) {
    module.descriptions.assign(15, description(DT_AUDIO, 0, &variable));
    module.descriptions.push_back(last);
  }
  // Calls the setup itself rather than MOD_OPEN, which would build the pins only once per module.
  void openWithCount(int32_t count) {
    host.answers[HOST_GET_PIN_COUNT] = count;
    module.setupPins();
  }
  std::vector<int32_t> bufferRequests() const {
    std::vector<int32_t> indices;
    for (const RecordedCall& call : host.callsOf(HOST_GET_PIN_BUFFER))
      indices.push_back(call.index);
    return indices;
  }
  void expectPinFrom(int32_t i, int32_t datatype, void* valueAddress) {
    const ModulePin* pin = module.pinArray().at(i);
    // Ends only this helper, before the null pin would be read.
    ASSERT_NE(pin, nullptr);
    EXPECT_EQ(pin->index, i);
    EXPECT_EQ(pin->module, &module);
    EXPECT_EQ(pin->datatype, datatype);
    EXPECT_EQ(pin->status, STREAM_STOP);
    EXPECT_EQ(pin->valueAddress, valueAddress);
  }
};

// The first pass reads the description at the index equal to the count, here 0, and the second
// rereads the one before it, hence -1. A negative count acts as zero.
TEST_F(PinSetup, NoPinsCountedAsksOnlyForDescriptionsZeroAndMinusOne) {
  sixteenDescriptions(description(DT_AUDIO));
  for (int32_t count : {0, -3}) {
    module.askedFor.clear();
    openWithCount(count);
    EXPECT_TRUE(module.pinArray().empty()) << count;
    EXPECT_EQ(module.askedFor, (std::vector<int32_t>{0, -1})) << count;
  }
}

TEST_F(PinSetup, SixteenCountedPinsComeFromTheirDescriptionsWithoutBufferRequests) {
  sixteenDescriptions(description(DT_AUDIO, 0, &variable));
  openWithCount(16);
  ASSERT_EQ(module.pinArray().size(), 16);
  for (int32_t i = 0; i < 16; ++i) expectPinFrom(i, DT_AUDIO, &variable);
  EXPECT_TRUE(bufferRequests().empty()) << "pins with a variable need no host buffer";
  EXPECT_EQ(module.askedFor.back(), 15) << "the second pass rereads the last description";
}

TEST_F(PinSetup, TwelveCountedPinsReadDescriptionTwelveButMakeNoPinOfIt) {
  sixteenDescriptions(description(DT_AUDIO));
  openWithCount(12);
  EXPECT_EQ(module.pinArray().size(), 12);
  // Descriptions 0 to 12 from the first pass, then 11, the last counted one, from the second.
  std::vector<int32_t> expected = range(0, 13);
  expected.push_back(11);
  EXPECT_EQ(module.askedFor, expected);
}

// Pins 0 to 14 have a variable and pin 15 has none, so it alone asks for a buffer; pins 16 to 19
// have no description and stay blank.
TEST_F(PinSetup, MorePinsThanDescriptionsStayEmptyWithoutRepeatLast) {
  sixteenDescriptions(description(DT_AUDIO));
  openWithCount(20);
  for (int32_t i = 16; i < 20; ++i) {
    const ModulePin* pin = module.pinArray().at(i);
    EXPECT_EQ(pin->module, nullptr) << i;
    EXPECT_EQ(pin->valueAddress, nullptr) << i;
  }
  EXPECT_EQ(bufferRequests(), std::vector<int32_t>{15})
      << "only the last audio pin without a variable";
}

TEST_F(PinSetup, RepeatLastMakesEveryFurtherPinWithItsOwnStorage) {
  sixteenDescriptions(description(DT_AUDIO, PIN_FLAG_REPEAT_LAST, &variable));
  openWithCount(20);
  // Pin 15 uses the description's variable; only its repeats need buffers from the host.
  EXPECT_EQ(bufferRequests(), range(16, 20));
  for (int32_t i = 16; i < 20; ++i) {
    const ModulePin* pin = module.pinArray().at(i);
    // The address points into the pin itself, so a pin must stay where it was built. The casts
    // only drop the const that pinArray() adds.
    expectPinFrom(i, DT_AUDIO, const_cast<void*>(static_cast<const void*>(&pin->value)));
    EXPECT_EQ(pin->value.word, host.bufferBase + i);
  }
}

TEST_F(PinSetup, OwnStorageDependsOnTheDatatype) {
  struct Case {
    int32_t datatype;
    bool hasStorage;
  };
  const Case cases[] = {{DT_ENUM, true}, {DT_TEXT, false}, {2, false},
                        {DT_BOOL, true}, {DT_AUDIO, true}, {DT_FLOAT, true},
                        {7, false},      {DT_INT, true},   {9, false}};
  for (const Case& c : cases) {
    // A new host and module for each case, so that the buffer requests counted below are this
    // case's alone.
    RecordingHost caseHost;
    TestModule caseModule(&RecordingHost::callback, caseHost.handle());
    caseModule.descriptions = {description(c.datatype, PIN_FLAG_REPEAT_LAST)};
    caseHost.answers[HOST_GET_PIN_COUNT] = 3;
    caseModule.setupPins();
    for (int32_t i = 0; i < 3; ++i) {
      const ModulePin* pin = caseModule.pinArray().at(i);
      EXPECT_EQ(pin->valueAddress != nullptr, c.hasStorage) << c.datatype << " pin " << i;
      // An audio pin's word holds the host's answer to the buffer request instead of zero.
      if (c.datatype != DT_AUDIO) {
        EXPECT_EQ(pin->value.word, 0);
      }
    }
    EXPECT_EQ(caseHost.callsOf(HOST_GET_PIN_BUFFER).size(), c.datatype == DT_AUDIO ? 3u : 0u);
  }
}

TEST_F(PinSetup, AnUncountedDescriptionTakesNoPinIndexUnlessCountedAnyway) {
  struct Case {
    int32_t flags;
    // The datatype expected at pin index 1. An uncounted FLOAT is passed over, so the INT after it
    // lands there; counted anyway, the FLOAT takes the index itself.
    int32_t thirdPinDatatype;
  };
  const Case cases[] = {{PIN_FLAG_UNCOUNTED, DT_INT},
                        {PIN_FLAG_UNCOUNTED | PIN_FLAG_COUNT_ANYWAY, DT_FLOAT}};
  for (const Case& c : cases) {
    RecordingHost caseHost;
    TestModule caseModule(&RecordingHost::callback, caseHost.handle());
    caseModule.descriptions = {description(DT_ENUM), description(DT_FLOAT, c.flags),
                               description(DT_INT)};
    caseHost.answers[HOST_GET_PIN_COUNT] = 2;
    caseModule.setupPins();
    EXPECT_EQ(caseModule.pinArray().at(0)->datatype, DT_ENUM);
    EXPECT_EQ(caseModule.pinArray().at(1)->datatype, c.thirdPinDatatype) << c.flags;
  }
}

// The uncounted description takes no index, so pin 15 stays blank and there is nothing to repeat
// into 16 to 19.
TEST_F(PinSetup, AnUncountedLastDescriptionIsNotRepeated) {
  sixteenDescriptions(description(DT_AUDIO, PIN_FLAG_REPEAT_LAST | PIN_FLAG_UNCOUNTED));
  openWithCount(20);
  EXPECT_TRUE(bufferRequests().empty());
  EXPECT_EQ(module.pinArray().at(15)->module, nullptr);
}

TEST_F(PinSetup, ASecondOpenBuildsNoSecondPinArray) {
  sixteenDescriptions(description(DT_AUDIO));
  host.answers[HOST_GET_PIN_COUNT] = 16;
  dispatchThrough(module.rec(), MOD_OPEN);
  const ModulePin* first = module.pinArray().at(0);
  dispatchThrough(module.rec(), MOD_OPEN);
  // The same address and a single count request show that the array was kept, not rebuilt alike.
  EXPECT_EQ(module.pinArray().at(0), first);
  EXPECT_EQ(host.callsOf(HOST_GET_PIN_COUNT).size(), 1u);
}

TEST_F(PinSetup, ASecondOpenAsksNothingEvenWhenTheFirstMadeNoPins) {
  sixteenDescriptions(description(DT_AUDIO));
  host.answers[HOST_GET_PIN_COUNT] = 0;
  dispatchThrough(module.rec(), MOD_OPEN);
  // The count now offers sixteen pins, so a module that judged by its empty array, instead of
  // remembering that setup had run, would build them here.
  host.answers[HOST_GET_PIN_COUNT] = 16;
  module.askedFor.clear();
  dispatchThrough(module.rec(), MOD_OPEN);
  EXPECT_TRUE(module.pinArray().empty());
  EXPECT_EQ(host.callsOf(HOST_GET_PIN_COUNT).size(), 1u);
  EXPECT_TRUE(module.askedFor.empty());
}

TEST_F(PinSetup, TransmitStatusSendsPinIndexStatusAndClock) {
  sixteenDescriptions(description(DT_AUDIO));
  openWithCount(16);
  // Drops the calls made during setup, so that the comparison sees the status call alone.
  host.calls.clear();
  module.pinArray().at(13)->transmitStatus(STREAM_RUN, 4410);
  EXPECT_EQ(host.calls, (std::vector<RecordedCall>{{HOST_SET_PIN_STATUS, 13, STREAM_RUN, 4410}}));
  EXPECT_EQ(host.callers.back(), module.rec());
  EXPECT_EQ(module.pinArray().at(13)->status, STREAM_STOP) << "the pin keeps no copy";
}

}  // namespace
