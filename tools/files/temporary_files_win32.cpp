// The Windows side: a console control handler, which the system runs on a thread of its own,
// removes the files and ends the tool as the default handler would. Holding the signals is
// holding the lock that the handler takes first.
#include <fcntl.h>
#include <io.h>
#include <windows.h>

#include <array>
#include <cerrno>
#include <cstring>
#include <random>

#include "system_names.h"
#include "temporary_files.h"
#include "windows_errno_win32.h"

namespace {

constexpr size_t kMostPending = 8;
constexpr size_t kLongestName = 4096;
std::array<std::array<wchar_t, kLongestName>, kMostPending> pendingNames{};
std::array<bool, kMostPending> pendingUsed{};

// The exit status of a console program that Ctrl-C ended.
constexpr UINT kEndedByControl = 0xC000013A;

CRITICAL_SECTION& heldLock() {
  static CRITICAL_SECTION* lock = [] {
    static CRITICAL_SECTION made;
    InitializeCriticalSection(&made);
    return &made;
  }();
  return *lock;
}

// Every event ends the tool unless handled: Ctrl-C, Ctrl-Break, the console window closed, the
// user logging off, the system shutting down. Ended at once, the tool runs no destructor
// against the thread still rendering.
BOOL WINAPI removePendingAndEnd(DWORD) {
  EnterCriticalSection(&heldLock());
  for (size_t i = 0; i < kMostPending; ++i) {
    if (pendingUsed[i]) DeleteFileW(pendingNames[i].data());
  }
  TerminateProcess(GetCurrentProcess(), kEndedByControl);
  return TRUE;
}

void installHandler() {
  static const bool installed = SetConsoleCtrlHandler(removePendingAndEnd, TRUE) != 0;
  (void)installed;
}

// Called with signals held, so that the handler never sees a slot half written.
bool track(const std::wstring& name) {
  if (name.size() >= kLongestName) return false;
  for (size_t i = 0; i < kMostPending; ++i) {
    if (!pendingUsed[i]) {
      std::memcpy(pendingNames[i].data(), name.c_str(), (name.size() + 1) * sizeof(wchar_t));
      pendingUsed[i] = true;
      return true;
    }
  }
  return false;
}

std::wstring wide(const std::string& name) { return platform::pathOf(name).wstring(); }

// The template's XXXXXX, before its last suffixLength characters, as new letters.
void fillIn(std::string& name, size_t suffixLength, std::mt19937& random) {
  constexpr char kLetters[] = "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789";
  constexpr size_t kMarks = 6;
  std::uniform_int_distribution<size_t> letter(0, sizeof kLetters - 2);
  const size_t end = name.size() - suffixLength;
  for (size_t i = end - kMarks; i < end; ++i) name[i] = kLetters[letter(random)];
}

}  // namespace

struct SignalsHeld::Before {};

void takeEndingSignals() { installHandler(); }

SignalsHeld::SignalsHeld() { EnterCriticalSection(&heldLock()); }

SignalsHeld::~SignalsHeld() { LeaveCriticalSection(&heldLock()); }

int makeTemporaryFile(std::string& name, int suffixLength, std::string& error) {
  if (suffixLength < 0 || name.size() < static_cast<size_t>(suffixLength) + 6) {
    error = std::strerror(EINVAL);
    return -1;
  }
  installHandler();
  std::random_device seed;
  std::mt19937 random(seed());
  const SignalsHeld held;
  for (int tries = 0; tries < 100; ++tries) {
    fillIn(name, static_cast<size_t>(suffixLength), random);
    // Shared for deleting too, so that the file can be renamed into place while it is open.
    const HANDLE file = CreateFileW(wide(name).c_str(), GENERIC_READ | GENERIC_WRITE,
                                    FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                                    CREATE_NEW, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE && GetLastError() == ERROR_FILE_EXISTS) continue;
    if (file == INVALID_HANDLE_VALUE) {
      error = std::strerror(errnoOf(GetLastError()));
      return -1;
    }
    if (!track(wide(name))) {
      CloseHandle(file);
      DeleteFileW(wide(name).c_str());
      error = "too many temporary files, or a name too long to keep";
      return -1;
    }
    return _open_osfhandle(reinterpret_cast<intptr_t>(file), _O_RDWR | _O_BINARY);
  }
  error = std::strerror(EEXIST);
  return -1;
}

// Windows makes no unnamed files, so none is ever named.
bool nameTemporaryFile(int, std::string&) {
  errno = ENOSYS;
  return false;
}

std::string descriptorPath(int) { return ""; }

void forgetOnSignal(const std::string& name) {
  const std::wstring named = wide(name);
  for (size_t i = 0; i < kMostPending; ++i) {
    if (pendingUsed[i] && named == pendingNames[i].data()) pendingUsed[i] = false;
  }
}

void removeTemporaryFile(const std::string& name) {
  const SignalsHeld held;
  DeleteFileW(wide(name).c_str());
  forgetOnSignal(name);
}
