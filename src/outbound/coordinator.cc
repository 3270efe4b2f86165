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

void RollOverHallOfFame(Globals&) {}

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
