#include "platform/file_system.h"

#include <fcntl.h>
#include <linux/limits.h>
#include <signal.h>
#include <stdio.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <limits>
#include <optional>
#include <random>
#include <vector>

#include "platform/host_errors.h"
#include "platform/interruption.h"
#include "platform/own_files.h"
#include "platform/trap_error.h"

namespace quoribbs {
namespace {

class FileDescriptor {
 public:
  explicit FileDescriptor(int fd) : fd_(fd) {}
  FileDescriptor(FileDescriptor&& other) noexcept : fd_(other.fd_) { other.fd_ = -1; }
  FileDescriptor(const FileDescriptor&) = delete;
  FileDescriptor& operator=(const FileDescriptor&) = delete;
  ~FileDescriptor() {
    if (fd_ >= 0) ::close(fd_);
  }
  int get() const { return fd_; }
  /// Closes now, so that a failure of the close (a delayed write error) is
  /// seen; returns the errno of the failure, or 0.
  int Close() {
    const int result = ::close(fd_);
    fd_ = -1;
    return result == 0 ? 0 : errno;
  }

 private:
  int fd_;
};

[[noreturn]] void RaiseHostError(int host_error) { RaiseError(ErrorNumberOfHostError(host_error)); }

// Returns the errno of a failed write, or 0 when every byte went out.
int WriteAll(int fd, std::string_view bytes) {
  while (!bytes.empty()) {
    const ssize_t written = ::write(fd, bytes.data(), bytes.size());
    if (written < 0) {
      if (errno == EINTR) continue;
      return errno;
    }
    bytes.remove_prefix(static_cast<std::size_t>(written));
  }
  return 0;
}

// Writes the pieces one after the other through a buffer, so that many small
// pieces cost few system calls; the errno of a failed write, or 0.
int WriteAllPieces(int fd, std::span<const std::string_view> pieces) {
  constexpr std::size_t kBufferSize = 1 << 20;
  std::string buffer;
  for (const std::string_view piece : pieces) {
    if (buffer.size() + piece.size() > kBufferSize && !buffer.empty()) {
      if (const int failure = WriteAll(fd, buffer); failure != 0) return failure;
      buffer.clear();
    }
    if (piece.size() >= kBufferSize) {
      if (const int failure = WriteAll(fd, piece); failure != 0) return failure;
    } else {
      if (buffer.capacity() == 0) buffer.reserve(kBufferSize);
      buffer.append(piece);
    }
  }
  return WriteAll(fd, buffer);
}

// A name in dir for a file of the program's own that is not yet in place,
// of the form mkstemp gives: the prefix and six letters or digits.
std::string TemporaryName(const std::string& dir) {
  static constexpr std::string_view kLetters = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";
  static std::mt19937 random(std::random_device{}());
  std::string name = dir + "/" + std::string(kTemporaryPrefix);
  for (std::size_t i = 0; i < kTemporarySuffixLength; ++i) name += kLetters[random() % kLetters.size()];
  return name;
}

mode_t CurrentUmask() {
  const mode_t mask = ::umask(0);
  ::umask(mask);
  return mask;
}

// Makes a rename in the directory durable; a failure here loses nothing that
// the rename itself has not already made visible.
void SyncDirectory(const std::string& dir) {
  const int fd = ::open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return;
  ::fsync(fd);
  ::close(fd);
}

// A sysop may link a file into the program's directory (a bulletin the game
// reads from elsewhere, say); replacing it must keep the link and replace the
// file it points to.
std::string LinkTarget(const std::string& host_path) {
  struct stat info {};
  if (::lstat(host_path.c_str(), &info) != 0 || !S_ISLNK(info.st_mode)) return host_path;
  char* resolved = ::realpath(host_path.c_str(), nullptr);
  if (resolved == nullptr) return host_path;
  std::string target = resolved;
  std::free(resolved);
  return target;
}

using EntryKind = DosNameResolver::EntryKind;

EntryKind KindOf(mode_t mode) {
  if (S_ISREG(mode)) return EntryKind::kFile;
  if (S_ISDIR(mode)) return EntryKind::kDirectory;
  return EntryKind::kUnknown;
}

// Creates host_path, which must not exist, with these bytes; the errno of a
// failure, or 0. A failed write removes the part written.
int WriteExclusively(const std::string& host_path, std::string_view bytes) {
  FileDescriptor file(::open(host_path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666));
  if (file.get() < 0) return errno;
  int failure = WriteAll(file.get(), bytes);
  if (failure == 0 && ::fsync(file.get()) != 0) failure = errno;
  if (failure == 0) failure = file.Close();
  if (failure != 0) ::unlink(host_path.c_str());
  return failure;
}

// What no file operation may wait on: a pipe (FIFO) or a socket.
bool IsPipeOrSocket(mode_t mode) { return S_ISFIFO(mode) || S_ISSOCK(mode); }

bool ContainsNul(std::string_view name) { return name.find('\0') != std::string_view::npos; }

// Files are written under a temporary name beside their own, then renamed
// or linked to it; mkstemp makes these X's a unique suffix.
constexpr std::string_view kTemporarySuffix = "XXXXXX";
static_assert(kTemporarySuffix.size() == kTemporarySuffixLength);

bool SameFile(const struct stat& a, const struct stat& b) { return a.st_dev == b.st_dev && a.st_ino == b.st_ino; }

// A new temporary file in dir, held under an exclusive lock until the
// returned lock closes, so that no other run takes it for one a killed run
// left (see RemoveLeftTemporaries). `file` is open for writing; nullopt with
// errno set when none can be made.
struct TemporaryFile {
  std::string path;
  FileDescriptor file;
  FileDescriptor lock;  // the same open file, kept after `file` is closed
};
std::optional<TemporaryFile> MakeTemporaryFile(const std::string& dir) {
  for (;;) {
    std::string path = dir + "/" + std::string(kTemporaryPrefix) + std::string(kTemporarySuffix);
    FileDescriptor file(::mkstemp(path.data()));
    if (file.get() < 0) return std::nullopt;
    int locked;
    do {
      locked = ::flock(file.get(), LOCK_EX);
    } while (locked != 0 && errno == EINTR);
    // Where there are no locks, the clean-up cannot lock the file either,
    // and leaves it alone.
    if (locked != 0) return TemporaryFile{std::move(path), std::move(file), FileDescriptor(-1)};
    // Between mkstemp and the lock a clean-up may have taken the new file
    // for a leftover and removed it; then the name is no longer ours.
    struct stat opened {}, named {};
    if (::fstat(file.get(), &opened) == 0 && ::lstat(path.c_str(), &named) == 0 && SameFile(opened, named)) {
      FileDescriptor lock(::dup(file.get()));
      if (lock.get() < 0) {
        ::unlink(path.c_str());
        return std::nullopt;
      }
      return TemporaryFile{std::move(path), std::move(file), std::move(lock)};
    }
  }
}

}  // namespace

// Every operation names its file in its failure (a function-try-block
// around it), so that the log can say which file failed whatever the
// caller last noted.

std::string PosixFileSystem::ResolveForUse(std::string_view name) {
  StopIfInterrupted();  // before anything is changed, so that the stop leaves every file whole
  if (name.empty() || ContainsNul(name)) RaiseError(error::kBadFileName);
  return resolver_.Resolve(name);
}

bool PosixFileSystem::Exists(std::string_view name) {
  if (name.empty() || name.size() >= PATH_MAX || ContainsNul(name)) return false;
  for (const DosNameResolver::Match& match : resolver_.Matches(name)) {
    if (match.kind == EntryKind::kFile) return true;
    struct stat info {};
    if (match.kind == EntryKind::kUnknown && ::stat(match.host_path.c_str(), &info) == 0 && S_ISREG(info.st_mode)) {
      return true;
    }
  }
  return false;
}

namespace {

// Reads an open file to its end, refusing one beyond the largest before a
// byte of it is read. `info` is the file's fstat: the string gets the size
// it gives, and so never has to grow (and never stands in memory twice)
// unless the file grows while it is read.
std::string ReadAll(const FileDescriptor& file, const struct stat& info) {
  const std::size_t size = S_ISREG(info.st_mode) ? static_cast<std::size_t>(info.st_size) : 0;
  if (size > FileSystem::kLargestFile) RaiseError(error::kOutOfMemory);
  std::string content(size, '\0');
  std::size_t used = 0;
  for (;;) {
    ssize_t got = 0;
    if (used < content.size()) {
      got = ::read(file.get(), content.data() + used, content.size() - used);
    } else {
      char more[64 * 1024];
      got = ::read(file.get(), more, sizeof more);
      if (got > 0) content.append(more, static_cast<std::size_t>(got));
    }
    if (got < 0) {
      if (errno == EINTR) continue;
      RaiseHostError(errno);
    }
    if (got == 0) break;
    used += static_cast<std::size_t>(got);
    if (used > FileSystem::kLargestFile) RaiseError(error::kOutOfMemory);
  }
  content.resize(used);
  return content;
}

// Opens a file to be read, which a directory, a pipe or a socket is not.
FileDescriptor OpenForReading(const std::string& host, struct stat& info) {
  // O_NONBLOCK: a pipe planted under the name would stop the open until
  // someone writes to it, holding the run and whatever flag it holds.
  FileDescriptor file(::open(host.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC));
  if (file.get() < 0) {
    if (errno == ENOENT) RaiseError(MissingErrorNumber(host));
    RaiseHostError(errno);
  }
  if (::fstat(file.get(), &info) != 0) RaiseHostError(errno);
  if (S_ISDIR(info.st_mode) || IsPipeOrSocket(info.st_mode)) RaiseError(error::kPathFileAccessError);
  return file;
}

}  // namespace

std::string PosixFileSystem::Read(std::string_view name) try {
  struct stat info {};
  const FileDescriptor file = OpenForReading(ResolveForUse(name), info);
  return ReadAll(file, info);
} catch (TrapError& failure) {
  failure.NameFile(name);
  throw;
}

void PosixFileSystem::ReadInPieces(std::string_view name, const std::function<bool(std::string_view)>& take) try {
  struct stat info {};
  const FileDescriptor file = OpenForReading(ResolveForUse(name), info);
  std::string piece(kPieceSize, '\0');
  for (;;) {
    const ssize_t got = ::read(file.get(), piece.data(), piece.size());
    if (got < 0 && errno == EINTR) continue;
    if (got < 0) RaiseHostError(errno);
    if (got == 0 || !take(std::string_view(piece.data(), static_cast<std::size_t>(got)))) return;
  }
} catch (TrapError& failure) {
  failure.NameFile(name);
  throw;
}

bool PosixFileSystem::Occupied(std::string_view name) {
  if (name.empty() || name.size() >= PATH_MAX || ContainsNul(name)) return false;
  for (const DosNameResolver::Match& match : resolver_.Matches(name)) {
    if (match.kind == EntryKind::kFile) return true;
    struct stat info {};
    if (match.kind == EntryKind::kUnknown && ::lstat(match.host_path.c_str(), &info) == 0 && !S_ISDIR(info.st_mode)) {
      return true;
    }
  }
  return false;
}

std::optional<FileIdentity> PosixFileSystem::IdentityOf(std::string_view name) {
  if (name.empty() || name.size() >= PATH_MAX || ContainsNul(name)) return std::nullopt;
  struct stat info {};
  if (::lstat(resolver_.Resolve(name).c_str(), &info) != 0 || !S_ISREG(info.st_mode)) return std::nullopt;
  return FileIdentity{static_cast<std::uint64_t>(info.st_size),
                      static_cast<std::int64_t>(info.st_mtim.tv_sec) * 1'000'000'000 + info.st_mtim.tv_nsec,
                      static_cast<std::uint64_t>(info.st_dev), static_cast<std::uint64_t>(info.st_ino)};
}

std::vector<std::string> PosixFileSystem::FileNamesIn(std::string_view dir_name) {
  std::vector<std::string> names;
  if (dir_name.empty() || dir_name.size() >= PATH_MAX || ContainsNul(dir_name)) return names;
  std::string pattern(dir_name);
  if (pattern.back() != '/' && pattern.back() != '\\') pattern += '\\';
  for (const DosNameResolver::Match& match : resolver_.Matches(pattern + "*")) {
    struct stat info {};
    if (match.kind == EntryKind::kDirectory ||
        (match.kind == EntryKind::kUnknown && ::lstat(match.host_path.c_str(), &info) == 0 && S_ISDIR(info.st_mode))) {
      continue;
    }
    std::string name = match.host_path.substr(match.host_path.rfind('/') + 1);
    if (!name.empty() && name.front() != '.') names.push_back(std::move(name));
  }
  return names;
}

std::string PosixFileSystem::ReadDelivered(std::string_view name) try {
  const std::string host = ResolveForUse(name);
  // O_NOFOLLOW refuses a link; O_NONBLOCK keeps a pipe from stopping the
  // open, and fstat then refuses it.
  FileDescriptor file(::open(host.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC));
  if (file.get() < 0) {
    if (errno == ENOENT) RaiseError(MissingErrorNumber(host));
    if (errno == ELOOP) RaiseError(error::kPathFileAccessError);
    RaiseHostError(errno);
  }
  struct stat info {};
  if (::fstat(file.get(), &info) != 0) RaiseHostError(errno);
  if (!S_ISREG(info.st_mode)) RaiseError(error::kPathFileAccessError);
  return ReadAll(file, info);
} catch (TrapError& failure) {
  failure.NameFile(name);
  throw;
}

void PosixFileSystem::Append(std::string_view name, std::string_view bytes) try {
  const std::string host = ResolveForUse(name);
  // Whether this append makes the file: a file that a failed first write
  // leaves empty is not nothing (an empty downlink list makes a hub).
  bool created = false;
  // O_NONBLOCK, as for Read: a pipe without a reader fails the open at once.
  constexpr int kAppending = O_WRONLY | O_APPEND | O_NONBLOCK | O_CLOEXEC;
  int fd = ::open(host.c_str(), kAppending);
  if (fd < 0 && errno == ENOENT) {
    fd = ::open(host.c_str(), kAppending | O_CREAT | O_EXCL, 0666);
    created = fd >= 0;
    if (fd < 0 && errno == EEXIST) fd = ::open(host.c_str(), kAppending);  // made just now
  }
  FileDescriptor file(fd);
  if (file.get() < 0 && errno == ENXIO) RaiseError(error::kPathFileAccessError);  // a pipe that no one reads
  if (file.get() < 0) RaiseError(errno == ENOENT ? error::kPathNotFound : ErrorNumberOfHostError(errno));
  struct stat info {};
  const bool sized = ::fstat(file.get(), &info) == 0;
  if (sized && IsPipeOrSocket(info.st_mode)) RaiseError(error::kPathFileAccessError);
  resolver_.NoteCreated(host, EntryKind::kFile);
  // A failure leaves the file as it was: gone if this append made it,
  // otherwise cut back to the end it had, so that no half record stays
  // behind. Should the cut fail too, the first failure is the one to report.
  int failure = sized ? 0 : errno;
  if (failure == 0) failure = WriteAll(file.get(), bytes);
  if (failure != 0 && sized && !created) {
    [[maybe_unused]] const int cut = ::ftruncate(file.get(), info.st_size);
  }
  if (failure == 0) failure = file.Close();
  if (failure != 0 && created) {
    ::unlink(host.c_str());
    resolver_.NoteRemoved(host);
  }
  if (failure != 0) RaiseHostError(failure);
} catch (TrapError& failure) {
  failure.NameFile(name);
  throw;
}

void PosixFileSystem::Replace(std::string_view name, std::string_view bytes) { ReplaceJoined(name, {&bytes, 1}); }

void PosixFileSystem::ReplaceJoined(std::string_view name, std::span<const std::string_view> pieces) try {
  const std::string host = LinkTarget(ResolveForUse(name));
  const std::string dir = SplitHostPath(host).dir;

  struct stat old {};
  const bool existed = ::stat(host.c_str(), &old) == 0;
  if (existed && S_ISDIR(old.st_mode)) RaiseError(error::kPathFileAccessError);

  std::optional<TemporaryFile> made = MakeTemporaryFile(dir);
  if (!made) RaiseError(errno == ENOENT ? error::kPathNotFound : ErrorNumberOfHostError(errno));
  const std::string& temporary = made->path;
  FileDescriptor& file = made->file;

  int failure = 0;
  // The new file gets the old one's permissions, or the usual ones for a new
  // file, so that the game can still read what we write.
  const mode_t mode = existed ? (old.st_mode & 07777) : (0666 & ~CurrentUmask());
  if (::fchmod(file.get(), mode) != 0) failure = errno;
  if (failure == 0) failure = WriteAllPieces(file.get(), pieces);
  if (failure == 0 && ::fsync(file.get()) != 0) failure = errno;
  if (failure == 0) failure = file.Close();
  if (failure == 0 && ::rename(temporary.c_str(), host.c_str()) != 0) failure = errno;
  if (failure != 0) {
    ::unlink(temporary.c_str());
    RaiseHostError(failure);
  }
  SyncDirectory(dir);
  resolver_.NoteCreated(host, EntryKind::kFile);
} catch (TrapError& failure) {
  failure.NameFile(name);
  throw;
}

void PosixFileSystem::ReplaceWithCopyOf(std::string_view name, std::string_view source) try {
  const std::string host_source = ResolveForUse(source);
  const std::string host = LinkTarget(ResolveForUse(name));
  const std::string dir = SplitHostPath(host).dir;
  struct stat old {};
  if (::stat(host.c_str(), &old) == 0 && S_ISDIR(old.st_mode)) RaiseError(error::kPathFileAccessError);

  // A new link under a temporary name, renamed over the old file in one
  // step as Replace does.
  std::string temporary;
  int failure = EEXIST;
  for (int attempt = 0; failure == EEXIST && attempt < 100; ++attempt) {
    temporary = TemporaryName(dir);
    failure = ::link(host_source.c_str(), temporary.c_str()) == 0 ? 0 : errno;
  }
  if (failure == EXDEV || failure == EPERM || failure == EOPNOTSUPP || failure == EMLINK) {
    // Another file system, or one without hard links: a copy.
    Replace(name, Read(source));
    return;
  }
  if (failure == ENOENT) {
    TrapError missing(MissingErrorNumber(host_source));
    missing.NameFile(source);
    throw missing;
  }
  if (failure == 0 && ::rename(temporary.c_str(), host.c_str()) != 0) failure = errno;
  // Gone after the rename, unless both names were links to the one file
  // already: rename then leaves both in place.
  ::unlink(temporary.c_str());
  if (failure != 0) RaiseHostError(failure);
  SyncDirectory(dir);
  resolver_.NoteCreated(host, EntryKind::kFile);
} catch (TrapError& failure) {
  if (failure.file().empty()) failure.NameFile(name);
  throw;
}

void PosixFileSystem::Delete(std::string_view name) try {
  const std::string host = ResolveForUse(name);
  if (::unlink(host.c_str()) != 0) {
    if (errno == ENOENT) RaiseError(MissingErrorNumber(host));
    RaiseHostError(errno);
  }
  resolver_.NoteRemoved(host);
} catch (TrapError& failure) {
  failure.NameFile(name);
  throw;
}

void PosixFileSystem::Rename(std::string_view from, std::string_view to) try {
  const std::string host_from = ResolveForUse(from);
  const std::string host_to = ResolveForUse(to);
  struct stat info {};
  if (::lstat(host_from.c_str(), &info) != 0) {
    if (errno == ENOENT) RaiseError(MissingErrorNumber(host_from));
    RaiseHostError(errno);
  }
  const mode_t moved_mode = info.st_mode;
  if (::lstat(host_to.c_str(), &info) == 0) RaiseError(error::kFileAlreadyExists);

  // DOS never renames over an existing file; neither do we, even if one
  // appears between the check above and the rename.
  if (::renameat2(AT_FDCWD, host_from.c_str(), AT_FDCWD, host_to.c_str(), RENAME_NOREPLACE) != 0) {
    const bool unsupported = errno == EINVAL || errno == ENOSYS;
    if (!unsupported || ::rename(host_from.c_str(), host_to.c_str()) != 0) {
      if (errno == EEXIST) RaiseError(error::kFileAlreadyExists);
      if (errno == ENOENT) RaiseError(error::kPathNotFound);
      RaiseHostError(errno);
    }
  }
  resolver_.NoteRemoved(host_from);
  resolver_.NoteCreated(host_to, KindOf(moved_mode));
} catch (TrapError& failure) {
  failure.NameFile(failure.number() == error::kFileAlreadyExists ? to : from);
  throw;
}

void PosixFileSystem::MakeDirectory(std::string_view name) try {
  const std::string host = ResolveForUse(name);
  if (::mkdir(host.c_str(), 0777) != 0) RaiseError(errno == ENOENT ? error::kPathNotFound : ErrorNumberOfHostError(errno));
  resolver_.NoteCreated(host, EntryKind::kDirectory);
} catch (TrapError& failure) {
  failure.NameFile(name);
  throw;
}

void PosixFileSystem::CreateNew(std::string_view name, std::string_view bytes) try {
  const std::string host = ResolveForUse(name);
  const std::string dir = SplitHostPath(host).dir;
  // The complete file is made under a temporary name and then linked to its
  // own name, which fails if that name exists: no reader ever sees a part of
  // it, and nothing that another program created is ever overwritten.
  std::optional<TemporaryFile> made = MakeTemporaryFile(dir);
  if (!made) RaiseError(errno == ENOENT ? error::kPathNotFound : ErrorNumberOfHostError(errno));
  const std::string& temporary = made->path;
  FileDescriptor& file = made->file;
  int failure = 0;
  if (::fchmod(file.get(), 0666 & ~CurrentUmask()) != 0) failure = errno;
  if (failure == 0) failure = WriteAll(file.get(), bytes);
  if (failure == 0 && ::fsync(file.get()) != 0) failure = errno;
  if (failure == 0) failure = file.Close();
  if (failure == 0 && ::link(temporary.c_str(), host.c_str()) != 0) failure = errno;
  if (failure == EPERM || failure == EOPNOTSUPP || failure == EMLINK) {
    // A file system without hard links: an exclusive open does the same,
    // but for the moment in which the file is still being written.
    failure = WriteExclusively(host, bytes);
  }
  ::unlink(temporary.c_str());
  if (failure == EEXIST) {
    resolver_.NoteCreated(host, EntryKind::kUnknown);  // someone else's, and now known to exist
    RaiseError(error::kFileAlreadyExists);
  }
  if (failure != 0) RaiseHostError(failure);
  SyncDirectory(dir);
  resolver_.NoteCreated(host, EntryKind::kFile);
} catch (TrapError& failure) {
  failure.NameFile(name);
  throw;
}

DirectoryAccess PosixFileSystem::CheckDirectory(std::string_view name) {
  DirectoryAccess access;
  if (name.empty() || ContainsNul(name)) return access;
  const std::string host = resolver_.Resolve(name);
  struct stat info {};
  if (::stat(host.c_str(), &info) != 0 || !S_ISDIR(info.st_mode)) return access;
  access.exists = true;
  access.readable = ::access(host.c_str(), R_OK | X_OK) == 0;
  access.writable = ::access(host.c_str(), W_OK | X_OK) == 0;
  return access;
}

namespace {

// Removes host_path, a temporary file's name, unless its writer still holds
// the file.
void RemoveIfLeftTemporary(DosNameResolver& resolver, const std::string& host_path) {
  // A file that its writer still holds is being written; a link or any
  // other entry under such a name is not ours to remove.
  FileDescriptor file(::open(host_path.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC));
  if (file.get() < 0 || ::flock(file.get(), LOCK_EX | LOCK_NB) != 0) return;
  struct stat opened {}, named {};
  if (::fstat(file.get(), &opened) != 0 || !S_ISREG(opened.st_mode) || ::lstat(host_path.c_str(), &named) != 0 ||
      !SameFile(opened, named)) {
    return;
  }
  if (::unlink(host_path.c_str()) == 0) resolver.NoteRemoved(host_path);
}

}  // namespace

void PosixFileSystem::RemoveLeftTemporaries(std::string_view dir_name) {
  if (ContainsNul(dir_name)) return;
  for (const std::string& dir : MatchingDirectories(resolver_, dir_name)) {
    for (const DosNameResolver::Match& match : resolver_.Matches(TemporaryNamePattern(dir))) {
      if (IsTemporaryName(SplitHostPath(match.host_path).name)) RemoveIfLeftTemporary(resolver_, match.host_path);
    }
  }
}

namespace {

// This host's line of a busy flag; empty when the host has no name to give.
std::string FlagHostLine() {
  char name[256] = {};
  if (::gethostname(name, sizeof name - 1) != 0 || name[0] == '\0') return "";
  return "quoribbs on " + std::string(name) + "\n";
}

// Whether a busy flag's content is this host's FlagOwnerMark of a process
// that no longer runs. A process of another user answers EPERM, and runs.
bool MarksAnEndedProcess(std::string_view mark) {
  const std::optional<std::int64_t> pid = FlagOwnerProcess(mark, FlagHostLine());
  if (!pid || *pid > std::numeric_limits<pid_t>::max() || *pid == ::getpid()) return false;
  return ::kill(static_cast<pid_t>(*pid), 0) != 0 && errno == ESRCH;
}

}  // namespace

std::string FlagOwnerMark() { return std::to_string(::getpid()) + "\n" + FlagHostLine(); }

bool PosixFileSystem::RemoveFlagOfEndedProcess(std::string_view name) {
  if (name.empty() || ContainsNul(name)) return false;
  const std::string host = resolver_.Resolve(name);
  FileDescriptor flag(::open(host.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC));
  // Another run that judges the same flag holds the lock, and removes it.
  if (flag.get() < 0 || ::flock(flag.get(), LOCK_EX | LOCK_NB) != 0) return false;
  struct stat opened {}, named {};
  char content[kLargestFlag + 1];
  if (::fstat(flag.get(), &opened) != 0 || !S_ISREG(opened.st_mode)) return false;
  const ssize_t got = ::read(flag.get(), content, sizeof content);
  if (got < 0 || got > static_cast<ssize_t>(kLargestFlag)) return false;
  if (!MarksAnEndedProcess(std::string_view(content, static_cast<std::size_t>(got)))) return false;
  // A run that took the flag over before us has removed this file and may
  // have made its own under the name; that one is not the flag judged.
  if (::lstat(host.c_str(), &named) != 0 || !SameFile(opened, named) || ::unlink(host.c_str()) != 0) return false;
  resolver_.NoteRemoved(host);
  return true;
}

std::string PosixFileSystem::HostPath(std::string_view name) {
  std::string host = resolver_.Resolve(name);
  if (!host.empty() && host.front() == '/') return host;
  char* cwd = ::getcwd(nullptr, 0);
  if (cwd == nullptr) return host;
  const std::string absolute = std::string(cwd) + (host.empty() ? "" : "/" + host);
  std::free(cwd);
  return absolute;
}

}  // namespace quoribbs
