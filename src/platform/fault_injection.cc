/*
 * Forwards file operations to the attached file system and injects a chosen failure on the way.
 * Counted operations run Count, the real call, then Completed, so an injected fault leaves the
 * real files untouched and a real failure skips the hook. The other methods check only power_off_
 * and leave the numbering alone. Attach must come before any forwarded call, because real_ starts
 * null.
 */
#include "platform/fault_injection.h"

#include "platform/host_errors.h"
#include "platform/trap_error.h"

namespace quoribbs {

// Also restores power after an earlier cut. failed_name_ keeps its old value until another fault
// fires, so fired() tells whether it is current.
void FaultInjectingFileSystem::FailOperation(std::int64_t ordinal, Fault fault, int host_errno) {
  operations_ = 0;
  failing_ = ordinal;
  fault_ = fault;
  host_errno_ = host_errno;
  fired_ = false;
  power_off_ = false;
}

void FaultInjectingFileSystem::Count(std::string_view name) {
  // After the power is gone nothing reaches the disk any more.
  if (power_off_) throw PowerCut{};
  // With failing_ 3, calls one and two pass and the third fails; after a host error the fourth
  // passes again, since only equality matches. Counting starts at 1, so 0 never matches.
  if (++operations_ != failing_) return;
  fired_ = true;
  failed_name_ = name;
  if (fault_ == Fault::kPowerCut) {
    // Set before the throw, so that later calls, uncounted ones included, throw too until
    // FailOperation resets it.
    power_off_ = true;
    throw PowerCut{};
  }
  TrapError failure(ErrorNumberOfHostError(host_errno_));
  failure.NameFile(name);
  throw failure;
}

void FaultInjectingFileSystem::Completed(Operation operation, std::string_view name, std::string_view to) {
  // An empty std::function would throw when called. Whatever the hook throws reaches the caller
  // although the operation is already done.
  if (after_operation) after_operation(operation, name, to);
}

bool FaultInjectingFileSystem::Exists(std::string_view name) {
  if (power_off_) throw PowerCut{};
  return real_->Exists(name);
}

std::string FaultInjectingFileSystem::Read(std::string_view name) {
  Count(name);
  std::string content = real_->Read(name);
  Completed(Operation::kRead, name);
  return content;
}

void FaultInjectingFileSystem::ReadInPieces(std::string_view name,
                                            const std::function<bool(std::string_view)>& take) {
  // One operation, however many pieces take receives.
  Count(name);
  real_->ReadInPieces(name, take);
  Completed(Operation::kRead, name);
}

bool FaultInjectingFileSystem::Occupied(std::string_view name) {
  if (power_off_) throw PowerCut{};
  return real_->Occupied(name);
}

std::string FaultInjectingFileSystem::ReadDelivered(std::string_view name) {
  Count(name);
  std::string content = real_->ReadDelivered(name);
  Completed(Operation::kRead, name);
  return content;
}

std::optional<FileIdentity> FaultInjectingFileSystem::IdentityOf(std::string_view name) {
  if (power_off_) throw PowerCut{};
  return real_->IdentityOf(name);
}

std::vector<std::string> FaultInjectingFileSystem::FileNamesIn(std::string_view dir_name) {
  if (power_off_) throw PowerCut{};
  return real_->FileNamesIn(dir_name);
}

void FaultInjectingFileSystem::Append(std::string_view name, std::string_view bytes) {
  Count(name);
  real_->Append(name, bytes);
  Completed(Operation::kAppend, name);
}

void FaultInjectingFileSystem::Replace(std::string_view name, std::string_view bytes) {
  Count(name);
  real_->Replace(name, bytes);
  Completed(Operation::kReplace, name);
}

void FaultInjectingFileSystem::ReplaceJoined(std::string_view name, std::span<const std::string_view> pieces) {
  Count(name);
  real_->ReplaceJoined(name, pieces);
  Completed(Operation::kReplace, name);
}

void FaultInjectingFileSystem::ReplaceWithCopyOf(std::string_view name, std::string_view source) {
  Count(name);
  // Should the real file system fall back to its own Read and Replace, those calls bypass this
  // object, so the copy still counts once.
  real_->ReplaceWithCopyOf(name, source);
  Completed(Operation::kReplace, name);
}

void FaultInjectingFileSystem::CreateNew(std::string_view name, std::string_view bytes) {
  Count(name);
  real_->CreateNew(name, bytes);
  Completed(Operation::kCreateNew, name);
}

void FaultInjectingFileSystem::Delete(std::string_view name) {
  Count(name);
  real_->Delete(name);
  Completed(Operation::kDelete, name);
}

void FaultInjectingFileSystem::Rename(std::string_view from, std::string_view to) {
  // An injected failure names the source, even where a real one would name the destination.
  Count(from);
  real_->Rename(from, to);
  Completed(Operation::kRename, from, to);
}

void FaultInjectingFileSystem::MakeDirectory(std::string_view name) {
  Count(name);
  real_->MakeDirectory(name);
  Completed(Operation::kMakeDirectory, name);
}

DirectoryAccess FaultInjectingFileSystem::CheckDirectory(std::string_view name) {
  if (power_off_) throw PowerCut{};
  return real_->CheckDirectory(name);
}

void FaultInjectingFileSystem::RemoveLeftTemporaries(std::string_view dir_name) {
  if (power_off_) throw PowerCut{};
  real_->RemoveLeftTemporaries(dir_name);
}

bool FaultInjectingFileSystem::RemoveFlagOfEndedProcess(std::string_view name) {
  // Throws rather than answering false, so that a run cannot carry on after the cut.
  if (power_off_) throw PowerCut{};
  return real_->RemoveFlagOfEndedProcess(name);
}

std::string FaultInjectingFileSystem::HostPath(std::string_view name) {
  if (power_off_) throw PowerCut{};
  return real_->HostPath(name);
}

}  // namespace quoribbs
