#include <windows.h>

#include <algorithm>
#include <atomic>
#include <optional>
#include <span>

#include "platform/host_paths.h"
#include "platform/interruption.h"
#include "platform/own_files.h"
#include "platform/trap_error.h"
#include "platform/windows/wide_text.h"
#include "platform/windows/windows_errors.h"
#include "platform/windows/windows_file_system.h"

namespace quoribbs {
namespace {

using EntryKind = DosNameResolver::EntryKind;

class FileHandle {
 public:
  explicit FileHandle(HANDLE handle) : handle_(handle) {}
  FileHandle(FileHandle&& other) noexcept : handle_(other.handle_) { other.handle_ = INVALID_HANDLE_VALUE; }
  FileHandle(const FileHandle&) = delete;
  FileHandle& operator=(const FileHandle&) = delete;
  ~FileHandle() {
    if (is_open()) CloseHandle(handle_);
  }
  bool is_open() const { return handle_ != INVALID_HANDLE_VALUE; }
  HANDLE get() const { return handle_; }
  /// Closes now, so that a failure of the close is seen; the Windows error
  /// of the failure, or 0.
  DWORD Close() {
    const BOOL closed = CloseHandle(handle_);
    handle_ = INVALID_HANDLE_VALUE;
    return closed ? 0 : GetLastError();
  }

 private:
  HANDLE handle_;
};

[[noreturn]] void RaiseWindowsError(DWORD windows_error) { RaiseError(ErrorNumberOfWindowsError(windows_error)); }

std::wstring WideHostPath(const std::string& host) {
  std::optional<std::wstring> wide = WideText(host);
  if (!wide) RaiseError(error::kBadFileName);
  return std::move(*wide);
}

bool IsDirectory(const std::wstring& path) {
  const DWORD attributes = GetFileAttributesW(path.c_str());
  return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY) != 0;
}

// Windows refuses to open or delete a directory as a file with "access
// denied"; DOS calls that a path/file access error.
[[noreturn]] void RaiseFailureOn(const std::wstring& path, DWORD windows_error) {
  if (windows_error == ERROR_ACCESS_DENIED && IsDirectory(path)) RaiseError(error::kPathFileAccessError);
  RaiseWindowsError(windows_error);
}

// The Windows error of a failed write, or 0 when every byte went out.
DWORD WriteAll(HANDLE file, std::string_view bytes) {
  while (!bytes.empty()) {
    const DWORD chunk = static_cast<DWORD>(std::min<std::size_t>(bytes.size(), 1u << 30));
    DWORD written = 0;
    if (!WriteFile(file, bytes.data(), chunk, &written, nullptr)) return GetLastError();
    if (written == 0) return ERROR_WRITE_FAULT;
    bytes.remove_prefix(written);
  }
  return 0;
}

// Files are written under a temporary name beside their own, then moved to
// it.
// A temporary name beside host, most likely free: the caller makes it
// without replacing anything, and tries another one when it is taken.
std::wstring TemporaryNameBeside(const std::string& host) {
  static std::atomic<unsigned> counter{0};
  const unsigned long long seed =
      (static_cast<unsigned long long>(GetCurrentProcessId()) << 32) ^ GetTickCount64() ^ (counter++ * 0x9E3779B97F4A7C15ULL);
  std::string suffix;
  for (unsigned long long rest = seed; suffix.size() < kTemporarySuffixLength; rest /= 36) {
    suffix += "0123456789abcdefghijklmnopqrstuvwxyz"[rest % 36];
  }
  return WideHostPath(JoinHostPath(SplitHostPath(host).dir, std::string(kTemporaryPrefix) + suffix));
}

// A name beside host that no file has yet, made and opened: the temporary
// file's handle. It stays open until the file has been moved to its name, so
// that no clean-up takes the file for one a killed run left (see
// RemoveLeftTemporaries); it shares deleting, so that the move can be made
// while it is open.
FileHandle CreateTemporaryBeside(const std::string& host, std::wstring& temporary) {
  for (int attempt = 0;; ++attempt) {
    temporary = TemporaryNameBeside(host);
    FileHandle file(CreateFileW(temporary.c_str(), GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_DELETE, nullptr,
                                CREATE_NEW, FILE_ATTRIBUTE_NORMAL, nullptr));
    if (file.is_open()) return file;
    const DWORD failure = GetLastError();
    if ((failure != ERROR_FILE_EXISTS && failure != ERROR_ALREADY_EXISTS) || attempt == 100) RaiseWindowsError(failure);
  }
}

}  // namespace

