/*
 * Settles which file a render plays, has it checked, and tells the warnings that go with it.
 * Standard input is copied first, and from then on path_ names the copy. A refusal ends take() at
 * once, so the warnings about settings and aliasing are given only for a file that passed the
 * check.
 */
#include "render_input.h"

#include <filesystem>

#include "aliasing_warning.h"
#include "highest_pitch.h"
#include "ignored_values.h"
#include "playable_check.h"
#include "standard_stream.h"
#include "system_names.h"
#include "terminal.h"

namespace fs = std::filesystem;

std::string RenderInput::shownName() const {
  return standard_ ? name_ : platform::systemNameOf(platform::pathOf(path_).filename());
}

// The module opens its file by name and seeks in it, so standard input is saved first.
bool RenderInput::save(std::istream& in, const ToolMessages& messages) {
  // Told before any reading, as a read from a terminal would wait for someone to type.
  if (readsStandardInput() && platform::standardInputIsTerminal()) {
    return messages.fail(name_ + ": is the terminal, which holds no file: give one with < " +
                         "FILE.wav or a pipe");
  }
  std::string error;
  if (!saved_.save(in, error)) return messages.fail(name_ + ": " + error);
  // A cut copy is still played, so this warns and goes on.
  if (saved_.cut()) {
    messages.warn(
        "standard input goes on past 2 GiB, where the module stops reading a file; the "
        "render takes the first 2 GiB");
  }
  path_ = saved_.path();
  return true;
}

bool RenderInput::take(const RenderOptions& options, std::istream& in,
                       const ToolMessages& messages) {
  // The name is set before save(), whose messages begin with it; for standard input path_ holds
  // just the option's text until save() replaces it.
  standard_ = options.input == kStandardStream;
  name_ = standard_ ? "standard input" : options.input;
  path_ = options.input;
  if (standard_ && !save(in, messages)) return false;
  file_ = standard_ ? checkPlayable(saved_) : checkPlayable(path_);
  if (!file_.ok) {
    // As --info gives it: the way out for a file refused for its format, under the refusal.
    const std::string wayOut = file_.convert.empty() ? "" : "\n  convert: " + file_.convert;
    return messages.fail(name_ + ": " + file_.problem + wayOut);
  }
  for (const std::string& warning : file_.warnings) messages.warn(name_ + ": " + warning);
  for (const std::string& warning : ignoredSettingWarnings(options.lists, file_)) {
    messages.warn(name_ + ": " + warning);
  }
  // Without a highest pitch to go by, nothing is said of aliasing.
  if (const std::optional<double> octaves = highestPitchOctaves(options)) {
    const std::string aliasing = aliasingWarning(file_.sampleRate, options.sampleRate, *octaves);
    if (!aliasing.empty()) messages.warn(name_ + ": " + aliasing);
  }
  return true;
}
