// libsamplerate's linear converter as a player: one persistent converter per instance over
// the file's frames already decoded in memory, one block of output per call. It cannot
// play backward, nor wrap inside a block.
#pragma once

#include <samplerate.h>

#include <cstdint>
#include <vector>

#include "play_case.h"

namespace bench {

class SrcLinearPlayer {
 public:
  SrcLinearPlayer() = default;
  ~SrcLinearPlayer();
  SrcLinearPlayer(const SrcLinearPlayer&) = delete;
  SrcLinearPlayer& operator=(const SrcLinearPlayer&) = delete;

  bool start(const PlayCase& c, int32_t instance);
  void process();

 private:
  SRC_STATE* converter_ = nullptr;
  const std::vector<float>* frames_ = nullptr;  // interleaved, shared by all instances
  int32_t channels_ = 2;
  int32_t block_ = 0;
  double ratio_ = 1.0;
  long position_ = 0;
  long inputFrames_ = 0;
  std::vector<float> output_;
};

}  // namespace bench
