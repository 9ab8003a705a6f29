/*
 * Replays each control timeline through its own InputSignal while the render runs, and folds the
 * values, turned into volts, into one range per plot column. The constructor pairs every input
 * that has a timeline with a signal and an envelope; add() feeds them block by block, and lanes()
 * reads out the result.
 */
#include "control_lanes.h"

#include <algorithm>

#include "pin_options.h"

namespace {

// The inputs a lane is drawn for, in the order the module lists its pins; each rests at the
// module's own default before its timeline's first point.
constexpr const char* kControlPins[] = {"Gate",     "Rewind",    "Pitch",
                                        "File Pos", "Start Adj", "End Adj"};
constexpr float kVoltsPerSignal = 10.0f;

}  // namespace

ControlLanes::ControlLanes(const std::map<std::string, InputTimeline>& inputs, double sampleRate,
                           int64_t totalSamples, int columns) {
  for (const char* pin : kControlPins) {
    const auto found = inputs.find(pin);
    if (found == inputs.end()) continue;
    InputSignal signal(restingSignal(pin));
    found->second.feed(signal, sampleRate);
    inputs_.push_back({pin, std::move(signal), EnvelopeBuilder(totalSamples, columns)});
  }
}

// The signal is read at `first`, but the envelope counts samples by itself, so blocks must come in
// order, without gaps or repeats.
void ControlLanes::add(int64_t first, int32_t length) {
  block_.resize(static_cast<size_t>(std::max(length, 0)));
  for (Input& input : inputs_) {
    input.signal.fill(first, length, block_.data());
    for (float& value : block_) value *= kVoltsPerSignal;
    input.columns.add(block_.data(), block_.size());
  }
}

std::vector<ControlLane> ControlLanes::lanes() const {
  std::vector<ControlLane> lanes;
  for (const Input& input : inputs_) {
    ControlLane lane{input.pin, input.columns.ranges()};
    // The axis starts as 0 to 10 V and only widens: values from -2 to 12 V stretch it to fit,
    // values from 1 to 5 V leave it alone.
    for (const ColumnRange& column : lane.volts) {
      lane.low = std::min(lane.low, static_cast<double>(column.low));
      lane.high = std::max(lane.high, static_cast<double>(column.high));
    }
    lanes.push_back(std::move(lane));
  }
  return lanes;
}
