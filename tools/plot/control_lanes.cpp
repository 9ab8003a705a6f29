#include "control_lanes.h"

#include <algorithm>

namespace {

// The inputs a lane is drawn for, and the volts each rests at before its timeline's first
// point, as the module's pins give them.
struct ControlPin {
  const char* pin;
  float restingVolts;
};
constexpr ControlPin kControlPins[] = {{"Gate", 0.0f},     {"Rewind", 0.0f},    {"Pitch", 5.0f},
                                       {"File Pos", 0.0f}, {"Start Adj", 0.0f}, {"End Adj", 10.0f}};
constexpr float kVoltsPerSignal = 10.0f;

}  // namespace

ControlLanes::ControlLanes(const std::map<std::string, InputTimeline>& inputs, double sampleRate,
                           int64_t totalSamples, int columns) {
  for (const ControlPin& control : kControlPins) {
    const auto found = inputs.find(control.pin);
    if (found == inputs.end()) continue;
    InputSignal signal(control.restingVolts / kVoltsPerSignal);
    found->second.feed(signal, sampleRate);
    inputs_.push_back({control.pin, std::move(signal), EnvelopeBuilder(totalSamples, columns)});
  }
}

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
    for (const ColumnRange& column : lane.volts) {
      lane.low = std::min(lane.low, static_cast<double>(column.low));
      lane.high = std::max(lane.high, static_cast<double>(column.high));
    }
    lanes.push_back(std::move(lane));
  }
  return lanes;
}
