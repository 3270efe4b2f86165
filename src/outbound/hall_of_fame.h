#pragma once

#include "common/globals.h"

namespace quoribbs {

/// On the run that closes a month, starts the node's Hall of Fame data file
/// afresh with last month's winner (days 1 and 2); on a node with downlinks,
/// adds the winners they sent on days 1 to 3. Outbound mail sends the file
/// up on those days.
void CheckHallOfFame(Globals& g);

}  // namespace quoribbs
