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

// What a host feeds for `volts`: a tenth of them, in signal units.
float signalOf(double volts);

class InputSignal {
 public:
  explicit InputSignal(float resting = 0.0f) : resting_(resting) {}

  void setSamples(std::vector<float> samples);
  // Runs from sample 0 on, `heldVolts` after the last of them; a signal this way costs
  // no memory for its length, however long the render.
  void setRuns(std::vector<SignalRun> runs, double heldVolts);
  float resting() const { return resting_; }

  // Asked mostly in order, where most stretches hold one value: the stretch last found to
  // hold answers without a search.
  float at(int64_t sample) const {
    return sample >= heldFrom_ && sample < heldEnd_ ? heldValue_ : lookUp(sample);
  }
  // Samples from..from+count-1 (from at least 0) into out, each as at() gives it: a run
  // that holds is written without working out each sample.
  void fill(int64_t from, int32_t count, float* out) const;

 private:
  float lookUp(int64_t sample) const;
  float fromRuns(int64_t sample) const;
  float holding(int64_t from, int64_t end, float value) const;
  size_t runHolding(int64_t sample) const;

  float resting_;
  std::vector<float> samples_;
  std::vector<SignalRun> runs_;
  bool hasRuns_ = false;
  float held_ = 0.0f;
  mutable size_t run_ = 0;  // where the last sample was found; samples are mostly asked in order
  // The stretch [heldFrom_, heldEnd_) last found to hold heldValue_; empty before one is.
  mutable int64_t heldFrom_ = 0;
  mutable int64_t heldEnd_ = 0;
  mutable float heldValue_ = 0.0f;
};
