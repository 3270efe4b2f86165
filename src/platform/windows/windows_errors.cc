/*
 * Sorts Windows error codes into the program's smaller set of error numbers with one switch. It
 * keeps no state, and a code without a case of its own still gets a number, so callers can raise
 * the result as it is.
 */
#include "platform/windows/windows_errors.h"

#include <windows.h>

#include "platform/trap_error.h"

namespace quoribbs {

std::int16_t ErrorNumberOfWindowsError(unsigned long windows_error) {
  switch (windows_error) {
    // Run locking, which opens a directory, turns this code into kPathNotFound itself before it
    // would call here.
    case ERROR_FILE_NOT_FOUND:
      return error::kFileNotFound;
    case ERROR_PATH_NOT_FOUND:
    case ERROR_INVALID_DRIVE:
    case ERROR_BAD_NETPATH:
    case ERROR_BAD_NET_NAME:
    case ERROR_DIRECTORY:  // a file where a directory of the path should be
      return error::kPathNotFound;
    case ERROR_ACCESS_DENIED:
    case ERROR_SHARING_VIOLATION:
    case ERROR_LOCK_VIOLATION:
    case ERROR_WRITE_PROTECT:
    case ERROR_NETWORK_ACCESS_DENIED:
      return error::kPermissionDenied;
    case ERROR_DISK_FULL:
    case ERROR_HANDLE_DISK_FULL:
    case 1295:  // ERROR_DISK_QUOTA_EXCEEDED, which MinGW's headers lack
    case ERROR_FILE_TOO_LARGE:
      return error::kDiskFull;
    case ERROR_TOO_MANY_OPEN_FILES:
      return error::kTooManyFiles;
    case ERROR_INVALID_NAME:
    case ERROR_BAD_PATHNAME:
    case ERROR_FILENAME_EXCED_RANGE:
    // Windows gives this code for bad arguments of many kinds, so it need not mean the name was
    // wrong.
    case ERROR_INVALID_PARAMETER:
      return error::kBadFileName;
    case ERROR_ALREADY_EXISTS:
    case ERROR_FILE_EXISTS:
    case ERROR_DIR_NOT_EMPTY:
    case ERROR_BUSY:
      return error::kPathFileAccessError;
    case ERROR_NOT_SAME_DEVICE:
      return error::kRenameAcrossDisks;
    case ERROR_NOT_READY:
    case ERROR_DEV_NOT_EXIST:
      return error::kDeviceUnavailable;
    case ERROR_NOT_ENOUGH_MEMORY:
    case ERROR_OUTOFMEMORY:
      return error::kOutOfMemory;
    // Zero lands here too, so call this only after a failure.
    default:
      return error::kDeviceIoError;
  }
}

}  // namespace quoribbs
