#include "outbound/score_collection.h"

#include <cstdint>
#include <string>
#include <string_view>

#include "common/common_routines.h"
#include "common/field_reader.h"
#include "common/league_records.h"
#include "common/record_line.h"
#include "common/screen.h"

namespace quoribbs {
namespace {

// One record of the game score file. The first two are the month and
// all-time summaries ("Last Month", 0, best score, 0, name); every other is
// a player: name, this month's score, and three fields of the game's own.
struct GameScoreRecord {
  std::string Name;
  std::int32_t Score = 0;
  std::string Field3, Field4, Field5;
};

GameScoreRecord ReadGameScoreRecord(FieldReader& file) {
  GameScoreRecord record;
  record.Name = file.ReadText();
  record.Score = file.ReadInt32();
  // Fields the program copies or ignores stay text: a value the game writes
  // there must not stop the run.
  record.Field3 = file.ReadText();
  record.Field4 = file.ReadText();
  record.Field5 = file.ReadText();
  return record;
}

// Creating the roll-over date file on the first run has a location code of
// its own, one that no other operation uses.
constexpr std::int16_t kCreateScoreListLocation = 23;

struct Best {
  std::int32_t Score = 0;
  std::string Name;
};

// A summary record holds its best score in field 3 and its name in field 5.
Best BestOfSummary(const GameScoreRecord& summary) { return Best{TextToInt32(summary.Field3), summary.Field5}; }

std::string SummaryLine(std::string_view label, const Best& best) {
  return QuotedRecordLine({label, 0, best.Score, 0, best.Name});
}

// The month's best goes to lasthigh.net, then the score file is cut to
// the new summaries, then the date is noted; the same run takes lasthigh.net
// into the Hall of Fame data. A run that failed just before noting the date
// left lasthigh.net beside a score file holding nothing but summaries whose
// "Last Month" is that very record: the month is closed, and closing it
// again would find no players and crown nobody. `records` is at the start.
bool MonthClosedAlready(Globals& g, FieldReader records, const Best& previous_month) {
  if (!FileExists(g, g.LastHighPath)) return false;
  ReadGameScoreRecord(records);
  ReadGameScoreRecord(records);
  if (!records.AtEnd()) return false;  // players: the score file was not cut yet
  g.LocationCode = 5;
  g.FileAccessed = g.LastHighPath;
  const bool closed = g.Host.Files.Read(g.LastHighPath) == SummaryLine("Last Month", previous_month);
  g.LocationCode = 4;
  g.FileAccessed = g.GameScorePath;
  return closed;
}

}  // namespace

void RollOverMonth(Globals& g) {
  const std::string today = g.Host.Time.DateText();
  if (!FileExists(g, g.ScoreListPath)) {
    // Without the date of a last roll-over no month would ever close: the
    // first run starts the count from today. A failure here is reported as
    // this step's own; later steps report what they did before it.
    const std::int16_t location = g.LocationCode;
    const std::string file = g.FileAccessed;
    g.LocationCode = kCreateScoreListLocation;
    g.FileAccessed = g.ScoreListPath;
    g.Host.Files.Replace(g.ScoreListPath, QuotedRecordLine({today}));
    g.LocationCode = location;
    g.FileAccessed = file;
    return;
  }
  FieldReader date_file(g.Host.Files.Read(g.ScoreListPath));
  if (date_file.ReadText().substr(0, 2) == today.substr(0, 2)) return;  // the month, whatever the year
  if (!FileExists(g, g.GameScorePath)) return;  // closed on the next run that finds the file

  g.LocationCode = 3;
  g.FileAccessed = g.GameScorePath;
  const std::string game_scores = g.Host.Files.Read(g.GameScorePath);
  FieldReader summaries(game_scores);
  const Best previous_month = BestOfSummary(ReadGameScoreRecord(summaries));
  Best all_time = BestOfSummary(ReadGameScoreRecord(summaries));
  if (previous_month.Score > all_time.Score) all_time = previous_month;

  g.LocationCode = 4;
  FieldReader records(game_scores);
  if (MonthClosedAlready(g, records, previous_month)) {
    g.LocationCode = 7;
    g.Host.Files.Replace(g.ScoreListPath, QuotedRecordLine({today}));
    return;
  }
  Best month;
  while (!records.AtEnd()) {
    const GameScoreRecord record = ReadGameScoreRecord(records);
    // Strictly greater: of equal scores the earlier record wins, and the
    // all-time holder keeps the title.
    if (record.Score > month.Score) month = Best{record.Score, record.Name};
    if (record.Score > all_time.Score) all_time = Best{record.Score, record.Name};
  }

  // Each file is replaced whole, so a failure part way leaves the old one:
  // the month's players are never gone before the new summaries are there.
  g.LocationCode = 5;
  g.FileAccessed = g.LastHighPath;
  g.Host.Files.Replace(g.LastHighPath, SummaryLine("Last Month", month));
  g.LocationCode = 6;
  g.Host.Files.Replace(g.GameScorePath, SummaryLine("Last Month", month) + SummaryLine("All Time", all_time));
  g.LocationCode = 7;
  g.Host.Files.Replace(g.ScoreListPath, QuotedRecordLine({today}));
}

void BuildOutboundScoreFile(Globals& g) {
  ShowProgressLine(g, "Processing Score Files....................", 32);

  // This run's file always starts empty, whatever the mailer does with sent
  // files: one of the same name is an unsent one of 99 runs ago, and a hub
  // would add its downlinks' players below its old lines.
  DeleteIfExists(g, g.OutboundScorePath);
  if (!FileExists(g, g.GameScorePath)) return;

  g.LocationCode = 8;
  g.FileAccessed = g.GameScorePath;
  FieldReader game_scores(g.Host.Files.Read(g.GameScorePath));
  g.LocationCode = 9;
  ReadGameScoreRecord(game_scores);
  ReadGameScoreRecord(game_scores);
  PiecedText score_file;
  score_file.End() += QuotedRecordLine({g.ScoreHeader1}) + QuotedRecordLine({g.ScoreHeader2});
  int players = 0;
  while (!game_scores.AtEnd()) {
    // A player record as ReadGameScoreRecord reads it, its fields left in
    // the file's text.
    const std::string_view name = game_scores.ReadView();
    const std::int32_t score = game_scores.ReadInt32();
    for (int field = 3; field <= 5; ++field) game_scores.ReadView();
    if (score <= 0) continue;
    ++players;
    AppendLeagueScoreLine(score_file.End(), name, score, g.BbsName, g.Location);
  }
  // Without a player no file is left.
  if (players > 0) g.Host.Files.ReplaceJoined(g.OutboundScorePath, score_file.Pieces());
}

}  // namespace quoribbs
