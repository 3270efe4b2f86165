/*
 * Translates failures of host calls into the DOS error numbers that the error trap carries. One
 * function needs only the errno value; the other looks at the disk, because ENOENT alone does not
 * tell which part of a path is missing.
 */
#include "platform/host_errors.h"

#include <sys/stat.h>

#include <cerrno>

#include "platform/dos_names.h"
#include "platform/trap_error.h"

namespace quoribbs {

std::int16_t ErrorNumberOfHostError(int host_error) {
  switch (host_error) {
    case ENOENT:
      return error::kFileNotFound;
    case ENOTDIR:
    case ELOOP:
      return error::kPathNotFound;
    case EACCES:
    case EPERM:
    case EROFS:
      return error::kPermissionDenied;
    case ENOSPC:
#ifdef EDQUOT  // not on Windows
    case EDQUOT:
#endif
    case EFBIG:
      return error::kDiskFull;
    case EMFILE:
    case ENFILE:
      return error::kTooManyFiles;
    case ENAMETOOLONG:
    case EINVAL:
    case EILSEQ:
      return error::kBadFileName;
    case EISDIR:
    case EEXIST:
    case EBUSY:
    case ETXTBSY:
    case ENOTEMPTY:
      return error::kPathFileAccessError;
    case EXDEV:
      return error::kRenameAcrossDisks;
    case ENXIO:
    case ENODEV:
#ifdef ENOMEDIUM
    case ENOMEDIUM:
#endif
      return error::kDeviceUnavailable;
    case ENOMEM:
      return error::kOutOfMemory;
    // An errno value without a case, 0 included, still gets a number, so a caller can raise the
    // result unchecked.
    default:
      return error::kDeviceIoError;
  }
}

std::int16_t MissingErrorNumber(const std::string& host_path) {
  struct stat info {};
  // stat follows links, so a link to a directory counts as one. The call may overwrite errno, so a
  // caller that still needs the old value saves it first.
  if (stat(SplitHostPath(host_path).dir.c_str(), &info) == 0 && S_ISDIR(info.st_mode)) return error::kFileNotFound;
  return error::kPathNotFound;
}

}  // namespace quoribbs
