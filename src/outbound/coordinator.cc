#include "outbound/coordinator.h"

#include <algorithm>

#include "common/common_routines.h"
#include "common/downlink_list.h"
#include "common/network_address.h"
#include "common/screen.h"
#include "fidomsg/stored_message.h"

namespace quoribbs {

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
  if (!FileExists(g, g.HubConfigPath)) return;
  g.LocationCode = 29;
  g.FileAccessed = g.HubConfigPath;
  for (const DownlinkEntry& entry : ReadDownlinkList(g)) {
    g.CurrentNodeId = entry.NodeCode;
    const NetworkAddress address = SplitNetworkAddress(entry.Address);
    const std::string copy = DownlinkLeagueCopy(g, entry.NodeCode);
    // The copy is the league score file just written, held in memory, so
    // no read of it can fail. It is made anew: appending to an unsent copy
    // of the same name would list the league twice in the downlink's
    // bulletin.
    g.LocationCode = 31;
    g.FileAccessed = g.LeagueScorePath;
    g.Host.Files.Replace(copy, league_scores);
    SendFileAttach(g, "Quorquest IBBS", copy, address.Zone, address.Net, address.Node, entry.Flavour);
  }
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
  std::string hall_of_fame = HofLine(top);
  if (FileExists(g, g.LeagueHofPath)) {
    g.LocationCode = 38;
    g.FileAccessed = g.LeagueHofPath;
    FieldReader old(g.Host.Files.Read(g.LeagueHofPath));
    while (!old.AtEnd()) hall_of_fame += HofLine(ReadHofRecord(old));
    g.LocationCode = 39;
  } else {
    g.LocationCode = 40;
  }
  g.Host.Files.Replace(g.LeagueHofPath, hall_of_fame);

  SendHofToDownlinks(g, hall_of_fame);
  if (FileExists(g, g.HofDataPath)) g.Host.Files.Delete(g.HofDataPath);
}

void SendHofToDownlinks(Globals& g, const std::string& hall_of_fame) {
  if (!FileExists(g, g.HubConfigPath)) return;
  g.LocationCode = 41;
  g.FileAccessed = g.HubConfigPath;
  for (const DownlinkEntry& entry : ReadDownlinkList(g)) {
    g.CurrentNodeId = entry.NodeCode;
    const NetworkAddress address = SplitNetworkAddress(entry.Address);
    const std::string copy = DownlinkHofCopy(g, entry.NodeCode);
    // Made from the Hall of Fame file just written, anew every month.
    g.LocationCode = 43;
    g.FileAccessed = g.LeagueHofPath;
    g.Host.Files.Replace(copy, hall_of_fame);
    SendFileAttach(g, "Quorquest HOF", copy, address.Zone, address.Net, address.Node, entry.Flavour);
  }
}

void FinishOutbound(Globals& g) {
  SetColour(g, colour::kLightCyan);
  PrintLine(g, "Quorquest Outbound Complete.............");
  DelayTicks(g, 18);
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
