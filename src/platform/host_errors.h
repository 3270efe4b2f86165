#pragma once

#include <cstdint>
#include <string>

namespace quoribbs {

/// The DOS error number of a host errno value. ENOENT gives 53, "File not
/// found"; a caller for whom it means a missing directory asks
/// MissingErrorNumber instead.
std::int16_t ErrorNumberOfHostError(int host_error);

/// For ENOENT on host_path: 53 when its directory exists (the file is what is
/// missing), 76 when the directory itself is missing.
std::int16_t MissingErrorNumber(const std::string& host_path);

}  // namespace quoribbs
