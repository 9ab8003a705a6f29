// The Windows side. A file is held by the handle that made it, which leaves no other program an
// open that shares nothing: a file under a temporary name that one can open so is abandoned.
// Windows makes no unnamed files, so each is written under its temporary name from the start.
// The renames write through to the disk (MoveFileExW). An exchange is three of them: the old
// file to a name of its own, the new one into its place, the old one to the temporary name; the
// tool's signals are held meanwhile. (ReplaceFileW would do the same, but refuses a new file
// that is still open, as this one is, held.)
#include <io.h>
#include <windows.h>

#include <cerrno>

#include "pending_file.h"
#include "pending_system.h"
#include "system_names.h"
#include "windows_errno_win32.h"

namespace fs = std::filesystem;

const unsigned kExchange = 2;
const unsigned kNoReplace = 1;

namespace {

std::wstring wide(const std::string& name) { return platform::pathOf(name).wstring(); }

// Where the old file waits while its name is taken: the temporary name with its last letter
// changed, as short as it and as recognisably left over.
std::wstring asideOf(const std::string& temporary) {
  std::wstring aside = wide(temporary);
  if (!aside.empty()) aside.back() = aside.back() == L'0' ? L'1' : L'0';
  return aside;
}

int moved(const std::wstring& from, const std::wstring& to, DWORD flags) {
  return MoveFileExW(from.c_str(), to.c_str(), flags | MOVEFILE_WRITE_THROUGH) != 0
             ? 0
             : failWithLastError();
}

// A file made read-only since the render's checks is refused still, as ReplaceFileW refuses it:
// MoveFileExW would move it aside all the same.
int exchanged(const std::string& from, const std::string& to) {
  const DWORD attributes = GetFileAttributesW(wide(to).c_str());
  if (attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_READONLY) != 0) {
    errno = EACCES;
    return -1;
  }
  const std::wstring aside = asideOf(from);
  if (moved(wide(to), aside, 0) != 0) return -1;
  if (moved(wide(from), wide(to), 0) != 0) {
    const int reason = errno;
    moved(aside, wide(to), 0);
    errno = reason;
    return -1;
  }
  return moved(aside, wide(from), 0);
}

}  // namespace

size_t longestName(const fs::path&) { return 255; }

// The new file keeps the permissions that its folder gave it when it was made, whether or not it
// replaces one: the moves carry no owner or access list over from the file replaced.
void takeModeAndOwner(int, const std::string&) {}

bool reopens(int) { return false; }

void holdFile(int) {}

bool abandoned(const fs::path& file) {
  const HANDLE held = CreateFileW(file.c_str(), GENERIC_READ, 0, nullptr, OPEN_EXISTING,
                                  FILE_FLAG_OPEN_REPARSE_POINT, nullptr);
  if (held == INVALID_HANDLE_VALUE) return false;
  BY_HANDLE_FILE_INFORMATION info{};
  const bool left = GetFileType(held) == FILE_TYPE_DISK &&
                    GetFileInformationByHandle(held, &info) != 0 &&
                    (info.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) == 0;
  CloseHandle(held);
  return left;
}

void closeFile(int fd) { _close(fd); }

bool nameExists(const std::string& path) {
  return GetFileAttributesW(wide(path).c_str()) != INVALID_FILE_ATTRIBUTES;
}

void removeName(const std::string& path) { DeleteFileW(wide(path).c_str()); }

int PendingFile::systemUnnamed(const std::string&) {
  errno = ENOSYS;
  return -1;
}

int PendingFile::systemRename(const std::string& from, const std::string& to, unsigned flags) {
  if (flags == kExchange) return exchanged(from, to);
  return moved(wide(from), wide(to), flags == kNoReplace ? 0 : MOVEFILE_REPLACE_EXISTING);
}
