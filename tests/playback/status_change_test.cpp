/*
 * Checks how the module reacts when the host reports a pin's status: it sets the sign of the step,
 * picks a process function and declares the outputs streaming. Tests send the status through
 * pinStatus, then compare the module's state or the calls the host recorded. The call tests clear
 * that record just before the step they measure, so calls from opening or setup don't count.
 */
#include "module_fixture.h"

namespace {

class StatusChange : public ModuleFixture {
 protected:
  void SetUp() override {
    ModuleFixture::SetUp();
    host.answers[HOST_GET_SAMPLE_CLOCK] = 777;
    open(44100.0f, 1024);
  }
};

TEST_F(StatusChange, DirectionFixesOnlyTheSignOfTheStep) {
  struct Case {
    int16_t direction;
    float before;
    float after;
  };
  // Only 0 and 1 act: -1 leaves a negative step negative, where 0 turns -0.5 into 0.5. The zero
  // rows can't tell 0.0 from -0.0, which compare equal.
  const Case cases[] = {{1, 1.0f, -1.0f}, {1, -1.0f, -1.0f}, {0, -0.5f, 0.5f}, {0, 2.0f, 2.0f},
                        {1, 0.0f, 0.0f},  {0, 0.0f, 0.0f},   {2, 1.0f, 1.0f},  {-1, -1.0f, -1.0f}};
  for (const Case& c : cases) {
    module->settings.direction = c.direction;
    module->state.increment = c.before;
    pinStatus(PIN_DIRECTION, STREAM_ONE_OFF);
    EXPECT_EQ(module->state.increment, c.after) << c.direction << " " << c.before;
  }
}

TEST_F(StatusChange, OtherPinsLeaveTheStepAlone) {
  module->settings.direction = 1;
  pinStatus(PIN_GATE, STREAM_RUN);
  EXPECT_EQ(module->state.increment, 1.0f);
}

TEST_F(StatusChange, TheHighestInputStatusChoosesTheProcessFunction) {
  struct Case {
    int32_t pin;
    int32_t status;
    int16_t repeat;
    ProcessEntry chosen;
  };
  const Case cases[] = {
      {PIN_GATE, STREAM_STOP, 1, &PlaybackModule::processIdleEntry},
      {PIN_PITCH, STREAM_ONE_OFF, 0, &PlaybackModule::processIdleEntry},
      {PIN_PITCH, STREAM_RUN, 0, &PlaybackModule::processPlayEntry},
      {PIN_PITCH, STREAM_RUN, 1, &PlaybackModule::processRepeatEntry},
      {PIN_GATE_MODE, 3, 0, &PlaybackModule::processPlayEntry},  // anything above counts too
      {PIN_OUTPUT_L, STREAM_RUN, 0, &PlaybackModule::processIdleEntry},  // outputs don't count
  };
  for (const Case& c : cases) {
    // The choice depends on all inputs together, so a pin left running by the previous case would
    // decide this one.
    for (int32_t i = 0; i < PLAYBACK_PIN_COUNT; ++i) pinStatus(i, STREAM_STOP);
    module->settings.repeat = c.repeat;
    pinStatus(c.pin, c.status);
    EXPECT_EQ(module->record()->processEntry, c.chosen) << c.pin << " " << c.status;
  }
}

TEST_F(StatusChange, DeclaresTheOutputsStreamingEachWithItsOwnClock) {
  pinStatus(PIN_REWIND, STREAM_RUN);  // chooses processRepeat: a real change
  host.calls.clear();
  pinStatus(PIN_FILE_POS_IN, STREAM_RUN);  // leaves the choice as it was
  std::vector<RecordedCall> expected;
  for (int32_t pin = PIN_OUTPUT_L; pin <= PIN_PLAY_LENGTH; ++pin) {
    expected.push_back({HOST_GET_SAMPLE_CLOCK, 0, 0, 0});
    expected.push_back({HOST_SET_PIN_STATUS, pin, STREAM_RUN, 777});
  }
  EXPECT_EQ(host.calls, expected);
}

TEST_F(StatusChange, AChangedChoiceIsAnnouncedBeforeTheOutputs) {
  pinStatus(PIN_GATE, STREAM_RUN);
  host.calls.clear();
  pinStatus(PIN_GATE, STREAM_STOP);
  // One announcement, then a clock query and a status for each of the four outputs: 1 + 4 * 2 = 9.
  ASSERT_EQ(host.calls.size(), 9u);
  EXPECT_EQ(host.calls[0].opcode, HOST_PROCESS_CHANGED);
  EXPECT_EQ(module->record()->processEntry, &PlaybackModule::processIdleEntry);
}

class FewerPins : public ModuleFixture, public ::testing::WithParamInterface<int32_t> {};

TEST_P(FewerPins, OnlyExistingPinsAreReadAndOnlyExistingOutputsAreDeclared) {
  host.answers[HOST_GET_PIN_COUNT] = GetParam();
  open(44100.0f, 1024);
  host.calls.clear();
  for (int32_t pin = 0; pin < GetParam(); ++pin) pinStatus(pin, STREAM_RUN);
  const size_t outputs =
      GetParam() > PIN_OUTPUT_L ? static_cast<size_t>(GetParam() - PIN_OUTPUT_L) : 0;
  // Each status change declares the existing outputs again, even when the pin is itself an output.
  // With 14 pins, 14 - 12 = 2 outputs over 14 changes give 28 calls; with 12 pins there are none.
  EXPECT_EQ(host.callsOf(HOST_SET_PIN_STATUS).size(), outputs * static_cast<size_t>(GetParam()));
}

INSTANTIATE_TEST_SUITE_P(HostCounts, FewerPins, ::testing::Values(0, 1, 12, 14));

}  // namespace
