// Rendering: blocks split at events, the statuses sent for inputs, control changes,
// sleep and changes of the process function.
#include <gtest/gtest.h>

#include <numeric>
#include <vector>

#include "host_instance.h"
#include "probe_host.h"

namespace {

// Each sample holds its own index (0, 1, 2, ...), so no two are alike and a sample taken from the
// wrong place shows up in a comparison.
std::vector<float> ramp(size_t length) {
  std::vector<float> samples(length);
  std::iota(samples.begin(), samples.end(), 0.0f);
  return samples;
}

// In A's samples, as the module read them, held after the array ends.
std::vector<float> heldTo(std::vector<float> samples, size_t length) {
  // The last sample is repeated up to length, so {1, 1, 2, 3} held to 12 gains eight more 3s. The
  // array must not be empty, because back() is read from it.
  samples.resize(length, samples.back());
  return samples;
}

// A call ends at the next event or at the end of the block, whichever comes first. The events fall
// at 5 and 20 (list changes), 10 (the step in In A) and 37 (the gain), and blocks start at 0, 16
// and 32. The block at 16 is therefore cut into 4 samples from offset 0 and 12 from offset 4, and
// the last block has only 8 samples because the render stops at 40.
TEST(SplittingBlocks, CallsTheProcessFunctionFromEveryEventToTheNext) {
  auto probe = makeProbe(probeSettings(16));
  ASSERT_NE(probe, nullptr);
  std::vector<float> inA(40, 1.0f);  // the resting value, so no status until the step
  std::fill(inA.begin() + 10, inA.end(), 0.3f);
  probe->setInputSignal(kInA, inA);
  probe->setListValue(kChoice, 2, 5);
  probe->setListValue(kChoice, 0, 20);
  probe->setControl(kGain, "0.5", 37);
  probe->render(40);
  const std::vector<ProcessCall> expected = {{0, 0, 5},   {5, 5, 5},  {10, 10, 6}, {16, 0, 4},
                                             {20, 4, 12}, {32, 0, 5}, {37, 5, 3}};
  EXPECT_EQ(probe->processCalls(), expected);
  // The module addressed every call's samples from its start offset.
  EXPECT_EQ(probe->output(kCopyA), inA);
}

// The change at 8 falls where the second block starts anyway. Splitting there without a check
// would add a call of zero samples, {8, 0, 0}, ahead of the full one.
TEST(SplittingBlocks, MakesNoEmptyCallForAnEventOnABlocksFirstSample) {
  auto probe = makeProbe(probeSettings(8));
  ASSERT_NE(probe, nullptr);
  probe->setListValue(kChoice, 2, 8);
  probe->render(16);
  EXPECT_EQ(probe->processCalls(), (std::vector<ProcessCall>{{0, 0, 8}, {8, 0, 8}}));
}

// Size 1 makes each sample a block, 3 leaves a short block at the end of 50 samples, and 64 fits
// the whole render into one block. The list change at 17 is a block start for size 1, offset 2 of
// a block for size 3 and offset 17 for size 64.
TEST(SplittingBlocks, RendersTheSameWhateverTheBlockSize) {
  std::vector<std::vector<float>> outputs;
  for (int32_t blockSize : {1, 3, 64}) {
    auto probe = makeProbe(probeSettings(blockSize));
    ASSERT_NE(probe, nullptr);
    probe->setInputSignal(kInA, ramp(50));
    probe->setListValue(kChoice, 0, 17);
    probe->render(50);
    outputs.push_back(probe->output(kCopyA));
    // The list output is appended to the copy of In A so that one comparison covers both. The
    // begin and end iterators come from separate calls, which requires output() to return the same
    // vector both times.
    outputs.back().insert(outputs.back().end(), probe->output(kChoiceOut).begin(),
                          probe->output(kChoiceOut).end());
  }
  EXPECT_EQ(outputs[0], outputs[1]);
  EXPECT_EQ(outputs[0], outputs[2]);
}

struct InputCase {
  const char* what;
  std::vector<float> inA;  // In A rests at 1.0, its default of 10 volts
  // Each entry is the clock, the pin and the status sent there.
  std::vector<SentEvent> expected;
};

class SendingInputStatuses : public testing::TestWithParam<InputCase> {};

// Blocks of 4, so that runs and steps cross block boundaries.
TEST_P(SendingInputStatuses, SendsTheStatusEachInputsSamplesCallFor) {
  auto probe = makeProbe(probeSettings(4));
  ASSERT_NE(probe, nullptr);
  // The signals are shorter than the 12 samples rendered. The host goes on feeding the last value,
  // which is what heldTo builds for the comparison below.
  probe->setInputSignal(kInA, GetParam().inA);
  probe->render(12);
  EXPECT_EQ(probe->sentEvents(), GetParam().expected) << GetParam().what;
  EXPECT_EQ(probe->output(kCopyA), heldTo(GetParam().inA, 12));
}

// A single changed sample gives a one-off, while changes on consecutive samples give a run at the
// first change and a stop at the first sample that repeats its predecessor. In {1, 1, 1, 2, 3, 4,
// 5, 5} the changes go from 3 to 6, so the stop comes at 7. In the last case the change at 3
// counts as a run only because sample 4 changes too, and that sample lies in the next block.
INSTANTIATE_TEST_SUITE_P(
    InA, SendingInputStatuses,
    testing::Values(
        InputCase{"its default throughout", {1.0f}, {}},
        InputCase{"a constant other than its default", {0.0f}, {{0, kInA, STREAM_ONE_OFF}}},
        InputCase{"a step on a block's first sample", {1, 1, 1, 1, 0}, {{4, kInA, STREAM_ONE_OFF}}},
        InputCase{"a ramp across a block boundary",
                  {1, 1, 1, 2, 3, 4, 5, 5},
                  {{3, kInA, STREAM_RUN}, {7, kInA, STREAM_STOP}}},
        InputCase{"a ramp that settles on a block's first sample",
                  {1, 1, 2, 3},
                  {{2, kInA, STREAM_RUN}, {4, kInA, STREAM_STOP}}},
        InputCase{"a change on a block's last sample that goes on into the next",
                  {1, 1, 1, 2, 3},
                  {{3, kInA, STREAM_RUN}, {5, kInA, STREAM_STOP}}}));

// The probe reads the pin's status once per process call and writes it over that whole call. The
// output can change at exactly 1 and 6 only because the host also splits the blocks there: In A
// first leaves its default at sample 1 and first repeats itself at sample 6.
TEST(SendingInputStatuses, LetsTheModuleSeeAStreamingInputAsRunning) {
  auto probe = makeProbe(probeSettings(4));
  ASSERT_NE(probe, nullptr);
  probe->setInputSignal(kInA, {1, 2, 3, 4, 5, 6, 6, 6});
  probe->render(8);
  EXPECT_EQ(probe->output(kStatusA), (std::vector<float>{0, 2, 2, 2, 2, 2, 0, 0}));
}

// Each output shows its new value from the very sample of its event, so the variable was written
// before the process call that starts there. "Three" becomes index 2, and "take.wav" has 8
// characters. The name length is 0 before sample 6, not -1, so the file variable already points at
// an empty text by then.
TEST(ChangingAControl, WritesTheValueThenSendsAOneOffAtItsSample) {
  auto probe = makeProbe(probeSettings(4));
  ASSERT_NE(probe, nullptr);
  probe->setControl(kChoice, "Three", 2);
  probe->setControl(kEnabled, "0", 5);
  probe->setControl(kFile, "take.wav", 6);
  probe->render(8);
  EXPECT_EQ(probe->sentEvents(), (std::vector<SentEvent>{{2, kChoice, STREAM_ONE_OFF},
                                                         {5, kEnabled, STREAM_ONE_OFF},
                                                         {6, kFile, STREAM_ONE_OFF}}));
  EXPECT_EQ(probe->output(kChoiceOut), (std::vector<float>{1, 1, 2, 2, 2, 2, 2, 2}));
  EXPECT_EQ(probe->output(kEnabledOut), (std::vector<float>{1, 1, 1, 1, 1, 0, 0, 0}));
  EXPECT_EQ(probe->output(kNameLength), (std::vector<float>{0, 0, 0, 0, 0, 0, 8, 8}));
}

// After the first render the clock stands at 4, so a change asked for at 1 is dated 4 and the four
// samples already rendered keep the old index. Outputs accumulate over successive renders, hence
// eight values.
TEST(ChangingAControl, TakesAChangeSetForAPastSampleAtTheNextOne) {
  auto probe = makeProbe(probeSettings(4));
  ASSERT_NE(probe, nullptr);
  probe->render(4);
  probe->setListValue(kChoice, 0, 1);
  probe->render(4);
  EXPECT_EQ(probe->sentEvents(), (std::vector<SentEvent>{{4, kChoice, STREAM_ONE_OFF}}));
  EXPECT_EQ(probe->output(kChoiceOut), (std::vector<float>{1, 1, 1, 1, 0, 0, 0, 0}));
}

// Controls go only to inputs that are not audio, and signals only to audio inputs. kProbePinCount
// is one past the last pin, and kCopyA is audio but an output.
TEST(ChangingAControl, RefusesAudioPinsAndPinsThatDoNotExist) {
  auto probe = makeProbe();
  ASSERT_NE(probe, nullptr);
  EXPECT_FALSE(probe->setControl(kInA, "1", 0));
  EXPECT_FALSE(probe->setControl(kProbePinCount, "1", 0));
  EXPECT_FALSE(probe->setInputSignal(kChoice, {1.0f}));
  EXPECT_FALSE(probe->setInputSignal(kCopyA, {1.0f}));
}

TEST(Sleeping, StopsCallingTheInstanceUntilItsNextEvent) {
  auto probe = makeProbe(probeSettings(8));
  ASSERT_NE(probe, nullptr);
  probe->setInputSignal(kInA, {0.25f});
  // The command only sets a flag in the probe. The request to sleep is made from inside the first
  // process call, which still writes its whole block.
  probe->dispatch(MOD_HOOK_12, 0, kSleepInNextProcess);
  probe->render(32);
  EXPECT_TRUE(probe->asleep());
  EXPECT_EQ(probe->sleepClocks(), (std::vector<int64_t>{0}));
  EXPECT_EQ(probe->processCalls(), (std::vector<ProcessCall>{{0, 0, 8}}));
  // Its outputs hold what it last wrote.
  EXPECT_EQ(probe->output(kCopyA), std::vector<float>(32, 0.25f));

  // Sample 36 is offset 4 of the block that starts at 32. The instance is still asleep for 32 to
  // 35, so its first call after waking covers just the last 4 samples of that block.
  probe->setListValue(kChoice, 2, 36);
  probe->render(16);
  EXPECT_FALSE(probe->asleep());
  EXPECT_EQ(probe->processCalls(), (std::vector<ProcessCall>{{0, 0, 8}, {36, 4, 4}, {40, 0, 8}}));
}

// The request is still logged at clock 0, but with this setting the host neither reports the
// instance asleep nor skips any of its three blocks.
TEST(Sleeping, KeepsCallingTheInstanceWhenToldTo) {
  HostSettings settings = probeSettings(8);
  settings.keepCallingWhenAsleep = true;
  auto probe = makeProbe(settings);
  ASSERT_NE(probe, nullptr);
  probe->dispatch(MOD_HOOK_12, 0, kSleepInNextProcess);
  probe->render(24);
  EXPECT_FALSE(probe->asleep());
  EXPECT_EQ(probe->sleepClocks(), (std::vector<int64_t>{0}));
  EXPECT_EQ(probe->processCalls(), (std::vector<ProcessCall>{{0, 0, 8}, {8, 0, 8}, {16, 0, 8}}));
}

// The first command changes the entry in the record without a word to the host, which goes on
// calling the function it already took, so the marker stays 1. The announcement makes it read the
// record again, and the marker is 2 from the next render.
TEST(ChangingTheProcessFunction, TakesTheNewEntryFromTheRecordOnlyWhenTold) {
  auto probe = makeProbe(probeSettings(4));
  ASSERT_NE(probe, nullptr);
  probe->dispatch(MOD_HOOK_12, 0, kInstallSecondQuietly);
  probe->render(4);
  probe->dispatch(MOD_HOOK_12, 0, kAnnounceProcessChange);
  probe->render(4);
  EXPECT_EQ(probe->output(kMarker), (std::vector<float>{1, 1, 1, 1, 2, 2, 2, 2}));
}

TEST(ChangingTheProcessFunction, FollowsTheModulesOwnSwitch) {
  auto probe = makeProbe(probeSettings(4));
  ASSERT_NE(probe, nullptr);
  // Making the instance has already opened the module, so the logs are emptied to leave only the
  // calls that the switch causes.
  probe->clearLogs();
  probe->dispatch(MOD_HOOK_12, 0, kSwitchToSecond);
  probe->render(4);
  EXPECT_EQ(probe->trace(), (std::vector<HostCall>{{HOST_PROCESS_CHANGED, 0, 0, 0, 0.0f}}));
  EXPECT_EQ(probe->output(kMarker), std::vector<float>(4, 2.0f));
}

}  // namespace
