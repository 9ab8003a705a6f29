#include "scratch_files.h"

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <random>
#include <vector>

#include "made_wave.h"

namespace fs = std::filesystem;

namespace {

// In memory where the system keeps a folder there: an input may write megabytes, which a
// disk's file system spends more time on than the module spends playing them.
fs::path temporaryFolder() {
  std::error_code error;
  const fs::path memory = "/dev/shm";
  if (fs::is_directory(memory, error)) return memory;
  return fs::temp_directory_path();
}

// Unique to this process: a forked fuzzing run has many processes at work at once.
fs::path newFolder() {
  std::random_device random;
  const fs::path parent = temporaryFolder();
  for (;;) {
    fs::path folder = parent / ("quorrel-module-fuzz-" + std::to_string(random()));
    std::error_code error;
    if (fs::create_directory(folder, error)) return folder;
    if (error) std::abort();
  }
}

// Bytes that look like no header, at most a frame's worth of them the same.
uint8_t filler(uintmax_t i, uint8_t amount) { return static_cast<uint8_t>(i * 131u + amount); }

void writeAt(const fs::path& path, uintmax_t offset, size_t count, uint8_t amount) {
  std::vector<char> bytes(count);
  for (size_t i = 0; i < count; ++i) bytes[i] = static_cast<char>(filler(offset + i, amount));
  std::fstream file(path, std::ios::binary | std::ios::in | std::ios::out);
  file.seekp(static_cast<std::streamoff>(offset));
  file.write(bytes.data(), static_cast<std::streamsize>(count));
}

}  // namespace

ScratchFiles::ScratchFiles() : folder_(newFolder()), wave_(folder_ / "input.wav") {
  const fs::path folder = folder_ / "folder.wav";
  fs::create_directory(folder);
  paths_[static_cast<int>(FileChoice::kWave)] = wave_.string();
  paths_[static_cast<int>(FileChoice::kMissing)] = (folder_ / "missing.wav").string();
  paths_[static_cast<int>(FileChoice::kFolder)] = folder.string();
}

ScratchFiles::~ScratchFiles() {
  // The overload taking an error code reports failure without throwing, which a destructor must
  // not do.
  std::error_code ignored;
  fs::remove_all(folder_, ignored);
}

// Each file is written as a new one: a file system that delays allocation writes a file
// truncated to nothing and rewritten, or renamed over another, to disk at once, and one
// removed with its pages unwritten costs nothing.
void ScratchFiles::offer(const FuzzScript& script) {
  script_ = &script;
  const size_t used =
      script.setup.madeFile ? std::min(script.fileBytes, kMadeFileBytes) : script.fileBytes;
  if (!changed_ && madeFile_ == script.setup.madeFile && writtenFrom_.size() == used &&
      std::equal(writtenFrom_.begin(), writtenFrom_.end(), script.file)) {
    return;
  }
  madeFile_ = script.setup.madeFile;
  writtenFrom_.assign(script.file, script.file + used);
  changed_ = false;
  std::error_code ignored;
  fs::remove(wave_, ignored);
  write(wave_);
}

void ScratchFiles::write(const fs::path& path) const {
  if (script_->setup.madeFile) {
    writeMadeWave(madeWaveFrom(script_->file, script_->fileBytes), path);
    return;
  }
  std::ofstream(path, std::ios::binary | std::ios::trunc)
      .write(reinterpret_cast<const char*>(script_->file),
             static_cast<std::streamsize>(script_->fileBytes));
}

// Every change may fail where the system refuses it (a file still open may not be removed
// on Windows); the instances then read the file as it stands, as a player would.
void ScratchFiles::change(FileChange change, uint8_t amount) {
  constexpr size_t kRewritten = 4096;
  std::error_code error;
  const uintmax_t size = fs::file_size(wave_, error);
  if (error) return;
  const uintmax_t at = size * amount / 256;
  switch (change) {
    case FileChange::kNone:
      return;
    case FileChange::kTruncate:
      fs::resize_file(wave_, at, error);
      break;
    case FileChange::kGrow:
      writeAt(wave_, size, size_t{amount} * 64 + 1, amount);
      break;
    case FileChange::kRewrite:
      writeAt(wave_, at, static_cast<size_t>(std::min<uintmax_t>(kRewritten, size - at)), amount);
      break;
    case FileChange::kReplace:
      // The file as it was given, unchanged since, is the file it would be replaced by.
      if (changed_ && fs::remove(wave_, error)) {
        write(wave_);
        changed_ = false;
      }
      return;
  }
  changed_ = true;
}
