/*
 * Checks what the first open does to an instance: the messages it sends the host, the process
 * entry it installs, and the rate, block size, window and pitch table it sets up. A repeated open
 * must change nothing, and one without a host callback must still succeed.
 */
#include <cmath>

#include "module_fixture.h"

namespace {

using Open = ModuleFixture;

TEST_F(Open, TellsTheHostOfProcessPlayBeforeAskingForThePinCount) {
  open(44100.0f, 1024);
  ASSERT_GE(host.calls.size(), 2u);
  EXPECT_EQ(host.calls[0].opcode, HOST_PROCESS_CHANGED);
  EXPECT_EQ(host.calls[1].opcode, HOST_GET_PIN_COUNT);
  EXPECT_EQ(module->record()->processEntry, &PlaybackModule::processPlayEntry);
  EXPECT_EQ(module->pinArray().size(), PLAYBACK_PIN_COUNT);
}

TEST_F(Open, TakesRateAndBlockSizeAndZeroesTheWindow) {
  open(48000.0f, 64);
  EXPECT_EQ(module->settings.hostRate, 48000.0f);
  EXPECT_EQ(module->idleLimit, 64);
  for (int32_t i = 0; i < kWindowFrames; ++i) {
    ASSERT_EQ(module->window.leftBuffer[i], 0.0f);
    ASSERT_EQ(module->window.rightBuffer[i], 0.0f);
  }
}

TEST_F(Open, BuildsThePitchTableWithItsTellingEntries) {
  open(44100.0f, 1024);
  const float* table = pitchTable();
  // Each 128 entries span a factor of 32, so entry i holds 2 to the power 5 * (i - 384) / 128:
  // entry 0 gives 2^-15 and entry 512 gives 2^5.
  EXPECT_EQ(table[0], std::ldexp(1.0f, -15));
  EXPECT_EQ(table[256], 1.0f / 32);
  EXPECT_EQ(table[384], 1.0f);
  EXPECT_EQ(table[512], 32.0f);
  EXPECT_FLOAT_EQ(table[409], static_cast<float>(std::pow(2.0, 5.0 * 25 / 128)));
}

TEST_F(Open, ASecondOpenDoesNothingAtAll) {
  open(44100.0f, 256);
  const float* window = module->window.leftBuffer;
  const ModulePin* firstPin = module->pinArray().at(0);
  host.calls.clear();
  // The new size makes a repeated open visible: had it run again, idleLimit would become 32.
  send(module, MOD_SET_BLOCK_SIZE, 32);
  send(module, MOD_OPEN);
  EXPECT_TRUE(host.calls.empty());
  EXPECT_EQ(module->window.leftBuffer, window);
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
