#pragma once

#include "common/globals.h"

namespace quoribbs {

/// OUTBOUND: collects the node's scores and sends them up the league tree.
void RunOutbound(Globals& g);

}  // namespace quoribbs
