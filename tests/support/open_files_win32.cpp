#include <windows.h>

#include "open_files.h"

// Windows names no handle's file, but an open that shares nothing fails while any handle to
// the file is open, and the module's reader holds its files open for others to read.
bool heldOpenHere(const std::string& path) {
  HANDLE file = CreateFileA(path.c_str(), GENERIC_READ, 0, nullptr, OPEN_EXISTING,
                            FILE_ATTRIBUTE_NORMAL, nullptr);
  if (file != INVALID_HANDLE_VALUE) {
    CloseHandle(file);
    return false;
  }
  return GetLastError() == ERROR_SHARING_VIOLATION;
}