std::string WindowsFileSystem::ResolveForUse(std::string_view name) {
  StopIfInterrupted();  // before anything is changed, so that the stop leaves every file whole
  if (name.empty() || name.find('\0') != std::string_view::npos) RaiseError(error::kBadFileName);
  // Windows takes no component longer than 255 characters, but does not
  // always say so: a missing file is what some answer.
  for (const std::string& component : SplitDosName(name)) {
    if (component.size() > 255) RaiseError(error::kBadFileName);
  }
  return resolver_.Resolve(name);
}

bool WindowsFileSystem::Exists(std::string_view name) {
  if (name.empty() || name.size() >= 32768 || name.find('\0') != std::string_view::npos) return false;
  for (const DosNameResolver::Match& match : resolver_.Matches(name)) {
    if (match.kind == EntryKind::kFile) return true;
    if (match.kind != EntryKind::kUnknown) continue;
    const std::optional<std::wstring> wide = WideText(match.host_path);
    if (!wide) continue;
    const DWORD attributes = GetFileAttributesW(wide->c_str());
    if (attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY) == 0) return true;
  }
  return false;
}

namespace {

// Opens a file for reading without keeping anyone else from it; flags may
// add FILE_FLAG_OPEN_REPARSE_POINT.
FileHandle OpenForReading(const std::wstring& host, DWORD flags) {
  FileHandle file(CreateFileW(host.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                              nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL | FILE_FLAG_SEQUENTIAL_SCAN | flags, nullptr));
  if (!file.is_open()) RaiseFailureOn(host, GetLastError());
  return file;
}

// Whether an open handle is a file on a disk itself: no directory, no link
// or junction, no device.
bool IsPlainFile(const FileHandle& file) {
  BY_HANDLE_FILE_INFORMATION info;
  if (GetFileType(file.get()) != FILE_TYPE_DISK || !GetFileInformationByHandle(file.get(), &info)) return false;
  return (info.dwFileAttributes & (FILE_ATTRIBUTE_DIRECTORY | FILE_ATTRIBUTE_REPARSE_POINT)) == 0;
}

// Reads an open file to its end, refusing one beyond the largest before a
// byte of it is read.
std::string ReadAll(const FileHandle& file) {
  std::string content;
  LARGE_INTEGER size{};
  if (GetFileSizeEx(file.get(), &size) && size.QuadPart > 0) {
    if (static_cast<unsigned long long>(size.QuadPart) > FileSystem::kLargestFile) RaiseError(error::kOutOfMemory);
    content.reserve(static_cast<std::size_t>(size.QuadPart));
  }
  std::string buffer(64 * 1024, '\0');
  for (;;) {
    DWORD got = 0;
    if (!ReadFile(file.get(), buffer.data(), static_cast<DWORD>(buffer.size()), &got, nullptr)) {
      RaiseWindowsError(GetLastError());
    }
    if (got == 0) break;
    content.append(buffer.data(), got);
    if (content.size() > FileSystem::kLargestFile) RaiseError(error::kOutOfMemory);  // it grew meanwhile
  }
  return content;
}

}  // namespace

std::string WindowsFileSystem::Read(std::string_view name) try {
  return ReadAll(OpenForReading(WideHostPath(ResolveForUse(name)), 0));
} catch (TrapError& failure) {
  failure.NameFile(name);
  throw;
}

void WindowsFileSystem::ReadInPieces(std::string_view name, const std::function<bool(std::string_view)>& take) try {
  const FileHandle file = OpenForReading(WideHostPath(ResolveForUse(name)), 0);
  std::string piece(kPieceSize, '\0');
  for (;;) {
    DWORD got = 0;
    if (!ReadFile(file.get(), piece.data(), static_cast<DWORD>(piece.size()), &got, nullptr)) {
      RaiseWindowsError(GetLastError());
    }
    if (got == 0 || !take(std::string_view(piece.data(), got))) return;
  }
} catch (TrapError& failure) {
  failure.NameFile(name);
  throw;
}

