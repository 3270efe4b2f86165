#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "platform/dos_names.h"

namespace quoribbs {

/// The file operations of the program, on DOS-style names (see
/// DosNameResolver). Every operation but Exists either completes or raises
/// the error trap with the DOS error number of the failure: 53 file not
/// found, 76 path not found, 70 permission denied, 61 disk full, 67 too many
/// files, 57 device error, 64 bad file name, 75 path/file access error (a
/// directory where a file is expected, a directory that exists), 58 rename
/// onto an existing file, 74 rename across file systems.
///
/// What a directory lets this program do, as far as the host says without
/// anything being changed.
struct DirectoryAccess {
  bool exists = false;    // a directory (or a link to one) of that name
  bool readable = false;  // its entries can be listed and its files read
  bool writable = false;  // files can be created and deleted in it
};

/// What tells one delivered file from another put later under the same
/// name: its size and the time it was last written, in the host's finest
/// units, and the file itself on its volume. A sender chooses the size and
/// the time (the mailer keeps the sender's), so only the volume and the
/// file's number there tell a file from a copy of it stored elsewhere: on
/// POSIX the device and the inode, on Windows the volume's serial number and
/// the file index.
struct FileIdentity {
  std::uint64_t size = 0;
  std::int64_t modified = 0;
  std::uint64_t volume = 0;
  std::uint64_t file = 0;
  bool operator==(const FileIdentity&) const = default;
};

/// Abstract so that tests can put a file system in front of the real one
/// that fails on purpose.
class FileSystem {
 public:
  /// The largest file the program reads: 256 MiB. A league of a million
  /// players makes files of 51 MB; anything near this is a broken or
  /// hostile sender's, and is not held in memory nor passed on.
  static constexpr std::size_t kLargestFile = std::size_t{256} << 20;

  virtual ~FileSystem() = default;

