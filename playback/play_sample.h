// A sample that takes every step, in order: the one body of the play loops' per-sample path
// (sample_loop.h) and of the model of play without frames (play_model.h). They differ in the
// file a sample plays from. The loops' window fetches frames; the model's file fetches none
// and answers only whether the position lies in the file. A File has
//   Fetched fetch(double position, bool forward, float& left, float& right)
//   int32_t frameCount
// Repeat Off and On differ in the play test, around the fetch and in the silent sample.
#pragma once

#include <cstdint>

#include "block_buffers.h"
#include "pitch_table.h"
#include "play_rules.h"
#include "play_steps.h"

namespace playback {

// The six inputs of one sample, in signal units.
struct SampleInputs {
  float gate;
  float rewind;
  float filePos;
  float startAdj;
  float endAdj;
  float pitch;
};

inline SampleInputs inputsAt(const BlockBuffers& b, int32_t i) {
  return {b.gate[i], b.rewind[i], b.filePos[i], b.startAdj[i], b.endAdj[i], b.pitch[i]};
}

template <bool kRepeat, typename File>
inline void playSample(PlayState& s, const PlaySettings& f, float pitch, float filePos, File& file,
                       float& left, float& right) {
  const RepeatRange range = repeatRange(s, f);
  if constexpr (kRepeat) wrapIntoRange(f, range, filePos, s.playPos);
  lookupPitch(s, f, pitch, pitchTable());
  countFetch(s, file.fetch(s.playPos, s.increment > 0.0f, left, right));
  if constexpr (kRepeat) applySeamGain(static_cast<float>(s.playPos), range, left, right);
  s.playPos += s.increment;
}

template <bool kRepeat>
inline void silentSample(PlayState& s, const PlaySettings& f, float filePos, int32_t frameCount,
                         float& left, float& right) {
  if (filePos != s.prevFilePos) {
    // Repeat maps File Pos through lastFrame, plain play through the frame count, which a
    // failed refill may have lowered; taken wide, so no count can overflow.
    const float span = kRepeat ? f.lastFrame : static_cast<float>(int64_t{frameCount} - 1);
    s.playPos = span * filePos;
    s.prevFilePos = filePos;
  }
  if (!kRepeat) s.playing = false;  // under Repeat one trigger plays on until the gate stops it
  left = 0.0f;
  right = 0.0f;
  countSilent(s);
}

// Every step, in order, for one sample into left and right; answers whether it played. A
// sample produced a frame of the file where it leaves idleCount at 0.
template <bool kRepeat, typename File>
inline bool takeSample(PlayState& s, const PlaySettings& f, const SampleInputs& in, File& file,
                       float& left, float& right) {
  takeRange(s, f, in.startAdj, in.endAdj);
  takeRewind(s, f, in.rewind, in.filePos);
  takeGate(s, f, in.gate);
  const bool played = plays<kRepeat>(s, in.filePos);
  if (played) {
    playSample<kRepeat>(s, f, in.pitch, in.filePos, file, left, right);
  } else {
    silentSample<kRepeat>(s, f, in.filePos, file.frameCount, left, right);
  }
  return played;
}

}  // namespace playback
