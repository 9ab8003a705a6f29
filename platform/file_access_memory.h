// A File over bytes held in memory, for tests and the fuzz harness: it behaves as a file on
// disk does (reads past the end deliver nothing, moves past the end are allowed) and can be
// told to fail reads, as a failing disk or network share would: every read from a given call
// on, or only those that touch a given byte, as a bad spot on a disk fails. It may also stand
// for a file larger than it holds, as a sparse file does, to reach offsets past 2 and 4 GiB.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "file_access.h"

namespace platform {

class MemoryFile final : public File {
 public:
  explicit MemoryFile(std::vector<uint8_t> bytes) : bytes_(std::move(bytes)) {}
  // A file of `size` bytes that starts with `bytes`; the rest reads as zeros. A size below
  // that of the bytes gives the bytes' own.
  MemoryFile(std::vector<uint8_t> bytes, int64_t size) : bytes_(std::move(bytes)), size_(size) {}

  bool read(void* dest, int32_t size, int32_t& delivered) override;
  int64_t seek(int64_t distance, SeekFrom from) override;
  int64_t position() const override { return position_; }
  int64_t size() override;

  // Read calls are counted from 0; the one numbered `index` and every later one fail.
  void failReadsFrom(int32_t index) { failReadsAt(-1, index); }
  // From the read call numbered `fromCall` on, a read fails when it would deliver the byte at
  // `offset` (any byte, for an offset below 0); reads of other bytes succeed.
  void failReadsAt(int64_t offset, int32_t fromCall = 0) {
    failFrom_ = fromCall;
    failByte_ = offset;
  }
  // The contents, for a test that grows or rewrites the file while it is open; the file is
  // never smaller than they are.
  std::vector<uint8_t>& bytes() { return bytes_; }
  int32_t readCalls() const { return readCalls_; }

 private:
  std::vector<uint8_t> bytes_;
  int64_t size_ = 0;  // below the bytes' size: the bytes' size
  int64_t position_ = 0;
  int32_t readCalls_ = 0;
  int32_t failFrom_ = -1;
  int64_t failByte_ = -1;  // below 0: every byte

  bool fails(int32_t call, int32_t size) const;
};

}  // namespace platform
