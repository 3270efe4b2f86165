#include "platform/host_errors.h"

#include <gtest/gtest.h>

#include <cerrno>

namespace quoribbs {
namespace {

// The mapping on its own, for every host error the program meets, also
// those that no test can make happen on disk.
TEST(ErrorNumberOfHostError, MapsHostErrorsToDosNumbers) {
  struct Case {
    int host_error;
    int want;
    const char* why;
  };
  const Case kCases[] = {
      {EACCES, 70, "permission denied"},
      {EPERM, 70, "an operation not permitted is denied too"},
      {EROFS, 70, "so is writing to a read-only file system"},
      {ENOSPC, 61, "disk full"},
#ifdef EDQUOT  // not on Windows
      {EDQUOT, 61, "a full quota is a full disk to the program"},
#endif
      {EMFILE, 67, "too many files"},
      {ENFILE, 67, "also when the whole system has run out"},
      {EIO, 57, "device I/O error"},
      {ENAMETOOLONG, 64, "bad file name"},
      {EXDEV, 74, "rename across disks"},
      {ENOTDIR, 76, "a file where a directory should be: path not found"},
      {ENOENT, 53, "file not found, unless the caller knows better"},
      {EISDIR, 75, "a directory where a file should be"},
      {EEXIST, 75, "an existing directory"},
      {EOVERFLOW, 57, "anything else is a device error"},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.why);
    EXPECT_EQ(c.want, ErrorNumberOfHostError(c.host_error));
  }
}

}  // namespace
}  // namespace quoribbs
