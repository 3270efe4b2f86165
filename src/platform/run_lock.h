#pragma once

#include <optional>
#include <string>

namespace quoribbs {

/// An exclusive lock on a directory for the length of a run, so that two
/// runs in one program directory (the event scheduler's and a sysop's) never
/// interleave. The operating system releases it when the process ends, also
/// when it dies.
class RunLock {
 public:
  /// The lock, or nothing when another process holds it. A directory that
  /// cannot be locked at all (one that cannot be opened, say) raises the
  /// error trap, naming host_dir: no run may work without its lock.
  static std::optional<RunLock> TryAcquire(const std::string& host_dir);

  RunLock(RunLock&& other) noexcept : fd_(other.fd_) { other.fd_ = -1; }
  RunLock& operator=(RunLock&&) = delete;
  RunLock(const RunLock&) = delete;
  ~RunLock();

 private:
  explicit RunLock(int fd) : fd_(fd) {}
  int fd_;
};

}  // namespace quoribbs
