#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "common/globals.h"
#include "common/field_reader.h"

namespace quoribbs {

/// The League coordinator's end of OUTBOUND: ranks every record collected in
/// this run's outbound score file into the league score file, sends a copy
/// to every downlink, rolls the Hall of Fame over and shows the completion
/// line.
void RunCoordinatorFunctions(Globals& g);

/// The records of this run's outbound score file that the league score file
/// takes (those above 0), each held as its score and its line of the league
/// score file. That line is nearly always the record's own bytes in the
/// file, so a record costs 16 bytes besides the file, however long its
/// names; only a record written otherwise gets a line of its own.
struct ScoreTable {
  struct Entry {
    std::int32_t Score;
    std::uint32_t Start;   // of the line, in File's text or in Rewritten
    std::uint32_t Length;
    bool InRewritten;
  };
  FieldReader File;
  std::string Rewritten;
  std::vector<Entry> Entries;

  std::string_view Line(const Entry& entry) const;
};

/// The table of an outbound score file's text (its two header lines
/// skipped), entries in the order read; error 62 when the last record is
/// cut short, 7 when the text passes 4 GiB.
ScoreTable ParseScoreTable(std::string text);
/// The table of this run's outbound score file.
ScoreTable LoadScoreTable(Globals& g);
/// Puts the entries in ranking order: by score, highest first; equal scores
/// keep the order read.
void RankScoreTable(ScoreTable& table);
/// The league score file, every line of a ranked table in turn.
void WriteLeagueScoreFile(Globals& g, const ScoreTable& ranked);
/// One copy of the league score file and one message per downlink entry.
void SendLeagueToDownlinks(Globals& g);

/// On day 4: the best of the month's winners gathered in HofDataPath goes on
/// top of the league's Hall of Fame file, labelled with last month, and the
/// whole file goes to every downlink.
void RollOverHallOfFame(Globals& g);
/// One copy of the Hall of Fame file and one message per downlink entry.
void SendHofToDownlinks(Globals& g);
/// "2/1997" on a day of March 1997; "12/1997" in January 1998.
std::string PeriodLabel(const std::string& current_month, const std::string& current_year);
/// The completion line of the coordinator's OUTBOUND.
void FinishOutbound(Globals& g);

}  // namespace quoribbs
