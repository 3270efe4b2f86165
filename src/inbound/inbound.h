#pragma once

#include "common/globals.h"

namespace quoribbs {

/// INBOUND: takes in the league score file and the Hall of Fame file the
/// league sent, rebuilds the two bulletins from them, and then either cleans
/// up (an ordinary node) or hands over to forwarding (a node with downlinks).
void RunInbound(Globals& g);

/// Picks the received league score file with the highest run number for this
/// node as ScoreSourceFile and deletes the others.
void FindNewestLeagueFile(Globals& g);

/// Every record of a file, each as one quoted record line. When
/// `same_as_file` is given, it tells whether that text is byte for byte the
/// file's own.
std::string HofRecordsText(Globals& g, const std::string& path, bool* same_as_file = nullptr);
std::string ScoreRecordsText(Globals& g, const std::string& path, bool* same_as_file = nullptr);

/// Copy every record of one file into another, made anew, as quoted record
/// lines. LocationCode is set to write_location once the records are read.
void CopyHofRecords(Globals& g, const std::string& from, const std::string& to, std::int16_t write_location);
void CopyScoreRecords(Globals& g, const std::string& from, const std::string& to, std::int16_t write_location);

/// The completion line of INBOUND.
void ShowInboundComplete(Globals& g);

}  // namespace quoribbs
