/*
 * Sends events through the entry in the module's record, as a host does, and checks the effect on
 * the pins and on what TestModule noted in seen and hooks. The fixture opens the module with four
 * pins first, because a status event needs a pin to act on.
 */
#include <gtest/gtest.h>

#include "recording_host.h"
#include "test_module.h"

namespace {

class Events : public ::testing::Test {
 protected:
  RecordingHost host;
  TestModule module{&RecordingHost::callback, host.handle()};

  void SetUp() override {
    // The descriptions and the count must be in place before MOD_OPEN, which builds the pins from
    // them.
    module.descriptions.assign(4, PinInfo{});
    host.answers[HOST_GET_PIN_COUNT] = 4;
    dispatchThrough(module.rec(), MOD_OPEN);
  }
  void send(int32_t type, int32_t value, intptr_t target, int32_t word0 = 0, int32_t word3 = 0) {
    ModuleEvent event{word0, type, value, word3, target};
    module.rec()->eventEntry(module.rec()->self, &event);
  }
};

TEST_F(Events, APinStatusIsSeenAsSentAndAOneOffReadsStoppedAfterwards) {
  struct Case {
    int32_t status;
    int32_t afterwards;
  };
  const Case cases[] = {
      {STREAM_ONE_OFF, STREAM_STOP}, {STREAM_RUN, STREAM_RUN}, {STREAM_STOP, STREAM_STOP}, {3, 3}};
  for (const Case& c : cases) {
    module.seen.clear();
    send(EVENT_PIN_STATUS, c.status, 2);
    ASSERT_EQ(module.seen.size(), 1u);
    EXPECT_EQ(module.seen[0].index, 2);
    EXPECT_EQ(module.seen[0].status, c.status);
    EXPECT_EQ(module.pinArray().at(2)->status, c.afterwards) << c.status;
  }
}

TEST_F(Events, AStatusForAPinThatDoesNotExistIsIgnored) {
  // Valid targets are 0 to 3: these lie just below, just above and far beyond.
  for (intptr_t target : {intptr_t{-1}, intptr_t{4}, intptr_t{1} << 20}) {
    send(EVENT_PIN_STATUS, STREAM_RUN, target);
  }
  EXPECT_TRUE(module.seen.empty());
}

TEST_F(Events, ForwardPassesWordZeroValueAndTheLowHalfOfWordThree) {
  // The low half, 0x8001, is read as a signed 16-bit number: 32769 - 65536 = -32767.
  send(EVENT_FORWARD, 22, 0, 11, 0x12348001);
  EXPECT_EQ(module.hooks, std::vector<std::string>{"event2:11,22,-32767"});
}

TEST_F(Events, ACallEventRunsItsTargetOnTheInstance) {
  // Static because a plain function pointer carries no captures, and a local struct's method
  // cannot reach an automatic variable.
  static void* calledWith = nullptr;
  struct Target {
    static void QUORREL_CDECL run(void* instance) { calledWith = instance; }
  };
  send(EVENT_CALL, 0, reinterpret_cast<intptr_t>(&Target::run));
  EXPECT_EQ(calledWith, module.rec()->self);
  send(EVENT_CALL, 0, 0);  // a null target is ignored
}

TEST_F(Events, OtherEventTypesDoNothing) {
  // The value and target would set pin 1 running if any of these types were taken for a status
  // event.
  for (int32_t type : {1, 3, 20, 22, -1}) send(type, STREAM_RUN, 1);
  EXPECT_TRUE(module.seen.empty());
  EXPECT_TRUE(module.hooks.empty());
  EXPECT_EQ(module.pinArray().at(1)->status, STREAM_STOP);
}

TEST(EventsWithoutPins, AStatusEventIsIgnored) {
  TestModule module(nullptr, 0);
  ModuleEvent event{0, EVENT_PIN_STATUS, STREAM_RUN, 0, 0};
  module.rec()->eventEntry(module.rec()->self, &event);
  EXPECT_TRUE(module.seen.empty());
}

}  // namespace
