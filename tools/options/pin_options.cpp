/*
 * Holds the two tables from which the list and timeline options are built, and answers what a
 * setting or pin does when no option is given. listChoice looks first in the settings given and
 * then in the table's defaults, and listOn reads the result as a switch. restingSignal asks the
 * module's own pin table instead, one index at a time.
 */
#include "pin_options.h"

#include <stdexcept>

#include "host_pin.h"
#include "pin_values.h"
#include "playback_pins.h"

const std::vector<ListOption>& listOptions() {
  // Built on the first call and kept until the program ends, so callers may hold the reference.
  static const std::vector<ListOption> options = {
      {"--direction", "Direction", {"fwd", "rev"}, 0},
      {"--repeat", "Repeat", {"off", "on"}, 1},
      {"--use-file-loop", "Use File Loop", {"off", "on"}, 0},
      {"--rewind-mode", "Rewind Mode", {"full", "file-pos"}, 0},
      {"--gate-mode", "Gate Mode", {"off-on", "trigger"}, 0},
  };
  return options;
}

const std::vector<InputOption>& inputOptions() {
  static const std::vector<InputOption> options = {
      // Without a gate nothing would sound, so the tool holds it open unless told otherwise.
      {"--gate", "Gate", false, "10", "Gate in volts; default 10 (open throughout)"},
      {"--rewind", "Rewind", false, nullptr, "Rewind in volts; a step away from 0 rewinds"},
      {"--file-pos", "File Pos", false, nullptr, "File Pos in volts, 0 = start, 10 = end"},
      {"--start-adj", "Start Adj", false, nullptr, "Start Adj in volts, 0 = start, 10 = end"},
      {"--end-adj", "End Adj", false, nullptr, "End Adj in volts, default 10"},
      {"--pitch", "Pitch", true, nullptr,
       "Pitch in volts (5 = as recorded, 1 V/octave) or semitones from it (-12st)"},
  };
  return options;
}

// A pin that no list names is a slip of the tool's own code, never of the user's.
int32_t listChoice(const std::map<std::string, int32_t>& lists, const std::string& pin) {
  if (const auto given = lists.find(pin); given != lists.end()) return given->second;
  for (const ListOption& list : listOptions()) {
    if (list.pin == pin) return list.moduleDefault;
  }
  throw std::logic_error("no list setting of the module is named " + pin);
}

bool listOn(const std::map<std::string, int32_t>& lists, const std::string& pin) {
  // Position 0 counts as off, which has meaning just for lists whose choices run off, on.
  return listChoice(lists, pin) != 0;
}

float restingSignal(const std::string& pin) {
  // describePin takes a set of variables, so blank ones are made here merely to read the
  // descriptions; no audio runs.
  playback::BlockBuffers buffers;
  PlaySettings settings;
  const char* fileName = nullptr;
  const playback::PinVariables variables{buffers, settings, fileName};
  PinInfo info{};
  for (int32_t index = 0; playback::describePin(index, variables, &info); ++index) {
    const PinDescription description = describePin(info);
    if (description.name == pin && description.direction == PIN_INPUT &&
        description.datatype == DT_AUDIO) {
      return signalFromVolts(description.defaultText);
    }
  }
  return 0.0f;
}
