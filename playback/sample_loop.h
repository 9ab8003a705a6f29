// The one body of processPlay and processRepeat, sample by sample (play_sample.h), with the
// window as the file it plays from. After a sample that played, the samples whose inputs
// repeat it go to the steady play (steady_play.h).
#pragma once

#include "fp_control.h"
#include "play_sample.h"
#include "playback_module.h"
#include "steady_play.h"

// Every step, in order, for sample i (play_sample.h), then the hand-over to the idle entry
// after a silence long enough, and the outputs; answers whether the sample played.
template <bool kRepeat>
inline bool PlaybackModule::takeSample(PlayState& s, const PlaySettings& f,
                                       const playback::BlockBuffers& b, int32_t i) {
  const bool plays =
      playback::takeSample<kRepeat>(s, f, playback::inputsAt(b, i), window, b.left[i], b.right[i]);
  // Once installed, the idle entry stays; the test spares a call on every later sample.
  if (!plays && s.idleCount > idleLimit && processFunction.entry != &processIdleEntry) {
    platform::callingOut();
    setProcessFunction(&processIdleEntry);
  }
  playback::writeOutputs(b, i, window.posScale, s.playPos, s.playLength);
  return plays;
}

template <bool kRepeat>
void PlaybackModule::playBlock(int32_t startOffset, int32_t sampleCount) {
  // A negative offset would address memory before the host's buffers.
  if (sampleCount <= 0 || startOffset < 0 || !buffers.connected()) return;
  const playback::BlockBuffers b = buffers.from(startOffset);
  PlayState s = state;
  const PlaySettings f = settings;
  for (int32_t i = 0; i < sampleCount;) {
    const bool played = takeSample<kRepeat>(s, f, b, i++);
    if (played && i < sampleCount) {
      i = playSteady<kRepeat>(s, f, b, i, playback::steadyUntil(b, i, sampleCount));
    }
  }
  state = s;
}
