#include "outbound/coordinator.h"

#include <limits>

#include "common/arrivals.h"
#include "common/common_routines.h"
#include "common/downlink_list.h"
#include "common/field_reader.h"
#include "common/league_records.h"
#include "common/network_address.h"
#include "common/screen.h"
#include "mailer/file_attach.h"
#include "platform/trap_error.h"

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

// One copy and one message per downlink entry, in list order. Each copy is
// made anew and whole, never appended to a leftover of the same name (the
// downlink would see the league twice); where the file system allows it is
// another link to the file just written, so a copy costs the same for a
// league of ten players as for one of a million.
void SendToDownlinks(Globals& g, const Distribution& what) {
  if (!FileExists(g, g.HubConfigPath)) return;
  g.LocationCode = what.list_location;
  g.FileAccessed = g.HubConfigPath;
  for (const DownlinkEntry& entry : ReadDownlinkList(g)) {
    g.CurrentNodeId = entry.NodeCode;
    const NetworkAddress address = SplitNetworkAddress(entry.Address);
    const std::string copy = what.copy_path(g, entry.NodeCode);
    g.LocationCode = what.copy_location;
    g.FileAccessed = what.source;
    g.Host.Files.ReplaceWithCopyOf(copy, what.source);
    SendFileAttach(g, what.label, copy, address.Zone, address.Net, address.Node, entry.Flavour);
  }
}

}  // namespace

std::string_view ScoreTable::Line(const Entry& entry) const {
  const std::string_view text = entry.InRewritten ? std::string_view(Rewritten) : File.text();
  return text.substr(entry.Start, entry.Length);
}

ScoreTable ParseScoreTable(std::string text) {
  // Offsets are kept in 32 bits: 16 bytes less for every record.
  if (text.size() > std::numeric_limits<std::uint32_t>::max()) RaiseError(error::kOutOfMemory);
  ScoreTable table{FieldReader(std::move(text)), {}, {}};
  FieldReader& file = table.File;
  file.ReadView();  // the two play-setting lines
  file.ReadView();
  std::string line;
  while (!file.AtEnd()) {
    const std::size_t start = file.position();
    const std::string_view player_name = file.ReadView();
    const std::int32_t score = TextToInt32(file.ReadView());
    const std::string_view bbs_name = file.ReadView();
    const std::string_view location = file.ReadView();
    if (score <= 0) continue;
    line.clear();
    AppendLeagueScoreLine(line, player_name, score, bbs_name, location);
    const std::string_view bytes = file.text().substr(start, file.position() - start);
    const auto length = static_cast<std::uint32_t>(line.size());
    if (bytes == line) {
      table.Entries.push_back({score, static_cast<std::uint32_t>(start), length, false});
    } else {
      if (table.Rewritten.size() + line.size() > std::numeric_limits<std::uint32_t>::max()) {
        RaiseError(error::kOutOfMemory);
      }
      table.Entries.push_back({score, static_cast<std::uint32_t>(table.Rewritten.size()), length, true});
      table.Rewritten += line;
    }
  }
  return table;
}

ScoreTable LoadScoreTable(Globals& g) {
  g.LocationCode = 26;
  g.FileAccessed = g.OutboundScorePath;
  ScoreTable table = ParseScoreTable(g.Host.Files.Read(g.OutboundScorePath));
  // Counted and loaded in one pass: what could fail has failed by now.
  g.LocationCode = 27;
  return table;
}

void RankScoreTable(ScoreTable& table) {
  // The order of exchanging neighbours until none is out of order: highest
  // score first, equal scores as read, which any stable sort by score
  // gives. This one sorts by 16 bits of the score at a time (a radix sort,
  // lowest bits first), a few passes over the small entries, never over
  // the records themselves: a league of a million is ranked in
  // milliseconds.
  std::vector<ScoreTable::Entry>& entries = table.Entries;
  std::vector<ScoreTable::Entry> sorted(entries.size());
  // Unsigned keys in the order wanted: the highest score gets the lowest.
  const auto key = [](const ScoreTable::Entry& entry) {
    return ~(static_cast<std::uint32_t>(entry.Score) ^ 0x80000000u);
  };
  for (const int shift : {0, 16}) {
    std::vector<std::size_t> next(65536 + 1, 0);
    for (const ScoreTable::Entry& entry : entries) ++next[((key(entry) >> shift) & 0xFFFF) + 1];
    for (std::size_t digit = 1; digit < next.size(); ++digit) next[digit] += next[digit - 1];
    for (const ScoreTable::Entry& entry : entries) sorted[next[(key(entry) >> shift) & 0xFFFF]++] = entry;
    entries.swap(sorted);
  }
}

void WriteLeagueScoreFile(Globals& g, const ScoreTable& ranked) {
  std::vector<std::string_view> lines;
  lines.reserve(ranked.Entries.size());
  for (const ScoreTable::Entry& entry : ranked.Entries) lines.push_back(ranked.Line(entry));
  g.LocationCode = 28;
  g.Host.Files.ReplaceJoined(g.LeagueScorePath, lines);
  RecordArrival(g, arrival::kLeagueScores, "", g.RunSequence);
}

void SendLeagueToDownlinks(Globals& g) {
  SendToDownlinks(g, Distribution{29, 31, g.LeagueScorePath, DownlinkLeagueCopy, "Quorquest IBBS"});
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

  SendHofToDownlinks(g);
  DeleteIfExists(g, g.HofDataPath);
  RecordArrival(g, arrival::kHallOfFame, "", g.RunSequence);
}

void SendHofToDownlinks(Globals& g) {
  SendToDownlinks(g, Distribution{41, 43, g.LeagueHofPath, DownlinkHofCopy, "Quorquest HOF"});
}

void FinishOutbound(Globals& g) {
  ShowProgressLine(g, "Quorquest Outbound Complete.............");
}

void RunCoordinatorFunctions(Globals& g) {
  SetColour(g, colour::kYellow);
  PrintLine(g, "Performing League Coordinator Functions........");
  DelayTicks(g, 18);
  if (FileExists(g, g.OutboundScorePath)) {
    {
      ScoreTable table = LoadScoreTable(g);
      RankScoreTable(table);
      WriteLeagueScoreFile(g, table);
    }
    SendLeagueToDownlinks(g);
  }
  RollOverHallOfFame(g);
  FinishOutbound(g);
}

}  // namespace quoribbs
