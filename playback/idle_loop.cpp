// While no input streams: go on playing, and let the host put the module to sleep once
// the output has been silent for more than a block plus 1000 samples.
#include "fp_control.h"
#include "play_rules.h"
#include "playback_module.h"

namespace {

constexpr int64_t kSleepMargin = 1000;

}  // namespace

void PlaybackModule::processIdle(int32_t startOffset, int32_t sampleCount) {
  if (!buffers.connected()) return;
  // Chosen on every block, so a change of Repeat is followed without a status change.
  if (playback::repeats(settings)) {
    processRepeat(startOffset, sampleCount);
  } else {
    processPlay(startOffset, sampleCount);
  }
  // The current block size, not the one taken at open; wide, whatever the host gave.
  const int64_t limit = int64_t{getBlockSize()} + kSleepMargin;
  if (state.idleCount <= limit) return;
  state.idleCount = 0;
  // Outside the play loop's scope, yet the host's calls from inside an entry run masked.
  const platform::MaskedScope masked;
  declareOutputs(STREAM_ONE_OFF);
  callHost(HOST_SLEEP);
}
