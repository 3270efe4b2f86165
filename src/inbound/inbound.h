#pragma once

#include "common/globals.h"

namespace quoribbs {

/// INBOUND: takes in what the hub sent and builds the bulletins.
void RunInbound(Globals& g);

}  // namespace quoribbs
