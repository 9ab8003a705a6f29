// How the host turns the name on a file-name pin into the full path it hands back.
#pragma once

#include <cstdint>
#include <string>

// Rooted names ("/x", "\x") and drive names ("C:...") count as absolute on every build,
// so a patch written on one system resolves the same way on another.
bool isAbsolutePath(const std::string& name);

// An absolute name as it is; a relative one joined to the base folder. An empty base
// leaves the name relative to the working folder; no name resolves to no path.
std::string resolveFileName(const std::string& baseFolder, const std::string& name);

// Writes as much of text as fits in size bytes, always zero-terminated; nothing at all
// when size is 0 or less, since then there is no room even for the terminator.
void copyTerminated(const std::string& text, char* buffer, int32_t size);
