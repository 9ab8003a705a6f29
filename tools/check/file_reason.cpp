/*
 * Explains in words why a path cannot be read. pathProblem judges it by file status alone;
 * openFailure makes a real open to obtain the system's error, so it suits paths already found
 * regular: opening a FIFO can block until a writer comes.
 */
#include "file_reason.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>

namespace fs = std::filesystem;

namespace {

constexpr const char* kOnlyFiles = "; the module reads regular files only";

PathProblem kindProblem(fs::file_type type) {
  switch (type) {
    case fs::file_type::directory:
      return {Reason::Folder, "is a folder, not a file"};
    case fs::file_type::fifo:
      return {Reason::NotAFile, std::string("is a FIFO (a named pipe), not a file") + kOnlyFiles};
    case fs::file_type::character:
      return {Reason::NotAFile,
              std::string("is a character device (such as /dev/zero), not a file") + kOnlyFiles};
    case fs::file_type::block:
      return {Reason::NotAFile, std::string("is a block device, not a file") + kOnlyFiles};
    case fs::file_type::socket:
      return {Reason::NotAFile, std::string("is a socket, not a file") + kOnlyFiles};
    // Regular files end here, as does any type not listed above; the empty reason means no
    // objection.
    default:
      return {};
  }
}

}  // namespace

PathProblem pathProblem(const fs::path& path) {
  std::error_code error;
  const fs::file_status status = fs::status(path, error);
  if (error == std::errc::no_such_file_or_directory) {
    // status() follows links, so a dangling link also gives "not found"; symlink_status() examines
    // the link itself.
    const bool link = fs::is_symlink(fs::symlink_status(path, error));
    if (link) return {Reason::Missing, "is a symbolic link to a file that does not exist"};
    return {Reason::Missing, "does not exist"};
  }
  if (error) return {Reason::Unreadable, "cannot be looked at: " + error.message()};
  return kindProblem(status.type());
}

std::string openFailure(const std::string& path) {
  // Cleared because fopen need not set errno, and a stale value would be reported as the cause.
  errno = 0;
  std::FILE* file = std::fopen(path.c_str(), "rb");
  if (file == nullptr) return errno != 0 ? std::strerror(errno) : "the system gave no reason";
  std::fclose(file);
  return "it opens for a plain read, but not as the module opens it (shared with writers)";
}
