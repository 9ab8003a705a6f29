/*
 * Files each call with its record and the floating-point state it met, in three lists that share
 * an index, before any hook can call back in, then answers from the table.
 */
#include "recording_host.h"

#include <algorithm>
#include <cstring>

intptr_t QUORREL_CDECL RecordingHost::callback(HostRecord* record, int32_t opcode, int32_t index,
                                               int32_t value, intptr_t pointer, float) {
  auto* host = reinterpret_cast<RecordingHost*>(record->hostHandle);
  host->calls.push_back({opcode, index, value, pointer});
  host->callers.push_back(record);
  host->fpStates.push_back(platform::currentFpState());
  // Returned ahead of the hook and the table, so entries for this opcode in during or answers have
  // no effect.
  if (opcode == HOST_GET_PIN_BUFFER) return host->bufferBase + index;
  const auto nested = host->during.find(opcode);
  if (nested != host->during.end() && nested->second) nested->second();
  if (opcode == HOST_RESOLVE_FILENAME) host->writePath(reinterpret_cast<char*>(pointer), value);
  auto found = host->answers.find(opcode);
  return found == host->answers.end() ? 0 : found->second;
}

std::vector<RecordedCall> RecordingHost::callsOf(int32_t opcode) const {
  std::vector<RecordedCall> result;
  for (const RecordedCall& call : calls) {
    if (call.opcode == opcode) result.push_back(call);
  }
  return result;
}

void RecordingHost::writePath(char* buffer, int32_t size) const {
  if (size <= 0) return;
  const size_t room = static_cast<size_t>(size);
  // With room for 4, "abcdef" gives abc and a terminator, or abcd with none. The check above keeps
  // room - 1 from wrapping at 0.
  const size_t length = std::min(resolvedPath.size(), terminatePath ? room - 1 : room);
  std::memcpy(buffer, resolvedPath.data(), length);
  if (terminatePath) buffer[length] = '\0';
}
