// Where and why WaveFile::open stopped walking a file's chunks. The module answers only with
// the result code and never reads this; tools keep it to tell a user what in the file made
// the reader refuse it, without walking the file a second time.
#pragma once

#include <cstdint>

enum class WalkEnd : int32_t {
  NotOpened,         // the file could not be opened, so nothing was read
  NotRiff,           // the first four bytes (id) are not "RIFF"
  NotWaveForm,       // the RIFF form at byte 8 (id) is not "WAVE"
  AllSeen,           // fmt, data and smpl were all taken: nothing further is read
  FileEnd,           // the file ends where the next header would begin
  PastFileEnd,       // the chunk at offset claims more bytes than the file holds after it
  StrayBytes,        // fewer than 8 bytes at offset, taken as a header that claims too much
  NotAHeader,        // the id at offset cannot be a chunk's (0, or its fourth byte 0x80 up)
  EmptyChunk,        // the chunk at offset states a size of 0
  HugeChunk,         // the chunk at offset states 2 GiB or more, which reads as negative
  PastLastOffset,    // the chunk at offset ends beyond the 2 GiB that 32-bit offsets reach
  StreamingData,     // a data chunk with a placeholder size, taken to run to the file's end
  FormatRefused,     // the fmt chunk at offset describes samples the decoders do not play
  DataBeforeFormat,  // the data chunk at offset comes before any fmt chunk
  ReadFailed,        // the system failed the read of the header at offset
};

struct WalkStop {
  WalkEnd reason = WalkEnd::NotOpened;
  int64_t offset = 0;       // of the header (or RIFF field) the reason is about
  uint32_t id = 0;          // its four bytes as a little-endian word, as they stand
  uint32_t statedSize = 0;  // the size its header states, unsigned
  int64_t fileBytes = -1;   // the file's size as open found it; -1 when unknown
  // The accepted data chunk's size as its header states it: the reader clips what it uses
  // to what the file holds and to 32-bit offsets.
  uint32_t dataStatedSize = 0;
};
