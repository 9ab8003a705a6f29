/*
 * Folds groups of Windows error codes into single errno values; a code not listed, zero included,
 * becomes EIO.
 */
#include "windows_errno_win32.h"

#include <windows.h>

#include <cerrno>

int errnoOf(unsigned long code) {
  switch (code) {
    case ERROR_FILE_NOT_FOUND:
    case ERROR_PATH_NOT_FOUND:
    case ERROR_INVALID_DRIVE:
      return ENOENT;
    case ERROR_FILE_EXISTS:
    case ERROR_ALREADY_EXISTS:
      return EEXIST;
    case ERROR_ACCESS_DENIED:
    case ERROR_SHARING_VIOLATION:
    case ERROR_LOCK_VIOLATION:
    case ERROR_WRITE_PROTECT:
      return EACCES;
    case ERROR_DISK_FULL:
    case ERROR_HANDLE_DISK_FULL:
      return ENOSPC;
    case ERROR_FILENAME_EXCED_RANGE:
      return ENAMETOOLONG;
    case ERROR_NOT_SAME_DEVICE:
      return EXDEV;
    default:
      return EIO;
  }
}

int failWithLastError(int result) {
  // GetLastError holds only the latest failure, so call this directly after the call that failed,
  // before another system call replaces it.
  errno = errnoOf(GetLastError());
  return result;
}
