// The Windows side: a file is found by opening it for no access at all, which neither a
// program that holds it open nor its protection refuses, and is known by its volume's serial
// number and its index there (GetFileInformationByHandle), whatever name reached it.
#include <io.h>
#include <windows.h>

#include <cerrno>
#include <cstring>

#include "found_file.h"
#include "output_files.h"
#include "system_names.h"

namespace {

std::wstring wide(const std::string& name) { return platform::pathOf(name).wstring(); }

std::optional<FoundFile> described(HANDLE file) {
  if (GetFileType(file) != FILE_TYPE_DISK) return FoundFile{};
  BY_HANDLE_FILE_INFORMATION info{};
  if (GetFileInformationByHandle(file, &info) == 0) return std::nullopt;
  const bool folder = (info.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) != 0;
  return FoundFile{folder ? FoundFile::Kind::Folder : FoundFile::Kind::Regular, true,
                   info.dwVolumeSerialNumber,
                   (uint64_t{info.nFileIndexHigh} << 32) | info.nFileIndexLow, info.nNumberOfLinks};
}

HANDLE openToAsk(const std::string& path, DWORD access) {
  // Backup semantics open a folder too.
  return CreateFileW(wide(path).c_str(), access,
                     FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr, OPEN_EXISTING,
                     FILE_FLAG_BACKUP_SEMANTICS, nullptr);
}

}  // namespace

bool isSameFile(const FoundFile& a, const FoundFile& b) {
  return a.identified && b.identified && a.volume == b.volume && a.index == b.index;
}

std::optional<FoundFile> findFile(const std::string& path) {
  if (path.empty()) return std::nullopt;
  const HANDLE file = openToAsk(path, 0);
  if (file == INVALID_HANDLE_VALUE) return std::nullopt;
  const std::optional<FoundFile> found = described(file);
  CloseHandle(file);
  return found;
}

std::optional<FoundFile> findOpenFile(int descriptor) {
  const auto file = reinterpret_cast<HANDLE>(_get_osfhandle(descriptor));
  if (file == INVALID_HANDLE_VALUE) return std::nullopt;
  return described(file);
}

bool isTerminal(int descriptor) {
  DWORD mode = 0;
  return GetConsoleMode(reinterpret_cast<HANDLE>(_get_osfhandle(descriptor)), &mode) != 0;
}

std::string runningProgram() {
  wchar_t name[MAX_PATH] = {};
  const DWORD length = GetModuleFileNameW(nullptr, name, MAX_PATH);
  return length == 0 || length == MAX_PATH ? "" : platform::systemNameOf(name);
}

// Windows follows a link to a folder or a file as it opens it, and one that leads nowhere
// fails the render's checks as a missing folder does.
std::string brokenLinkProblem(const std::string&) { return ""; }

// The read-only attribute is the user's word that the file stays as it is, which the moves that
// put an output in place would step around: refused here, before the render, and again at the
// moves (pending_system_win32.cpp) for a file made read-only meanwhile.
std::string protectionProblem(const std::string& path) {
  const DWORD attributes = GetFileAttributesW(wide(path).c_str());
  if (attributes == INVALID_FILE_ATTRIBUTES || (attributes & FILE_ATTRIBUTE_DIRECTORY) != 0) {
    return "";
  }
  if ((attributes & FILE_ATTRIBUTE_READONLY) != 0) {
    return std::string(std::strerror(EACCES)) +
           ": the file is read-only; clear its read-only attribute (attrib -r) or name another "
           "file";
  }
  const HANDLE file = openToAsk(path, GENERIC_WRITE);
  const bool refused = file == INVALID_HANDLE_VALUE && GetLastError() == ERROR_ACCESS_DENIED;
  if (file != INVALID_HANDLE_VALUE) CloseHandle(file);
  return refused ? std::string(std::strerror(EACCES)) +
                       ": the file is not yours to write; name another file"
                 : "";
}
