#include <cmath>

#include "playback_fixture.h"

namespace {

using Open = PlaybackFixture;

TEST_F(Open, TellsTheHostOfProcessPlayBeforeAskingForThePinCount) {
  makeAndOpen();
  ASSERT_GE(host.calls.size(), 2u);
  EXPECT_EQ(host.calls[0].opcode, HOST_PROCESS_CHANGED);
  EXPECT_EQ(host.calls[1].opcode, HOST_GET_PIN_COUNT);
  EXPECT_EQ(module->record()->processEntry, &PlaybackModule::processPlayEntry);
  EXPECT_EQ(module->pinArray().size(), PLAYBACK_PIN_COUNT);
}

TEST_F(Open, TakesRateAndBlockSizeAndZeroesTheWindow) {
  makeAndOpen(48000.0f, 64);
  EXPECT_EQ(module->hostRate, 48000.0f);
  EXPECT_EQ(module->idleLimit, 64);
  ASSERT_NE(module->leftBuffer, nullptr);
  ASSERT_NE(module->rightBuffer, nullptr);
  for (int32_t i = 0; i < kWindowFrames; ++i) {
    ASSERT_EQ(module->leftBuffer[i], 0.0f);
    ASSERT_EQ(module->rightBuffer[i], 0.0f);
  }
}

TEST_F(Open, RecordsTheControlWordAndItsTruncatingForm) {
  makeAndOpen();
  EXPECT_EQ(PlaybackModule::truncatingControlWord,
            static_cast<uint16_t>(PlaybackModule::savedControlWord | 0x0C3F));
}

TEST_F(Open, BuildsThePitchTableWithItsTellingEntries) {
  makeAndOpen();
  const float* table = PlaybackModule::pitchTable;
  ASSERT_NE(table, nullptr);
  EXPECT_EQ(table[0], std::ldexp(1.0f, -15));
  EXPECT_EQ(table[256], 1.0f / 32);
  EXPECT_EQ(table[384], 1.0f);
  EXPECT_EQ(table[512], 32.0f);
  EXPECT_FLOAT_EQ(table[409], static_cast<float>(std::pow(2.0, 5.0 * 25 / 128)));
}

TEST_F(Open, ThePitchTableIsSharedByOpenedInstancesAndRebuiltAfterTheLast) {
  makeAndOpen();
  const int32_t before = PlaybackModule::instanceCount;
  const float* table = PlaybackModule::pitchTable;
  RecordingHost otherHost;
  otherHost.answers[HOST_GET_PIN_COUNT] = PLAYBACK_PIN_COUNT;
  PlaybackModule* other = make(otherHost);
  send(other, MOD_OPEN);
  EXPECT_EQ(PlaybackModule::pitchTable, table) << "a second open does not rebuild it";
  EXPECT_EQ(PlaybackModule::instanceCount, before + 1);
  close(other);
  EXPECT_EQ(PlaybackModule::pitchTable, table) << "one instance still holds it";
  close(module);
  EXPECT_EQ(PlaybackModule::instanceCount, before - 1);
  EXPECT_EQ(PlaybackModule::pitchTable, nullptr);
  makeAndOpen();
  EXPECT_NE(PlaybackModule::pitchTable, nullptr);
}

TEST_F(Open, AnInstanceNeverOpenedTakesNoShareAndGivesNoneBack) {
  makeAndOpen();
  const int32_t before = PlaybackModule::instanceCount;
  RecordingHost otherHost;
  PlaybackModule* unopened = make(otherHost);
  close(unopened);
  EXPECT_EQ(PlaybackModule::instanceCount, before);
  EXPECT_NE(PlaybackModule::pitchTable, nullptr);
}

TEST_F(Open, ASecondOpenDoesNothingAtAll) {
  makeAndOpen(44100.0f, 256);
  const int32_t count = PlaybackModule::instanceCount;
  const float* window = module->leftBuffer;
  const ModulePin* firstPin = module->pinArray().at(0);
  host.calls.clear();
  send(module, MOD_SET_BLOCK_SIZE, 32);
  send(module, MOD_OPEN);
  EXPECT_TRUE(host.calls.empty());
  EXPECT_EQ(PlaybackModule::instanceCount, count);
  EXPECT_EQ(module->leftBuffer, window);
  EXPECT_EQ(module->pinArray().at(0), firstPin);
  EXPECT_EQ(module->idleLimit, 256);
}

TEST(OpenWithoutHost, AnInstanceWithoutCallbackOpensWithoutPinsAndCloses) {
  auto* module = new PlaybackModule(nullptr, 0);
  HostRecord* record = module->record();
  record->dispatcherEntry(record, MOD_OPEN, 0, 0, nullptr, 0);
  EXPECT_TRUE(module->pinArray().empty());
  EXPECT_EQ(record->processEntry, &PlaybackModule::processPlayEntry);
  EXPECT_EQ(record->dispatcherEntry(record, MOD_CLOSE, 0, 0, nullptr, 0), 1);
}

}  // namespace
