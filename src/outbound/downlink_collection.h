#pragma once

#include "common/globals.h"

namespace quoribbs {

/// A hub's part of OUTBOUND: for every downlink in list order, the players
/// of the newest score file it sent (or, when nothing new came, of the copy
/// of the last one accepted) are added to this run's outbound score file.
/// A file written with other play settings is refused and logged.
void CollectDownlinkScores(Globals& g);

}  // namespace quoribbs
