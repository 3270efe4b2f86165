#pragma once

#include "common/globals.h"

namespace quoribbs {

/// SETUP: asks for every value of the node configuration, writes ibbs.cfg
/// when the operator confirms, and makes the working directory ibbs.
void NodeSetup(Globals& g);

/// Writes the nine lines of ibbs.cfg from the configuration values.
void WriteNodeConfig(Globals& g);

}  // namespace quoribbs
