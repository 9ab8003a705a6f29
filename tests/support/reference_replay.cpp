/*
 * Replays a host's recorded session through a ReferencePlayer and compares the outputs sample by
 * sample. Replay finds the pins by name; run() then walks the process calls in order, first
 * delivering the events due by each call's clock, and play() feeds the host's input signals to the
 * reference. Mismatches are counted and only the first is described, while the sleep requests are
 * compared once at the end. The reference carries its state from call to call, so one Replay
 * serves one run().
 */
#include "reference_replay.h"

#include <cmath>
#include <cstdio>
#include <cstring>
#include <string>

namespace {

constexpr const char* kInputNames[] = {"Gate",      "Rewind",  "File Pos",
                                       "Start Adj", "End Adj", "Pitch"};
constexpr const char* kOutputNames[] = {"Output L", "Output R", "File Pos", "Play Length (ms)"};
// The list pins in the order of ReferenceList.
constexpr const char* kListNames[] = {"Direction", "Repeat", "Use File Loop", "Rewind Mode",
                                      "Gate Mode"};

// Nine significant digits tell any two finite floats apart, and the hexadecimal form shows the
// value without rounding.
std::string exactly(float value) {
  char text[64];
  std::snprintf(text, sizeof text, "%.9g (%a)", static_cast<double>(value),
                static_cast<double>(value));
  return text;
}

// The change in force at `sample`: the last one due by then.
template <typename Change, typename Applies>
const Change* latestAt(const std::vector<Change>& changes, int64_t sample, Applies applies) {
  const Change* latest = nullptr;
  for (const Change& change : changes) {
    // The last match wins, not the greatest atSample, so changes must be listed in time order:
    // with changes at 0 and 100, sample 99 gets the first and sample 100 the second.
    if (applies(change) && change.atSample <= sample) latest = &change;
  }
  return latest;
}

class Replay {
 public:
  Replay(const HostInstance& host, const ReplayScript& script, float hostRate, int32_t blockSize)
      : host_(host), script_(script), reference_(hostRate, blockSize) {
    for (int i = 0; i < 6; ++i) inputs_[i] = host.findPin(kInputNames[i], PIN_INPUT);
    for (int i = 0; i < 4; ++i) outputs_[i] = host.findPin(kOutputNames[i], PIN_OUTPUT);
    for (int i = 0; i < 5; ++i) lists_[i] = host.findPin(kListNames[i], PIN_INPUT);
    filePin_ = host.findPin("Wave File in", PIN_INPUT);
  }

  testing::AssertionResult run() {
    const std::vector<SentEvent>& events = host_.sentEvents();
    size_t next = 0;
    // An event stamped with a call's own clock reaches the reference before that call. Events
    // later than the last call's clock are not delivered.
    for (const ProcessCall& call : host_.processCalls()) {
      while (next < events.size() && events[next].clock <= call.clock) deliver(events[next++]);
      play(call);
    }
    if (sleeps_ != host_.sleepClocks()) {
      ++wrong_;
      if (first_.empty()) first_ = "the sleep requests differ";
    }
    // A replay that compared nothing fails instead of passing for want of mismatches.
    if (compared_ == 0) return testing::AssertionFailure() << "no output sample was compared";
    if (wrong_ == 0) return testing::AssertionSuccess();
    return testing::AssertionFailure()
           << wrong_ << " outputs differ from the reference; " << first_;
  }

 private:
  void deliver(const SentEvent& event) {
    if (event.pin == filePin_) {
      // With no change due yet the reference loads null, which leaves it without a file.
      const auto* change = latestAt(script_.files, event.clock, [](const auto&) { return true; });
      reference_.load(change != nullptr ? change->file : nullptr, event.status);
      return;
    }
    for (int i = 0; i < 5; ++i) {
      if (event.pin != lists_[i]) continue;
      const auto* change =
          latestAt(script_.lists, event.clock, [&](const auto& c) { return c.pin == event.pin; });
      // The value must be set before pinStatus(), which reads Direction and Repeat as they then
      // stand.
      if (change != nullptr) {
        reference_.setList(static_cast<ReferenceList>(i), static_cast<int16_t>(change->item));
      }
    }
    reference_.pinStatus(event.pin, event.status);
  }

  void play(const ProcessCall& call) {
    reference_.beginCall();
    for (int64_t n = call.clock; n < call.clock + call.sampleCount; ++n) {
      ReferenceInputs in;
      float* fields[] = {&in.gate, &in.rewind, &in.filePos, &in.startAdj, &in.endAdj, &in.pitch};
      for (int i = 0; i < 6; ++i) {
        *fields[i] = host_.pins()[static_cast<size_t>(inputs_[i])].signal.at(n);
      }
      const ReferenceOutputs out = reference_.step(in);
      // The step has already moved the reference on; only the comparison is skipped, until a load
      // makes it exact again.
      if (!reference_.exact()) continue;
      const float expected[] = {out.left, out.right, out.filePos, out.playLength};
      for (int i = 0; i < 4; ++i) check(i, n, expected[i]);
      ++compared_;
    }
    if (reference_.endCall()) sleeps_.push_back(call.clock);
  }

  void check(int output, int64_t n, float expected) {
    const std::vector<float>& rendered = host_.output(outputs_[output]);
    // A sample the host never rendered counts as NaN, so it differs from every number.
    const float actual =
        static_cast<size_t>(n) < rendered.size() ? rendered[static_cast<size_t>(n)] : NAN;
    if (sameOutput(actual, expected)) return;
    // Counts outputs, not samples: one sample can add up to four.
    if (wrong_++ == 0) {
      first_ = std::string("the first at sample ") + std::to_string(n) + " of " +
               kOutputNames[output] + ": " + exactly(actual) + " where the reference gives " +
               exactly(expected);
    }
  }

  const HostInstance& host_;
  const ReplayScript& script_;
  ReferencePlayer reference_;
  int32_t inputs_[6] = {};
  int32_t outputs_[4] = {};
  int32_t lists_[5] = {};
  int32_t filePin_ = -1;
  std::vector<int64_t> sleeps_;
  int64_t wrong_ = 0;
  int64_t compared_ = 0;
  std::string first_;
};

}  // namespace

// Bits are compared, so 0.0 and -0.0 differ, but two NaNs match whatever their payloads.
bool sameOutput(float module, float reference) {
  if (std::isnan(module) && std::isnan(reference)) return true;
  return std::memcmp(&module, &reference, sizeof module) == 0;
}

testing::AssertionResult matchesReference(const HostInstance& host, const ReplayScript& script,
                                          float hostRate, int32_t blockSize) {
  return Replay(host, script, hostRate, blockSize).run();
}
