#pragma once

#include "common/globals.h"

namespace quoribbs {

/// INBOUND: takes in the league score file and the Hall of Fame file the
/// league sent, rebuilds the two bulletins from them, and then either cleans
/// up (an ordinary node) or hands over to forwarding (a node with downlinks).
void RunInbound(Globals& g);

/// Every record of one of the node's own files, each as one quoted record
/// line.
std::string HofRecordsText(Globals& g, const std::string& path);
std::string ScoreRecordsText(Globals& g, const std::string& path);

/// The completion line of INBOUND.
void ShowInboundComplete(Globals& g);

}  // namespace quoribbs
