// The files a fuzz input names, in a folder of its own under the system's temporary folder:
// the input's WAVE file, a name with no file behind it, and a folder. Removed on destruction.
#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <string>

#include "fuzz_script.h"

class ScratchFiles {
 public:
  ScratchFiles(const uint8_t* wave, size_t waveBytes);
  ~ScratchFiles();
  ScratchFiles(const ScratchFiles&) = delete;
  ScratchFiles& operator=(const ScratchFiles&) = delete;

  const std::string& path(FileChoice choice) const { return paths_[static_cast<int>(choice)]; }

 private:
  std::filesystem::path folder_;
  std::string paths_[3];
};
