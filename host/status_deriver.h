// The stream status a host reports for an input, derived from its samples.
//
// A value that changes on two samples in a row streams (STREAM_RUN from the first
// change until the first sample that holds, which goes back to STREAM_STOP); a value
// that changes on one sample only is a STREAM_ONE_OFF there. Changes are exact
// comparisons with the sample before, as the module itself makes them.
#pragma once

#include <cstdint>
#include <optional>
#include <vector>

#include "input_signal.h"

class StatusDeriver {
 public:
  // The status to send at the current sample, or nothing when the pin's status stands.
  std::optional<int32_t> step(float previous, float current, float next);
  // The same over a block, telling sent(offset, status) of each status in order; before
  // and after are the samples either side of it.
  template <class Sent>
  void block(float before, const float* samples, int32_t count, float after, Sent&& sent);

 private:
  // Only a change while stopped or a hold while running can send a status, so what lies
  // between them is passed over by comparison alone: the first such offset, or count.
  int32_t nextDeparture(float before, const float* samples, int32_t from, int32_t count) const;

  int32_t standing_ = 0;  // a one-off stands as stopped once it is sent
};

template <class Sent>
void StatusDeriver::block(float before, const float* samples, int32_t count, float after,
                          Sent&& sent) {
  for (int32_t i = nextDeparture(before, samples, 0, count); i < count;
       i = nextDeparture(before, samples, i + 1, count)) {
    const float previous = i == 0 ? before : samples[i - 1];
    const float next = i + 1 < count ? samples[i + 1] : after;
    if (auto status = step(previous, samples[i], next)) sent(i, *status);
  }
}

struct StatusChange {
  int64_t sample;
  int32_t status;
};

inline bool operator==(const StatusChange& a, const StatusChange& b) {
  return a.sample == b.sample && a.status == b.status;
}

// Every status a host would send for the first length samples of a signal.
std::vector<StatusChange> deriveStatusChanges(const InputSignal& signal, int64_t length);
