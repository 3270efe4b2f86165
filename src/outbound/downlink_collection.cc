#include "outbound/downlink_collection.h"

#include <optional>
#include <string>
#include <vector>

#include "common/common_routines.h"
#include "common/downlink_list.h"
#include "common/field_reader.h"
#include "common/league_records.h"
#include "common/record_line.h"
#include "shell/error_trap.h"
#include "shell/received_files.h"

namespace quoribbs {
namespace {

// A score file: its two play-setting lines and its player records.
struct ScoreFile {
  std::string Header1;
  std::string Header2;
  std::vector<LeagueScoreRecord> Players;
};

ScoreFile ReadHeaderLines(FieldReader& file) {
  ScoreFile score_file;
  score_file.Header1 = file.ReadText();
  score_file.Header2 = file.ReadText();
  return score_file;
}

void ReadPlayers(FieldReader& file, ScoreFile& score_file) {
  while (!file.AtEnd()) score_file.Players.push_back(ReadLeagueScoreRecord(file));
}

std::string HeaderLines(const ScoreFile& score_file) {
  return QuotedRecordLine({score_file.Header1}) + QuotedRecordLine({score_file.Header2});
}

// Adds player lines to this run's outbound score file, which starts with
// the sender's header lines when this node reported nobody itself.
void AddToOutboundScoreFile(Globals& g, const ScoreFile& from, const std::string& player_lines) {
  if (player_lines.empty()) return;
  if (FileExists(g, g.OutboundScorePath)) {
    g.Host.Files.Append(g.OutboundScorePath, player_lines);
  } else {
    g.Host.Files.Replace(g.OutboundScorePath, HeaderLines(from) + player_lines);
  }
}

bool PlaysAsWeDo(const Globals& g, const ScoreFile& score_file) {
  return score_file.Header1 == g.ScoreHeader1 && score_file.Header2 == g.ScoreHeader2;
}

// False when the file could not be read and was set aside.
bool TakeReceivedFile(Globals& g, const std::string& received, const std::string& stored_copy) {
  g.LocationCode = 17;
  const std::optional<ScoreFile> read = ReadReceivedFile(g, received, 18, [&](FieldReader& file) {
    ScoreFile score_file = ReadHeaderLines(file);
    if (PlaysAsWeDo(g, score_file)) ReadPlayers(file, score_file);
    return score_file;
  });
  if (!read) return false;
  const ScoreFile& score_file = *read;
  if (!PlaysAsWeDo(g, score_file)) {
    // Not an error: the file stays where it is and is logged on every run
    // until a newer one replaces it.
    WriteNoticeLine(g);
    return true;
  }
  std::string scored, all;
  for (const LeagueScoreRecord& player : score_file.Players) {
    const std::string line = LeagueScoreLine(player);
    if (player.Score > 0) scored += line;
    all += line;
  }
  AddToOutboundScoreFile(g, score_file, scored);
  // The copy is made from the file as read above. Replaced whole: a failure
  // leaves the copy of the last file accepted.
  g.LocationCode = 20;
  g.Host.Files.Replace(stored_copy, HeaderLines(score_file) + all);
  g.Host.Files.Delete(received);
  return true;
}

void ReuseStoredCopy(Globals& g, const std::string& stored_copy) {
  g.LocationCode = 21;
  g.FileAccessed = stored_copy;
  FieldReader file(g.Host.Files.Read(stored_copy));
  ScoreFile score_file = ReadHeaderLines(file);
  ReadPlayers(file, score_file);
  std::string all;
  for (const LeagueScoreRecord& player : score_file.Players) all += LeagueScoreLine(player);
  g.LocationCode = 22;
  AddToOutboundScoreFile(g, score_file, all);
}

}  // namespace

void CollectDownlinkScores(Globals& g) {
  g.LocationCode = 16;
  g.FileAccessed = g.HubConfigPath;
  for (const DownlinkEntry& entry : ReadDownlinkList(g)) {
    g.CurrentNodeId = entry.NodeCode;
    const std::string stored_copy = ProgramDirectory(g) + "ibbs\\quor." + entry.NodeCode;
    const std::string received = TakeNewestReceived(
        g, [&](int n) { return g.InboundDir + "\\QUOR" + IntToText(n) + "." + entry.NodeCode; },
        [&](const std::string& path) { return TakeReceivedFile(g, path, stored_copy); });
    // With nothing new that can be read, the players of the last file taken
    // are reported again.
    if (received.empty() && FileExists(g, stored_copy)) ReuseStoredCopy(g, stored_copy);
  }
}

}  // namespace quoribbs
