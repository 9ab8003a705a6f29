#include "pending_file.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <filesystem>

#include "output_files.h"
#include "output_path.h"
#include "pending_system.h"
#include "system_names.h"
#include "temporary_files.h"

namespace fs = std::filesystem;

namespace {

constexpr char kPartial[] = ".partial-XXXXXX";

// Shortened, a name is cut before a character, not inside one of UTF-8's.
std::string cutTo(const std::string& name, size_t length) {
  if (name.size() <= length) return name;
  while (length > 0 && (static_cast<unsigned char>(name[length]) & 0xC0) == 0x80) --length;
  return name.substr(0, length);
}

}  // namespace

std::vector<std::string> leftoversOf(const std::string& path) {
  if (isStreamPath(path)) return {};
  const OutputPath output = resolveOutputPath(path);
  std::error_code failed;
  if (!output.problem.empty()) return {};
  const std::string file = fs::exists(platform::pathOf(path), failed) ? output.resolved : path;
  const fs::path folder = folderOf(file);
  const std::string marked = platform::systemNameOf(
      platform::pathOf(temporaryNameFor(file, longestName(folder))).filename());
  const std::string start = marked.substr(0, marked.size() - 6);  // without the XXXXXX
  std::vector<std::string> found;
  for (fs::directory_iterator entry(folder, failed), end; !failed && entry != end;
       entry.increment(failed)) {
    const std::string name = platform::systemNameOf(entry->path().filename());
    if (name.size() == marked.size() && name.compare(0, start.size(), start) == 0 &&
        abandoned(entry->path())) {
      found.push_back(platform::systemNameOf(folder / platform::pathOf(name)));
    }
  }
  std::sort(found.begin(), found.end());
  return found;
}

std::string temporaryNameFor(const std::string& path, size_t longest) {
  const fs::path folder = folderOf(path);
  const std::string name = platform::systemNameOf(platform::pathOf(path).filename());
  const size_t room = longest - 1 - (sizeof kPartial - 1);
  return platform::systemNameOf(folder / platform::pathOf("." + cutTo(name, room) + kPartial));
}

PendingFile::PendingFile(std::string path, MakeUnnamed makeUnnamed)
    : path_(std::move(path)), makeUnnamed_(std::move(makeUnnamed)) {}

PendingFile::~PendingFile() {
  if (named_ && !temporary_.empty()) removeTemporaryFile(temporary_);
  if (fd_ >= 0) closeFile(fd_);
}

bool PendingFile::create(std::string& error) {
  if (isStreamPath(path_)) {
    inPlace_ = true;
    temporary_ = path_;
    return true;
  }
  const OutputPath output = resolveOutputPath(path_);
  if (!output.problem.empty()) {
    error = output.problem;
    return false;
  }
  std::error_code failed;
  // A link is kept: the file it leads to is the one replaced.
  if (fs::exists(platform::pathOf(path_), failed)) path_ = output.resolved;
  takeEndingSignals();
  fd_ = makeUnnamed_(platform::systemNameOf(folderOf(path_)));
  if (fd_ >= 0 && reopens(fd_)) {
    temporary_ = descriptorPath(fd_);
  } else {
    if (fd_ >= 0) closeFile(fd_);
    temporary_ = temporaryNameFor(path_, longestName(folderOf(path_)));
    fd_ = makeTemporaryFile(temporary_, 0, error);
    if (fd_ < 0) {
      temporary_.clear();
      return false;
    }
    named_ = true;
  }
  holdFile(fd_);
  takeModeAndOwner(fd_, path_);
  return true;
}

// Named only now, with signals held, the file is left under its name only if the tool is
// killed in the moment it takes to put the outputs in place.
bool PendingFile::giveName() {
  std::string name = temporaryNameFor(path_, longestName(folderOf(path_)));
  if (!nameTemporaryFile(fd_, name)) return false;
  temporary_ = name;
  named_ = true;
  return true;
}

// Onto a file, an exchange, which keeps the old one under the temporary name; onto none, a
// rename that replaces nothing. Each turns to the other when the file came or went since the
// check; a file system that cannot exchange gets a plain rename.
bool PendingFile::putInPlace(const Rename& rename) {
  bool onto = nameExists(path_);
  for (int tries = 0; tries < 2; ++tries) {
    if (rename(temporary_, path_, onto ? kExchange : kNoReplace) == 0) {
      placed_ = onto ? Placed::Exchanged : Placed::Fresh;
      return true;
    }
    if (errno != (onto ? ENOENT : EEXIST)) break;
    onto = !onto;
  }
  placed_ = onto ? Placed::Replaced : Placed::Fresh;
  return errno == EINVAL && rename(temporary_, path_, 0) == 0;
}

void PendingFile::takeBack(const Rename& rename) {
  if (placed_ == Placed::Exchanged) rename(temporary_, path_, kExchange);
  if (placed_ == Placed::Fresh) rename(path_, temporary_, 0);
}

bool PendingFile::keepAll(const std::vector<std::unique_ptr<PendingFile>>& files,
                          std::string& error, const Rename& rename) {
  const SignalsHeld held;
  std::vector<PendingFile*> done;
  for (const auto& file : files) {
    if (file->inPlace_) continue;
    if ((!file->named_ && !file->giveName()) || !file->putInPlace(rename)) {
      error = file->path_ + ": cannot be put in place: " + std::strerror(errno);
      for (auto undo = done.rbegin(); undo != done.rend(); ++undo) (*undo)->takeBack(rename);
      return false;
    }
    done.push_back(file.get());
  }
  // Only now are the files replaced gone for good.
  for (PendingFile* file : done) {
    if (file->placed_ == Placed::Exchanged) removeName(file->temporary_);
    forgetOnSignal(file->temporary_);
    file->temporary_.clear();
    file->named_ = false;
  }
  return true;
}
