#pragma once

#include "common/globals.h"

namespace quoribbs {

/// SETUP: the dialog that writes ibbs.cfg and makes the working directory.
void NodeSetup(Globals& g);
/// SETUPHUB: the menu that keeps the downlink list ibbshub.cfg.
void RunHubSetup(Globals& g);
/// REMOVE: deletes the node's InterBBS files after a confirmation.
void RemoveFiles(Globals& g);

}  // namespace quoribbs
