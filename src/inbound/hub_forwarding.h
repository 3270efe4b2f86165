#pragma once

#include "common/globals.h"

namespace quoribbs {

/// The end of INBOUND on a node with downlinks. A Regional hub sends the
/// league score file and the Hall of Fame file it received on to every
/// downlink and then removes its working copies; the League coordinator,
/// which sent everything during OUTBOUND, removes its league score file.
void RunHubForwarding(Globals& g);

}  // namespace quoribbs
