// The files a fuzz input names, in a folder of this process's own under the system's
// temporary folder, one in memory where there is one: the input's WAVE file, a name with no file behind it, and a folder. The
// folder stays for the process and is removed with this; each input writes its file anew
// and may change it between blocks, under the instances that hold it open.
#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "fuzz_script.h"

class ScratchFiles {
 public:
  ScratchFiles();
  ~ScratchFiles();
  ScratchFiles(const ScratchFiles&) = delete;
  ScratchFiles& operator=(const ScratchFiles&) = delete;

  // The script's file, its bytes as they stand or made from its parameters; the file the
  // last input left is kept where it is that very file, as it is for most of a fuzzer's
  // mutations.
  void offer(const FuzzScript& script);
  void change(FileChange change, uint8_t amount);

  const std::string& path(FileChoice choice) const { return paths_[static_cast<int>(choice)]; }

 private:
  void write(const std::filesystem::path& path) const;

  std::filesystem::path folder_;
  std::filesystem::path wave_;
  std::string paths_[3];
  const FuzzScript* script_ = nullptr;
  // What the file on disk was written from, and whether it was changed since.
  bool madeFile_ = false;
  std::vector<uint8_t> writtenFrom_;
  bool changed_ = true;
};
