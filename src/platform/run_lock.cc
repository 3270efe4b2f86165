#include "platform/run_lock.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>

#include "platform/host_errors.h"
#include "platform/trap_error.h"

namespace quoribbs {
namespace {

[[noreturn]] void RaiseLockFailure(const std::string& host_dir, int host_error) {
  // Where the directory is missing, the directory is the path not found.
  TrapError failure(host_error == ENOENT ? error::kPathNotFound : ErrorNumberOfHostError(host_error));
  failure.NameFile(host_dir);
  throw failure;
}

}  // namespace

// The directory itself is locked, so that the lock needs no file of its own
// and every spelling of the directory reaches the same one. Opening it takes
// the right to read it: a directory that may be entered and written but not
// listed cannot be locked, and the run stops.
std::optional<RunLock> RunLock::TryAcquire(const std::string& host_dir) {
  const std::string dir = host_dir.empty() ? "." : host_dir;
  const int fd = ::open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) RaiseLockFailure(dir, errno);
  if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
    const int lock_error = errno;
    ::close(fd);
    if (lock_error == EWOULDBLOCK) return std::nullopt;
    RaiseLockFailure(dir, lock_error);
  }
  return RunLock(fd);
}

RunLock::~RunLock() {
  if (fd_ >= 0) ::close(fd_);
}

}  // namespace quoribbs
