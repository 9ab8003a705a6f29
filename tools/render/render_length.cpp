/*
 * Gives a render's length in samples: the user's own duration if there is one, otherwise the
 * length that play through the timelines works out. The notes and the warning explain that second
 * length and do not change it.
 */
#include "render_length.h"

#include <cmath>
#include <filesystem>
#include <string>

#include "play_duration.h"
#include "tool_version.h"

namespace {

// A library other than the one beside the tool may play by other rules than this build's.
bool namesAnotherLibrary(const std::string& module) {
  // A path that cannot be compared, such as one that does not exist, gives false instead of
  // throwing, and so counts as another library.
  std::error_code error;
  return !module.empty() && !std::filesystem::equivalent(module, moduleLibraryPath(""), error);
}

}  // namespace

int64_t renderLength(const RenderOptions& options, const PlayableFile& file,
                     const ToolMessages& messages) {
  // Rounded to the nearest sample: 1.5 s at 44100 Hz gives 66150.
  if (options.duration) return std::llround(*options.duration * options.sampleRate);
  if (namesAnotherLibrary(options.module)) {
    messages.warn("--module " + options.module +
                  ": without --duration the render's length follows this build's play rules, "
                  "which that library may not share");
  }
  const PlayDuration duration = defaultDuration(options, file);
  if (duration.capped) {
    messages.note("play would last longer than " +
                  std::to_string(std::lround(kLongestDefaultSeconds)) +
                  " s; the render stops there (give --duration to render longer)");
  }
  if (duration.reverseStartsAtTheFirstFrame) {
    messages.note(
        "reverse play starts at the file's first frame and stops at once; to start from the "
        "end, add --rewind 0+0.001:10");
  }
  return duration.samples;
}
