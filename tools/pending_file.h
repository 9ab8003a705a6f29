// A file written under a temporary name in the folder of the one it will replace, and renamed
// into place only when complete, so that a failed or interrupted render leaves the user's file
// as it was; a device or a pipe is written in place. The new file takes the mode and, where the
// system lets it, the owner of the one it replaces.
#pragma once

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

  // Renames every file into place as one step: no signal that ends the tool comes between
  // the renames, so the outputs of one render are never found beside those of another.
  // False, with the file and the system's reason, when one cannot be renamed.
  static bool keepAll(const std::vector<std::unique_ptr<PendingFile>>& files, std::string& error);

 private:
  std::string path_;
  std::string temporary_;
  bool inPlace_ = false;  // a device or a pipe, written as it is
};

// The temporary name for `path`: hidden, marked as partial, and short enough for the
// folder however long the name (`longest` characters at most).
std::string temporaryNameFor(const std::string& path, size_t longest);
