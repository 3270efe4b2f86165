#include "outbound/coordinator.h"

#include <algorithm>

#include "common/common_routines.h"
#include "common/downlink_list.h"
#include "common/network_address.h"
#include "common/screen.h"
#include "fidomsg/stored_message.h"

namespace quoribbs {

std::string DownlinkLeagueCopy(const Globals& g, const std::string& node_code) {
  return ProgramDirectory(g) + "IBBS\\QQ" + IntToText(g.RunSequence) + node_code + ".DAT";
}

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

void RankScoreTable(ScoreTable& table) {
  // The same order as exchanging neighbours until none is out of order
  // (highest first, ties as read), at n log n rather than n squared.
  std::stable_sort(table.begin(), table.end(),
                   [](const LeagueScoreRecord& a, const LeagueScoreRecord& b) { return a.Score > b.Score; });
}

std::string LeagueScoreFileText(const ScoreTable& table) {
  std::string text;
  for (const LeagueScoreRecord& record : table) {
    if (record.Score > 0) text += LeagueScoreLine(record);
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
    ScoreTable table = LoadScoreTable(g);
    RankScoreTable(table);
    const std::string league_scores = LeagueScoreFileText(table);
    WriteLeagueScoreFile(g, league_scores);
    SendLeagueToDownlinks(g, league_scores);
  }
  RollOverHallOfFame(g);
  FinishOutbound(g);
}

}  // namespace quoribbs