bool WindowsFileSystem::Occupied(std::string_view name) {
  if (name.empty() || name.size() >= 32768 || name.find('\0') != std::string_view::npos) return false;
  for (const DosNameResolver::Match& match : resolver_.Matches(name)) {
    if (match.kind == EntryKind::kFile) return true;
    if (match.kind != EntryKind::kUnknown) continue;
    // A link or junction counts whatever it leads to, also nothing.
    const std::optional<std::wstring> wide = WideText(match.host_path);
    const DWORD attributes = wide ? GetFileAttributesW(wide->c_str()) : INVALID_FILE_ATTRIBUTES;
    if (attributes != INVALID_FILE_ATTRIBUTES &&
        ((attributes & FILE_ATTRIBUTE_REPARSE_POINT) != 0 || (attributes & FILE_ATTRIBUTE_DIRECTORY) == 0)) {
      return true;
    }
  }
  return false;
}

std::optional<FileIdentity> WindowsFileSystem::IdentityOf(std::string_view name) {
  if (name.empty() || name.size() >= 32768 || name.find('\0') != std::string_view::npos) return std::nullopt;
  const std::optional<std::wstring> wide = WideText(resolver_.Resolve(name));
  if (!wide) return std::nullopt;
  // The attributes alone are asked for, and every sharing is allowed, so
  // that the handle keeps out neither the mailer, still writing, nor a run
  // renaming the file; a reparse point is opened itself, never followed.
  const HANDLE file = CreateFileW(wide->c_str(), FILE_READ_ATTRIBUTES,
                                  FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr, OPEN_EXISTING,
                                  FILE_FLAG_BACKUP_SEMANTICS | FILE_FLAG_OPEN_REPARSE_POINT, nullptr);
  if (file == INVALID_HANDLE_VALUE) return std::nullopt;
  BY_HANDLE_FILE_INFORMATION info{};
  const bool known = GetFileInformationByHandle(file, &info) != 0;
  CloseHandle(file);
  if (!known || (info.dwFileAttributes & (FILE_ATTRIBUTE_DIRECTORY | FILE_ATTRIBUTE_REPARSE_POINT)) != 0) {
    return std::nullopt;
  }
  const std::uint64_t size = (std::uint64_t{info.nFileSizeHigh} << 32) | info.nFileSizeLow;
  const std::uint64_t written =
      (std::uint64_t{info.ftLastWriteTime.dwHighDateTime} << 32) | info.ftLastWriteTime.dwLowDateTime;
  const std::uint64_t index = (std::uint64_t{info.nFileIndexHigh} << 32) | info.nFileIndexLow;
  return FileIdentity{size, static_cast<std::int64_t>(written), info.dwVolumeSerialNumber, index};
}

std::vector<std::string> WindowsFileSystem::FileNamesIn(std::string_view dir_name) {
  std::vector<std::string> names;
  if (dir_name.empty() || dir_name.size() >= 32768 || dir_name.find('\0') != std::string_view::npos) return names;
  std::string pattern(dir_name);
  if (pattern.back() != '/' && pattern.back() != '\\') pattern += '\\';
  for (const DosNameResolver::Match& match : resolver_.Matches(pattern + "*")) {
    if (match.kind == EntryKind::kDirectory) continue;
    if (match.kind == EntryKind::kUnknown) {
      const std::optional<std::wstring> wide = WideText(match.host_path);
      const DWORD attributes = wide ? GetFileAttributesW(wide->c_str()) : INVALID_FILE_ATTRIBUTES;
      if (attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY) != 0) continue;
    }
    std::string name = match.host_path.substr(match.host_path.find_last_of("\\/") + 1);
    if (!name.empty() && name.front() != '.') names.push_back(std::move(name));
  }
  return names;
}

std::string WindowsFileSystem::ReadDelivered(std::string_view name) try {
  // The link itself is opened, never what it leads to, and a reserved
  // device name (CON, COM1, NUL) is no disk file.
  const FileHandle file = OpenForReading(WideHostPath(ResolveForUse(name)), FILE_FLAG_OPEN_REPARSE_POINT);
  if (!IsPlainFile(file)) RaiseError(error::kPathFileAccessError);
  return ReadAll(file);
} catch (TrapError& failure) {
  failure.NameFile(name);
  throw;
}

