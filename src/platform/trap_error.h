#pragma once

#include <cstdint>
#include <exception>
#include <string>
#include <string_view>

namespace quoribbs {

/// The one error-trap exception. It carries the error number and, when a
/// file operation failed, the name of the file; where the failure happened
/// is read from the process-wide values (LocationCode, FileAccessed,
/// CurrentNodeId) that the caller set before the operation. Only StartUp
/// catches it.
class TrapError : public std::exception {
 public:
  explicit TrapError(std::int16_t number) : number_(number) {}
  std::int16_t number() const { return number_; }
  /// The file whose operation failed, or empty.
  const std::string& file() const { return file_; }
  void NameFile(std::string_view file) { file_ = file; }
  /// What was wrong, when the failure is a value rather than an operation:
  /// a line the log adds to its entry, or empty.
  const std::string& detail() const { return detail_; }
  void Explain(std::string_view detail) { detail_ = detail; }
  const char* what() const noexcept override { return "quoribbs error trap"; }

 private:
  std::int16_t number_;
  std::string file_;
  std::string detail_;
};

/// The error numbers the program's own operations raise.
namespace error {
constexpr std::int16_t kIllegalFunctionCall = 5;
constexpr std::int16_t kOverflow = 6;
constexpr std::int16_t kOutOfMemory = 7;
constexpr std::int16_t kDeviceTimeout = 24;
constexpr std::int16_t kInternalError = 51;
constexpr std::int16_t kFileNotFound = 53;
constexpr std::int16_t kDeviceIoError = 57;
constexpr std::int16_t kFileAlreadyExists = 58;
constexpr std::int16_t kDiskFull = 61;
constexpr std::int16_t kInputPastEndOfFile = 62;
constexpr std::int16_t kBadFileName = 64;
constexpr std::int16_t kTooManyFiles = 67;
constexpr std::int16_t kDeviceUnavailable = 68;
constexpr std::int16_t kPermissionDenied = 70;
constexpr std::int16_t kRenameAcrossDisks = 74;
constexpr std::int16_t kPathFileAccessError = 75;
constexpr std::int16_t kPathNotFound = 76;
// The program's own: a signal asked the run to stop (see InterruptionCatcher).
constexpr std::int16_t kInterrupted = 80;
}  // namespace error

[[noreturn]] inline void RaiseError(std::int16_t number) { throw TrapError(number); }

}  // namespace quoribbs
