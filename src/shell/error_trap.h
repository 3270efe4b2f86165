#pragma once

#include <cstdint>

#include "common/error_log.h"
#include "common/globals.h"

namespace quoribbs {

/// The end of a run that failed: shows the red banner, appends the error
/// entry to quoribbs.log (to standard error when the log cannot be written)
/// and pauses. Never throws; StartUp then returns ExitStatus::kErrorTrap.
void ErrorTrap(Globals& g, std::int16_t number) noexcept;

}  // namespace quoribbs
