/*
 * Saves standard input to a temporary file, so that it can be opened by path like any other.
 * save() goes on past the first 12 bytes only if they begin a WAVE file; otherwise it succeeds
 * without a path and leaves just the head. create() prefers a file with no name, reached through
 * its descriptor, and falls back to a named one.
 */
#include "standard_input.h"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <cstring>
#include <filesystem>

#include "temporary_files.h"

const char* standardInputHelp() { return "- reads standard input"; }

bool readsStandardInput() { return true; }

namespace {

// False, with the system's reason, at the first write that fails.
bool writeAll(int fd, const char* bytes, size_t count, std::string& error) {
  while (count > 0) {
    const ssize_t written = write(fd, bytes, count);
    if (written < 0 && errno == EINTR) continue;
    if (written <= 0) {
      error = std::strerror(written < 0 ? errno : EIO);
      return false;
    }
    bytes += written;
    count -= static_cast<size_t>(written);
  }
  return true;
}

// "RIFF", the size, "WAVE": anything else the reader refuses from these bytes alone, and an
// endless stream such as `yes` would otherwise fill the temporary folder first.
constexpr size_t kHeadBytes = 12;

bool beginsAWaveFile(const std::string& head) {
  return head.size() == kHeadBytes && head.compare(0, 4, "RIFF") == 0 &&
         head.compare(8, 4, "WAVE") == 0;
}

}  // namespace

SavedInput::~SavedInput() {
  // path_ is set for both kinds, so the descriptor is tested first: an unnamed file vanishes with
  // its last descriptor and has no name to remove.
  if (unnamed_ >= 0) {
    close(unnamed_);
  } else if (!path_.empty()) {
    removeTemporaryFile(path_);
  }
}

int SavedInput::create(const std::string& folder, std::string& error) {
  takeEndingSignals();
  const int unnamed = open(folder.c_str(), O_TMPFILE | O_RDWR | O_CLOEXEC, 0600);
  if (unnamed >= 0 && reopensByDescriptorPath(unnamed)) {
    unnamed_ = unnamed;
    path_ = descriptorPath(unnamed);
    // The caller closes this copy after writing, while unnamed_ keeps the file alive.
    return dup(unnamed);
  }
  if (unnamed >= 0) close(unnamed);
  std::string name = (std::filesystem::path(folder) / "quorrel-render-XXXXXX.wav").string();
  const int fd = makeTemporaryFile(name, 4, error);
  if (fd >= 0) path_ = name;
  return fd;
}

bool SavedInput::save(std::istream& in, std::string& error, int64_t most) {
  head_.resize(kHeadBytes);
  in.read(head_.data(), static_cast<std::streamsize>(kHeadBytes));
  // A shorter stream leaves fewer than 12 bytes, which fails the size test below.
  head_.resize(static_cast<size_t>(in.gcount()));
  if (!beginsAWaveFile(head_)) return true;
  std::error_code failed;
  const std::filesystem::path folder = std::filesystem::temp_directory_path(failed);
  if (failed) {
    error = "cannot be saved: the temporary folder is not there (" + failed.message() +
            "); set TMPDIR to one";
    return false;
  }
  const int fd = create(folder.string(), error);
  if (fd < 0) {
    error = "cannot be saved in " + folder.string() + ": " + error;
    return false;
  }
  // A limit of 5 keeps 5 bytes of the head, and the loop below never runs.
  const int64_t held = std::min<int64_t>(most, kHeadBytes);
  bool written = writeAll(fd, head_.data(), static_cast<size_t>(held), error);
  std::array<char, 65536> buffer;
  for (int64_t kept = held; written && kept < most && in;) {
    in.read(buffer.data(), std::min<std::streamsize>(buffer.size(), most - kept));
    // The last read may fall short and put the stream in a failed state; its bytes are written
    // before the loop tests that.
    written = writeAll(fd, buffer.data(), static_cast<size_t>(in.gcount()), error);
    kept += in.gcount();
  }
  // Looks one byte past the limit, to tell a stream of exactly that length from a longer one.
  cut_ = written && in && in.peek() != std::istream::traits_type::eof();
  if (close(fd) != 0 && written) {
    written = false;
    error = std::strerror(errno);
  }
  if (!written) error = "cannot be saved in " + folder.string() + ": " + error;
  return written;
}
