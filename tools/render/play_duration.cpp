#include "play_duration.h"

#include <algorithm>
#include <cmath>

#include "fp_control.h"
#include "input_signal.h"
#include "play_steps.h"

namespace {

// The module's defaults for the inputs and lists the model reads.
constexpr float kRecordedPitch = 0.5f;
constexpr float kEndAdjRest = 1.0f;
constexpr int32_t kRepeatOn = 1;

int32_t listChoice(const RenderOptions& options, const char* pin, int32_t otherwise) {
  const auto found = options.lists.find(pin);
  return found == options.lists.end() ? otherwise : found->second;
}

InputSignal signalOf(const RenderOptions& options, const char* pin, float resting) {
  InputSignal signal(resting);
  const auto found = options.inputs.find(pin);
  if (found != options.inputs.end()) found->second.feed(signal, options.sampleRate);
  return signal;
}

// The six inputs as the host feeds them, in signal units.
struct Inputs {
  InputSignal gate, rewind, filePos, startAdj, endAdj, pitch;

  explicit Inputs(const RenderOptions& o)
      : gate(signalOf(o, "Gate", 0.0f)),
        rewind(signalOf(o, "Rewind", 0.0f)),
        filePos(signalOf(o, "File Pos", 0.0f)),
        startAdj(signalOf(o, "Start Adj", 0.0f)),
        endAdj(signalOf(o, "End Adj", kEndAdjRest)),
        pitch(signalOf(o, "Pitch", kRecordedPitch)) {}
};

// The sample on which the last timeline takes its last value.
int64_t lastChange(const RenderOptions& options) {
  double seconds = 0.0;
  for (const auto& [pin, timeline] : options.inputs) {
    seconds = std::max(seconds, timeline.endTime());
  }
  return std::llround(seconds * options.sampleRate);
}

// The settings a file load and the lists leave in the instance.
PlaySettings loadedSettings(const RenderOptions& options, const PlayableFile& file) {
  PlaySettings f;
  f.lastFrame = file.frames > 1 ? static_cast<float>(file.frames - 1) : 0.0f;
  f.hostRate = static_cast<float>(options.sampleRate);
  f.rateRatio = static_cast<float>(file.sampleRate) / f.hostRate;
  f.loopStart = static_cast<float>(file.loopStart);
  f.loopEnd = file.loopEnd > 0 ? static_cast<float>(file.loopEnd) : f.lastFrame;
  f.rewindMode = static_cast<int16_t>(listChoice(options, "Rewind Mode", 0));
  f.direction = static_cast<int16_t>(listChoice(options, "Direction", playback::kForward));
  f.gateMode = static_cast<int16_t>(listChoice(options, "Gate Mode", 0));
  f.useFileLoop = static_cast<int16_t>(listChoice(options, "Use File Loop", 0));
  f.repeat = static_cast<int16_t>(listChoice(options, "Repeat", kRepeatOn));
  return f;
}

// The play state a file load leaves: Direction fixes the sign of the first step, and no
// pitch lookup has run yet, so play steps one file frame per output sample.
PlayState loadedState(const PlaySettings& f) {
  PlayState s;
  s.prevPitch = 0.0f;
  s.increment = f.direction == playback::kReverse ? -1.0f : 1.0f;
  return s;
}

// One sample by the module's steps; answers whether it fetched a frame of the file.
bool takeSample(PlayState& s, const PlaySettings& f, const Inputs& in, int64_t t, int32_t frames) {
  const bool repeat = f.repeat != 0;
  const float filePos = in.filePos.at(t);
  playback::takeRange(s, f, in.startAdj.at(t), in.endAdj.at(t));
  playback::takeRewind(s, f, in.rewind.at(t), filePos);
  playback::takeGate(s, f, in.gate.at(t));
  const bool inRange = repeat || (s.startPos <= s.playPos && s.playPos <= s.endPos);
  if (!(s.playing && filePos == s.prevFilePos && inRange)) {
    if (filePos != s.prevFilePos) {
      s.playPos = (repeat ? f.lastFrame : static_cast<float>(int64_t{frames} - 1)) * filePos;
      s.prevFilePos = filePos;
    }
    if (!repeat) s.playing = false;
    return false;
  }
  if (repeat) playback::wrapIntoRange(f, playback::repeatRange(s, f), filePos, s.playPos);
  playback::lookupPitch(s, f, in.pitch.at(t), pitchTable());
  const bool inFile = s.playPos >= 0.0 && s.playPos < frames;
  s.playPos += s.increment;
  return inFile;
}

// Samples for one pass over `frames` frames at the step in force, the last one counted.
int64_t passOver(double frames, float increment) {
  const double step = std::fabs(static_cast<double>(increment));
  return static_cast<int64_t>(std::ceil(frames / step)) + 1;
}

// The frames from `position` up to the repeat range, where it stands short of it, and
// through it once; a range that holds one frame at most counts as the whole file.
double repeatFrames(const PlayState& s, const PlaySettings& f, double position) {
  const playback::RepeatRange range = playback::repeatRange(s, f);
  if (!(range.end > range.first)) return f.lastFrame;
  const double ahead = s.increment > 0.0f ? range.first - position : position - range.end;
  return std::max(0.0, ahead) + (range.end - range.first);
}

}  // namespace

PlayDuration defaultDuration(const RenderOptions& options, const PlayableFile& file) {
  const PlaySettings f = loadedSettings(options, file);
  const bool repeat = f.repeat != 0;
  const auto cap = static_cast<int64_t>(kLongestDefaultSeconds * options.sampleRate);
  const int64_t limit = cap + 1;                    // past the cap, to tell that it was reached
  const int64_t settled = lastChange(options) + 1;  // every input as on the sample before
  const Inputs inputs(options);
  PlayState s = loadedState(f);
  int64_t lastSound = -1;
  int64_t samples = 0;
  double positionAtTheEnd = 0.0;  // on the timelines' last change, before it plays
  {
    // The module's arithmetic, to the bit, decides where a pass ends.
    const platform::TruncatingScope truncating;
    int64_t t = 0;
    for (; t < limit; ++t) {
      if (t == settled - 1) positionAtTheEnd = s.playPos;
      const bool sounds = takeSample(s, f, inputs, t, file.frames);
      if (sounds) lastSound = t;
      if (t < settled) continue;
      if (!repeat && !sounds) break;  // nothing moves the position back now
      if (repeat) break;              // plays for ever, or never again
    }
    samples = t >= limit ? limit : lastSound + 1;
    if (t < limit && repeat && s.playing) {
      samples = settled - 1 + passOver(repeatFrames(s, f, positionAtTheEnd), s.increment);
    }
    if (lastSound < 0 && t < limit) {
      samples = std::max(settled - 1, passOver(f.lastFrame, s.increment));
    }
  }
  PlayDuration duration;
  duration.capped = samples > cap;
  duration.samples = std::min(samples, cap);
  return duration;
}

bool reverseStartsAtTheFirstFrame(const RenderOptions& options) {
  const bool reverse = listChoice(options, "Direction", 0) == playback::kReverse;
  const bool repeat = listChoice(options, "Repeat", kRepeatOn) == kRepeatOn;
  const bool moved = options.inputs.count("Rewind") > 0 || options.inputs.count("File Pos") > 0;
  return reverse && !repeat && !moved;
}
