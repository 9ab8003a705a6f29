// An existing file as the system finds it, for the checks on a render's outputs: which file it
// is whatever its name (a hard link, another spelling), what kind, how many names it has, and
// what the user's protection of it says.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

struct FoundFile {
  enum class Kind { Regular, Folder, Other };
  Kind kind = Kind::Other;
  // Which file it is: on POSIX the device and inode, on Windows the volume's serial number and
  // the file index. A device or a pipe on Windows has none, and is the same as nothing.
  bool identified = false;
  uint64_t volume = 0;
  uint64_t index = 0;
  uint64_t links = 1;  // its names
};

bool isSameFile(const FoundFile& a, const FoundFile& b);

// The file a path leads to, links followed; none when there is none or it cannot be asked.
std::optional<FoundFile> findFile(const std::string& path);
// The file behind a descriptor of this process.
std::optional<FoundFile> findOpenFile(int descriptor);
bool isTerminal(int descriptor);

// Of a path that is a symbolic link leading nowhere or looping: why it is not written
// through. Empty otherwise.
std::string brokenLinkProblem(const std::string& path);
// Of an existing plain file: why the user's protection forbids replacing it. Empty when the
// user may write it, and for anything else.
std::string protectionProblem(const std::string& path);
