// A value over time for one audio input, as a user writes it on the command line:
// a constant ("5"), or points in seconds that step ("1:10"), ramp ("4~6") or pulse
// ("2+0.01:10", back to the value before after 0.01 s). Values are volts; with
// semitones allowed, "-12st" is an octave below the recorded pitch.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

struct TimelinePoint {
  enum Kind { Step, Ramp, Pulse };
  Kind kind = Step;
  double time = 0.0;    // seconds
  double length = 0.0;  // seconds, pulses only
  double volts = 0.0;
};

class Timeline {
 public:
  // Throws std::invalid_argument with a message fit for the user.
  static Timeline parse(const std::string& text, bool allowSemitones);

  const std::vector<TimelinePoint>& points() const { return points_; }
  // Where the last point, or the end of the last pulse, lies.
  double endTime() const;

  // Signal values (volts / 10) from sample 0 on; the pin's resting signal holds before
  // the first point. The array stops after its last change: a host holds the last value
  // beyond it.
  std::vector<float> samples(double sampleRate, float restingSignal) const;

 private:
  std::vector<TimelinePoint> points_;
};
