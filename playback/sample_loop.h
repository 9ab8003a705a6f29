// The one body of processPlay and processRepeat, sample by sample. They differ in the play
// test, in what a playing sample does around the fetch, and in the silent sample; the rest
// is shared. After a sample that played, the samples whose inputs repeat it go to the
// steady play (steady_play.h).
#pragma once

#include "fp_control.h"
#include "play_steps.h"
#include "playback_module.h"
#include "steady_play.h"

template <bool kRepeat>
inline void PlaybackModule::playSample(PlayState& s, const PlaySettings& f, float pitch,
                                       float filePos, float& left, float& right) {
  const playback::RepeatRange range = playback::repeatRange(s, f);
  if constexpr (kRepeat) playback::wrapIntoRange(f, range, filePos, s.playPos);
  playback::lookupPitch(s, f, pitch, pitchTable());
  playback::countFetch(s, window.fetch(s.playPos, s.increment > 0.0f, left, right));
  if constexpr (kRepeat) playback::applySeamGain(static_cast<float>(s.playPos), range, left, right);
  s.playPos += s.increment;
}

template <bool kRepeat>
inline void PlaybackModule::silentSample(PlayState& s, const PlaySettings& f, float filePos,
                                         float& left, float& right) {
  if (filePos != s.prevFilePos) {
    // Repeat maps File Pos through lastFrame, plain play through the frame count, which a
    // failed refill may have lowered; taken wide, so no count can overflow.
    const float span = kRepeat ? f.lastFrame : static_cast<float>(int64_t{window.frameCount} - 1);
    s.playPos = span * filePos;
    s.prevFilePos = filePos;
  }
  if (!kRepeat) s.playing = false;  // under Repeat one trigger plays on until the gate stops it
  left = 0.0f;
  right = 0.0f;
  playback::countSilent(s);
  // Once installed, the idle entry stays; the test spares a call on every later sample.
  if (s.idleCount > idleLimit && processFunction.entry != &processIdleEntry) {
    platform::callingOut();
    setProcessFunction(&processIdleEntry);
  }
}

// Every step, in order, for sample i; answers whether the sample played.
template <bool kRepeat>
inline bool PlaybackModule::takeSample(PlayState& s, const PlaySettings& f,
                                       const playback::BlockBuffers& b, int32_t i) {
  const float filePos = b.filePos[i];
  playback::takeRange(s, f, b.startAdj[i], b.endAdj[i]);
  playback::takeRewind(s, f, b.rewind[i], filePos);
  playback::takeGate(s, f, b.gate[i]);
  const bool plays = playback::plays<kRepeat>(s, filePos);
  if (plays) {
    playSample<kRepeat>(s, f, b.pitch[i], filePos, b.left[i], b.right[i]);
  } else {
    silentSample<kRepeat>(s, f, filePos, b.left[i], b.right[i]);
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