void WindowsFileSystem::Append(std::string_view name, std::string_view bytes) try {
  const std::string host = ResolveForUse(name);
  const std::wstring wide = WideHostPath(host);
  FileHandle file(CreateFileW(wide.c_str(), GENERIC_WRITE | DELETE, FILE_SHARE_READ, nullptr, OPEN_ALWAYS,
                              FILE_ATTRIBUTE_NORMAL, nullptr));
  if (!file.is_open()) RaiseFailureOn(wide, GetLastError());
  // Whether this append makes the file: a file that a failed first write
  // leaves empty is not nothing (an empty downlink list makes a hub).
  const bool created = GetLastError() != ERROR_ALREADY_EXISTS;
  resolver_.NoteCreated(host, EntryKind::kFile);

  // A failure leaves the file as it was: gone if this append made it,
  // otherwise cut back to the end it had, so that no half record stays
  // behind. Should the cut fail too, the first failure is the one to report.
  LARGE_INTEGER end{};
  DWORD failure = SetFilePointerEx(file.get(), LARGE_INTEGER{}, &end, FILE_END) ? 0 : GetLastError();
  if (failure == 0) failure = WriteAll(file.get(), bytes);
  if (failure != 0 && created) {
    FILE_DISPOSITION_INFO remove{TRUE};
    SetFileInformationByHandle(file.get(), FileDispositionInfo, &remove, sizeof remove);
    file.Close();
    resolver_.NoteRemoved(host);
  } else if (failure != 0 && SetFilePointerEx(file.get(), end, nullptr, FILE_BEGIN)) {
    SetEndOfFile(file.get());
  }
  if (failure == 0) failure = file.Close();
  if (failure != 0) RaiseWindowsError(failure);
} catch (TrapError& failure) {
  failure.NameFile(name);
  throw;
}

void WindowsFileSystem::WriteAndMove(const std::string& host, std::span<const std::string_view> pieces, bool replace) {
  const std::wstring wide = WideHostPath(host);
  std::wstring temporary;
  FileHandle file = CreateTemporaryBeside(host, temporary);
  DWORD failure = 0;
  for (const std::string_view piece : pieces) {
    if (failure == 0) failure = WriteAll(file.get(), piece);
  }
  if (failure == 0 && !FlushFileBuffers(file.get())) failure = GetLastError();
  // The move is one step on one volume; write-through returns only once it
  // is on the disk. Without the replace flag it fails on any existing name.
  const DWORD flags = MOVEFILE_WRITE_THROUGH | (replace ? MOVEFILE_REPLACE_EXISTING : 0);
  if (failure == 0 && !MoveFileExW(temporary.c_str(), wide.c_str(), flags)) failure = GetLastError();
  if (failure == 0) {
    resolver_.NoteCreated(host, EntryKind::kFile);
    if (const DWORD closed = file.Close(); closed != 0) RaiseWindowsError(closed);
    return;
  }
  DeleteFileW(temporary.c_str());  // before the handle closes: no one else may have the name meanwhile
  if (file.is_open()) file.Close();
  if (!replace && (failure == ERROR_ALREADY_EXISTS || failure == ERROR_FILE_EXISTS)) {
    resolver_.NoteCreated(host, EntryKind::kUnknown);  // someone else's, and now known to exist
    RaiseError(error::kFileAlreadyExists);
  }
  RaiseFailureOn(wide, failure);
}

void WindowsFileSystem::Replace(std::string_view name, std::string_view bytes) { ReplaceJoined(name, {&bytes, 1}); }

void WindowsFileSystem::ReplaceJoined(std::string_view name, std::span<const std::string_view> pieces) try {
  const std::string host = ResolveForUse(name);
  if (IsDirectory(WideHostPath(host))) RaiseError(error::kPathFileAccessError);
  WriteAndMove(host, pieces, true);
} catch (TrapError& failure) {
  failure.NameFile(name);
  throw;
}

void WindowsFileSystem::ReplaceWithCopyOf(std::string_view name, std::string_view source) try {
  const std::wstring wide_source = WideHostPath(ResolveForUse(source));
  const std::string host = ResolveForUse(name);
  const std::wstring wide = WideHostPath(host);
  if (IsDirectory(wide)) RaiseError(error::kPathFileAccessError);
  // A new link under a temporary name, moved over the old file in one step
  // as Replace does; held open meanwhile, so that no clean-up takes it.
  std::wstring temporary;
  DWORD failure = ERROR_ALREADY_EXISTS;
  for (int attempt = 0; (failure == ERROR_ALREADY_EXISTS || failure == ERROR_FILE_EXISTS) && attempt < 100; ++attempt) {
    temporary = TemporaryNameBeside(host);
    failure = CreateHardLinkW(temporary.c_str(), wide_source.c_str(), nullptr) ? 0 : GetLastError();
  }
  if (failure == ERROR_NOT_SAME_DEVICE || failure == ERROR_INVALID_FUNCTION || failure == ERROR_NOT_SUPPORTED ||
      failure == ERROR_TOO_MANY_LINKS) {
    // Another volume, or one without hard links (FAT): a copy.
    Replace(name, Read(source));
    return;
  }
  if (failure == ERROR_FILE_NOT_FOUND || failure == ERROR_PATH_NOT_FOUND) {
    TrapError missing(ErrorNumberOfWindowsError(failure));
    missing.NameFile(source);
    throw missing;
  }
  if (failure != 0) RaiseFailureOn(wide, failure);
  const FileHandle held(CreateFileW(temporary.c_str(), FILE_READ_ATTRIBUTES,
                                    FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr, OPEN_EXISTING,
                                    FILE_FLAG_OPEN_REPARSE_POINT, nullptr));
  failure = MoveFileExW(temporary.c_str(), wide.c_str(), MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH)
                ? 0
                : GetLastError();
  // Gone after the move, unless both names were links to the one file
  // already: a POSIX rename underneath (Wine's) then leaves both in place.
  DeleteFileW(temporary.c_str());
  if (failure != 0) RaiseFailureOn(wide, failure);
  resolver_.NoteCreated(host, EntryKind::kFile);
} catch (TrapError& failure) {
  failure.NameFile(name);
  throw;
}

