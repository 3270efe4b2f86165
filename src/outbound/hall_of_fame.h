#pragma once

#include <cstdint>
#include <string>

#include "common/globals.h"

namespace quoribbs {

/// On the run that closes a month, starts the node's Hall of Fame data file
/// afresh with last month's winner (days 1 and 2); on a node with downlinks,
/// adds the winners they sent on days 1 to 3. Outbound mail sends the file
/// up on those days.
void CheckHallOfFame(Globals& g);

/// The error for which the next OUTBOUND of days 1 to 3 sets aside a
/// downlink's received winners file, read as the run reads it without
/// anything being changed; 0 when the run takes it. A failure of the disk
/// is raised.
std::int16_t ForeseeReceivedWinners(Globals& g, const std::string& path);

}  // namespace quoribbs
