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

 private:
  int32_t standing_ = 0;  // a one-off stands as stopped once it is sent
};

struct StatusChange {
  int64_t sample;
  int32_t status;
};

inline bool operator==(const StatusChange& a, const StatusChange& b) {
  return a.sample == b.sample && a.status == b.status;
}

// Every status a host would send for the first length samples of a signal.
std::vector<StatusChange> deriveStatusChanges(const InputSignal& signal, int64_t length);
