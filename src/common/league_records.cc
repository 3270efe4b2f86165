/*
 * Converts league score and Hall of Fame records to and from quoted lines. The readers take fields
 * in the order the line builders write them, so a change to one side needs the same change on the
 * other.
 */
#include "common/league_records.h"

#include "common/record_line.h"

namespace quoribbs {

LeagueScoreRecord ReadLeagueScoreRecord(FieldReader& file) {
  LeagueScoreRecord record;
  // Each read moves the file on, so these statements must keep their order. A record cut short
  // raises an error and returns nothing partial.
  record.PlayerName = file.ReadText();
  record.Score = file.ReadInt32();
  record.BbsName = file.ReadText();
  record.Location = file.ReadText();
  return record;
}

HofRecord ReadHofRecord(FieldReader& file) {
  HofRecord record;
  record.PeriodLabel = file.ReadText();
  record.PlayerName = file.ReadText();
  record.Score = file.ReadInt32();
  record.BbsName = file.ReadText();
  record.Location = file.ReadText();
  return record;
}

std::string LeagueScoreLine(const LeagueScoreRecord& record) {
  std::string line;
  AppendLeagueScoreLine(line, record.PlayerName, record.Score, record.BbsName, record.Location);
  return line;
}

void AppendLeagueScoreLine(std::string& text, std::string_view player_name, std::int32_t score,
                           std::string_view bbs_name, std::string_view location) {
  AppendQuotedRecordLine(text, {player_name, score, bbs_name, location});
}

std::string HofLine(const HofRecord& record) {
  return QuotedRecordLine({record.PeriodLabel, record.PlayerName, record.Score, record.BbsName, record.Location});
}

}  // namespace quoribbs
