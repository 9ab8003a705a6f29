/*
 * Joins names to a base folder by text alone, without consulting the file system, and copies
 * results into fixed buffers.
 */
#include "file_name_resolver.h"

#include <algorithm>
#include <cctype>
#include <cstring>

namespace {

bool isSeparator(char c) { return c == '/' || c == '\\'; }

}  // namespace

bool isAbsolutePath(const std::string& name) {
  if (!name.empty() && isSeparator(name[0])) return true;
  // The cast matters because isalpha is undefined for negative char values.
  return name.size() >= 2 && std::isalpha(static_cast<unsigned char>(name[0])) && name[1] == ':';
}

std::string resolveFileName(const std::string& baseFolder, const std::string& name) {
  if (name.empty() || isAbsolutePath(name) || baseFolder.empty()) return name;
  if (isSeparator(baseFolder.back())) return baseFolder + name;
  return baseFolder + '/' + name;
}

void copyTerminated(const std::string& text, char* buffer, int32_t size) {
  if (buffer == nullptr || size <= 0) return;
  // One byte is kept for the terminator: "hello" into 4 bytes gives "hel".
  const size_t length = std::min(text.size(), static_cast<size_t>(size) - 1);
  std::memcpy(buffer, text.data(), length);
  buffer[length] = '\0';
}
