// The per-sample values a host feeds one audio input: a whole array from sample 0,
// the pin's resting value before it, and the last sample held once it runs out.
#pragma once

#include <cstdint>
#include <vector>

class InputSignal {
 public:
  explicit InputSignal(float resting = 0.0f) : resting_(resting) {}

  void setSamples(std::vector<float> samples) { samples_ = std::move(samples); }
  float resting() const { return resting_; }

  float at(int64_t sample) const {
    if (sample < 0 || samples_.empty()) return resting_;
    if (sample >= static_cast<int64_t>(samples_.size())) return samples_.back();
    return samples_[static_cast<size_t>(sample)];
  }

 private:
  float resting_;
  std::vector<float> samples_;
};
