#pragma once

#include "common/globals.h"

namespace quoribbs {

/// REMOVE: after a confirmation, deletes the node configuration, the
/// downlink list and the scores bulletin, and nothing else.
void RemoveFiles(Globals& g);

}  // namespace quoribbs
