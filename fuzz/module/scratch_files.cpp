/*
 * Builds one private folder per object, fills it with the three things a FileChoice can name, and
 * deletes the whole tree at the end.
 */
#include "scratch_files.h"

#include <cstdlib>
#include <fstream>
#include <random>

namespace fs = std::filesystem;

namespace {

// Unique to this process: a forked fuzzing run has many processes at work at once.
fs::path newFolder() {
  static std::random_device random;
  for (;;) {
    fs::path folder =
        fs::temp_directory_path() / ("quorrel-module-fuzz-" + std::to_string(random()));
    std::error_code error;
    // False without an error means the name is already taken, so the loop draws another number.
    if (fs::create_directory(folder, error)) return folder;
    if (error) std::abort();
  }
}

}  // namespace

ScratchFiles::ScratchFiles(const uint8_t* wave, size_t waveBytes) : folder_(newFolder()) {
  const fs::path file = folder_ / "input.wav";
  // The temporary stream closes at the end of this statement, so the bytes are written out before
  // anyone opens the path.
  std::ofstream(file, std::ios::binary)
      .write(reinterpret_cast<const char*>(wave), static_cast<std::streamsize>(waveBytes));
  const fs::path folder = folder_ / "folder.wav";
  fs::create_directory(folder);
  paths_[static_cast<int>(FileChoice::kWave)] = file.string();
  paths_[static_cast<int>(FileChoice::kMissing)] = (folder_ / "missing.wav").string();
  paths_[static_cast<int>(FileChoice::kFolder)] = folder.string();
}

ScratchFiles::~ScratchFiles() {
  // The overload taking an error code reports failure without throwing, which a destructor must
  // not do.
  std::error_code ignored;
  fs::remove_all(folder_, ignored);
}