void WindowsFileSystem::CreateNew(std::string_view name, std::string_view bytes) try {
  WriteAndMove(ResolveForUse(name), {&bytes, 1}, false);
} catch (TrapError& failure) {
  failure.NameFile(name);
  throw;
}

void WindowsFileSystem::Delete(std::string_view name) try {
  const std::string host = ResolveForUse(name);
  const std::wstring wide = WideHostPath(host);
  if (!DeleteFileW(wide.c_str())) RaiseFailureOn(wide, GetLastError());
  resolver_.NoteRemoved(host);
} catch (TrapError& failure) {
  failure.NameFile(name);
  throw;
}

void WindowsFileSystem::Rename(std::string_view from, std::string_view to) try {
  const std::string host_from = ResolveForUse(from);
  const std::string host_to = ResolveForUse(to);
  const std::wstring wide_from = WideHostPath(host_from);
  const std::wstring wide_to = WideHostPath(host_to);
  const DWORD moved = GetFileAttributesW(wide_from.c_str());
  if (moved == INVALID_FILE_ATTRIBUTES) RaiseWindowsError(GetLastError());
  if (GetFileAttributesW(wide_to.c_str()) != INVALID_FILE_ATTRIBUTES) RaiseError(error::kFileAlreadyExists);
  // Without MOVEFILE_REPLACE_EXISTING the move never replaces a file, even
  // one that appeared after the check above; without MOVEFILE_COPY_ALLOWED
  // it stays on one volume, as a DOS rename does.
  if (!MoveFileExW(wide_from.c_str(), wide_to.c_str(), 0)) {
    const DWORD failure = GetLastError();
    if (failure == ERROR_ALREADY_EXISTS || failure == ERROR_FILE_EXISTS) RaiseError(error::kFileAlreadyExists);
    RaiseWindowsError(failure);
  }
  resolver_.NoteRemoved(host_from);
  resolver_.NoteCreated(host_to, (moved & FILE_ATTRIBUTE_DIRECTORY) != 0 ? EntryKind::kDirectory : EntryKind::kFile);
} catch (TrapError& failure) {
  failure.NameFile(failure.number() == error::kFileAlreadyExists ? to : from);
  throw;
}

void WindowsFileSystem::MakeDirectory(std::string_view name) try {
  const std::string host = ResolveForUse(name);
  if (!CreateDirectoryW(WideHostPath(host).c_str(), nullptr)) RaiseWindowsError(GetLastError());
  resolver_.NoteCreated(host, EntryKind::kDirectory);
} catch (TrapError& failure) {
  failure.NameFile(name);
  throw;
}

void WindowsFileSystem::RemoveLeftTemporaries(std::string_view dir_name) {
  if (dir_name.find('\0') != std::string_view::npos) return;
  for (const std::string& dir : MatchingDirectories(resolver_, dir_name)) {
    for (const DosNameResolver::Match& match : resolver_.Matches(TemporaryNamePattern(dir))) {
      const std::optional<std::wstring> wide = WideText(match.host_path);
      if (!wide || !IsTemporaryName(SplitHostPath(match.host_path).name)) continue;
      // Opened for no one else: while its writer holds it, that fails. A
      // link or anything but a plain file under such a name is not ours to
      // remove.
      FileHandle file(CreateFileW(wide->c_str(), DELETE | FILE_READ_ATTRIBUTES, 0, nullptr, OPEN_EXISTING,
                                  FILE_FLAG_OPEN_REPARSE_POINT, nullptr));
      if (!file.is_open() || !IsPlainFile(file)) continue;
      FILE_DISPOSITION_INFO remove{TRUE};
      if (SetFileInformationByHandle(file.get(), FileDispositionInfo, &remove, sizeof remove) && file.Close() == 0) {
        resolver_.NoteRemoved(match.host_path);
      }
    }
  }
}

