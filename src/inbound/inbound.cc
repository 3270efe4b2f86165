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
  ShowProgressLine(g, "Beginning Inbound Processing............ ");
}

bool IsCoordinator(const Globals& g) { return g.NodeCode == "001"; }

std::string ReceivedFile(const Globals& g, const std::string& name) { return g.InboundDir + "\\" + name; }

// Each record is read and written back through the record type, so that a
// copy holds exactly one quoted record line per record read.
template <typename Record>
std::string RecordsText(Globals& g, const std::string& path, Record (*read)(FieldReader&),
                        std::string (*line)(const Record&), bool* same_as_file) {
  std::string bytes = g.Host.Files.Read(path);
  const std::size_t size = bytes.size();
  FieldReader file(std::move(bytes));
  // Room for a text as long as the file, as it nearly always is, so that
  // it is not copied while it grows.
  std::string text;
  text.reserve(size + size / 16);
  while (!file.AtEnd()) text += line(read(file));
  // The reader's text ends at a Ctrl-Z; the file may go on.
  if (same_as_file != nullptr) *same_as_file = file.text().size() == size && text == file.text();
  return text;
}

// A hub takes a received file into its working directory and deletes the
// working copy only once it has gone to every downlink. A copy still there
// is one a failed run took in and did not pass on: with nothing newer
// received it is the one to show and forward, or the downlinks would never
// get it.
void TakeLeftWorkingCopy(Globals& g, std::string& source, const std::string& working_copy) {
  if (FileExists(g, working_copy)) source = working_copy;
}

void ChooseHofSource(Globals& g, bool has_downlinks) {
  g.HofSourceFile = ReceivedFile(g, "QHOF" + g.NodeCode + ".DAT");
  if (!has_downlinks) return;
  if (IsCoordinator(g)) {
    g.HofSourceFile = ProgramDirectory(g) + "IBBS\\qibbshof.DAT";
    return;
  }
  if (!FileExists(g, g.HofSourceFile)) {
    TakeLeftWorkingCopy(g, g.HofSourceFile, g.LeagueHofPath);
    return;
  }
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
  if (!has_downlinks) return;
  if (!FileExists(g, g.ScoreSourceFile)) {
    TakeLeftWorkingCopy(g, g.ScoreSourceFile, g.LeagueScorePath);
    return;
  }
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

std::string HofRecordsText(Globals& g, const std::string& path, bool* same_as_file) {
  return RecordsText<HofRecord>(g, path, ReadHofRecord, HofLine, same_as_file);
}

std::string ScoreRecordsText(Globals& g, const std::string& path, bool* same_as_file) {
  return RecordsText<LeagueScoreRecord>(g, path, ReadLeagueScoreRecord, LeagueScoreLine, same_as_file);
}

// The copy is made anew and whole: never appended to a leftover, never
// half-written.
void CopyHofRecords(Globals& g, const std::string& from, const std::string& to, std::int16_t write_location) {
  const std::string text = HofRecordsText(g, from);
  g.LocationCode = write_location;
  g.Host.Files.Replace(to, text);
}

void CopyScoreRecords(Globals& g, const std::string& from, const std::string& to, std::int16_t write_location) {
  const std::string text = ScoreRecordsText(g, from);
  g.LocationCode = write_location;
  g.Host.Files.Replace(to, text);
}

void ShowInboundComplete(Globals& g) {
  ShowProgressLine(g, "Quorquest Inbound Processing Complete...........");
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
