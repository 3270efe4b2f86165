#pragma once

#include <string>
#include <vector>

#include "common/globals.h"
#include "common/league_records.h"

namespace quoribbs {

/// The League coordinator's end of OUTBOUND: ranks every record collected in
/// this run's outbound score file into the league score file, sends a copy
/// to every downlink, rolls the Hall of Fame over and shows the completion
/// line.
void RunCoordinatorFunctions(Globals& g);

/// The records of one run, in the order read.
using ScoreTable = std::vector<LeagueScoreRecord>;

/// The records of an outbound score file (its two header lines skipped).
ScoreTable LoadScoreTable(Globals& g);
/// Positions in the table, in ranking order.
using Ranking = std::vector<std::size_t>;
/// Ranks by score, highest first; equal scores keep the order read.
Ranking RankScoreTable(const ScoreTable& table);
/// The league score file: every record above 0, in ranking order.
std::string LeagueScoreFileText(const ScoreTable& table, const Ranking& ranking);
void WriteLeagueScoreFile(Globals& g, const std::string& league_scores);
/// One copy of the league score file and one message per downlink entry.
void SendLeagueToDownlinks(Globals& g, const std::string& league_scores);

/// The monthly Hall of Fame roll-over, which comes with a later stage of the
/// program; it does nothing yet.
void RollOverHallOfFame(Globals& g);
/// The completion line of the coordinator's OUTBOUND.
void FinishOutbound(Globals& g);

}  // namespace quoribbs
