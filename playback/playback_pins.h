// The sixteen pins as the host sees them, and the variables their addresses point into: an
// instance's own, or those of a model that a host binds as it would an instance's.
#pragma once

#include <cstdint>

#include "block_buffers.h"
#include "module_abi.h"
#include "play_state.h"

namespace playback {

struct PinVariables {
  BlockBuffers& buffers;
  PlaySettings& settings;  // the list pins choose its list fields
  const char*& fileName;
};

// Writes only the fields pin `index`'s row has, the variable's address taken from
// `variables`; the rest of the record stays as it was. False for an index outside the table.
bool describePin(int32_t index, const PinVariables& variables, PinInfo* info);

}  // namespace playback
