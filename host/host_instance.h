// One module instance driven by the host stand-in: made and opened with the host's
// callback, fed signals and control values, rendered block by block, then closed.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "bare_host.h"
#include "host_log.h"
#include "host_pin.h"
#include "input_timeline.h"
#include "module_abi.h"
#include "module_library.h"

struct HostSettings {
  int32_t moduleIndex = 0;
  float sampleRate = 44100.0f;
  int32_t blockSize = 1024;  // also the length of every pin buffer
  // The count answered to HOST_GET_PIN_COUNT; by default, the pins the module describes.
  std::optional<int32_t> pinCount;
  // Real hosts stop calling a sleeping instance until its next event; this keeps calling.
  bool keepCallingWhenAsleep = false;
  std::string baseFolder;  // where relative file names are looked for
  // Every output sample and the whole traffic with the module, kept for a test to read
  // back; without it a render of any length holds no more than one block.
  bool keepHistory = false;
};

// Told the samples rendered so far and the samples asked for, after every block.
using RenderProgress = std::function<void(int64_t done, int64_t total)>;

class HostInstance;
// Given each block as it is rendered: the audio outputs' buffers hold its length
// samples. Returning false ends the render there.
using BlockSink = std::function<bool(const HostInstance& host, int32_t length)>;

class HostInstance : public HostAnswers {
 public:
  // Makes the instance, gives it the rate and block size, learns its pins, writes their
  // defaults and opens it. Null, with the reason in error, when the module refuses.
  static std::unique_ptr<HostInstance> create(std::shared_ptr<ModuleLibrary> library,
                                              const HostSettings& settings, std::string& error);
  ~HostInstance();  // closes the instance if it is still open
  HostInstance(const HostInstance&) = delete;
  HostInstance& operator=(const HostInstance&) = delete;

  const std::vector<HostPin>& pins() const { return pins_; }
  // The index of the pin with this name and direction, or -1.
  int32_t findPin(const std::string& name, int32_t direction) const;
  int32_t pinCount() const { return pinCount_; }

  // The whole input from sample 0 on, one value per sample, the last held after it.
  bool setInputSignal(int32_t pin, std::vector<float> samples);
  // The same from a timeline, sampled at the host's rate; before its first point the
  // input rests at the pin's default.
  bool setInputTimeline(int32_t pin, const InputTimeline& timeline);
  // A list item (by position or name), a number or a text, taking effect at a sample;
  // the module hears of it as a one-off on the pin. False for a pin that takes none.
  bool setControl(int32_t pin, std::string value, int64_t atSample);
  bool setListValue(int32_t pin, int32_t item, int64_t atSample);

  // Renders the next sampleCount samples in blocks of the settings' size.
  void render(int64_t sampleCount, const RenderProgress& progress = {}, const BlockSink& sink = {});
  // The samples of an audio output's last block; the sink's length of them are valid.
  const float* blockOutput(int32_t pin) const;
  // With the history kept, every sample an audio output has produced so far; empty for
  // other pins, and without the history.
  const std::vector<float>& output(int32_t pin) const;
  int64_t sampleClock() const { return clock_; }
  bool asleep() const { return asleep_; }

  // What the module's callback reaches: the host's answer to one of its calls.
  intptr_t answer(int32_t opcode, int32_t index, int32_t value, intptr_t pointer, float floatArg);
  intptr_t answer(const HostRecord*, int32_t opcode, int32_t index, int32_t value, intptr_t pointer,
                  float floatArg) override {
    return answer(opcode, index, value, pointer, floatArg);
  }
  // Straight to the module's dispatcher and event entry, for what the host doesn't cover.
  intptr_t dispatch(int32_t opcode, int32_t index = 0, int32_t value = 0, void* pointer = nullptr,
                    float floatArg = 0.0f);
  void sendPinStatus(int32_t pin, int32_t status);
  HostRecord* record() const { return bare_.record(); }
  // Sends MOD_CLOSE; the record is gone afterwards.
  void close();

  const std::vector<HostCall>& trace() const { return trace_; }
  const std::vector<PinStatusReport>& statusReports() const { return statusReports_; }
  const std::vector<SentEvent>& sentEvents() const { return sentEvents_; }
  const std::vector<ProcessCall>& processCalls() const { return processCalls_; }
  const std::vector<int64_t>& sleepClocks() const { return sleepClocks_; }
  void clearLogs();

 private:
  struct ControlChange {
    int64_t sample;
    int32_t pin;
    std::string value;
  };
  struct DueEvent {
    int32_t offset;
    int32_t pin;
    int32_t status;
    const std::string* value;  // set for a control change, which is written first
  };

  HostInstance(std::shared_ptr<ModuleLibrary> library, const HostSettings& settings);
  bool start(std::string& error);
  void learnPins();
  bool validPin(int32_t pin) const { return pin >= 0 && pin < static_cast<int32_t>(pins_.size()); }

  void renderBlock(int32_t length);
  void fillInputs(int32_t length);
  void findEventsOfBlock(int32_t length);
  void deliver(const DueEvent& event);
  void runProcess(int32_t offset, int32_t count);
  void holdOutputs(int32_t offset, int32_t count);
  void collectOutputs(int32_t length);

  std::shared_ptr<ModuleLibrary> library_;
  HostSettings settings_;
  BareHost bare_{*this};
  ProcessEntry process_ = nullptr;  // taken from the record when the module says it changed
  std::vector<HostPin> pins_;
  int32_t pinCount_ = 0;
  std::vector<ControlChange> pendingControls_;  // kept in order of sample
  std::vector<DueEvent> due_;                   // the events of the block being rendered
  int64_t clock_ = 0;
  int32_t offset_ = 0;  // within the block being rendered
  bool asleep_ = false;

  std::vector<HostCall> trace_;
  std::vector<PinStatusReport> statusReports_;
  std::vector<SentEvent> sentEvents_;
  std::vector<ProcessCall> processCalls_;
  std::vector<int64_t> sleepClocks_;
};
