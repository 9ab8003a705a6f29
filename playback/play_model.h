// The module's play without the file's frames, for the render tool: how long play sounds,
// where the range lies and which Pitch the table takes. Each sample takes the very steps the
// play loops take (play_sample.h), in their order and under their rounding, from a file that
// holds no frames and answers only whether a position lies in it.
#pragma once

#include <cstdint>

#include "block_buffers.h"
#include "load_steps.h"
#include "play_sample.h"
#include "play_state.h"

namespace playback {

class PlayModel {
 public:
  // Play as a load of `file` leaves it in an instance opened at `hostRate` whose list pins
  // hold the list fields of `lists`; the load's arithmetic runs under the caller's
  // floating-point state, as a load runs under the host's.
  PlayModel(const PlaySettings& lists, float hostRate, const LoadedFile& file);

  // Plays `count` samples whose inputs are in the six input buffers of `inputs` (the outputs
  // are not written); answers the last of them that produced a frame of the file, or -1.
  int32_t play(const BlockBuffers& inputs, int32_t count);
  // Plays samples whose inputs are all `held` for as long as each produces a frame, at most
  // `most` of them; answers how many did. The first that does not is played too.
  int64_t playWhileSounding(const SampleInputs& held, int64_t most);

  // Samples that take play, at the step in force, from `position` up to the repeat range
  // where it lies ahead and through it once, the last counted; a range of one frame at most
  // counts as the whole file.
  int64_t repeatPass(double position) const;
  // Samples that take play through the whole file at the step in force, the last counted.
  int64_t filePass() const;

  const PlayState& state() const { return state_; }
  const PlaySettings& settings() const { return settings_; }

 private:
  PlayState state_;
  PlaySettings settings_;
  int32_t frames_;
};

// The gate open, no rewind and no move, the range the whole file, the recorded pitch.
constexpr SampleInputs kWholeFileInputs{1.0f, 0.0f, 0.0f, 0.0f, 1.0f, kRecordedPitch};

// The samples one pass through the whole file plays at a host's rate without Repeat,
// forward from the first frame to the last with kWholeFileInputs held.
int64_t wholeFilePass(const LoadedFile& file, float hostRate);

// The play range, in frames, that Start Adj and End Adj give on a sample in a file of
// `frames` frames. It is empty where start lies above end.
struct PlayRange {
  float start;
  float end;
};
PlayRange playRange(int32_t frames, float startAdj, float endAdj);

// Whether a Pitch, in signal units, sets the step; one the table does not reach keeps the
// step there was.
bool looksUpPitch(float pitch);

// The lowest Pitch, in signal units, past the table's last entry: a lookup takes the values
// just under it and none from it up.
constexpr float kPitchPastTable =
    static_cast<float>(kPitchTableSize - 1) / static_cast<float>(kPitchStepsPerUnit) - 1.0f;

}  // namespace playback
