#include "output_files.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <optional>

#include "output_path.h"
#include "standard_stream.h"

namespace fs = std::filesystem;

namespace {

std::optional<struct stat> statOf(const std::string& path) {
  struct stat found {};
  if (stat(path.c_str(), &found) != 0) return std::nullopt;
  return found;
}

std::optional<struct stat> statOf(const UsedFile& file) {
  if (file.descriptor < 0) return statOf(file.path);
  struct stat found {};
  if (fstat(file.descriptor, &found) != 0) return std::nullopt;
  return found;
}

bool sameInode(const struct stat& a, const struct stat& b) {
  return a.st_dev == b.st_dev && a.st_ino == b.st_ino;
}

// Existing files are compared by device and inode, so another spelling or a hard link
// of the same file is caught; files still to be made, by where they would be made.
bool sameFile(const std::string& a, const std::string& b) {
  const auto first = statOf(a);
  const auto second = statOf(b);
  if (first && second) return sameInode(*first, *second);
  std::error_code error;
  return fs::weakly_canonical(fs::absolute(a, error), error) ==
         fs::weakly_canonical(fs::absolute(b, error), error);
}

// The first of the used files that `found` is, or null.
const UsedFile* usedAs(const std::vector<UsedFile>& used, const struct stat& found) {
  for (const UsedFile& file : used) {
    const auto other = statOf(file);
    if (other && sameInode(*other, found)) return &file;
  }
  return nullptr;
}

// A link that leads nowhere would be replaced by a plain file, and the place it names
// never written: refused, as what the user meant is not clear.
std::string linkProblem(const std::string& path) {
  struct stat link {};
  if (lstat(path.c_str(), &link) != 0 || !S_ISLNK(link.st_mode) || statOf(path)) return "";
  if (errno == ELOOP)
    return "is a loop of symbolic links (" + std::string(std::strerror(ELOOP)) + ")";
  std::error_code error;
  return "is a symbolic link to " + fs::read_symlink(path, error).string() +
         ", which does not exist; name the file itself";
}

// Replaced under the user's feet, a file the user may not write would no longer be protected:
// refused like an editor or sox refuses it. The owner's write bit counts even for root, who
// may write anything, since a file nobody may write is kept so on purpose.
std::string protectionProblem(const std::string& path, const struct stat& found) {
  if (!S_ISREG(found.st_mode)) return "";
  const bool noneMayWrite = (found.st_mode & (S_IWUSR | S_IWGRP | S_IWOTH)) == 0;
  if (!noneMayWrite && access(path.c_str(), W_OK) == 0) return "";
  return std::string(std::strerror(EACCES)) +
         (noneMayWrite ? ": the file is write-protected" : ": the file is not yours to write") +
         "; make it writable or name another file";
}

std::string existingProblem(const std::vector<UsedFile>& used, const NamedOutput& output,
                            const struct stat& found) {
  if (const UsedFile* file = usedAs(used, found)) {
    return output.option + " names " + file->what + "; name another file";
  }
  if (S_ISDIR(found.st_mode)) return "is a folder, not a file";
  return protectionProblem(output.path, found);
}

std::string fileProblem(const std::vector<UsedFile>& used, const std::vector<NamedOutput>& outputs,
                        size_t index) {
  const NamedOutput& output = outputs[index];
  if (std::string problem = nameLengthProblem(output.path); !problem.empty()) return problem;
  if (std::string problem = resolveOutputPath(output.path).problem; !problem.empty()) {
    return problem;
  }
  if (std::string problem = linkProblem(output.path); !problem.empty()) return problem;
  const auto found = statOf(output.path);
  if (found) {
    if (std::string problem = existingProblem(used, output, *found); !problem.empty()) {
      return problem;
    }
  }
  for (size_t other = 0; other < index; ++other) {
    if (outputs[other].path != kStandardStream && sameFile(outputs[other].path, output.path)) {
      return "named by both " + outputs[other].option + " and " + output.option +
             "; give each output its own file";
    }
  }
  std::error_code error;
  const fs::path folder = folderOf(output.path);
  if (!fs::is_directory(folder, error)) return "folder " + folder.string() + " does not exist";
  return "";
}

// Standard output may have been opened onto a file the render reads (`-o - 1<> in.wav`).
std::string streamProblem(const std::vector<UsedFile>& used, const NamedOutput& output,
                          int standardOutput) {
  struct stat found {};
  if (standardOutput < 0 || fstat(standardOutput, &found) != 0) return "";
  if (const UsedFile* file = usedAs(used, found)) {
    return "standard output is " + file->what + "; send it elsewhere";
  }
  if (output.binary && isatty(standardOutput) == 1) {
    return "standard output is a terminal, which cannot show a WAVE file; send it to a file or "
           "a program (-o - | ...)";
  }
  return "";
}

}  // namespace

fs::path folderOf(const std::string& path) {
  const fs::path folder = fs::path(path).parent_path();
  return folder.empty() ? fs::path(".") : folder;
}

std::string runningProgram() {
  std::error_code error;
  return fs::read_symlink("/proc/self/exe", error).string();
}

std::string outputProblem(const std::vector<UsedFile>& used,
                          const std::vector<NamedOutput>& outputs, int standardOutput) {
  for (size_t i = 0; i < outputs.size(); ++i) {
    const NamedOutput& output = outputs[i];
    const bool stream = output.path == kStandardStream;
    const std::string problem =
        stream ? streamProblem(used, output, standardOutput) : fileProblem(used, outputs, i);
    if (!problem.empty()) return (stream ? output.option + " -" : output.path) + ": " + problem;
  }
  return "";
}

std::string hardLinkWarning(const std::string& path) {
  struct stat found {};
  if (path == kStandardStream || stat(path.c_str(), &found) != 0 || !S_ISREG(found.st_mode) ||
      found.st_nlink < 2) {
    return "";
  }
  const auto others = static_cast<unsigned long>(found.st_nlink - 1);
  return path + ": has " + std::to_string(others) +
         (others == 1 ? " other name (a hard link), which keeps"
                      : " other names (hard links), which keep") +
         " the old file: the render puts its file under this name alone";
}

bool isStreamPath(const std::string& path) {
  const auto found = statOf(path);
  return path == kStandardStream || (found && !S_ISREG(found->st_mode));
}
