#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "common/field_reader.h"

namespace quoribbs {

/// One player's score as the league passes it around: a player line of an
/// outbound score file, a record of the league score file and its copies,
/// and of the Hall of Fame data files.
struct LeagueScoreRecord {
  std::string PlayerName;
  std::int32_t Score = 0;
  std::string BbsName;
  std::string Location;
};

/// One month's winner in the league's Hall of Fame file and its copies.
struct HofRecord {
  std::string PeriodLabel;  // "2/1997": month without leading zero, "/", year
  std::string PlayerName;
  std::int32_t Score = 0;
  std::string BbsName;
  std::string Location;
};

LeagueScoreRecord ReadLeagueScoreRecord(FieldReader& file);
HofRecord ReadHofRecord(FieldReader& file);

/// The records as quoted record lines.
std::string LeagueScoreLine(const LeagueScoreRecord& record);
/// LeagueScoreLine of a record's fields, added to the end of `text`.
void AppendLeagueScoreLine(std::string& text, std::string_view player_name, std::int32_t score,
                           std::string_view bbs_name, std::string_view location);
std::string HofLine(const HofRecord& record);

}  // namespace quoribbs
