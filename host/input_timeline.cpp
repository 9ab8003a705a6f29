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

namespace {

struct Runs {
  std::vector<SignalRun> runs;
  double heldVolts;
};

// A change at or before the end of the runs so far takes effect without a run of its own.
Runs runsOf(const std::vector<TimelinePoint>& points, double sampleRate, double restingVolts) {
  Runs found{{}, restingVolts};
  int64_t end = 0;
  for (const Breakpoint& change : breakpoints(points, sampleRate, restingVolts)) {
    const int64_t span = change.sample - end;
    if (span > 0) found.runs.push_back({end, span, found.heldVolts, change.volts, change.ramp});
    end = std::max(end, change.sample);
    found.heldVolts = change.volts;
  }
  return found;
}

}  // namespace

void InputTimeline::feed(InputSignal& signal, double sampleRate) const {
  Runs found = runsOf(points_, sampleRate, signal.resting() * 10.0);
  signal.setRuns(std::move(found.runs), found.heldVolts);
}

std::vector<float> InputTimeline::samples(double sampleRate, float restingSignal) const {
  Runs found = runsOf(points_, sampleRate, restingSignal * 10.0);
  const int64_t end = found.runs.empty() ? 0 : found.runs.back().from + found.runs.back().span;
  InputSignal signal(restingSignal);
  signal.setRuns(std::move(found.runs), found.heldVolts);
  std::vector<float> values;
  for (int64_t t = 0; t <= end; ++t) values.push_back(signal.at(t));
  return values;
}
