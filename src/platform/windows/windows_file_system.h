#pragma once

#include <span>
#include <string>
#include <string_view>

#include "platform/dos_names.h"
#include "platform/file_system.h"

namespace quoribbs {

/// The host's own file system on Windows, with the same promises as
/// PosixFileSystem: every file is opened binary, the files being written may
/// be read by others (a mailer) meanwhile, Replace is one atomic step, and
/// Rename and CreateNew never replace what exists.
class WindowsFileSystem : public FileSystem {
 public:
  bool Exists(std::string_view name) override;
  std::string Read(std::string_view name) override;
  void ReadInPieces(std::string_view name, const std::function<bool(std::string_view piece)>& take) override;
  bool Occupied(std::string_view name) override;
  /// Opens the link or junction itself, and refuses it.
  std::string ReadDelivered(std::string_view name) override;
  std::optional<FileIdentity> IdentityOf(std::string_view name) override;
  std::vector<std::string> FileNamesIn(std::string_view dir_name) override;
  void Append(std::string_view name, std::string_view bytes) override;
  void Replace(std::string_view name, std::string_view bytes) override;
  void ReplaceJoined(std::string_view name, std::span<const std::string_view> pieces) override;
  /// A hard link where the volume has them (NTFS), a copy elsewhere (FAT).
  void ReplaceWithCopyOf(std::string_view name, std::string_view source) override;
  void CreateNew(std::string_view name, std::string_view bytes) override;
  void Delete(std::string_view name) override;
  void Rename(std::string_view from, std::string_view to) override;
  void MakeDirectory(std::string_view name) override;
  std::string HostPath(std::string_view name) override;
  /// Windows says what a directory allows only when one tries: one that
  /// exists counts as readable and writable.
  DirectoryAccess CheckDirectory(std::string_view name) override;
  void ForgetListings() override { resolver_.Forget(); }
  /// A writer holds its temporary file open from its creation until it has
  /// been moved to its name; what can be opened for no one else at once has
  /// no writer any more.
  void RemoveLeftTemporaries(std::string_view dir_name) override;
  /// The flag is opened for no one else while it is judged, and removed
  /// through that handle: nothing made under its name meanwhile is touched.
  bool RemoveFlagOfEndedProcess(std::string_view name) override;

  const DosNameResolver& resolver() const { return resolver_; }

 private:
  std::string ResolveForUse(std::string_view name);
  // Writes the pieces to a new temporary file beside host and moves it to
  // host in one step, over an existing file only when replace is set.
  void WriteAndMove(const std::string& host, std::span<const std::string_view> pieces, bool replace);

  DosNameResolver resolver_;
};

}  // namespace quoribbs
