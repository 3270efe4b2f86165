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

/// On day 4: the best of the month's winners gathered in HofDataPath goes on
/// top of the league's Hall of Fame file, labelled with last month, and the
/// whole file goes to every downlink.
void RollOverHallOfFame(Globals& g);
/// One copy of the Hall of Fame file and one message per downlink entry.
void SendHofToDownlinks(Globals& g, const std::string& hall_of_fame);
/// "2/1997" on a day of March 1997; "12/1997" in January 1998.
std::string PeriodLabel(const std::string& current_month, const std::string& current_year);
/// The completion line of the coordinator's OUTBOUND.
void FinishOutbound(Globals& g);

}  // namespace quoribbs
