#pragma once

#include <cstdint>
#include <string>

#include "common/globals.h"

namespace quoribbs {

/// A hub's part of OUTBOUND: for every downlink in list order, the players
/// of the newest score file it sent (or, when nothing new came, of the copy
/// of the last one accepted) are added to this run's outbound score file.
/// A file written with other play settings is refused and logged.
void CollectDownlinkScores(Globals& g);

/// The error for which the next OUTBOUND sets aside a downlink's received
/// score file, read as the run reads it without anything being changed; 0
/// when the run takes it, and then `refused` tells whether it refuses the
/// file for other play settings rather than take its players. A failure of
/// the disk is raised.
std::int16_t ForeseeReceivedScores(Globals& g, const std::string& received, bool& refused);

}  // namespace quoribbs
