// The one body of processPlay and processRepeat. They differ in the play test, in what a
// playing sample does around the fetch, and in the silent sample; the rest is shared.
#pragma once

#include "play_steps.h"
#include "playback_module.h"
#include "sample_window.h"

template <bool kRepeat>
inline void PlaybackModule::playSample(playback::BlockState& s, float pitch, float filePos,
                                       float& left, float& right) {
  if constexpr (kRepeat) {
    const playback::RepeatRange range = playback::repeatRange(s);
    playback::wrapIntoRange(s, range, filePos);
    playback::lookupPitch(s, pitch, pitchTable);
    fetchAt(s.playPos, s.increment > 0.0f, left, right);
    playback::applySeamGain(static_cast<float>(s.playPos), range, left, right);
  } else {
    playback::lookupPitch(s, pitch, pitchTable);
    fetchAt(s.playPos, s.increment > 0.0f, left, right);
  }
  s.playPos += s.increment;
}

template <bool kRepeat>
inline void PlaybackModule::silentSample(playback::BlockState& s, float filePos, float& left,
                                         float& right) {
  if (filePos != s.prevFilePos) {
    // Repeat maps File Pos through lastFrame, plain play through the frame count, which a
    // failed refill may have lowered; taken wide, so no count can overflow.
    const float span = kRepeat ? s.lastFrame : static_cast<float>(int64_t{frameCount} - 1);
    s.playPos = span * filePos;
    s.prevFilePos = filePos;
  }
  if (!kRepeat) s.playing = false;  // under Repeat one trigger plays on until the gate stops it
  left = 0.0f;
  right = 0.0f;
  countIdleSample();
  // Once installed, the idle entry stays; the test spares a call on every later sample.
  if (idleCount > idleLimit && processFunction.entry != &processIdleEntry) {
    setProcessFunction(&processIdleEntry);
  }
}

template <bool kRepeat>
void PlaybackModule::playBlock(int32_t startOffset, int32_t sampleCount) {
  // A negative offset would address memory before the host's buffers.
  if (sampleCount <= 0 || startOffset < 0 || !buffersConnected()) return;
  const float* const gate = gateIn + startOffset;
  const float* const rewind = rewindIn + startOffset;
  const float* const filePos = filePosIn + startOffset;
  const float* const startAdj = startAdjIn + startOffset;
  const float* const endAdj = endAdjIn + startOffset;
  const float* const pitch = pitchIn + startOffset;
  float* const left = outLeft + startOffset;
  float* const right = outRight + startOffset;
  float* const posOut = filePosOut + startOffset;
  float* const lengthOut = playLengthOut + startOffset;

  playback::BlockState s{lastFrame,  rateRatio,  hostRate,    loopStart,   loopEnd,
                         rewindMode, direction,  gateMode,    useFileLoop, playPos,
                         startPos,   endPos,     playLength,  lengthScale, increment,
                         prevRewind, prevGate,   prevFilePos, prevPitch,   playing};
  for (int32_t i = 0; i < sampleCount; ++i) {
    playback::takeRange(s, startAdj[i], endAdj[i]);
    playback::takeRewind(s, rewind[i], filePos[i]);
    playback::takeGate(s, gate[i]);
    const bool inRange = kRepeat || (s.startPos <= s.playPos && s.playPos <= s.endPos);
    if (s.playing && filePos[i] == s.prevFilePos && inRange) {
      playSample<kRepeat>(s, pitch[i], filePos[i], left[i], right[i]);
    } else {
      silentSample<kRepeat>(s, filePos[i], left[i], right[i]);
    }
    posOut[i] = static_cast<float>(posScale * s.playPos);
    lengthOut[i] = s.playLength;
  }

  playPos = s.playPos;
  startPos = s.startPos;
  endPos = s.endPos;
  playLength = s.playLength;
  lengthScale = s.lengthScale;
  increment = s.increment;
  prevRewind = s.prevRewind;
  prevGate = s.prevGate;
  prevFilePos = s.prevFilePos;
  prevPitch = s.prevPitch;
  playing = s.playing;
}
