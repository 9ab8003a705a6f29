#include "play_duration.h"

#include <algorithm>
#include <cmath>

#include "input_signal.h"

namespace {

// The module's own defaults for the inputs and lists the estimate reads.
constexpr float kRecordedPitch = 0.5f;
constexpr float kStartAdjRest = 0.0f;
constexpr float kEndAdjRest = 1.0f;
constexpr int32_t kRepeatOn = 1;
constexpr int32_t kReverse = 1;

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

int64_t endSample(const RenderOptions& options, bool withPitch) {
  double seconds = 0.0;
  for (const auto& [pin, timeline] : options.inputs) {
    if (withPitch || pin != "Pitch") seconds = std::max(seconds, timeline.endTime());
  }
  return std::llround(seconds * options.sampleRate);
}

// Frames per output sample; a Pitch beyond the table's reach leaves the recorded speed.
double speedAt(const InputSignal& pitch, int64_t sample, double rateRatio) {
  const double value = pitch.at(sample);
  const double volts = value >= -1.0 && value < 1.0 ? value * 10.0 : 5.0;
  return std::exp2(volts - 5.0) * rateRatio;
}

// Samples from `from` until the range is played through, or until `limit`.
int64_t passFrom(const RenderOptions& options, const PlayableFile& file, int64_t from,
                 int64_t limit, int64_t pitchEnd) {
  const double lastFrame = file.frames - 1;
  const double startPos =
      std::max(0.0, signalOf(options, "Start Adj", kStartAdjRest).at(from) * lastFrame);
  const double endPos =
      std::min(lastFrame, signalOf(options, "End Adj", kEndAdjRest).at(from) * lastFrame);
  double frames = endPos > startPos ? endPos - startPos : lastFrame;
  const double rateRatio = static_cast<double>(file.sampleRate) / options.sampleRate;
  const InputSignal pitch = signalOf(options, "Pitch", kRecordedPitch);
  int64_t t = from;
  // Sample by sample while Pitch moves, then at its last value.
  for (; t < pitchEnd && t < limit && frames > 0.0; ++t) frames -= speedAt(pitch, t, rateRatio);
  if (frames > 0.0) t += static_cast<int64_t>(std::ceil(frames / speedAt(pitch, t, rateRatio)));
  // t is the sample on which the last frame plays; it counts too.
  return std::min(t + 1, limit) - from;
}

}  // namespace

PlayDuration defaultDuration(const RenderOptions& options, const PlayableFile& file) {
  const bool repeat = listChoice(options, "Repeat", kRepeatOn) == kRepeatOn;
  const auto cap = static_cast<int64_t>(kLongestDefaultSeconds * options.sampleRate);
  const int64_t limit = cap + 1;  // past the cap, to tell that it was reached
  const int64_t pitchEnd = endSample(options, true);
  const int64_t restart = endSample(options, repeat);
  int64_t samples = restart + passFrom(options, file, restart, limit, pitchEnd);
  if (!repeat) samples = std::max(samples, passFrom(options, file, 0, limit, pitchEnd));
  PlayDuration duration;
  duration.capped = samples > cap;
  duration.samples = std::min(samples, cap);
  return duration;
}

bool reverseStartsAtTheFirstFrame(const RenderOptions& options) {
  const bool reverse = listChoice(options, "Direction", 0) == kReverse;
  const bool repeat = listChoice(options, "Repeat", kRepeatOn) == kRepeatOn;
  const bool moved = options.inputs.count("Rewind") > 0 || options.inputs.count("File Pos") > 0;
  return reverse && !repeat && !moved;
}
