#include <windows.h>

#include "system_names.h"
#include "wildcards.h"

namespace platform {

std::vector<std::filesystem::path> wildcardMatches(const std::string& pattern) {
  if (pattern.find_first_of("*?") == std::string::npos) return {};
  const std::wstring wide = pathOf(pattern).native();
  // The system finds names in the last part only, and gives them without their folder.
  const size_t end = wide.find_last_of(L"\\/:");
  const std::wstring folder = end == std::wstring::npos ? L"" : wide.substr(0, end + 1);
  WIN32_FIND_DATAW found;
  const HANDLE search = FindFirstFileW(wide.c_str(), &found);
  if (search == INVALID_HANDLE_VALUE) return {};
  std::vector<std::filesystem::path> matches;
  do {
    const std::wstring name = found.cFileName;
    if (name != L"." && name != L"..") matches.emplace_back(folder + name);
  } while (FindNextFileW(search, &found));
  FindClose(search);
  return matches;
}

}  // namespace platform