  /// DOS find-first: true when a regular file matches the name, which may
  /// hold "?" and "*" in its last component. Directories never match; every
  /// failure is false.
  virtual bool Exists(std::string_view name) = 0;
  /// The whole content of a file, byte for byte. A file larger than
  /// kLargestFile is refused with 7, out of memory, before any of it is
  /// read.
  virtual std::string Read(std::string_view name) = 0;
  /// Read, a piece of at most kPieceSize bytes at a time: hands the file's
  /// bytes to `take` in order, until the end or until `take` returns false,
  /// so that a file of any size is read in the memory of one piece. Fails
  /// as Read does, but for the largest file, which does not apply.
  virtual void ReadInPieces(std::string_view name, const std::function<bool(std::string_view piece)>& take) = 0;
  static constexpr std::size_t kPieceSize = std::size_t{64} << 10;
  /// For a name where another program delivers files: true when anything
  /// but a directory has it, also a symbolic link (a dangling one too), a
  /// pipe or a device. No wildcards; every failure is false.
  virtual bool Occupied(std::string_view name) = 0;
  /// Read, of a file that another program delivered: only a regular file
  /// itself is read. A symbolic link, whatever it points to, or a pipe, a
  /// device or a socket is never opened and fails with 75: no mailer
  /// delivers one, and one planted there would publish any file it reaches.
  virtual std::string ReadDelivered(std::string_view name) = 0;
  /// A question like Occupied: the identity of the regular file itself that
  /// has the name (a link is never followed), or nothing.
  virtual std::optional<FileIdentity> IdentityOf(std::string_view name) = 0;
  /// The names of the entries of a directory that are no directories, in
  /// byte order; hidden ones (starting with ".", as the program's own
  /// temporary files do) are left out. Every failure is an empty list.
  virtual std::vector<std::string> FileNamesIn(std::string_view dir_name) = 0;
  /// Opens for appending, creating the file when missing, and writes bytes.
  /// A write that fails part way is cut back, so the file keeps its old end.
  virtual void Append(std::string_view name, std::string_view bytes) = 0;
  /// Gives the file (created when missing) exactly this content, such that
  /// at every moment the complete old or the complete new file exists: the
  /// bytes go to a temporary file beside it, reach the disk, and are renamed
  /// over it in one step. A failure leaves the old file as it was.
  virtual void Replace(std::string_view name, std::string_view bytes) = 0;
  /// Replace with the pieces one after the other as the content, so that a
  /// large file can be put together from parts of others without a copy.
  virtual void ReplaceJoined(std::string_view name, std::span<const std::string_view> pieces) = 0;
  /// Replace with the content of the file `source`: where the file system
  /// allows, `name` becomes another link to source's file (the same bytes
  /// and permissions, none of them read or written again, so the cost is
  /// the same for any size), otherwise a copy. Only for a source that is
  /// only ever replaced or deleted, never changed in place: deleting or
  /// replacing either name then never touches the other.
  virtual void ReplaceWithCopyOf(std::string_view name, std::string_view source) = 0;
  /// Creates a file that must not exist yet with exactly these bytes; fails
  /// with 58 when a file of that name exists, even one made a moment ago by
  /// another program. No reader ever sees the file half written.
  virtual void CreateNew(std::string_view name, std::string_view bytes) = 0;
  virtual void Delete(std::string_view name) = 0;
  /// Fails with 58 when a file of the new name exists, as DOS does.
  virtual void Rename(std::string_view from, std::string_view to) = 0;
  virtual void MakeDirectory(std::string_view name) = 0;
  /// The absolute host path that the name reaches, e.g. for a message's file
  /// attach.
  virtual std::string HostPath(std::string_view name) = 0;
  /// Asks about the directory of that name, a question like Exists: every
  /// failure is a directory that does not exist.
  virtual DirectoryAccess CheckDirectory(std::string_view name) = 0;
  /// Forgets whatever was learnt of the directories so far, so that nothing
  /// seen before a wait for another run is taken for true after it.
  virtual void ForgetListings() = 0;
  /// Removes the temporary files that a killed run of the program left in
  /// the directory (see Replace and CreateNew), but never one that a run
  /// still writes, here or in another program directory that shares this
  /// one, nor another program's file whose name differs only in case. The
  /// directory's last component may hold "?" and "*": every directory it
  /// matches is cleaned. Nothing is reported: a leftover that stays harms
  /// nobody.
  virtual void RemoveLeftTemporaries(std::string_view dir_name) = 0;
  /// Removes the busy flag of that name when this host's FlagOwnerMark says
  /// it was made by a process of this host that has ended without removing
  /// it; true when it did. A flag that says nothing this host can judge
  /// (empty, binkd's bare process id, another host's), one whose process
  /// still runs, and anything but a small regular file stay, and so does a
  /// flag that another run made after the one judged: of runs taking over
  /// one stale flag at the same time, one removes it. Every failure is false.
  virtual bool RemoveFlagOfEndedProcess(std::string_view name) = 0;
};

/// What a busy flag made by this process says: its process id on a line, as
/// binkd writes into its own, then a line that names this program and this
/// host, without which no one can tell whose process the id is.
std::string FlagOwnerMark();

/// The host's own file system, with a per-run cache of directory listings.
class PosixFileSystem : public FileSystem {
 public:
  bool Exists(std::string_view name) override;
  std::string Read(std::string_view name) override;
  void ReadInPieces(std::string_view name, const std::function<bool(std::string_view piece)>& take) override;
  bool Occupied(std::string_view name) override;
  std::string ReadDelivered(std::string_view name) override;
  std::optional<FileIdentity> IdentityOf(std::string_view name) override;
  std::vector<std::string> FileNamesIn(std::string_view dir_name) override;
  void Append(std::string_view name, std::string_view bytes) override;
  void Replace(std::string_view name, std::string_view bytes) override;
  void ReplaceJoined(std::string_view name, std::span<const std::string_view> pieces) override;
  void ReplaceWithCopyOf(std::string_view name, std::string_view source) override;
  void CreateNew(std::string_view name, std::string_view bytes) override;
  void Delete(std::string_view name) override;
  void Rename(std::string_view from, std::string_view to) override;
  void MakeDirectory(std::string_view name) override;
  std::string HostPath(std::string_view name) override;
  DirectoryAccess CheckDirectory(std::string_view name) override;
  void ForgetListings() override { resolver_.Forget(); }
  /// A writer holds an exclusive flock on its temporary file from its
  /// creation until it is renamed or removed; what can be locked at once has
  /// no writer any more.
  void RemoveLeftTemporaries(std::string_view dir_name) override;
  /// Takers lock the flag (flock) while they judge and remove it, and remove
  /// it only while its name still reaches the file they judged.
  bool RemoveFlagOfEndedProcess(std::string_view name) override;

  const DosNameResolver& resolver() const { return resolver_; }

 private:
  // Resolves a name for an operation that must not fail silently on it.
  std::string ResolveForUse(std::string_view name);

  DosNameResolver resolver_;
};

}  // namespace quoribbs

namespace quoribbs {

/// The host's file system, as main and the tests that use the disk take it.
#ifdef _WIN32
class WindowsFileSystem;
using HostFileSystem = WindowsFileSystem;
#else
using HostFileSystem = PosixFileSystem;
#endif

}  // namespace quoribbs

#ifdef _WIN32
#include "platform/windows/windows_file_system.h"
#endif
