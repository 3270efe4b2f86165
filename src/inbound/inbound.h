#pragma once

#include <cstdint>
#include <string>

#include "common/globals.h"

namespace quoribbs {

/// INBOUND: takes in the league score file and the Hall of Fame file the
/// league sent, rebuilds the two bulletins from them, and then either cleans
/// up (an ordinary node) or hands over to forwarding (a node with downlinks).
void RunInbound(Globals& g);

/// Every record of one of the node's own files, each as one quoted record
/// line. When `same_as_file` is given, it tells whether that text is byte
/// for byte the file's own.
std::string HofRecordsText(Globals& g, const std::string& path, bool* same_as_file = nullptr);
std::string ScoreRecordsText(Globals& g, const std::string& path, bool* same_as_file = nullptr);

/// The error for which the next INBOUND sets aside a received league score
/// file, or Hall of Fame file, read as the run reads it without anything
/// being changed; 0 when the run takes it. A failure of the disk is raised.
std::int16_t ForeseeReceivedLeagueFile(Globals& g, const std::string& path);
std::int16_t ForeseeReceivedHofFile(Globals& g, const std::string& path);

/// The completion line of INBOUND.
void ShowInboundComplete(Globals& g);

}  // namespace quoribbs
