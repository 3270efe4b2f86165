#include "outbound/downlink_collection.h"

#include <optional>
#include <string>
#include <string_view>

#include "common/arrivals.h"
#include "common/common_routines.h"
#include "common/downlink_list.h"
#include "common/error_log.h"
#include "common/field_reader.h"
#include "common/league_records.h"
#include "common/received_files.h"
#include "common/record_line.h"

namespace quoribbs {
namespace {

// A score file's two play-setting lines.
struct ScoreFile {
  std::string Header1;
  std::string Header2;
};

ScoreFile ReadHeaderLines(FieldReader& file) {
  ScoreFile score_file;
  score_file.Header1 = file.ReadText();
  score_file.Header2 = file.ReadText();
  return score_file;
}

// Adds the quoted record lines of the player records from where `file`
// stands to its end, of all of them or of those above 0 only; `file` is left
// where it was. One record at a time: a file of a million tiny records
// never stands in memory as a million records.
void AppendPlayerLines(std::string& lines, FieldReader& file, bool scored_only) {
  const std::size_t start = file.position();
  // Room for lines as long as the records read, as they nearly always are,
  // so that the text is not copied while it grows.
  lines.reserve(lines.size() + (file.text().size() - start) + (file.text().size() - start) / 16);
  while (!file.AtEnd()) {
    const LeagueScoreRecord player = ReadLeagueScoreRecord(file);
    if (scored_only && player.Score <= 0) continue;
    AppendLeagueScoreLine(lines, player.PlayerName, player.Score, player.BbsName, player.Location);
  }
  file.Seek(start);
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
    const std::string header = HeaderLines(from);
    const std::string_view pieces[] = {header, player_lines};
    g.Host.Files.ReplaceJoined(g.OutboundScorePath, pieces);
  }
}

bool PlaysAsWeDo(const Globals& g, const ScoreFile& score_file) {
  return score_file.Header1 == g.ScoreHeader1 && score_file.Header2 == g.ScoreHeader2;
}

// A received score file as read: its play settings and, when they are this
// node's, the lines of its players above 0 and the reader at its first
// player, for the lines of them all.
struct ReceivedScores {
  ScoreFile score_file;
  std::string scored;
  std::optional<FieldReader> players;
};

// Every record is read here, so that a damaged one sets the file aside.
ReceivedScores ReadReceivedScores(const Globals& g, FieldReader& file) {
  ReceivedScores scores{ReadHeaderLines(file), {}, {}};
  if (!PlaysAsWeDo(g, scores.score_file)) return scores;
  AppendPlayerLines(scores.scored, file, true);
  scores.players.emplace(std::move(file));
  return scores;
}

// False when the file could not be read and was set aside.
bool TakeReceivedFile(Globals& g, const std::string& received, std::int32_t run, const std::string& stored_copy) {
  g.LocationCode = 17;
  std::optional<ReceivedScores> read =
      ReadReceivedFile(g, received, 18, [&](FieldReader& file) { return ReadReceivedScores(g, file); });
  if (!read) return false;
  const ScoreFile& score_file = read->score_file;
  if (!PlaysAsWeDo(g, score_file)) {
    // Not an error: the file stays where it is and is logged on every run
    // until a newer one replaces it.
    WriteNoticeLine(g);
    return true;
  }
  // The player lines for the outbound score file and those for the copy are
  // made one after the other, so that only one of them is held at a time.
  AddToOutboundScoreFile(g, score_file, read->scored);
  std::string().swap(read->scored);  // gone before the copy is made
  // The copy is made from the file as read above. Replaced whole: a failure
  // leaves the copy of the last file accepted.
  std::string copy = HeaderLines(score_file);
  AppendPlayerLines(copy, *read->players, false);
  g.LocationCode = 20;
  g.Host.Files.Replace(stored_copy, copy);
  g.Host.Files.Delete(received);
  RecordArrival(g, arrival::kDownlinkScores, g.CurrentNodeId, run);
  return true;
}

void ReuseStoredCopy(Globals& g, const std::string& stored_copy) {
  g.LocationCode = 21;
  g.FileAccessed = stored_copy;
  FieldReader file(g.Host.Files.Read(stored_copy));
  const ScoreFile score_file = ReadHeaderLines(file);
  std::string all;
  AppendPlayerLines(all, file, false);
  g.LocationCode = 22;
  AddToOutboundScoreFile(g, score_file, all);
}

// The run number in a received file's name, also of a second file of that
// name (name.1, ...).
template <typename NameOf>
std::int32_t RunOf(const NameOf& name_of, const std::string& path) {
  for (int n = 1; n <= 99; ++n) {
    if (path == name_of(n) || path.starts_with(name_of(n) + ".")) return n;
  }
  return 0;
}

}  // namespace

std::int16_t ForeseeReceivedScores(Globals& g, const std::string& received, bool& refused) {
  const auto read = ParseReceivedFile(g, received, 18, [&](FieldReader& file) {
    return PlaysAsWeDo(g, ReadReceivedScores(g, file).score_file);
  });
  refused = std::holds_alternative<bool>(read) && !std::get<bool>(read);
  return SetAsideFailure(read);
}

void CollectDownlinkScores(Globals& g) {
  g.LocationCode = 16;
  g.FileAccessed = g.HubConfigPath;
  for (const DownlinkEntry& entry : ReadDownlinkList(g)) {
    g.CurrentNodeId = entry.NodeCode;
    const std::string stored_copy = ProgramDirectory(g) + "ibbs\\quor." + entry.NodeCode;
    const auto name_of = [&](int n) { return ReceivedDownlinkScorePath(g, entry.NodeCode, n); };
    const std::string received = TakeNewestReceived(g, name_of, entry.Address, [&](const std::string& path) {
      return TakeReceivedFile(g, path, RunOf(name_of, path), stored_copy);
    });
    // With nothing new that can be read, the players of the last file taken
    // are reported again.
    if (received.empty() && FileExists(g, stored_copy)) ReuseStoredCopy(g, stored_copy);
  }
}

}  // namespace quoribbs
