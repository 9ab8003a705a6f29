// What the play loops work on besides the window and the host's buffers. Each block takes
// the state whole into a local and puts it back once at the end: stores into the host's
// float buffers could otherwise alias these floats and force a reload on every sample.
#pragma once

#include <cstdint>

// What one sample carries to the next.
struct PlayState {
  float startPos = 0.0f;  // the play range in frames, recomputed every sample
  float endPos = 1.0f;
  float playLength = 0.0f;   // the Play Length output, in signal units
  float lengthScale = 0.0f;  // signal units of Play Length per frame of the range
  float prevRewind = 0.0f;
  double playPos = 0.0;  // in frames, fractional
  float prevGate = 0.0f;
  bool playing = false;
  float prevFilePos = 0.0f;  // the File Pos last taken over
  float prevPitch = 0.5f;    // the Pitch of the last lookup
  float increment = 1.0f;    // signed step per output sample; negative plays backward
  int32_t idleCount = 0;     // silent output samples since a frame was last produced
};

// What the loops read and never change: the list choices, which the host writes through
// the pins' addresses, and what open and the file load set.
struct PlaySettings {
  int16_t rewindMode = 0;
  int16_t direction = 0;
  int16_t gateMode = 0;
  int16_t useFileLoop = 0;
  int16_t repeat = 1;
  float lastFrame = 0.0f;  // index of the file's last frame, 0 below two frames
  float loopStart = 0.0f;  // the file's first sample loop, in frames
  float loopEnd = 0.0f;
  float rateRatio = 1.0f;  // file rate / host rate
  float hostRate = 44100.0f;
};
