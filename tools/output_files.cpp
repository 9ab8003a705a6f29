#include "output_files.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>

#include "temporary_files.h"

namespace fs = std::filesystem;

namespace {

constexpr char kStandardStream[] = "-";

// The folder a path's file lies in, as the user wrote it.
fs::path folderOf(const std::string& path) {
  const fs::path folder = fs::path(path).parent_path();
  return folder.empty() ? fs::path(".") : folder;
}

// Existing files are compared by device and inode, so another spelling or a hard link
// of the same file is caught; files still to be made, by where they would be made.
bool sameFile(const std::string& a, const std::string& b) {
  std::error_code error;
  if (fs::exists(a, error) && fs::exists(b, error)) return fs::equivalent(a, b, error);
  return fs::weakly_canonical(fs::absolute(a), error) ==
         fs::weakly_canonical(fs::absolute(b), error);
}

std::string problemOf(const std::string& input, const std::vector<NamedOutput>& outputs,
                      size_t index) {
  const NamedOutput& output = outputs[index];
  std::error_code error;
  if (input != kStandardStream && sameFile(input, output.path)) {
    return output.path + ": " + output.option +
           " names the input file, which the render would overwrite; name another file";
  }
  for (size_t other = 0; other < index; ++other) {
    if (outputs[other].path != kStandardStream && sameFile(outputs[other].path, output.path)) {
      return output.path + ": named by both " + outputs[other].option + " and " + output.option +
             "; give each output its own file";
    }
  }
  const fs::path folder = folderOf(output.path);
  if (!fs::is_directory(folder, error)) {
    return output.path + ": folder " + folder.string() + " does not exist";
  }
  if (fs::is_directory(output.path, error)) return output.path + ": is a folder, not a file";
  return "";
}

}  // namespace

std::string outputProblem(const std::string& input, const std::vector<NamedOutput>& outputs) {
  for (size_t i = 0; i < outputs.size(); ++i) {
    if (outputs[i].path == kStandardStream) continue;
    std::string problem = problemOf(input, outputs, i);
    if (!problem.empty()) return problem;
  }
  return "";
}

bool isStreamPath(const std::string& path) {
  std::error_code error;
  return path == kStandardStream || (fs::exists(path, error) && !fs::is_regular_file(path, error));
}

PendingFile::PendingFile(std::string path) : path_(std::move(path)) {}

PendingFile::~PendingFile() {
  if (temporary_.empty() || inPlace_) return;
  forgetOnSignal(temporary_);
  std::remove(temporary_.c_str());
}

// Hidden and marked as partial, so that a render cut short leaves nothing that looks
// like a finished file.
bool PendingFile::create(std::string& error) {
  std::error_code failed;
  if (isStreamPath(path_)) {
    inPlace_ = true;
    temporary_ = path_;
    return true;
  }
  if (fs::exists(path_, failed)) path_ = fs::canonical(path_, failed).string();
  const fs::path target(path_);
  std::string name =
      (folderOf(path_) / ("." + target.filename().string() + ".partial-XXXXXX")).string();
  const int fd = mkstemp(name.data());
  if (fd < 0) {
    error = std::strerror(errno);
    return false;
  }
  // mkstemp makes the file for its owner alone; the output gets what a new file gets.
  const mode_t mask = umask(0);
  umask(mask);
  fchmod(fd, 0666 & ~mask);
  close(fd);
  temporary_ = name;
  removeOnSignal(temporary_);
  return true;
}

bool PendingFile::keep(std::string& error) {
  if (!inPlace_ && std::rename(temporary_.c_str(), path_.c_str()) != 0) {
    error = std::strerror(errno);
    return false;
  }
  forgetOnSignal(temporary_);
  temporary_.clear();
  return true;
}
