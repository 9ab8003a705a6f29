// Every reason the tools give for a file that the module does not play, each with the code that
// scripts read in place of the sentence, which stays from release to release. The module itself
// only stays silent on such a file.
#pragma once

#include <cstddef>
#include <cstdint>

// In the order of the rows in refusal_reasons.cpp, which is the order of the manual's list.
enum class Reason : int32_t {
  // The name, looked at before the reader opens it.
  Missing,
  Folder,
  NotAFile,
  Unreadable,
  CannotOpen,
  PathTooLong,
  OutsideCodePage,
  // The RIFF header.
  TooShort,
  NotWave,
  Rf64,
  RiffForm,
  // The fmt chunk.
  FmtCutShort,
  FmtTooShort,
  Float,
  NotPcm,
  ValidBits,
  Channels,
  SampleBits,
  SampleRate,
  BlockAlign,
  // The walk over the chunks.
  DataBeforeFmt,
  EmptyData,
  EmptyChunk,
  ChunkPastFileEnd,
  ChunkPast2Gib,
  StrayBytes,
  NotAHeader,
  NoFmt,
  NoData,
  ReadFailed,
  // The frames the module would play.
  OneFrame,
  NoFrames,
  // What --info itself meets.
  Terminal,
  Internal,
  Count,  // not a reason: how many there are
};

struct ReasonRow {
  Reason reason;
  const char* code;      // "data-before-fmt"
  const char* where;     // what the check was looking at when it refused the file
  const char* sentence;  // what the code says of every file it is given for
};

// The rows in the enum's order, for those that list them all.
struct ReasonRows {
  const ReasonRow* first;
  size_t count;
  const ReasonRow* begin() const { return first; }
  const ReasonRow* end() const { return first + count; }
};
ReasonRows reasonRows();

const ReasonRow& reasonRow(Reason reason);
inline const char* reasonCode(Reason reason) { return reasonRow(reason).code; }
