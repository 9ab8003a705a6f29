// Play without repeat: stops at the end of the range it plays toward.
#include "fp_control.h"
#include "sample_loop.h"

void PlaybackModule::processPlay(int32_t startOffset, int32_t sampleCount) {
  const platform::TruncatingScope truncating;
  playBlock<false>(startOffset, sampleCount);
}
