#include "outbound/hall_of_fame.h"

#include <optional>
#include <string>

#include "common/arrivals.h"
#include "common/common_routines.h"
#include "common/downlink_list.h"
#include "common/field_reader.h"
#include "common/league_records.h"
#include "common/received_files.h"
#include "common/screen.h"

namespace quoribbs {
namespace {

// A month has just closed: the new one starts without the downlinks' old
// scores and with this node's own winner of the month just closed.
void StartTheMonth(Globals& g, int day) {
  if (FileExists(g, g.HubConfigPath)) {
    g.LocationCode = 10;
    g.FileAccessed = g.HubConfigPath;
    for (const DownlinkEntry& entry : ReadDownlinkList(g)) {
      g.CurrentNodeId = entry.NodeCode;
      DeleteIfExists(g, ProgramDirectory(g) + "IBBS\\quor." + entry.NodeCode);
    }
  }
  DeleteIfExists(g, g.HofDataPath);
  if (day < 3) {
    g.LocationCode = 11;
    g.FileAccessed = g.LastHighPath;
    FieldReader last_high(g.Host.Files.Read(g.LastHighPath));
    last_high.ReadText();  // "Last Month"
    last_high.ReadText();
    const std::int32_t score = last_high.ReadInt32();
    last_high.ReadText();
    const std::string name = last_high.ReadText();
    // Written whatever the score: a month in which nobody scored still
    // reports its (empty) winner.
    g.LocationCode = 12;
    g.Host.Files.Append(g.HofDataPath, LeagueScoreLine({name, score, g.BbsName, g.Location}));
  }
  DeleteIfExists(g, g.LastHighPath);
}

// The quoted record lines of a downlink's winners file.
std::string WinnerLines(FieldReader& file) {
  std::string lines;
  while (!file.AtEnd()) lines += LeagueScoreLine(ReadLeagueScoreRecord(file));
  return lines;
}

// Adds the winners that each downlink sent, in list order; a file that
// arrives from day 4 on is too late and discarded unread.
void GatherDownlinkWinners(Globals& g, int day) {
  g.LocationCode = 13;
  g.FileAccessed = g.HubConfigPath;
  for (const DownlinkEntry& entry : ReadDownlinkList(g)) {
    g.CurrentNodeId = entry.NodeCode;
    TakeReceived(g, ReceivedDownlinkWinnersPath(g, entry.NodeCode), entry.Address, [&](const std::string& received) {
      if (day < 4) {
        g.LocationCode = 14;
        const std::optional<std::string> records = ReadReceivedFile(g, received, 14, WinnerLines);
        if (!records) return false;  // set aside
        g.LocationCode = 15;
        if (!records->empty()) g.Host.Files.Append(g.HofDataPath, *records);
      }
      g.Host.Files.Delete(received);
      if (day < 4) RecordArrival(g, arrival::kDownlinkWinners, entry.NodeCode, 0);
      return true;
    });
  }
}

}  // namespace

std::int16_t ForeseeReceivedWinners(Globals& g, const std::string& path) {
  return SetAsideFailure(ParseReceivedFile(g, path, 14, WinnerLines));
}

void CheckHallOfFame(Globals& g) {
  ShowProgressLine(g, "Checking for Hall of Fame Updates.............");
  const int day = TextToInt16(g.CurrentDay);
  if (FileExists(g, g.LastHighPath)) StartTheMonth(g, day);
  if (FileExists(g, g.HubConfigPath)) GatherDownlinkWinners(g, day);
}

}  // namespace quoribbs
