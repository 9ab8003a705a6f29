// The control inputs a render feeds the module, gathered column by column as it runs, for
// lanes above the output's waveform: a reader sees the Gate that stopped play, the Rewind
// that sent it back and the Pitch that sped it up at the time they did.
#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "envelope.h"
#include "input_signal.h"
#include "input_timeline.h"

// One input's lane: the lowest and highest volts under each column, on an axis from `low`
// to `high` volts that holds 0 to 10 V and every value the input takes.
struct ControlLane {
  std::string pin;
  std::vector<ColumnRange> volts;
  double low = 0.0;
  double high = 10.0;
};

class ControlLanes {
 public:
  // A lane for each input that `inputs` holds (pin name -> timeline, as the options set
  // them), in the order the module lists its pins; other names are left out.
  ControlLanes(const std::map<std::string, InputTimeline>& inputs, double sampleRate,
               int64_t totalSamples, int columns);

  // Takes in samples first..first+length-1 of every input, as the host fed them.
  void add(int64_t first, int32_t length);
  std::vector<ControlLane> lanes() const;

 private:
  struct Input {
    std::string pin;
    InputSignal signal;
    EnvelopeBuilder columns;
  };
  std::vector<Input> inputs_;
  std::vector<float> block_;
};