namespace {

// This host's line of a busy flag; empty when the host has no name to give.
// Another program name than the POSIX build's: a Windows process id (Wine's
// too) means nothing to a POSIX run on the same machine, nor the other way.
std::string FlagHostLine() {
  wchar_t name[256] = {};  // Wine gives the host's name, which may be longer than a NetBIOS one
  DWORD size = 256;
  if (!GetComputerNameW(name, &size) || size == 0) return "";
  return "quoribbs.exe on " + Utf8Text(std::wstring(name, size)) + "\n";
}

// Whether a process of this id has ended: no such process, or one whose
// handle is signalled (ended, but still held by someone).
bool ProcessEnded(std::int64_t pid) {
  if (pid > std::int64_t{MAXDWORD} || static_cast<DWORD>(pid) == GetCurrentProcessId()) return false;
  HANDLE process = OpenProcess(SYNCHRONIZE, FALSE, static_cast<DWORD>(pid));
  if (process == nullptr) return GetLastError() == ERROR_INVALID_PARAMETER;
  const bool ended = WaitForSingleObject(process, 0) == WAIT_OBJECT_0;
  CloseHandle(process);
  return ended;
}

}  // namespace

std::string FlagOwnerMark() { return std::to_string(GetCurrentProcessId()) + "\n" + FlagHostLine(); }

bool WindowsFileSystem::RemoveFlagOfEndedProcess(std::string_view name) {
  if (name.empty() || name.find('\0') != std::string_view::npos) return false;
  const std::string host = resolver_.Resolve(name);
  const std::optional<std::wstring> wide = WideText(host);
  if (!wide) return false;
  // No sharing: a run judging the same flag at the same time cannot open it.
  FileHandle flag(CreateFileW(wide->c_str(), GENERIC_READ | DELETE, 0, nullptr, OPEN_EXISTING,
                              FILE_FLAG_OPEN_REPARSE_POINT, nullptr));
  if (!flag.is_open() || !IsPlainFile(flag)) return false;
  char content[kLargestFlag + 1];
  DWORD got = 0;
  if (!ReadFile(flag.get(), content, sizeof content, &got, nullptr) || got > kLargestFlag) return false;
  const std::optional<std::int64_t> pid = FlagOwnerProcess(std::string_view(content, got), FlagHostLine());
  if (!pid || !ProcessEnded(*pid)) return false;
  FILE_DISPOSITION_INFO remove{TRUE};
  if (!SetFileInformationByHandle(flag.get(), FileDispositionInfo, &remove, sizeof remove) || flag.Close() != 0) {
    return false;
  }
  resolver_.NoteRemoved(host);
  return true;
}

DirectoryAccess WindowsFileSystem::CheckDirectory(std::string_view name) {
  DirectoryAccess access;
  if (name.empty() || name.find('\0') != std::string_view::npos) return access;
  const std::optional<std::wstring> wide = WideText(resolver_.Resolve(name));
  if (!wide) return access;
  const DWORD attributes = GetFileAttributesW(wide->c_str());
  if (attributes == INVALID_FILE_ATTRIBUTES || (attributes & FILE_ATTRIBUTE_DIRECTORY) == 0) return access;
  access.exists = access.readable = access.writable = true;
  return access;
}

std::string WindowsFileSystem::HostPath(std::string_view name) {
  const std::string host = resolver_.Resolve(name);
  const std::optional<std::wstring> wide = WideText(host.empty() ? "." : host);
  if (!wide) return host;
  // Makes a relative name, a drive-relative "C:name" and a rooted "\name"
  // into a full path with its drive.
  const DWORD length = GetFullPathNameW(wide->c_str(), 0, nullptr, nullptr);
  if (length == 0) return host;
  std::wstring full(length, L'\0');
  const DWORD written = GetFullPathNameW(wide->c_str(), length, full.data(), nullptr);
  if (written == 0 || written >= length) return host;
  full.resize(written);
  return Utf8Text(full);
}

}  // namespace quoribbs
