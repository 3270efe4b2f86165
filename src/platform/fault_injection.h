#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

#include "platform/file_system.h"

namespace quoribbs {

/// Thrown when an injected power cut stops a run. It is no std::exception,
/// so nothing in the program catches it: the run ends there, with no error
/// trap, no log entry and no clean-up, as if the machine had gone off.
struct PowerCut {};

/// A file system in front of another one that counts the operations of
/// the runs through it and makes one of them fail, for tests that prove a
/// failure anywhere leaves every file whole. Only operations that can fail
/// count: Exists, Occupied, IdentityOf, FileNamesIn, HostPath,
/// CheckDirectory and RemoveFlagOfEndedProcess are questions whose failures
/// the program already treats as "no such file" or "not stale", and the
/// clean-up of leftovers ignores its failures.
class FaultInjectingFileSystem : public FileSystem {
 public:
  enum class Fault {
    kHostError,  // the operation fails with the host errno given
    kPowerCut,   // the operation never happens, nor does anything after it
  };
  // ReplaceJoined and ReplaceWithCopyOf count as kReplace.
  enum class Operation { kRead, kAppend, kReplace, kCreateNew, kDelete, kRename, kMakeDirectory };

  /// Every operation goes to `real`, which may be swapped between runs.
  void Attach(FileSystem& real) { real_ = &real; }

  /// Starts the count again: operation number `ordinal` from now (counted
  /// from 1) is the one that fails; 0 fails none.
  void FailOperation(std::int64_t ordinal, Fault fault, int host_errno = 0);

  /// How many operations have been asked for since FailOperation.
  std::int64_t operations() const { return operations_; }
  bool fired() const { return fired_; }

  /// Called after every operation that completed, with its kind and the
  /// name(s) it was given (`to` is empty but for Rename).
  std::function<void(Operation, std::string_view name, std::string_view to)> after_operation;
  /// The name the failed operation was given, for the test's report.
  const std::string& failed_name() const { return failed_name_; }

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
  void ForgetListings() override { real_->ForgetListings(); }
  void RemoveLeftTemporaries(std::string_view dir_name) override;
  bool RemoveFlagOfEndedProcess(std::string_view name) override;

 private:
  // Counts the operation and raises the injected fault when it is the one.
  void Count(std::string_view name);
  void Completed(Operation operation, std::string_view name, std::string_view to = {});

  FileSystem* real_ = nullptr;
  std::int64_t operations_ = 0;
  std::int64_t failing_ = 0;
  Fault fault_ = Fault::kHostError;
  int host_errno_ = 0;
  bool fired_ = false;
  bool power_off_ = false;
  std::string failed_name_;
};

}  // namespace quoribbs
