#pragma once

#include "common/globals.h"

namespace quoribbs {

/// OUTBOUND: the banner, the game's month roll-over, this run's outbound
/// score file, the Hall of Fame check, a hub's collection of its downlinks'
/// scores, and then the mail to the hub or, on the League coordinator, the
/// league's compilation.
void RunOutbound(Globals& g);

}  // namespace quoribbs
