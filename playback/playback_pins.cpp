/*
 * Answers a host's query about a pin by looking the index up in a constant table and copying that
 * row into the host's record. Each row pairs fixed descriptive data with a small function that
 * picks the pin's variable out of whichever set the caller passes in, so one table serves any
 * instance. Rows are matched to pins by position alone: the build checks their number, not their
 * order.
 */
#include "playback_pins.h"

#include <iterator>

#include "playback_module.h"

namespace playback {
namespace {

struct PinRow {
  const char* name;
  int32_t direction;
  int32_t datatype;
  const char* defaultText;
  const char* extra;
  int32_t flags;
  void* (*field)(const PinVariables&);  // the variable for the pin
};

// The members of PinVariables are references, so the address taken is that of the referenced
// variable and stays valid after the PinVariables itself is gone.
#define FIELD(name) [](const PinVariables& v) -> void* { return &v.name; }

// One row per pin, in the order of the pin enum.
const PinRow kPins[] = {
    {"Gate", PIN_INPUT, DT_AUDIO, "0", nullptr, 0, FIELD(buffers.gate)},
    {"Rewind", PIN_INPUT, DT_AUDIO, "0", nullptr, 0, FIELD(buffers.rewind)},
    {"Wave File in", PIN_INPUT, DT_TEXT, nullptr, "wav", PIN_FLAG_FILE_NAME, FIELD(fileName)},
    {"File Pos", PIN_INPUT, DT_AUDIO, "0", nullptr, 0, FIELD(buffers.filePos)},
    {"Start Adj", PIN_INPUT, DT_AUDIO, "0", nullptr, 0, FIELD(buffers.startAdj)},
    {"End Adj", PIN_INPUT, DT_AUDIO, "10", nullptr, 0, FIELD(buffers.endAdj)},
    {"Pitch", PIN_INPUT, DT_AUDIO, "5", nullptr, 0, FIELD(buffers.pitch)},
    {"Direction", PIN_INPUT, DT_ENUM, "0", "Fwd,Rev", 0, FIELD(settings.direction)},
    {"Repeat", PIN_INPUT, DT_ENUM, "1", "Off,On", 0, FIELD(settings.repeat)},
    {"Use File Loop", PIN_INPUT, DT_ENUM, "0", "Off,On", 0, FIELD(settings.useFileLoop)},
    {"Rewind Mode", PIN_INPUT, DT_ENUM, "0", "Full,File Pos", 0, FIELD(settings.rewindMode)},
    {"Gate Mode", PIN_INPUT, DT_ENUM, "0", "Off/On,Trigger", 0, FIELD(settings.gateMode)},
    {"Output L", PIN_OUTPUT, DT_AUDIO, nullptr, nullptr, 0, FIELD(buffers.left)},
    {"Output R", PIN_OUTPUT, DT_AUDIO, nullptr, nullptr, 0, FIELD(buffers.right)},
    {"File Pos", PIN_OUTPUT, DT_AUDIO, nullptr, nullptr, 0, FIELD(buffers.posOut)},
    {"Play Length (ms)", PIN_OUTPUT, DT_AUDIO, nullptr, nullptr, 0, FIELD(buffers.lengthOut)},
};
#undef FIELD
// A pin in the enum without its row here, or a row without its pin, stops the build.
static_assert(std::size(kPins) == PLAYBACK_PIN_COUNT, "one row per pin");

}  // namespace

bool describePin(int32_t index, const PinVariables& variables, PinInfo* info) {
  if (index < 0 || index >= PLAYBACK_PIN_COUNT) return false;
  const PinRow& row = kPins[index];
  info->variableAddress = row.field(variables);
  info->direction = row.direction;
  info->datatype = row.datatype;
  info->pinName = row.name;
  // Null or zero means nothing is written, so a reused record keeps older values: index 2 followed
  // by index 3 still shows "wav" and the file name flag.
  if (row.defaultText != nullptr) info->defaultText = row.defaultText;
  if (row.extra != nullptr) info->datatypeExtra = row.extra;
  if (row.flags != 0) info->flags = row.flags;
  return true;
}

}  // namespace playback

bool PlaybackModule::getPinProperties(int32_t index, PinInfo* info) {
  // The braces build a temporary that lives only for this call.
  return playback::describePin(index, {buffers, settings, fileName}, info);
}
