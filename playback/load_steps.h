// What a file load does to the play state and settings, for the instance's own loads and for
// the model of play without frames (play_model.h), which starts where a load leaves play.
#pragma once

#include <cstdint>

#include "play_rules.h"
#include "play_state.h"

namespace playback {

// What a load reads of the file that opened.
struct LoadedFile {
  int32_t frames;
  int32_t sampleRate;
  int32_t loopStart;  // as the file states its loop; an end of 0 or below states none
  int32_t loopEnd;
};

// The index of the last frame; a file below two frames has none to play toward.
inline float lastFrameOf(int32_t frames) {
  return frames > 1 ? static_cast<float>(frames - 1) : 0.0f;
}

// Every load does this first, whether the file then opens or not: play stops at frame 0, no
// frame is the last, and the next Pitch is looked up afresh, whatever it is.
inline void startLoad(PlayState& s, PlaySettings& f) {
  s.playPos = 0.0;
  s.playing = false;
  f.lastFrame = 0.0f;
  s.prevPitch = 0.0f;
}

// What the file that opened sets: its last frame, the rate ratio that Pitch scales and its
// loop. Play Length's scale carries over from `previousRate`, the rate of the file loaded
// before (0 for none), until the next Pitch lookup sets it.
inline void takeFile(PlayState& s, PlaySettings& f, const LoadedFile& file, int32_t previousRate) {
  f.lastFrame = lastFrameOf(file.frames);
  if (previousRate != file.sampleRate) {
    s.lengthScale =
        static_cast<float>(static_cast<double>(previousRate) / file.sampleRate * s.lengthScale);
  }
  f.rateRatio = 1.0f;
  if (f.hostRate != 0.0f) f.rateRatio = static_cast<float>(file.sampleRate) / f.hostRate;
  f.loopStart = static_cast<float>(file.loopStart);
  f.loopEnd = static_cast<float>(file.loopEnd);
  if (f.loopEnd <= 0.0f) f.loopEnd = f.lastFrame;
}

// Only the sign moves; 0, NaN and unknown directions are left alone.
inline void alignIncrementWithDirection(PlayState& s, const PlaySettings& f) {
  if ((f.direction == kReverse && s.increment > 0.0f) ||
      (f.direction == kForward && s.increment < 0.0f)) {
    s.increment = -s.increment;
  }
}

}  // namespace playback
