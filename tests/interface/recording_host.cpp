/*
 * Logs each call from a module together with the record it came from, then answers from a table
 * the test fills, or with 0 for an opcode the table lacks.
 */
#include "recording_host.h"

intptr_t QUORREL_CDECL RecordingHost::callback(HostRecord* record, int32_t opcode, int32_t index,
                                               int32_t value, intptr_t pointer, float) {
  auto* host = reinterpret_cast<RecordingHost*>(record->hostHandle);
  host->calls.push_back({opcode, index, value, pointer});
  host->callers.push_back(record);
  // Comes before the table lookup, so a table entry for this opcode has no effect. Index 3 gets
  // bufferBase + 3.
  if (opcode == HOST_GET_PIN_BUFFER) return host->bufferBase + index;
  auto found = host->answers.find(opcode);
  return found == host->answers.end() ? 0 : found->second;
}

std::vector<HostCall> RecordingHost::callsOf(int32_t opcode) const {
  std::vector<HostCall> result;
  for (const HostCall& call : calls) {
    if (call.opcode == opcode) result.push_back(call);
  }
  return result;
}
