/*
 * Answers what an input is worth at a sample, from stored samples or from runs, whichever was set
 * last. A single lookup that lands on a constant stretch records its bounds, so the inline at()
 * can answer the samples after it alone. Block fills read the data directly and leave that record
 * as it is, but share the index of the run last found. Const calls write this shared state, so one
 * object can't be read from two threads at once without a lock.
 */
#include "input_signal.h"

#include <algorithm>
#include <limits>

float signalOf(double volts) { return static_cast<float>(volts / 10.0); }

namespace {

constexpr int64_t kEver = std::numeric_limits<int64_t>::max();

bool contains(const SignalRun& run, int64_t sample) {
  return sample >= run.from && sample - run.from < run.span;
}

// One expression for a run's sample, whether asked alone or in a block, so both agree.
float valueIn(const SignalRun& run, int64_t sample) {
  if (!run.ramp) return signalOf(run.volts);
  const int64_t i = sample - run.from;
  // From 0 toward 10 volts over a span of 4 gives 0, 0.25, 0.5, 0.75; the target itself comes only
  // from what follows the run.
  return signalOf(run.volts + (run.target - run.volts) * i / run.span);
}

// One value into count floats, eight at a time: a loop the compiler writes as vector stores
// at -O2, where std::fill stays a float at a time. Most inputs hold one value throughout.
void hold(float* out, int64_t count, float value) {
  int64_t i = 0;
  for (; i + 8 <= count; i += 8) {
    for (int k = 0; k < 8; ++k) out[i + k] = value;
  }
  for (; i < count; ++i) out[i] = value;
}

}  // namespace

void InputSignal::setSamples(std::vector<float> samples) {
  samples_ = std::move(samples);
  runs_.clear();
  hasRuns_ = false;
  // Empties the remembered stretch, or at() would go on answering from the old signal.
  heldEnd_ = heldFrom_;
}

void InputSignal::setRuns(std::vector<SignalRun> runs, double heldVolts) {
  samples_.clear();
  runs_ = std::move(runs);
  hasRuns_ = true;
  held_ = signalOf(heldVolts);
  // An index left from a longer list could lie past the end of the new one.
  run_ = 0;
  heldEnd_ = heldFrom_;
}

float InputSignal::holding(int64_t from, int64_t end, float value) const {
  heldFrom_ = from;
  heldEnd_ = end;
  heldValue_ = value;
  return value;
}

float InputSignal::lookUp(int64_t sample) const {
  if (sample < 0) return holding(std::numeric_limits<int64_t>::min(), 0, resting_);
  if (hasRuns_) return fromRuns(sample);
  if (samples_.empty()) return holding(0, kEver, resting_);
  const auto stored = static_cast<int64_t>(samples_.size());
  if (sample >= stored) return holding(stored, kEver, samples_.back());
  return samples_[static_cast<size_t>(sample)];
}

// The run that holds a sample before the runs' end.
size_t InputSignal::runHolding(int64_t sample) const {
  if (!contains(runs_[run_], sample)) {
    // Needs runs in order, without gaps, from sample 0. With starts 0, 100 and 250, sample 120
    // finds the third, and one back is its run.
    const auto after =
        std::upper_bound(runs_.begin(), runs_.end(), sample,
                         [](int64_t at, const SignalRun& run) { return at < run.from; });
    run_ = static_cast<size_t>(after - runs_.begin()) - 1;
  }
  return run_;
}

float InputSignal::fromRuns(int64_t sample) const {
  const int64_t runsEnd = runs_.empty() ? 0 : runs_.back().from + runs_.back().span;
  if (sample >= runsEnd) return holding(runsEnd, kEver, held_);
  const SignalRun& run = runs_[runHolding(sample)];
  if (!run.ramp) return holding(run.from, run.from + run.span, valueIn(run, sample));
  return valueIn(run, sample);
}

void InputSignal::fill(int64_t from, int32_t count, float* out) const {
  const int64_t end = from + count;
  if (!hasRuns_) {
    const auto stored = static_cast<int64_t>(samples_.size());
    // With 100 stored, from 90 and count 64, 10 are copied and 54 hold the last sample; past the
    // end, none are copied.
    const int64_t copied = std::clamp<int64_t>(stored - from, 0, count);
    if (copied > 0) std::copy_n(samples_.begin() + from, copied, out);
    hold(out + copied, count - copied, samples_.empty() ? resting_ : samples_.back());
    return;
  }
  const int64_t runsEnd = runs_.empty() ? 0 : runs_.back().from + runs_.back().span;
  int64_t t = from;
  // Stops at the runs' end because runHolding has no answer beyond it.
  while (t < std::min(end, runsEnd)) {
    const SignalRun& run = runs_[runHolding(t)];
    const int64_t stop = std::min(end, run.from + run.span);
    if (run.ramp) {
      for (; t < stop; ++t) out[t - from] = valueIn(run, t);
    } else {
      hold(out + (t - from), stop - t, signalOf(run.volts));
      t = stop;
    }
  }
  hold(out + (t - from), end - t, held_);
}
