// The files the benchmark plays, written once into its folder: three formats of the same
// ten seconds at 48 kHz (by sox), a hard link per instance so that every instance opens a
// file of its own while the page cache holds one copy, and a sparse 1 GiB file for load.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

namespace bench {

enum class FileKind { kStereo16, kStereo24, kMono16 };

constexpr int32_t kFileRate = 48000;
constexpr int32_t kFileSeconds = 10;
constexpr int32_t kFileFrames = kFileRate * kFileSeconds;

struct FileFormat {
  const char* label;
  int32_t channels;
  int32_t sampleBytes;
};

const FileFormat& formatOf(FileKind kind);

class BenchFiles {
 public:
  // Writes what is missing in `folder`; false, with the reason on stderr, when it can't.
  bool prepare(const std::string& folder);

  // The file of instance `instance`: a hard link of the format's one file.
  std::string instanceFile(FileKind kind, int32_t instance) const;
  std::string smallFile() const;  // 1 MiB, for load
  std::string largeFile() const;  // 1 GiB, sparse, for load

 private:
  std::string folder_;
};

BenchFiles& benchFiles();

// Where the header of the "data" chunk lies among the first `size` bytes of a WAVE file,
// found by walking its chunks; -1 where it is not among them.
int64_t dataChunkAt(const uint8_t* head, size_t size);

}  // namespace bench
