#include "input_timeline.h"

#include <algorithm>
#include <cmath>

namespace {

// A change of value at one sample, with or without a ramp leading up to it.
struct Breakpoint {
  int64_t sample;
  double volts;
  bool ramp;
};

double endOf(const TimelinePoint& point) { return point.time + point.length; }

int64_t sampleAt(double time, double sampleRate) {
  return static_cast<int64_t>(std::llround(time * sampleRate));
}

std::vector<Breakpoint> breakpoints(const std::vector<TimelinePoint>& points, double sampleRate,
                                    double restingVolts) {
  std::vector<Breakpoint> found;
  double held = restingVolts;
  for (const TimelinePoint& point : points) {
    const int64_t at = sampleAt(point.time, sampleRate);
    found.push_back({at, point.volts, point.kind == TimelinePoint::Ramp});
    if (point.kind == TimelinePoint::Pulse) {
      // However short, a pulse lasts a sample, or the module would never see it.
      found.push_back({std::max(at + 1, sampleAt(endOf(point), sampleRate)), held, false});
    } else {
      held = point.volts;
    }
  }
  return found;
}

}  // namespace

bool InputTimeline::append(const TimelinePoint& point) {
  const double earliest = points_.empty() ? 0.0 : endOf(points_.back());
  if (!(point.time >= earliest)) return false;
  points_.push_back(point);
  return true;
}

double InputTimeline::endTime() const { return points_.empty() ? 0.0 : endOf(points_.back()); }

std::vector<float> InputTimeline::samples(double sampleRate, float restingSignal) const {
  const double restingVolts = restingSignal * 10.0;
  std::vector<float> signal;
  double value = restingVolts;
  for (const Breakpoint& change : breakpoints(points_, sampleRate, restingVolts)) {
    const auto from = static_cast<int64_t>(signal.size());
    const int64_t span = change.sample - from;
    for (int64_t i = 0; i < span; ++i) {
      const double volts = change.ramp ? value + (change.volts - value) * i / span : value;
      signal.push_back(static_cast<float>(volts / 10.0));
    }
    value = change.volts;
  }
  signal.push_back(static_cast<float>(value / 10.0));
  return signal;
}
