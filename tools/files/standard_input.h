// Standard input kept in a temporary file while a render reads it: the module opens its
// file by name and seeks in it, which a pipe cannot do. The file has no name in its folder
// where the file system allows (O_TMPFILE), so that even SIGKILL leaves nothing behind; the
// module opens it by the name that the open descriptor gives it. Elsewhere it is a named file
// that a signal ending the tool removes.
#pragma once

#include <cstdint>
#include <istream>
#include <string>

// The module reads no further than 2 GiB into a file (its offsets are 32-bit), so no more
// of a stream is kept: an endless one ends there.
constexpr int64_t kMostSavedBytes = int64_t{1} << 31;

// What "-" as a file name does in this build, for --help: "reads standard input".
const char* standardInputHelp();
// Whether this build reads standard input at all; SavedInput::save says why not where not.
bool readsStandardInput();

class SavedInput {
 public:
  SavedInput() = default;
  ~SavedInput();
  SavedInput(const SavedInput&) = delete;
  SavedInput& operator=(const SavedInput&) = delete;

  // False, with the system's reason, when the stream cannot be saved; it stops at the first
  // write that fails. At most `most` bytes are kept. A stream whose first 12 bytes are no
  // WAVE file's beginning is read no further and not saved: path() stays empty, and head()
  // holds those bytes (fewer where the stream ends first).
  bool save(std::istream& in, std::string& error, int64_t most = kMostSavedBytes);
  const std::string& path() const { return path_; }
  const std::string& head() const { return head_; }
  // Whether the stream went on past what was kept.
  bool cut() const { return cut_; }

 private:
  // Where the copy goes: an unnamed file when the folder makes one, else a named one.
  int create(const std::string& folder, std::string& error);

  std::string path_;
  int unnamed_ = -1;  // the unnamed file, open for as long as the copy is in use
  std::string head_;
  bool cut_ = false;
};
