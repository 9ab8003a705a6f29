#include <windows.h>

#include <vector>

#include "program_path.h"
#include "system_names.h"

namespace platform {
namespace {

std::wstring programFolder() {
  std::vector<wchar_t> name(MAX_PATH);
  for (;;) {
    const DWORD length = GetModuleFileNameW(nullptr, name.data(), static_cast<DWORD>(name.size()));
    if (length == 0) return L"";
    if (length < name.size()) break;
    name.resize(name.size() * 2);  // cut short: the name is longer than the buffer
  }
  const std::wstring program(name.data());
  return program.substr(0, program.find_last_of(L"\\/") + 1);
}

// The folder's short (8.3) name, whose characters every code page holds, where the volume
// keeps short names.
std::wstring shortName(const std::wstring& folder) {
  const DWORD length = GetShortPathNameW(folder.c_str(), nullptr, 0);
  if (length == 0) return L"";
  std::vector<wchar_t> name(length);
  if (GetShortPathNameW(folder.c_str(), name.data(), length) == 0) return L"";
  return name.data();
}

}  // namespace

std::string besideProgram(const std::string& name) {
  // Taken wide: the program may lie in a folder whose name the code page cannot write.
  const std::wstring folder = programFolder();
  if (folder.empty()) return name;
  std::string narrow = systemNameOf(folder);
  if (narrow.empty()) narrow = systemNameOf(shortName(folder));
  return narrow.empty() ? name : narrow + name;
}

}  // namespace platform
