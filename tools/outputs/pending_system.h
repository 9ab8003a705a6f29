// What a pending file (pending_file.h) asks of the system, each system its side: the names it
// may have, the file's mode and owner, whether a file left under a temporary name is one that
// no render holds, and the renames that put it in place.
#pragma once

#include <cstddef>
#include <filesystem>
#include <string>

// The flags of PendingFile::Rename: swap two files' names; rename only where no file is.
extern const unsigned kExchange;
extern const unsigned kNoReplace;

// The longest name a file in the folder may have.
size_t longestName(const std::filesystem::path& folder);
void takeModeAndOwner(int fd, const std::string& path);
// Whether the unnamed file behind fd opens again by descriptorPath(fd).
bool reopens(int fd);
// Held until the descriptor is closed: while it is, the file is not abandoned().
void holdFile(int fd);
bool abandoned(const std::filesystem::path& file);
void closeFile(int fd);
// Whether anything has the name, a link that leads nowhere too.
bool nameExists(const std::string& path);
void removeName(const std::string& path);
