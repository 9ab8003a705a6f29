// A file written as an unnamed one (O_TMPFILE) in the folder of the one it will replace, given a
// temporary name only at the end and renamed into place at once, so that a failed or interrupted
// render leaves the user's file as it was, and even SIGKILL leaves no file behind. Where the file
// system makes no unnamed files, it is written under the temporary name from the start; a render
// cut off then leaves that name, which the next render of the file finds (leftoversOf). A device
// or a pipe is written in place. The new file takes the mode and, where the system lets it, the
// owner of the one it replaces. Windows makes no unnamed files (pending_system.h has each
// system's side).
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

class PendingFile {
 public:
  // open(2) of an unnamed file in a folder: the descriptor, or -1 with errno. A test puts in one
  // that refuses, as file systems without O_TMPFILE do.
  using MakeUnnamed = std::function<int(const std::string& folder)>;
  static int systemUnnamed(const std::string& folder);

  explicit PendingFile(std::string path, MakeUnnamed makeUnnamed = systemUnnamed);
  ~PendingFile();
  PendingFile(const PendingFile&) = delete;
  PendingFile& operator=(const PendingFile&) = delete;

  // False, with the system's reason, when the temporary file cannot be made, or with the
  // problem when the path may not be written through (output_path.h).
  bool create(std::string& error);
  // Where the file is written: a name that opens the unnamed file, or its temporary name.
  const std::string& temporaryPath() const { return temporary_; }

  // renameat2(2) in the working folder: 0, or -1 with errno. A test puts in one that fails.
  using Rename = std::function<int(const std::string& from, const std::string& to, unsigned flags)>;
  static int systemRename(const std::string& from, const std::string& to, unsigned flags);

  // Renames every file into place as one step: no signal that ends the tool comes between
  // the renames, and when one fails those done are undone, so the outputs of one render are
  // never found beside those of another. False, with the file and the system's reason, when
  // one cannot be renamed.
  static bool keepAll(const std::vector<std::unique_ptr<PendingFile>>& files, std::string& error,
                      const Rename& rename = systemRename);

 private:
  std::string path_;
  std::string temporary_;
  MakeUnnamed makeUnnamed_;
  // Open, and locked, until the file is in place or given up: a render that holds it is alive.
  int fd_ = -1;
  bool named_ = false;    // the file has a temporary name, to be removed if it is not kept
  bool inPlace_ = false;  // a device or a pipe, written as it is
  // How the file went into place, which says how to take it back.
  enum class Placed {
    Fresh,      // where no file was: renamed back
    Exchanged,  // the temporary name holds the file replaced, until all are in place
    Replaced,   // the file replaced is gone: the new one stays
  };
  Placed placed_ = Placed::Fresh;

  bool giveName();
  bool putInPlace(const Rename& rename);
  void takeBack(const Rename& rename);
};

// The temporary name for `path`: hidden, marked as partial, and short enough for the
// folder however long the name (`longest` characters at most).
std::string temporaryNameFor(const std::string& path, size_t longest);

// The files under `path`'s temporary names that renders cut off left beside it (killed by
// SIGKILL, or the system stopped), which no render holds open now.
std::vector<std::string> leftoversOf(const std::string& path);
