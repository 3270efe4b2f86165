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

/// What the next OUTBOUND does with a downlink's received score file, told
/// by reading it as the run does and changing nothing: it takes the
/// players, refuses the file for other play settings, or sets the file
/// aside for the error `failure`. A failure of the disk is raised.
struct ReceivedScoresFate {
  enum class Way { kTaken, kRefused, kSetAside };
  Way way;
  std::int16_t failure = 0;
};
ReceivedScoresFate ForeseeReceivedScores(Globals& g, const std::string& received);

}  // namespace quoribbs
