#include <windows.h>

#include <cstdint>
#include <map>

#include "platform/run_lock.h"
#include "platform/windows/wide_text.h"

namespace quoribbs {
namespace {

// A directory cannot be locked on Windows, so the lock is a named mutex whose
// name stands for the directory: its full path without regard to case, as
// Windows compares names. "Global\" makes the scheduler's run (in another
// session) and the sysop's see the same mutex; the system hands a mutex on
// when its holder dies, so a crashed run never blocks the next one.
std::wstring MutexNameOf(const std::string& host_dir) {
  std::wstring dir = WideText(host_dir.empty() ? "." : host_dir).value_or(L".");
  std::wstring full(32768, L'\0');
  const DWORD length = GetFullPathNameW(dir.c_str(), static_cast<DWORD>(full.size()), full.data(), nullptr);
  if (length > 0 && length < full.size()) dir.assign(full.data(), length);
  while (dir.size() > 3 && (dir.back() == L'\\' || dir.back() == L'/')) dir.pop_back();
  CharUpperBuffW(dir.data(), static_cast<DWORD>(dir.size()));
  // A mutex name may not hold "\" and is limited in length: a hash of the
  // path names it.
  std::uint64_t hash = 14695981039346656037ULL;
  for (const wchar_t c : dir) {
    hash ^= static_cast<std::uint16_t>(c == L'/' ? L'\\' : c);
    hash *= 1099511628211ULL;
  }
  wchar_t name[64];
  swprintf(name, 64, L"Global\\quoribbs-run-%016llx", static_cast<unsigned long long>(hash));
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
  const std::wstring name = MutexNameOf(host_dir);
  const HANDLE mutex = CreateMutexW(nullptr, FALSE, name.c_str());
  if (mutex == nullptr) {
    // Denied: another user's run (the scheduler's, say) has it, for a
    // mutex lives only while a process holds it open. Anything else: the
    // run's own file operations report what is wrong.
    if (GetLastError() == ERROR_ACCESS_DENIED) return std::nullopt;
    return RunLock(-1);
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
