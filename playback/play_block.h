// The one body of processPlay and processRepeat. They differ in the play test, in what a
// playing sample does around the fetch, and in the silent sample; the rest is shared.
#pragma once

#include "fp_control.h"
#include "play_steps.h"
#include "playback_module.h"
#include "sample_window.h"
#include "steady_run.h"

template <bool kRepeat>
inline void PlaybackModule::playSample(playback::BlockState& s, float pitch, float filePos,
                                       float& left, float& right) {
  if constexpr (kRepeat) {
    const playback::RepeatRange range = playback::repeatRange(s);
    playback::wrapIntoRange(s, range, filePos, s.playPos);
    playback::lookupPitch(s, pitch, pitchTable());
    fetchAt(s.playPos, s.increment > 0.0f, left, right);
    playback::applySeamGain(static_cast<float>(s.playPos), range, left, right);
  } else {
    playback::lookupPitch(s, pitch, pitchTable());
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
    platform::callingOut();
    setProcessFunction(&processIdleEntry);
  }
}

// Every step, in order, for sample i; answers whether the sample played.
template <bool kRepeat>
inline bool PlaybackModule::takeSample(playback::BlockState& s, const playback::BlockBuffers& b,
                                       int32_t i) {
  const float filePos = b.filePos[i];
  playback::takeRange(s, b.startAdj[i], b.endAdj[i]);
  playback::takeRewind(s, b.rewind[i], filePos);
  playback::takeGate(s, b.gate[i]);
  const bool inRange = kRepeat || (s.startPos <= s.playPos && s.playPos <= s.endPos);
  const bool plays = s.playing && filePos == s.prevFilePos && inRange;
  if (plays) {
    playSample<kRepeat>(s, b.pitch[i], filePos, b.left[i], b.right[i]);
  } else {
    silentSample<kRepeat>(s, filePos, b.left[i], b.right[i]);
  }
  b.posOut[i] = static_cast<float>(posScale * s.playPos);
  b.lengthOut[i] = s.playLength;
  return plays;
}

// Samples [from, end) repeat the inputs of a sample that played: only the position moves,
// so this is the hot path, with the position, the step and the window in registers until
// a fetch leaves the window. Stops where plain play leaves its range; answers where.
template <bool kRepeat>
inline int32_t PlaybackModule::playSteady(playback::BlockState& s, const playback::BlockBuffers& b,
                                          int32_t from, int32_t end) {
  float* const left = b.left;
  float* const right = b.right;
  float* const posOut = b.posOut;
  float* const lengthOut = b.lengthOut;
  double position = s.playPos;
  const double step = s.increment;
  const bool forward = s.increment > 0.0f;
  const double first = s.startPos;
  const double last = s.endPos;
  const float length = s.playLength;
  const playback::RepeatRange range = playback::repeatRange(s);
  playback::WindowView window = playback::windowOf(*this);
  double scale = posScale;
  bool fromWindow = false;  // idleCount is 0 after a frame from the window
  int32_t i = from;
  for (; i < end; ++i) {
    if constexpr (kRepeat) {
      // This sample's File Pos, as takeSample would take it: prevFilePos may be 0 where
      // the input is -0, and the target keeps the sign.
      playback::wrapIntoRange(s, range, b.filePos[i], position);
    } else if (!(first <= position && position <= last)) {
      break;
    }
    if (window.holds(position)) {
      window.fetch(position, left[i], right[i]);
      fromWindow = true;
    } else {
      if (fromWindow) idleCount = 0;
      fromWindow = false;
      fetchOutsideWindow(position, forward, left[i], right[i]);
      window = playback::windowOf(*this);
      scale = posScale;
    }
    if constexpr (kRepeat) {
      playback::applySeamGain(static_cast<float>(position), range, left[i], right[i]);
    }
    position += step;
    posOut[i] = static_cast<float>(scale * position);
    lengthOut[i] = length;
  }
  if (fromWindow) idleCount = 0;
  s.playPos = position;
  return i;
}

template <bool kRepeat>
void PlaybackModule::playBlock(int32_t startOffset, int32_t sampleCount) {
  // A negative offset would address memory before the host's buffers.
  if (sampleCount <= 0 || startOffset < 0 || !buffersConnected()) return;
  const playback::BlockBuffers b{gateIn + startOffset,     rewindIn + startOffset,
                                 filePosIn + startOffset,  startAdjIn + startOffset,
                                 endAdjIn + startOffset,   pitchIn + startOffset,
                                 outLeft + startOffset,    outRight + startOffset,
                                 filePosOut + startOffset, playLengthOut + startOffset};
  playback::BlockState s{lastFrame,  rateRatio, hostRate,    loopStart,   loopEnd,
                         rewindMode, direction, gateMode,    useFileLoop, playPos,
                         startPos,   endPos,    playLength,  lengthScale, increment,
                         prevRewind, prevGate,  prevFilePos, prevPitch,   playing};
  for (int32_t i = 0; i < sampleCount;) {
    const bool played = takeSample<kRepeat>(s, b, i++);
    if (played && i < sampleCount) {
      i = playSteady<kRepeat>(s, b, i, playback::steadyUntil(b, i, sampleCount));
    }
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
