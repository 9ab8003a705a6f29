// The per-sample values a host feeds one audio input: the pin's resting value before
// sample 0, then either a whole array of samples or runs that hold or ramp, and the
// last value held once they end.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

// A stretch of an input in volts: `volts` from sample `from` on, or a ramp from `volts`
// toward `target` that would reach it `span` samples later. Runs follow one another.
struct SignalRun {
  int64_t from;
  int64_t span;
  double volts;
  double target;
  bool ramp;
};

class InputSignal {
 public:
  explicit InputSignal(float resting = 0.0f) : resting_(resting) {}

  void setSamples(std::vector<float> samples);
  // Runs from sample 0 on, `heldVolts` after the last of them; a signal this way costs
  // no memory for its length, however long the render.
  void setRuns(std::vector<SignalRun> runs, double heldVolts);
  float resting() const { return resting_; }

  float at(int64_t sample) const;
  // Samples from..from+count-1 (from at least 0) into out, each as at() gives it: a run
  // that holds is written without working out each sample.
  void fill(int64_t from, int32_t count, float* out) const;

 private:
  float fromRuns(int64_t sample) const;
  size_t runHolding(int64_t sample) const;

  float resting_;
  std::vector<float> samples_;
  std::vector<SignalRun> runs_;
  bool hasRuns_ = false;
  float held_ = 0.0f;
  mutable size_t run_ = 0;  // where the last sample was found; samples are mostly asked in order
};
