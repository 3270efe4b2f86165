#pragma once

#include <vector>

#include "common/downlink_list.h"
#include "common/globals.h"

namespace quoribbs {

/// CHECK's answer to "who has reported": on a hub and on the coordinator a
/// line per downlink (the run and date of the newest score file taken from
/// it, its players, its Hall of Fame entries of this month, the days since
/// anything came), and on every node when the newest league score file and
/// Hall of Fame were taken. A downlink silent for more than three days or
/// whose players are of a past month, and a league file older than three
/// days, get a NOTICE line: the node itself is fine, so they are no
/// problem and leave CHECK's status alone.
void ShowWhoHasReported(Globals& g, const std::vector<DownlinkEntry>& downlinks);

}  // namespace quoribbs
