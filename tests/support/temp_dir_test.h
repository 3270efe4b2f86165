#pragma once

#include <gtest/gtest.h>
#include <sys/stat.h>
#ifdef _WIN32
#include <windows.h>
#else
#include <fcntl.h>
#include <sys/file.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>
#endif
#ifdef __linux__
#include <linux/capability.h>
#include <sys/syscall.h>
#endif

#include <csignal>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <optional>
#include <random>
#include <sstream>
#include <string>
#include <system_error>
#include <thread>
#include <vector>

#include "platform/trap_error.h"

namespace quoribbs::testing {

/// Tests that do real disk accesses, each in a fresh directory under $TMPDIR
/// (or /tmp) that is removed afterwards. The platform tests use it alone; the
/// whole-command fixture builds on it.
class TempDirTest : public ::testing::Test {
 protected:
  void SetUp() override {
#ifdef _WIN32
    // No mkdtemp here: a random name that no directory has yet.
    std::string pattern;
    std::random_device random;
    do {
      pattern = (std::filesystem::temp_directory_path() / ("quoribbs-platform-" + std::to_string(random()))).string();
    } while (!std::filesystem::create_directory(pattern));
#else
    const char* tmp = std::getenv("TMPDIR");
    std::string pattern = std::string(tmp != nullptr && *tmp != '\0' ? tmp : "/tmp") + "/quoribbs-platform-XXXXXX";
    ASSERT_NE(nullptr, mkdtemp(pattern.data()));
#endif
    // A TMPDIR with a trailing "/" would otherwise leave "//" in the paths we
    // expect, and the resolver never produces one.
    dir_ = std::filesystem::path(pattern).lexically_normal().string();
  }
  void TearDown() override {
    if (!dir_.empty()) std::filesystem::remove_all(dir_);
  }

  /// relative uses "/"; the host path inside the temporary directory, with
  /// the host's own separators as the program writes them.
  std::string HostPath(const std::string& relative) const {
#ifdef _WIN32
    std::string path = dir_ + "\\" + relative;
    std::replace(path.begin(), path.end(), '/', '\\');
    return path;
#else
    return dir_ + "/" + relative;
#endif
  }
  /// relative is written the DOS way, with "\"; the directory in front of it
  /// is a host path, as the program's own directory is.
  std::string DosName(const std::string& relative) const { return dir_ + "\\" + relative; }

  void WriteHostFile(const std::string& relative, const std::string& bytes) const {
    const std::filesystem::path path = HostPath(relative);
    std::filesystem::create_directories(path.parent_path());
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << bytes;
  }
  /// How many names the host file has (the C runtime's count is always 1 on
  /// Windows).
  std::uintmax_t HostLinkCount(const std::string& relative) const {
#ifdef _WIN32
    const HANDLE file = CreateFileW(std::filesystem::path(HostPath(relative)).c_str(), FILE_READ_ATTRIBUTES,
                                    FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr, OPEN_EXISTING, 0,
                                    nullptr);
    BY_HANDLE_FILE_INFORMATION info{};
    const bool known = file != INVALID_HANDLE_VALUE && GetFileInformationByHandle(file, &info);
    if (file != INVALID_HANDLE_VALUE) CloseHandle(file);
    return known ? info.nNumberOfLinks : 0;
#else
    std::error_code failure;
    const std::uintmax_t count = std::filesystem::hard_link_count(HostPath(relative), failure);
    return failure ? 0 : count;
#endif
  }
  /// Makes a symbolic link; false where the host makes none (Windows lets
  /// only administrators make them, and under Wine none can be made).
  static bool MakeLink(const std::string& target, const std::string& link) {
    std::error_code failure;
    std::filesystem::create_symlink(target, link, failure);
    return !failure;
  }
  /// Empties the temporary directory, for tables whose rows each start afresh.
  void ClearHostDirectory() const {
    std::filesystem::remove_all(dir_);
    std::filesystem::create_directory(dir_);
  }
  bool HostFileExists(const std::string& relative) const { return std::filesystem::exists(HostPath(relative)); }
  /// Whether a file of exactly this spelling is listed, also where the host
  /// finds names without regard to case (Windows).
  bool HostFileSpelled(const std::string& relative) const {
    const std::filesystem::path path = HostPath(relative);
    if (!std::filesystem::is_directory(path.parent_path())) return false;
    for (const auto& entry : std::filesystem::directory_iterator(path.parent_path())) {
      if (entry.path().filename() == path.filename()) return true;
    }
    return false;
  }
  void MakeHostDirectory(const std::string& relative) const { std::filesystem::create_directories(HostPath(relative)); }
  std::string ReadHostFile(const std::string& relative) const {
    std::ifstream in(HostPath(relative), std::ios::binary);
    std::ostringstream content;
    content << in.rdbuf();
    return content.str();
  }
  /// The permission bits of a host file.
  mode_t HostMode(const std::string& relative) const {
    struct stat info {};
    EXPECT_EQ(0, ::stat(HostPath(relative).c_str(), &info)) << relative;
    return info.st_mode & 07777;
  }
  /// Every file and directory below the temporary directory, hidden ones
  /// included, sorted, with directories ending in "/".
  std::vector<std::string> ListHostFiles() const {
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(dir_)) {
      std::string name = entry.path().lexically_relative(dir_).generic_string();
      if (entry.is_directory()) name += "/";
      names.push_back(name);
    }
    std::sort(names.begin(), names.end());
    return names;
  }

