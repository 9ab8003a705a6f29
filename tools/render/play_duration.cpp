#include "play_duration.h"

#include <algorithm>
#include <cmath>

#include "module_pins.h"
#include "play_model.h"
#include "playable_check.h"

namespace {

// The sample on which the last timeline takes its last value.
int64_t lastChange(const RenderOptions& options) {
  double seconds = 0.0;
  for (const auto& [pin, timeline] : options.inputs) {
    seconds = std::max(seconds, timeline.endTime());
  }
  return std::llround(seconds * options.sampleRate);
}

// Plays samples [from, to) through the model block by block; answers the last that sounded,
// or `lastSound` where none did.
int64_t playThrough(ModulePins& pins, playback::PlayModel& model, int64_t from, int64_t to,
                    int64_t lastSound) {
  for (int64_t t = from; t < to;) {
    const auto count = static_cast<int32_t>(std::min<int64_t>(ModulePins::kBlockSize, to - t));
    const int32_t last = model.play(pins.fill(t, count), count);
    if (last >= 0) lastSound = t + last;
    t += count;
  }
  return lastSound;
}

}  // namespace

PlayDuration defaultDuration(const RenderOptions& options, const PlayableFile& file) {
  ModulePins pins(options);
  playback::PlayModel model(pins.settings(), static_cast<float>(options.sampleRate),
                            loadedFile(file));
  const bool repeat = playback::repeats(model.settings());
  const auto cap = static_cast<int64_t>(kLongestDefaultSeconds * options.sampleRate);
  const int64_t limit = cap + 1;                    // past the cap, to tell that it was reached
  const int64_t settled = lastChange(options) + 1;  // every input as on the sample before
  // The timelines up to their last change, which is played from positionAtTheEnd.
  int64_t lastSound = playThrough(pins, model, 0, std::min(settled - 1, limit), -1);
  const double positionAtTheEnd = model.state().playPos;
  lastSound =
      playThrough(pins, model, std::min(settled - 1, limit), std::min(settled, limit), lastSound);
  int64_t end = limit;  // the sample on which play stops for good, if it does before the cap
  if (settled < limit) {
    // Every input holds now. Under Repeat play goes on for ever or never again; without it,
    // play that has fallen silent stays so.
    const int64_t sounded =
        model.playWhileSounding(pins.inputsAt(settled), repeat ? 1 : limit - settled);
    if (sounded > 0) lastSound = settled + sounded - 1;
    end = settled + (repeat ? 0 : sounded);
  }
  int64_t samples = end >= limit ? limit : lastSound + 1;
  if (end < limit && repeat && model.state().playing) {
    samples = settled - 1 + model.repeatPass(positionAtTheEnd);
  }
  if (lastSound < 0 && end < limit) samples = std::max(settled - 1, model.filePass());
  PlayDuration duration;
  duration.capped = samples > cap;
  duration.samples = std::min(samples, cap);
  const bool moved = options.inputs.count("Rewind") > 0 || options.inputs.count("File Pos") > 0;
  duration.reverseStartsAtTheFirstFrame =
      model.settings().direction == playback::kReverse && !repeat && !moved;
  return duration;
}
