#include "inbound/inbound.h"

#include "common/common_routines.h"
#include "common/league_records.h"
#include "common/screen.h"
#include "inbound/hub_forwarding.h"
#include "inbound/bulletins.h"

namespace quoribbs {
namespace {

void ShowInboundBanner(Globals& g) {
  ShowBanner(g, "                          Quorquest InterBBS Utility v1.0wc",
             "                                     INBOUND");
  PrintLine(g, " ");
  SetColour(g, colour::kLightCyan);
  PrintLine(g, "Beginning Inbound Processing............ ");
  DelayTicks(g, 18);
}

bool IsCoordinator(const Globals& g) { return g.NodeCode == "001"; }

std::string ReceivedFile(const Globals& g, const std::string& name) { return g.InboundDir + "\\" + name; }

// Each record is read and written back through the record type, so that a
// copy holds exactly one quoted record line per record read. The copy is
// made anew and whole: never appended to a leftover, never half-written.
template <typename Record>
void CopyRecords(Globals& g, const std::string& from, const std::string& to, Record (*read)(FieldReader&),
                 std::string (*line)(const Record&), std::int16_t write_location) {
  FieldReader file(g.Host.Files.Read(from));
  std::string copy;
  while (!file.AtEnd()) copy += line(read(file));
  g.LocationCode = write_location;
  g.Host.Files.Replace(to, copy);
}

void ChooseHofSource(Globals& g, bool has_downlinks) {
  g.HofSourceFile = ReceivedFile(g, "QHOF" + g.NodeCode + ".DAT");
  if (!has_downlinks) return;
  if (IsCoordinator(g)) {
    g.HofSourceFile = ProgramDirectory(g) + "IBBS\\qibbshof.DAT";
    return;
  }
  if (!FileExists(g, g.HofSourceFile)) return;
  g.LocationCode = 44;
  g.FileAccessed = g.HofSourceFile;
  CopyHofRecords(g, g.HofSourceFile, g.LeagueHofPath, 45);
  DeleteIfExists(g, g.HofSourceFile);
  g.HofSourceFile = g.LeagueHofPath;
}

void ChooseScoreSource(Globals& g, bool has_downlinks) {
  if (has_downlinks && IsCoordinator(g)) {
    g.ScoreSourceFile = ProgramDirectory(g) + "ibbs\\quoribbs.dat";
    return;
  }
  FindNewestLeagueFile(g);
  if (!has_downlinks || !FileExists(g, g.ScoreSourceFile)) return;
  g.LocationCode = 50;
  g.FileAccessed = g.ScoreSourceFile;
  CopyScoreRecords(g, g.ScoreSourceFile, g.LeagueScorePath, 51);
  DeleteIfExists(g, g.ScoreSourceFile);
  g.ScoreSourceFile = g.LeagueScorePath;
}

}  // namespace

void FindNewestLeagueFile(Globals& g) {
  const auto received = [&](int n) { return ReceivedFile(g, "QQ" + IntToText(n) + g.NodeCode + ".DAT"); };
  g.ScoreSourceFile = TakeNewestNumbered(g, received);
  if (g.ScoreSourceFile.empty()) g.ScoreSourceFile = received(1);  // names the absent file
}

void CopyHofRecords(Globals& g, const std::string& from, const std::string& to, std::int16_t write_location) {
  CopyRecords<HofRecord>(g, from, to, ReadHofRecord, HofLine, write_location);
}

void CopyScoreRecords(Globals& g, const std::string& from, const std::string& to, std::int16_t write_location) {
  CopyRecords<LeagueScoreRecord>(g, from, to, ReadLeagueScoreRecord, LeagueScoreLine, write_location);
}

void ShowInboundComplete(Globals& g) {
  SetColour(g, colour::kLightCyan);
  PrintLine(g, "Quorquest Inbound Processing Complete...........");
  DelayTicks(g, 18);
}

void RunInbound(Globals& g) {
  ShowInboundBanner(g);
  const bool has_downlinks = FileExists(g, g.HubConfigPath);
  ChooseHofSource(g, has_downlinks);
  if (FileExists(g, g.HofSourceFile)) BuildHofBulletin(g, g.HofSourceFile);
  ChooseScoreSource(g, has_downlinks);
  if (FileExists(g, g.ScoreSourceFile)) BuildScoreBulletin(g, g.ScoreSourceFile);
  if (has_downlinks) {
    RunHubForwarding(g);
    return;
  }
  ShowInboundComplete(g);
  DeleteIfExists(g, g.HofSourceFile);
  DeleteIfExists(g, g.ScoreSourceFile);
}

}  // namespace quoribbs
