#include <windows.h>

#include <cstdint>
#include <map>

#include "platform/run_lock.h"
#include "platform/trap_error.h"
#include "platform/windows/wide_text.h"
#include "platform/windows/windows_errors.h"

namespace quoribbs {
namespace {

[[noreturn]] void RaiseLockFailure(const std::string& host_dir, std::int16_t number) {
  TrapError failure(number);
  failure.NameFile(host_dir);
  throw failure;
}

// A directory cannot be locked on Windows, so the lock is a named mutex whose
// name stands for the directory itself: the volume's serial number and the
// directory's file index, the same through every spelling that reaches it
// (another drive letter, a share, a short name, a junction). "Global\" makes
// the scheduler's run (in another session) and the sysop's see the same
// mutex; the system hands a mutex on when its holder dies, so a crashed run
// never blocks the next one.
std::wstring MutexNameOf(const std::string& host_dir) {
  const std::optional<std::wstring> wide = WideText(host_dir);
  if (!wide) RaiseLockFailure(host_dir, error::kBadFileName);
  // Its attributes alone are read, the least a handle may ask, and every
  // sharing is allowed, so that the handle keeps nobody out.
  const HANDLE dir =
      CreateFileW(wide->c_str(), FILE_READ_ATTRIBUTES, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                  OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr);
  if (dir == INVALID_HANDLE_VALUE) {
    const DWORD failure = GetLastError();
    RaiseLockFailure(host_dir,
                     failure == ERROR_FILE_NOT_FOUND ? error::kPathNotFound : ErrorNumberOfWindowsError(failure));
  }
  BY_HANDLE_FILE_INFORMATION info{};
  const bool known = GetFileInformationByHandle(dir, &info) != 0;
  const DWORD failure = GetLastError();
  CloseHandle(dir);
  if (!known) RaiseLockFailure(host_dir, ErrorNumberOfWindowsError(failure));
  if ((info.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) == 0) RaiseLockFailure(host_dir, error::kPathNotFound);
  wchar_t name[64];
  swprintf(name, 64, L"Global\\quoribbs-run-%08lx-%08lx%08lx", info.dwVolumeSerialNumber, info.nFileIndexHigh,
           info.nFileIndexLow);
  return name;
}

// A thread may take a mutex it holds again; the runs of one process (tests)
// must still shut each other out, so the process keeps what it holds. A run
// is one thread.
std::map<HANDLE, std::wstring> held;

}  // namespace

// The handle lives in the int that the POSIX lock keeps its descriptor in:
// Windows handles carry only 32 significant bits, and -1 stands for none.
std::optional<RunLock> RunLock::TryAcquire(const std::string& host_dir) {
  const std::string dir = host_dir.empty() ? "." : host_dir;
  const std::wstring name = MutexNameOf(dir);
  const HANDLE mutex = CreateMutexW(nullptr, FALSE, name.c_str());
  if (mutex == nullptr) {
    // Denied: another user's run (the scheduler's, say) has it, for a
    // mutex lives only while a process holds it open.
    const DWORD failure = GetLastError();
    if (failure == ERROR_ACCESS_DENIED) return std::nullopt;
    RaiseLockFailure(dir, ErrorNumberOfWindowsError(failure));
  }
  const DWORD waited = WaitForSingleObject(mutex, 0);
  if (waited == WAIT_OBJECT_0 || waited == WAIT_ABANDONED) {
    bool ours_already = false;
    for (const auto& [handle, held_name] : held) ours_already = ours_already || held_name == name;
    if (!ours_already) {
      held.emplace(mutex, name);
      return RunLock(static_cast<int>(reinterpret_cast<std::intptr_t>(mutex)));
    }
    ReleaseMutex(mutex);
  }
  CloseHandle(mutex);
  return std::nullopt;
}

RunLock::~RunLock() {
  if (fd_ == -1) return;
  const HANDLE mutex = reinterpret_cast<HANDLE>(static_cast<std::intptr_t>(fd_));
  held.erase(mutex);
  ReleaseMutex(mutex);
  CloseHandle(mutex);
}

}  // namespace quoribbs
