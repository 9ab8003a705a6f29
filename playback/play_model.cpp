#include "play_model.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "fp_control.h"
#include "play_rules.h"
#include "sample_window.h"
#include "steady_run.h"

namespace playback {
namespace {

// A file of `frameCount` frames that holds none: a fetch finds a frame where the window's
// would, and gives silence.
struct FramelessFile {
  int32_t frameCount;

  Fetched fetch(double position, bool, float& left, float& right) const {
    left = 0.0f;
    right = 0.0f;
    return insideFile(position, frameCount) ? Fetched::kFrame : Fetched::kOutsideFile;
  }
};

// Whether samples [from, from + count) hold the very bits of sample from - 1 on every input.
// Where they do not, the steady scan finds no run there of that length.
bool holdBitsOfSampleBefore(const BlockBuffers& b, int32_t from, int32_t count) {
  const float* const inputs[] = {b.gate, b.rewind, b.filePos, b.startAdj, b.endAdj, b.pitch};
  const auto bitsOf = [](float value) {
    uint32_t bits;
    std::memcpy(&bits, &value, sizeof bits);
    return bits;
  };
  const auto holds = [&](int32_t k) {
    uint32_t differs = 0;
    for (const float* input : inputs) differs |= bitsOf(input[k]) ^ bitsOf(input[from - 1]);
    return differs == 0;
  };
  // The last first: where inputs move it is the likeliest to differ.
  if (!holds(from + count - 1)) return false;
  for (int32_t k = from; k < from + count - 1; ++k) {
    if (!holds(k)) return false;
  }
  return true;
}

// A steady run shorter than this plays its samples with all their steps, and where inputs
// moved, the samples up to this many on are not looked at for a run: under a slow ramp runs
// of one or two samples come one after another, and looking costs more than the steps.
constexpr int32_t kShortestScannedRun = 4;

// Positions from `p` on, each a step further, counted while they lie in the range and in the
// file, at most `most` of them; forward plain play, under the loops' rounding toward zero.
// A step that lands in the binade it starts from moves the position by the step cut down to
// that binade's grid, the same on every such step. So the positions up to the binade's end,
// the range's end or the file's come in one exact jump, and a step that crosses into the
// next binade is taken as the loops take it. Below 1 the steps are all taken. Answers how
// many positions passed; p becomes the one after the last.
int64_t forwardInJumps(double& p, double step, double endPos, double frames, int64_t most) {
  int64_t passed = 0;
  while (passed < most && p <= endPos && p < frames) {
    int exponent;
    std::frexp(p, &exponent);
    const double top = std::ldexp(1.0, exponent);
    const double grid = std::ldexp(1.0, exponent - 53);  // the spacing of doubles below top
    if (p >= 1.0 && p + step < top) {
      // Every difference and quotient here is exact: both ends lie in the binade.
      const auto units = [&](double to) { return static_cast<int64_t>((to - p) / grid); };
      const auto moved = static_cast<int64_t>(step / grid);
      if (moved == 0) return most;  // a step below the grid leaves the position where it is
      int64_t jumps = (units(top) - 1) / moved;  // each step before it starts below top - step
      if (endPos < top) jumps = std::min(jumps, units(endPos) / moved);
      if (frames < top) jumps = std::min(jumps, (units(frames) - 1) / moved);
      jumps = std::min(jumps, most - passed - 1);
      p += static_cast<double>(jumps * moved) * grid;
      passed += jumps;
    }
    p += step;
    ++passed;
  }
  return passed;
}

// Samples whose inputs repeat those of a sample that played: of all the steps only the
// position moves (steady_run.h), as in the loops' steady play. Plays up to `count` of them,
// the first being sample `first`, and stops before one that plain play leaves its range on
// and, with kUntilSilent, before one that produces no frame; answers how many it played, and
// sets lastSound to the last that produced one.
template <bool kRepeat, bool kUntilSilent>
int64_t playSteady(PlayState& s, const PlaySettings& f, int32_t frames, float filePos,
                   int64_t first, int64_t count, int64_t& lastSound) {
  const RepeatRange range = repeatRange(s, f);
  const double startPos = s.startPos;
  const double endPos = s.endPos;
  const double step = s.increment;
  if (!kRepeat && kUntilSilent && step > 0.0) {
    // Forward from a position in the range every position stays above its start, and each
    // that passes produces a frame: idleCount stays 0.
    const int64_t passed = forwardInJumps(s.playPos, step, endPos, frames, count);
    if (passed > 0) lastSound = first + passed - 1;
    return passed;
  }
  double p = s.playPos;
  int64_t k = 0;
  for (; k < count; ++k) {
    if constexpr (kRepeat) {
      wrapIntoRange(f, range, filePos, p);
    } else if (!inRange<false>(p, startPos, endPos)) {
      break;
    }
    const bool inside = insideFile(p, frames);
    if (kUntilSilent && !inside) break;
    countFetch(s, inside ? Fetched::kFrame : Fetched::kOutsideFile);
    if (inside) lastSound = first + k;
    p += step;
  }
  s.playPos = p;
  return k;
}

// As the loops play a block: after a sample that played, the samples whose inputs repeat it
// take the steady path. Answers the last sample that produced a frame, or -1.
template <bool kRepeat>
int32_t playBlock(PlayState& s, const PlaySettings& f, int32_t frames, const BlockBuffers& b,
                  int32_t count) {
  const FramelessFile file{frames};
  float left;
  float right;
  int64_t lastSound = -1;
  int32_t nextLook = 0;
  for (int32_t i = 0; i < count;) {
    const bool played = takeSample<kRepeat>(s, f, inputsAt(b, i), file, left, right);
    if (s.idleCount == 0) lastSound = i;
    ++i;
    if (!played || i < nextLook || count - i < kShortestScannedRun) continue;
    if (!holdBitsOfSampleBefore(b, i, kShortestScannedRun)) {
      nextLook = i + kShortestScannedRun;
      continue;
    }
    const int32_t end = steadyUntil(b, i, count);
    i += static_cast<int32_t>(
        playSteady<kRepeat, false>(s, f, frames, b.filePos[i], i, end - i, lastSound));
  }
  return static_cast<int32_t>(lastSound);
}

// A sample that produced a frame played, so the samples after it repeat the inputs of one
// that played. Answers how many produced a frame before the first that did not.
template <bool kRepeat>
int64_t whileSounding(PlayState& s, const PlaySettings& f, int32_t frames, const SampleInputs& held,
                      int64_t most) {
  const FramelessFile file{frames};
  float left;
  float right;
  int64_t unused = -1;
  int64_t sounded = 0;
  while (sounded < most) {
    takeSample<kRepeat>(s, f, held, file, left, right);
    if (s.idleCount != 0) break;
    ++sounded;
    sounded +=
        playSteady<kRepeat, true>(s, f, frames, held.filePos, sounded, most - sounded, unused);
  }
  return sounded;
}

}  // namespace

PlayModel::PlayModel(const PlaySettings& lists, float hostRate, const LoadedFile& file)
    : settings_(lists), frames_(file.frames) {
  settings_.hostRate = hostRate;
  startLoad(state_, settings_);
  takeFile(state_, settings_, file, 0);
  alignIncrementWithDirection(state_, settings_);
}

int32_t PlayModel::play(const BlockBuffers& inputs, int32_t count) {
  const platform::TruncatingScope truncating;
  PlayState s = state_;  // in a local, which no store in the loops can alias
  const int32_t last = repeats(settings_) ? playBlock<true>(s, settings_, frames_, inputs, count)
                                          : playBlock<false>(s, settings_, frames_, inputs, count);
  state_ = s;
  return last;
}

int64_t PlayModel::playWhileSounding(const SampleInputs& held, int64_t most) {
  const platform::TruncatingScope truncating;
  PlayState s = state_;
  const int64_t sounded = repeats(settings_)
                              ? whileSounding<true>(s, settings_, frames_, held, most)
                              : whileSounding<false>(s, settings_, frames_, held, most);
  state_ = s;
  return sounded;
}

namespace {

int64_t passOver(double frames, float increment) {
  const double step = std::fabs(static_cast<double>(increment));
  return static_cast<int64_t>(std::ceil(frames / step)) + 1;
}

}  // namespace

int64_t PlayModel::repeatPass(double position) const {
  const platform::TruncatingScope truncating;
  const RepeatRange range = repeatRange(state_, settings_);
  if (!(range.end > range.first)) return passOver(settings_.lastFrame, state_.increment);
  const double ahead = state_.increment > 0.0f ? range.first - position : position - range.end;
  return passOver(std::max(0.0, ahead) + (range.end - range.first), state_.increment);
}

int64_t PlayModel::filePass() const {
  const platform::TruncatingScope truncating;
  return passOver(settings_.lastFrame, state_.increment);
}

int64_t wholeFilePass(const LoadedFile& file, float hostRate) {
  PlaySettings lists;
  lists.direction = kForward;
  lists.repeat = 0;  // Off: the pass ends at the range's end
  PlayModel model(lists, hostRate, file);
  return model.playWhileSounding(kWholeFileInputs, INT64_MAX);
}

PlayRange playRange(int32_t frames, float startAdj, float endAdj) {
  const platform::TruncatingScope truncating;
  PlayState s;
  PlaySettings f;
  f.lastFrame = lastFrameOf(frames);
  takeRange(s, f, startAdj, endAdj);
  return {s.startPos, s.endPos};
}

bool looksUpPitch(float pitch) {
  const platform::TruncatingScope truncating;
  return inPitchTable(pitchIndex(pitch));
}

}  // namespace playback
