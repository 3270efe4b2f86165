#include "outbound/coordinator.h"

#include <algorithm>

#include "common/common_routines.h"
#include "common/downlink_list.h"
#include "common/network_address.h"
#include "common/screen.h"
#include "mailer/file_attach.h"

namespace quoribbs {
namespace {

// What the coordinator sends down: a file it has just written, copied once
// for every downlink.
struct Distribution {
  std::int16_t list_location;  // reading the downlink list
  std::int16_t copy_location;  // writing a downlink's copy
  const std::string& source;   // the file the copies are of
  std::string (*copy_path)(const Globals&, const std::string& node_code);
  std::string_view label;  // the messages' from and to names
};

// One copy and one message per downlink entry, in list order. The copy is
// made from the source's content held in memory, so no read of the source
// can fail; each copy is made anew and whole, never appended to a leftover
// of the same name (the downlink would see the league twice).
void SendToDownlinks(Globals& g, const Distribution& what, const std::string& content) {
  if (!FileExists(g, g.HubConfigPath)) return;
  g.LocationCode = what.list_location;
  g.FileAccessed = g.HubConfigPath;
  for (const DownlinkEntry& entry : ReadDownlinkList(g)) {
    g.CurrentNodeId = entry.NodeCode;
    const NetworkAddress address = SplitNetworkAddress(entry.Address);
    const std::string copy = what.copy_path(g, entry.NodeCode);
    g.LocationCode = what.copy_location;
    g.FileAccessed = what.source;
    g.Host.Files.Replace(copy, content);
    SendFileAttach(g, what.label, copy, address.Zone, address.Net, address.Node, entry.Flavour);
  }
}

}  // namespace

ScoreTable LoadScoreTable(Globals& g) {
  g.LocationCode = 26;
  g.FileAccessed = g.OutboundScorePath;
  FieldReader file(g.Host.Files.Read(g.OutboundScorePath));
  file.ReadText();  // the two play-setting lines
  file.ReadText();
  ScoreTable table;
  while (!file.AtEnd()) table.push_back(ReadLeagueScoreRecord(file));
  // Counted and loaded in one pass: what could fail has failed by now.
  g.LocationCode = 27;
  return table;
}

Ranking RankScoreTable(const ScoreTable& table) {
  // The order of exchanging neighbours until none is out of order: highest
  // score first, equal scores as read. The read position breaks ties, so any
  // sort gives it; sorting small keys, and never moving the records
  // themselves, keeps a league of a million records well under a second.
  struct Key {
    std::int32_t score;
    std::size_t position;
  };
  std::vector<Key> keys;
  keys.reserve(table.size());
  for (std::size_t i = 0; i < table.size(); ++i) keys.push_back({table[i].Score, i});
  std::sort(keys.begin(), keys.end(), [](const Key& a, const Key& b) {
    return a.score != b.score ? a.score > b.score : a.position < b.position;
  });
  Ranking ranking;
  ranking.reserve(keys.size());
  for (const Key& key : keys) ranking.push_back(key.position);
  return ranking;
}

std::string LeagueScoreFileText(const ScoreTable& table, const Ranking& ranking) {
  std::string text;
  for (const std::size_t position : ranking) {
    if (table[position].Score > 0) text += LeagueScoreLine(table[position]);
  }
  return text;
}

void WriteLeagueScoreFile(Globals& g, const std::string& league_scores) {
  g.LocationCode = 28;
  g.Host.Files.Replace(g.LeagueScorePath, league_scores);
}

void SendLeagueToDownlinks(Globals& g, const std::string& league_scores) {
  SendToDownlinks(g, Distribution{29, 31, g.LeagueScorePath, DownlinkLeagueCopy, "Quorquest IBBS"}, league_scores);
}

std::string PeriodLabel(const std::string& current_month, const std::string& current_year) {
  if (current_month == "01") return "12/" + IntToText(TextToInt16(current_year) - 1);
  return IntToText(TextToInt16(current_month) - 1) + "/" + current_year;
}

void RollOverHallOfFame(Globals& g) {
  if (TextToInt16(g.CurrentDay) != 4 || !FileExists(g, g.HofDataPath)) return;

  // The month's winner: strictly greater, so of equal scores the first read
  // wins; with nobody above 0 the blank start values stay.
  g.LocationCode = 37;
  g.FileAccessed = g.HofDataPath;
  FieldReader winners(g.Host.Files.Read(g.HofDataPath));
  LeagueScoreRecord best{" ", 0, " ", " "};
  while (!winners.AtEnd()) {
    LeagueScoreRecord record = ReadLeagueScoreRecord(winners);
    if (record.Score > best.Score) best = std::move(record);
  }
  const HofRecord top{PeriodLabel(g.CurrentMonth, g.CurrentYear), best.PlayerName, best.Score, best.BbsName,
                      best.Location};

  // The new month on top of the old ones, renamed over the Hall of Fame
  // file in one step: there is never a moment without one, and nothing of a
  // failed earlier rebuild can stand above the new record.
  const std::string top_line = HofLine(top);
  std::string hall_of_fame = top_line;
  if (FileExists(g, g.LeagueHofPath)) {
    g.LocationCode = 38;
    g.FileAccessed = g.LeagueHofPath;
    FieldReader old(g.Host.Files.Read(g.LeagueHofPath));
    std::string old_lines;
    while (!old.AtEnd()) old_lines += HofLine(ReadHofRecord(old));
    // A run that failed after the rebuild, before it deleted the month's
    // winners, left this month on top already: the run again sends the Hall
    // of Fame on without crowning the month twice.
    hall_of_fame = old_lines.starts_with(top_line) ? old_lines : top_line + old_lines;
    g.LocationCode = 39;
  } else {
    g.LocationCode = 40;
  }
  g.Host.Files.Replace(g.LeagueHofPath, hall_of_fame);

  SendHofToDownlinks(g, hall_of_fame);
  DeleteIfExists(g, g.HofDataPath);
}

void SendHofToDownlinks(Globals& g, const std::string& hall_of_fame) {
  SendToDownlinks(g, Distribution{41, 43, g.LeagueHofPath, DownlinkHofCopy, "Quorquest HOF"}, hall_of_fame);
}

void FinishOutbound(Globals& g) {
  ShowProgressLine(g, "Quorquest Outbound Complete.............");
}

void RunCoordinatorFunctions(Globals& g) {
  SetColour(g, colour::kYellow);
  PrintLine(g, "Performing League Coordinator Functions........");
  DelayTicks(g, 18);
  if (FileExists(g, g.OutboundScorePath)) {
    const ScoreTable table = LoadScoreTable(g);
    const std::string league_scores = LeagueScoreFileText(table, RankScoreTable(table));
    WriteLeagueScoreFile(g, league_scores);
    SendLeagueToDownlinks(g, league_scores);
  }
  RollOverHallOfFame(g);
  FinishOutbound(g);
}

}  // namespace quoribbs
