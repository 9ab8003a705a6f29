// A host callback that answers from a table and remembers every call, in order.
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "fp_control.h"
#include "module_abi.h"

struct RecordedCall {
  int32_t opcode;
  int32_t index;
  int32_t value;
  intptr_t pointer;
  bool operator==(const RecordedCall& other) const {
    return opcode == other.opcode && index == other.index && value == other.value &&
           pointer == other.pointer;
  }
};

class RecordingHost {
 public:
  // Pass as makeModule's callback, with handle() as the host handle.
  static intptr_t QUORREL_CDECL callback(HostRecord* record, int32_t opcode, int32_t index,
                                         int32_t value, intptr_t pointer, float floatArg);
  intptr_t handle() { return reinterpret_cast<intptr_t>(this); }

  std::vector<RecordedCall> calls;
  std::vector<HostRecord*> callers;
  std::vector<platform::FpState> fpStates;  // the floating-point state each call met, as calls
  std::map<int32_t, intptr_t> answers;      // by opcode; 0 where absent
  intptr_t bufferBase = 0x1000;             // HOST_GET_PIN_BUFFER answers bufferBase + index
  // Written for HOST_RESOLVE_FILENAME as given: a test may leave out the terminator.
  std::string resolvedPath;
  bool terminatePath = true;
  // Run at each call of the opcode before it is answered (and before the path is written):
  // a host may call into the module from inside its answer.
  std::map<int32_t, std::function<void()>> during;

  std::vector<RecordedCall> callsOf(int32_t opcode) const;

 private:
  void writePath(char* buffer, int32_t size) const;
};