  std::string dir_;
};

#ifdef _WIN32
/// Windows has no file size limit to make a disk look full with: a test
/// that needs FullDisk says so first.
#define QUORIBBS_SKIP_WITHOUT_FULL_DISK() GTEST_SKIP() << "a full disk is made with the POSIX file size limit"
class FullDisk {
 public:
  ~FullDisk() {}  // never made: the test skipped before
};
#else
#define QUORIBBS_SKIP_WITHOUT_FULL_DISK() static_cast<void>(0)
/// While it lives, every write to a file fails as on a full disk (the file
/// size limit of the process is 0), but files can still be created: what a
/// disk that has room for a directory entry and none for data does.
class FullDisk {
 public:
  FullDisk() {
    old_handler_ = std::signal(SIGXFSZ, SIG_IGN);  // a write then fails with EFBIG instead
    ::getrlimit(RLIMIT_FSIZE, &old_limit_);
    rlimit full = old_limit_;
    full.rlim_cur = 0;
    ::setrlimit(RLIMIT_FSIZE, &full);
  }
  FullDisk(const FullDisk&) = delete;
  FullDisk& operator=(const FullDisk&) = delete;
  ~FullDisk() {
    ::setrlimit(RLIMIT_FSIZE, &old_limit_);
    std::signal(SIGXFSZ, old_handler_);
  }

 private:
  rlimit old_limit_{};
  void (*old_handler_)(int) = nullptr;
};
#endif

#ifndef _WIN32
/// While it lives, no file of the process may grow beyond `bytes`, as under
/// "ulimit -f"; unlike FullDisk, SIGXFSZ does what the process made it do.
class FileSizeLimit {
 public:
  explicit FileSizeLimit(rlim_t bytes) {
    ::getrlimit(RLIMIT_FSIZE, &old_limit_);
    rlimit limit = old_limit_;
    limit.rlim_cur = bytes;
    ::setrlimit(RLIMIT_FSIZE, &limit);
  }
  FileSizeLimit(const FileSizeLimit&) = delete;
  FileSizeLimit& operator=(const FileSizeLimit&) = delete;
  ~FileSizeLimit() { ::setrlimit(RLIMIT_FSIZE, &old_limit_); }

 private:
  rlimit old_limit_{};
};
#endif

/// The process id of a process of this host that has ended, as one that a
/// killed run leaves in its busy flags.
inline std::int64_t EndedProcessId() {
#ifdef _WIN32
  return 0x7FFFFFF0;  // ids are multiples of four, and never this high
#else
  const pid_t child = ::fork();
  if (child == 0) ::_exit(0);
  int status = 0;
  ::waitpid(child, &status, 0);
  return child;
#endif
}

#ifdef __linux__
#define QUORIBBS_SKIP_WITHOUT_MODE_BITS() static_cast<void>(0)
/// Runs work on a thread of its own that the permission bits hold back as
/// they hold back an ordinary user: the tests run as root, who passes them,
/// and Linux keeps the capabilities that let root pass per thread, so the
/// thread drops them and the rest of the test keeps them.
inline void AsAnOrdinaryUser(const std::function<void()>& work) {
  std::thread thread([&work] {
    __user_cap_header_struct header{_LINUX_CAPABILITY_VERSION_3, 0};
    __user_cap_data_struct data[2]{};
    ASSERT_EQ(0, ::syscall(SYS_capget, &header, data));
    data[0].effective &= ~((1u << CAP_DAC_OVERRIDE) | (1u << CAP_DAC_READ_SEARCH));
    ASSERT_EQ(0, ::syscall(SYS_capset, &header, data));
    work();
  });
  thread.join();
}
#else
/// Only Linux lets a test run as root drop root's passing of the permission
/// bits (and Windows has none).
#define QUORIBBS_SKIP_WITHOUT_MODE_BITS() GTEST_SKIP() << "permission bits held against root are Linux's"
inline void AsAnOrdinaryUser(const std::function<void()>&) {}  // never called: the test skipped before
#endif

/// While it lives, the file at host_path is held the way a run of the
/// program holds a temporary file it is still writing.
class HeldByAWriter {
 public:
#ifdef _WIN32
  explicit HeldByAWriter(const std::string& host_path)
      : handle_(CreateFileW(std::filesystem::path(host_path).c_str(), GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_DELETE,
                            nullptr, OPEN_EXISTING, 0, nullptr)) {
    EXPECT_NE(INVALID_HANDLE_VALUE, handle_) << host_path;
  }
  ~HeldByAWriter() { CloseHandle(handle_); }
#else
  explicit HeldByAWriter(const std::string& host_path) : fd_(::open(host_path.c_str(), O_RDWR)) {
    EXPECT_EQ(0, ::flock(fd_, LOCK_EX)) << host_path;
  }
  ~HeldByAWriter() { ::close(fd_); }
#endif
  HeldByAWriter(const HeldByAWriter&) = delete;
  HeldByAWriter& operator=(const HeldByAWriter&) = delete;

 private:
#ifdef _WIN32
  HANDLE handle_;
#else
  int fd_;
#endif
};

/// The error number that an operation raised through the trap, or nullopt
/// when it completed.
inline std::optional<int> TrapNumberOf(const std::function<void()>& operation) {
  try {
    operation();
  } catch (const TrapError& trap) {
    return trap.number();
  }
  return std::nullopt;
}

}  // namespace quoribbs::testing
