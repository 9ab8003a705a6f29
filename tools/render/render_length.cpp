#include "render_length.h"

#include <cmath>
#include <string>

#include "play_duration.h"

int64_t renderLength(const RenderOptions& options, const PlayableFile& file,
                     const ToolMessages& messages) {
  if (options.duration) return std::llround(*options.duration * options.sampleRate);
  const PlayDuration duration = defaultDuration(options, file);
  if (duration.capped) {
    messages.note("play would last longer than " +
                  std::to_string(std::lround(kLongestDefaultSeconds)) +
                  " s; the render stops there (give --duration to render longer)");
  }
  if (reverseStartsAtTheFirstFrame(options)) {
    messages.note(
        "reverse play starts at the file's first frame and stops at once; to start from the "
        "end, add --rewind 0+0.001:10");
  }
  return duration.samples;
}
