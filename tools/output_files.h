// The files a render writes, made safe for the user's own: none may be the input or
// another output, each folder must exist, and each is written under a temporary name
// beside it and renamed into place only when it is complete.
#pragma once

#include <string>
#include <vector>

// An output as the command line names it: "-" is standard output, written in place.
struct NamedOutput {
  std::string option;  // "-o", "--csv", "--plot"
  std::string path;
};

// Empty when every output can be written; otherwise the problem, for the user.
std::string outputProblem(const std::string& input, const std::vector<NamedOutput>& outputs);

// Whether a path names something other than a plain file, a device or a pipe, which
// is written in place and as a stream.
bool isStreamPath(const std::string& path);

// A file being written under a temporary name in the folder of `path`. Removed unless
// it is kept; kept, it replaces `path`, or the file a link at `path` leads to. A path
// that is no plain file (a device, a pipe) is written in place.
class PendingFile {
 public:
  explicit PendingFile(std::string path);
  ~PendingFile();
  PendingFile(const PendingFile&) = delete;
  PendingFile& operator=(const PendingFile&) = delete;

  // False, with the reason, when the temporary file cannot be made.
  bool create(std::string& error);
  const std::string& temporaryPath() const { return temporary_; }
  // False, with the reason, when it cannot be renamed into place.
  bool keep(std::string& error);

 private:
  std::string path_;
  std::string temporary_;
  bool inPlace_ = false;
};
