// Making and opening an instance, its pins and variables, and the host's answers to
// the module's calls.
#include "host_instance.h"

#include <gtest/gtest.h>

#include <cstring>

#include "probe_host.h"

namespace {

// One pin of the probe and what its description must hold. `pin` indexes the pins directly, so a
// row also fixes the order in which they were learned.
struct DescriptionCase {
  int32_t pin;
  const char* name;
  int32_t direction;
  int32_t datatype;
  const char* defaultText;
  const char* extra;
  int32_t flags;
};

class LearningThePins : public testing::TestWithParam<DescriptionCase> {};

TEST_P(LearningThePins, KeepsEachDescriptionWithItsTexts) {
  // The pins are already learned when makeProbe returns, so the test reads them without a further
  // step.
  auto probe = makeProbe();
  ASSERT_NE(probe, nullptr);
  ASSERT_EQ(probe->pins().size(), static_cast<size_t>(kProbePinCount));
  const DescriptionCase& c = GetParam();
  const PinDescription& d = probe->pins()[c.pin].description;
  EXPECT_EQ(d.name, c.name);
  EXPECT_EQ(d.direction, c.direction);
  EXPECT_EQ(d.datatype, c.datatype);
  EXPECT_EQ(d.defaultText, c.defaultText);
  EXPECT_EQ(d.extra, c.extra);
  EXPECT_EQ(d.flags, c.flags);
}

// The rows cover each kind of text: a default, a file extension or a list of choices in `extra`,
// and pins with neither. Spare's repeat flag is what the pin counting tests below build on.
INSTANTIATE_TEST_SUITE_P(
    Probe, LearningThePins,
    testing::Values(
        DescriptionCase{kInA, "In A", PIN_INPUT, DT_AUDIO, "10", "", 0},
        DescriptionCase{kFile, "File", PIN_INPUT, DT_TEXT, "", "wav", PIN_FLAG_FILE_NAME},
        DescriptionCase{kChoice, "Choice", PIN_INPUT, DT_ENUM, "1", "One,Two,Three", 0},
        DescriptionCase{kEnabled, "Enabled", PIN_INPUT, DT_BOOL, "1", "", 0},
        DescriptionCase{kCopyA, "Copy A", PIN_OUTPUT, DT_AUDIO, "", "", 0},
        DescriptionCase{kSpare, "Spare", PIN_OUTPUT, DT_AUDIO, "", "", PIN_FLAG_REPEAT_LAST}));

TEST(FindingAPin, TellsInputsFromOutputsByDirection) {
  auto probe = makeProbe();
  ASSERT_NE(probe, nullptr);
  EXPECT_EQ(probe->findPin("Gain", PIN_INPUT), kGain);
  EXPECT_EQ(probe->findPin("Gain", PIN_OUTPUT), -1);
  EXPECT_EQ(probe->findPin("Marker", PIN_OUTPUT), kMarker);
}

struct DefaultCase {
  int32_t output;
  float expected;
};

class WritingTheDefaults : public testing::TestWithParam<DefaultCase> {};

// No input is set before rendering, so what comes out can only stem from the defaults. Comparing
// all three samples shows that they hold from the first sample on.
TEST_P(WritingTheDefaults, GivesTheModuleEachPinsDefaultAsItsDatatypeSays) {
  auto probe = makeProbe();
  ASSERT_NE(probe, nullptr);
  probe->render(3);
  EXPECT_EQ(probe->output(GetParam().output), std::vector<float>(3, GetParam().expected));
}

// The values follow from the default texts: Choice has "1" and gives 1, Enabled has "1" and gives
// 1, and File has an empty text, so its name length is 0.
INSTANTIATE_TEST_SUITE_P(Probe, WritingTheDefaults,
                         testing::Values(DefaultCase{kCopyA, 1.0f}, DefaultCase{kCopyB, 0.5f},
                                         DefaultCase{kChoiceOut, 1.0f},
                                         DefaultCase{kGainOut, 0.25f}, DefaultCase{kStepsOut, 7.0f},
                                         DefaultCase{kEnabledOut, 1.0f},
                                         DefaultCase{kNameLength, 0.0f}, DefaultCase{kMarker, 1.0f},
                                         DefaultCase{kSpare, kSpareLevel}));

TEST(OpeningAnInstance, AnswersTheCallsTheModuleMakesWhileItOpens) {
  auto probe = makeProbe();
  ASSERT_NE(probe, nullptr);
  // The whole trace is compared, so an extra call, a missing one or a different order fails as
  // well. Spare is the only pin whose buffer the probe asks for while opening.
  const std::vector<HostCall> expected = {{HOST_GET_PIN_COUNT, 0, 0, 0, 0.0f},
                                          {HOST_GET_PIN_BUFFER, kSpare, 0, 0, 0.0f},
                                          {HOST_PROCESS_CHANGED, 0, 0, 0, 0.0f}};
  EXPECT_EQ(probe->trace(), expected);
}

TEST(OpeningAnInstance, PointsEveryAudioVariableAtTheBufferItAnswersForThePin) {
  auto probe = makeProbe();
  ASSERT_NE(probe, nullptr);
  for (int32_t pin : {kInA, kCopyA, kSpare}) {
    const auto buffer = probe->answer(HOST_GET_PIN_BUFFER, pin, 0, 0, 0.0f);
    EXPECT_EQ(buffer, reinterpret_cast<intptr_t>(probe->pins()[pin].buffer.data())) << pin;
    const void* variable = probe->pins()[pin].description.variable;
    // A pin may have no variable for the host to write; its buffer is then known only through the
    // answer checked above.
    if (variable == nullptr) continue;
    intptr_t written;
    // The variable holds a buffer address, so its bytes are copied out as an integer of pointer
    // size and compared with the answer.
    std::memcpy(&written, variable, sizeof written);
    EXPECT_EQ(written, buffer) << pin;
  }
  // No buffer exists for a pin that is not audio, nor for an index past the last pin or below 0;
  // the answer is 0 in each case.
  EXPECT_EQ(probe->answer(HOST_GET_PIN_BUFFER, kChoice, 0, 0, 0.0f), 0);
  EXPECT_EQ(probe->answer(HOST_GET_PIN_BUFFER, kProbePinCount, 0, 0, 0.0f), 0);
  EXPECT_EQ(probe->answer(HOST_GET_PIN_BUFFER, -1, 0, 0, 0.0f), 0);
}

TEST(CountingPins, RepeatsALastDescriptionThatAsksForItOnPinsCountedBeyond) {
  HostSettings settings;
  // Spare is the last pin described and carries the repeat flag, so the two additional pins take
  // its description and get buffers of their own, at kSpare + 1 and kSpare + 2.
  settings.pinCount = kProbePinCount + 2;
  auto probe = makeProbe(settings);
  ASSERT_NE(probe, nullptr);
  EXPECT_EQ(probe->answer(HOST_GET_PIN_COUNT, 0, 0, 0, 0.0f), kProbePinCount + 2);
  std::vector<int32_t> buffersAskedFor;
  for (const HostCall& call : probe->trace()) {
    if (call.opcode == HOST_GET_PIN_BUFFER) buffersAskedFor.push_back(call.index);
  }
  EXPECT_EQ(buffersAskedFor, (std::vector<int32_t>{kSpare, kSpare + 1, kSpare + 2}));
  probe->render(2);
  EXPECT_EQ(probe->output(kSpare + 2), std::vector<float>(2, kSpareLevel));
}

TEST(CountingPins, TellsOnlyTheCountedPinsOfChangesButStillWritesTheRest) {
  HostSettings settings;
  settings.pinCount = 3;
  auto probe = makeProbe(settings);
  ASSERT_NE(probe, nullptr);
  // Choice lies beyond the three counted pins. Its change to 2 at sample 1 still shows in the
  // output, 1 and then 2, but sends no event; only In A's change at sample 0 does.
  probe->setListValue(kChoice, 2, 1);
  probe->setInputSignal(kInA, {0.0f});
  probe->render(2);
  EXPECT_EQ(probe->sentEvents(), (std::vector<SentEvent>{{0, kInA, STREAM_ONE_OFF}}));
  EXPECT_EQ(probe->output(kChoiceOut), (std::vector<float>{1.0f, 2.0f}));
}

// The clock starts at 0 and moves on by the number of samples rendered, so it reads 20 after 20
// samples.
TEST(AnsweringTheModule, GivesTheSampleClockOfTheSampleBeingRendered) {
  auto probe = makeProbe(probeSettings(8));
  ASSERT_NE(probe, nullptr);
  EXPECT_EQ(probe->answer(HOST_GET_SAMPLE_CLOCK, 0, 0, 0, 0.0f), 0);
  probe->render(20);
  EXPECT_EQ(probe->answer(HOST_GET_SAMPLE_CLOCK, 0, 0, 0, 0.0f), 20);
}

TEST(AnsweringTheModule, RecordsOutputStatusesWithTheirClock) {
  auto probe = makeProbe();
  ASSERT_NE(probe, nullptr);
  // The clock travels in the value argument and is kept as given, though nothing has been rendered
  // yet; reports stay in the order they came.
  probe->answer(HOST_SET_PIN_STATUS, kCopyA, STREAM_RUN, 345, 0.0f);
  probe->answer(HOST_SET_PIN_STATUS, kCopyB, STREAM_ONE_OFF, 400, 0.0f);
  EXPECT_EQ(probe->statusReports(), (std::vector<PinStatusReport>{{kCopyA, STREAM_RUN, 345},
                                                                  {kCopyB, STREAM_ONE_OFF, 400}}));
}

TEST(AnsweringTheModule, AnswersZeroToOpcodesItDoesNotKnowAndStillTracesThem) {
  auto probe = makeProbe();
  ASSERT_NE(probe, nullptr);
  // Drops the calls logged while opening, so that the trace holds just the calls made below and
  // its indices match those of `unknown`.
  probe->clearLogs();
  const std::vector<int32_t> unknown = {1, 2, 4, 11, 15, 23, 99, -1};
  for (int32_t opcode : unknown) EXPECT_EQ(probe->answer(opcode, 5, 6, 7, 0.5f), 0) << opcode;
  ASSERT_EQ(probe->trace().size(), unknown.size());
  for (size_t i = 0; i < unknown.size(); ++i) {
    EXPECT_EQ(probe->trace()[i], (HostCall{unknown[i], 5, 6, 7, 0.5f}));
  }
}

TEST(ResolvingTheFileName, ResolvesTheNameOnThePinTheModuleNames) {
  HostSettings settings;
  settings.baseFolder = "/samples";
  auto probe = makeProbe(settings);
  ASSERT_NE(probe, nullptr);
  probe->setControl(kFile, "take.wav", 0);
  // The control's text is set for sample 0, so one sample is rendered before the name is asked
  // for.
  probe->render(1);
  char path[32];
  probe->answer(HOST_RESOLVE_FILENAME, kFile, sizeof path, reinterpret_cast<intptr_t>(path), 0.0f);
  EXPECT_STREQ(path, "/samples/take.wav");
  // Choice holds no file name. The buffer still has the path from the call before, so reading it
  // as empty proves that the answer wrote to it.
  probe->answer(HOST_RESOLVE_FILENAME, kChoice, sizeof path, reinterpret_cast<intptr_t>(path),
                0.0f);
  EXPECT_STREQ(path, "");
}

struct ResolvedCase {
  const char* name;
  float resolvedLength;  // within the probe's 64-byte buffer
};

class ResolvingForTheModule : public testing::TestWithParam<ResolvedCase> {};

TEST_P(ResolvingForTheModule, WritesAPathThatFitsItsBuffer) {
  HostSettings settings;
  settings.baseFolder = "/samples";
  auto probe = makeProbe(settings);
  ASSERT_NE(probe, nullptr);
  // Without this the calls made while opening would count too, and the single call expected below
  // could not be told apart.
  probe->clearLogs();
  probe->setControl(kFile, GetParam().name, 0);
  probe->render(1);
  ASSERT_EQ(probe->trace().size(), 1u);
  const HostCall& call = probe->trace()[0];
  EXPECT_EQ(call.opcode, HOST_RESOLVE_FILENAME);
  EXPECT_EQ(call.index, kFile);
  EXPECT_EQ(call.value, 64);
  EXPECT_NE(call.pointer, 0);
  // The name reaches the module in full even where the resolved path is cut to fit.
  EXPECT_EQ(probe->output(kNameLength)[0], static_cast<float>(std::strlen(GetParam().name)));
  EXPECT_EQ(probe->output(kResolvedLength)[0], GetParam().resolvedLength);
}

// "/samples/" has 9 characters and take.wav 8, which makes 17, while the absolute name keeps its
// own 15. The long name has 63, so its path would need 72 and is cut to 63, leaving the last of
// the 64 bytes for the terminator.
INSTANTIATE_TEST_SUITE_P(
    Names, ResolvingForTheModule,
    testing::Values(ResolvedCase{"take.wav", 17}, ResolvedCase{"/loops/take.wav", 15},
                    ResolvedCase{"a-name-long-enough-that-its-full-path-cannot-fit-the-buffer.wav",
                                 63}));

// Calls after close are allowed and do nothing: rendering adds no samples to the outputs, and a
// dispatch answers 0 as there is no record left to call through.
TEST(ClosingAnInstance, LeavesNothingToCallAndRendersNoFurther) {
  auto probe = makeProbe();
  ASSERT_NE(probe, nullptr);
  probe->close();
  EXPECT_EQ(probe->record(), nullptr);
  probe->render(10);
  EXPECT_TRUE(probe->output(kCopyA).empty());
  EXPECT_EQ(probe->dispatch(MOD_GET_PIN_PROPERTIES, 0), 0);
}

}  // namespace
