#include "input_signal.h"

#include <algorithm>

namespace {

float signalOf(double volts) { return static_cast<float>(volts / 10.0); }

bool contains(const SignalRun& run, int64_t sample) {
  return sample >= run.from && sample - run.from < run.span;
}

}  // namespace

void InputSignal::setSamples(std::vector<float> samples) {
  samples_ = std::move(samples);
  runs_.clear();
  hasRuns_ = false;
}

void InputSignal::setRuns(std::vector<SignalRun> runs, double heldVolts) {
  samples_.clear();
  runs_ = std::move(runs);
  hasRuns_ = true;
  held_ = signalOf(heldVolts);
  run_ = 0;
}

float InputSignal::at(int64_t sample) const {
  if (sample < 0) return resting_;
  if (hasRuns_) return fromRuns(sample);
  if (samples_.empty()) return resting_;
  if (sample >= static_cast<int64_t>(samples_.size())) return samples_.back();
  return samples_[static_cast<size_t>(sample)];
}

float InputSignal::fromRuns(int64_t sample) const {
  if (runs_.empty() || sample >= runs_.back().from + runs_.back().span) return held_;
  if (!contains(runs_[run_], sample)) {
    const auto after =
        std::upper_bound(runs_.begin(), runs_.end(), sample,
                         [](int64_t at, const SignalRun& run) { return at < run.from; });
    run_ = static_cast<size_t>(after - runs_.begin()) - 1;
  }
  const SignalRun& run = runs_[run_];
  if (!run.ramp) return signalOf(run.volts);
  const int64_t i = sample - run.from;
  return signalOf(run.volts + (run.target - run.volts) * i / run.span);
}
