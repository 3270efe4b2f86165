#pragma once

#include "common/globals.h"

namespace quoribbs {

/// The end of INBOUND on a node with downlinks. The League coordinator has
/// sent everything during OUTBOUND and removes its league score file; a
/// Regional hub passes the league's files on to its downlinks (with a later
/// stage of the program; it keeps its working copies until then).
void RunHubForwarding(Globals& g);

}  // namespace quoribbs
