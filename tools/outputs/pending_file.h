// A file written under a temporary name in the folder of the one it will replace, and renamed
// into place only when complete, so that a failed or interrupted render leaves the user's file
// as it was; a device or a pipe is written in place. The new file takes the mode and, where the
// system lets it, the owner of the one it replaces.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

class PendingFile {
 public:
  explicit PendingFile(std::string path);
  ~PendingFile();
  PendingFile(const PendingFile&) = delete;
  PendingFile& operator=(const PendingFile&) = delete;

  // False, with the system's reason, when the temporary file cannot be made.
  bool create(std::string& error);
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
  bool inPlace_ = false;  // a device or a pipe, written as it is
  // How the file went into place, which says how to take it back.
  enum class Placed {
    Fresh,      // where no file was: renamed back
    Exchanged,  // the temporary name holds the file replaced, until all are in place
    Replaced,   // the file replaced is gone: the new one stays
  };
  Placed placed_ = Placed::Fresh;

  bool putInPlace(const Rename& rename);
  void takeBack(const Rename& rename);
};

// The temporary name for `path`: hidden, marked as partial, and short enough for the
// folder however long the name (`longest` characters at most).
std::string temporaryNameFor(const std::string& path, size_t longest);
