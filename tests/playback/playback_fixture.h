// An opened PlaybackModule driven through its record by a recording host.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "playback_module.h"
#include "recording_host.h"
#include "test_wav.h"

// The pointer is null until a test makes a module, and TearDown closes whatever is left. The host
// is a member, so it outlives that close, during which the module can still call it.
class PlaybackFixture : public ::testing::Test {
 protected:
  RecordingHost host;
  PlaybackModule* module = nullptr;

  // Answers the count that MOD_OPEN asks for; a test wanting fewer pins overwrites it before
  // opening.
  void SetUp() override { host.answers[HOST_GET_PIN_COUNT] = PLAYBACK_PIN_COUNT; }
  void TearDown() override {
    if (module != nullptr) close(module);
  }

  PlaybackModule* make(RecordingHost& owner) {
    return new PlaybackModule(&RecordingHost::callback, owner.handle());
  }
  static intptr_t send(PlaybackModule* m, int32_t opcode, int32_t value = 0, float f = 0) {
    return m->record()->dispatcherEntry(m->record(), opcode, 0, value, nullptr, f);
  }
  // Takes the pointer by reference to null it, so that TearDown does not close the same instance
  // twice.
  static void close(PlaybackModule*& m) {
    send(m, MOD_CLOSE);
    m = nullptr;
  }
  void makeAndOpen(float rate = 44100.0f, int32_t block = 1024) {
    module = make(host);
    // Both settings go first because the open takes them over, the block size into idleLimit.
    send(module, MOD_SET_SAMPLE_RATE, 0, rate);
    send(module, MOD_SET_BLOCK_SIZE, block);
    send(module, MOD_OPEN);
  }
  void pinStatus(int32_t pin, int32_t status) {
    ModuleEvent event{0, EVENT_PIN_STATUS, status, 0, pin};
    module->record()->eventEntry(module->record()->self, &event);
  }
  // Loads the file through the file pin, as the host reports a new name.
  void load(const std::string& path) {
    host.resolvedPath = path;
    pinStatus(PIN_WAVE_FILE, STREAM_ONE_OFF);
  }
  std::string writeWav(const TestWav& wav, const std::string& name) {
    // Suite and test names keep tests from overwriting each other's files; the name argument
    // separates files within one test.
    const ::testing::TestInfo* test = ::testing::UnitTest::GetInstance()->current_test_info();
    return wav.writeTo(testFolder() + "/" + test->test_suite_name() + "_" + test->name() + "_" +
                       name + ".wav");
  }
};
