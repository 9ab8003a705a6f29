// Play with repeat: wraps at the ends of the adjusted range or of the file's own loop.
#include "fp_control.h"
#include "sample_loop.h"

void PlaybackModule::processRepeat(int32_t startOffset, int32_t sampleCount) {
  const platform::TruncatingScope truncating;
  playBlock<true>(startOffset, sampleCount);
}
