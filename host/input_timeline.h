// A value over time for one audio input: points in seconds where it steps, ramps or
// pulses, in volts, and the per-sample signal a host feeds the pin from them.
#pragma once

#include <cstdint>
#include <vector>

#include "input_signal.h"

struct TimelinePoint {
  enum Kind { Step, Ramp, Pulse };
  Kind kind = Step;
  double time = 0.0;    // seconds
  double length = 0.0;  // seconds, pulses only: the value before comes back after it
  double volts = 0.0;
};

class InputTimeline {
 public:
  // False, and the timeline unchanged, for a point that starts before 0 or before the
  // point ahead of it ends.
  bool append(const TimelinePoint& point);

  const std::vector<TimelinePoint>& points() const { return points_; }
  // Where the last point, or the end of the last pulse, lies.
  double endTime() const;

  // The timeline at a sample rate, as runs from sample 0 on; the pin's resting signal
  // holds before the first point, and a ramp that comes first starts from it.
  void feed(InputSignal& signal, double sampleRate) const;
  // The same as signal values (volts / 10), up to and including the last change: a host
  // holds the last value beyond it.
  std::vector<float> samples(double sampleRate, float restingSignal) const;

 private:
  std::vector<TimelinePoint> points_;
};
