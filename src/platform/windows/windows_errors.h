#pragma once

#include <cstdint>

namespace quoribbs {

/// The DOS error number of a Windows error code (GetLastError), as
/// ErrorNumberOfHostError does for an errno value. A sharing or lock
/// violation (a mailer holding the file, say) is 70, "Permission denied".
std::int16_t ErrorNumberOfWindowsError(unsigned long windows_error);

}  // namespace quoribbs
