// The sixteen pins as the host sees them.
#include "playback_module.h"

namespace {

// Each pin is one constant row; getPinProperties copies the row at the asked index into the host's
// record, along with the address of the instance variable behind it. The host writes through that
// address, so a row's datatype must agree with the variable's type: DT_ENUM rows point at int16_t,
// DT_AUDIO rows at float pointers.
struct PinRow {
  const char* name;
  int32_t direction;
  int32_t datatype;
  const char* defaultText;
  const char* extra;
  int32_t flags;
  // A function, not an address, because one table serves every instance.
  void* (*field)(PlaybackModule&);  // the instance's variable for the pin
};

// The lambda captures nothing, so it converts to a plain function pointer; name may be a nested
// member such as settings.direction.
#define FIELD(name) [](PlaybackModule& m) -> void* { return &m.name; }

// Rows must follow the order of PlaybackPin, as the index alone links them. A surplus row fails to
// compile, but a missing one leaves a null field at the end, which getPinProperties would call.
const PinRow kPins[PLAYBACK_PIN_COUNT] = {
    {"Gate", PIN_INPUT, DT_AUDIO, "0", nullptr, 0, FIELD(gateIn)},
    {"Rewind", PIN_INPUT, DT_AUDIO, "0", nullptr, 0, FIELD(rewindIn)},
    {"Wave File in", PIN_INPUT, DT_TEXT, nullptr, "wav", PIN_FLAG_FILE_NAME, FIELD(fileName)},
    {"File Pos", PIN_INPUT, DT_AUDIO, "0", nullptr, 0, FIELD(filePosIn)},
    {"Start Adj", PIN_INPUT, DT_AUDIO, "0", nullptr, 0, FIELD(startAdjIn)},
    {"End Adj", PIN_INPUT, DT_AUDIO, "10", nullptr, 0, FIELD(endAdjIn)},
    {"Pitch", PIN_INPUT, DT_AUDIO, "5", nullptr, 0, FIELD(pitchIn)},
    {"Direction", PIN_INPUT, DT_ENUM, "0", "Fwd,Rev", 0, FIELD(settings.direction)},
    {"Repeat", PIN_INPUT, DT_ENUM, "1", "Off,On", 0, FIELD(settings.repeat)},
    {"Use File Loop", PIN_INPUT, DT_ENUM, "0", "Off,On", 0, FIELD(settings.useFileLoop)},
    {"Rewind Mode", PIN_INPUT, DT_ENUM, "0", "Full,File Pos", 0, FIELD(settings.rewindMode)},
    {"Gate Mode", PIN_INPUT, DT_ENUM, "0", "Off/On,Trigger", 0, FIELD(settings.gateMode)},
    {"Output L", PIN_OUTPUT, DT_AUDIO, nullptr, nullptr, 0, FIELD(outLeft)},
    {"Output R", PIN_OUTPUT, DT_AUDIO, nullptr, nullptr, 0, FIELD(outRight)},
    {"File Pos", PIN_OUTPUT, DT_AUDIO, nullptr, nullptr, 0, FIELD(filePosOut)},
    {"Play Length (ms)", PIN_OUTPUT, DT_AUDIO, nullptr, nullptr, 0, FIELD(playLengthOut)},
};
#undef FIELD

}  // namespace

// Writes only the fields a row has; the rest of the caller's record stays as it was.
bool PlaybackModule::getPinProperties(int32_t index, PinInfo* info) {
  if (index < 0 || index >= PLAYBACK_PIN_COUNT) return false;
  const PinRow& row = kPins[index];
  info->variableAddress = row.field(*this);
  info->direction = row.direction;
  info->datatype = row.datatype;
  info->pinName = row.name;
  if (row.defaultText != nullptr) info->defaultText = row.defaultText;
  if (row.extra != nullptr) info->datatypeExtra = row.extra;
  if (row.flags != 0) info->flags = row.flags;
  return true;
}
