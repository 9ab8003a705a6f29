#include "status_deriver.h"

#include <algorithm>
#include <cstring>

#include "module_abi.h"

std::optional<int32_t> StatusDeriver::step(float previous, float current, float next) {
  const bool changes = current != previous;
  int32_t status = STREAM_STOP;
  // For 0, 1, 2, 2 the 1 sends STREAM_RUN, the first 2 sends nothing and the second sends
  // STREAM_STOP; for 0, 1, 1 the first 1 is a one-off.
  if (changes) status = (standing_ == STREAM_RUN || next != current) ? STREAM_RUN : STREAM_ONE_OFF;
  if (status != STREAM_ONE_OFF && status == standing_) return std::nullopt;
  standing_ = status == STREAM_ONE_OFF ? STREAM_STOP : status;
  return status;
}

int32_t StatusDeriver::nextDeparture(float before, const float* samples, int32_t from,
                                     int32_t count) const {
  const bool running = standing_ == STREAM_RUN;
  if (from == 0 && from < count) {
    if ((samples[0] != before) != running) return 0;
    from = 1;
  }
  // A block that holds one value, as most do, is passed over a span at a time, by comparing
  // its bytes with the value the span must hold; where they differ, sample by sample. Equal
  // bits are equal numbers, and nothing equals not-a-number, which is left to the samples.
  constexpr int32_t kSpan = 16;
  int32_t i = from;
  const float held = i < count ? samples[i - 1] : 0.0f;
  if (!running && held == held) {
    float span[kSpan];
    std::fill(span, span + kSpan, held);
    while (i + kSpan <= count && std::memcmp(samples + i, span, sizeof span) == 0) i += kSpan;
  }
  for (; i < count; ++i) {
    if ((samples[i] != samples[i - 1]) != running) return i;
  }
  return count;
}

std::vector<StatusChange> deriveStatusChanges(const InputSignal& signal, int64_t length) {
  std::vector<StatusChange> changes;
  StatusDeriver deriver;
  for (int64_t t = 0; t < length; ++t) {
    // Reads the signal from -1 up to and including length.
    if (auto status = deriver.step(signal.at(t - 1), signal.at(t), signal.at(t + 1))) {
      changes.push_back({t, *status});
    }
  }
  return changes;
}
