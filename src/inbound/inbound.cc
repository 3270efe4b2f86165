#include "inbound/inbound.h"

#include "common/arrivals.h"
#include "common/common_routines.h"
#include "common/league_records.h"
#include "common/received_files.h"
#include "common/screen.h"
#include "inbound/bulletins.h"
#include "inbound/hub_forwarding.h"
#include "platform/trap_error.h"

namespace quoribbs {
namespace {

void ShowInboundBanner(Globals& g) {
  ShowBanner(g, "                          Quorquest InterBBS Utility v1.0wc",
             "                                     INBOUND");
  PrintLine(g, " ");
  ShowProgressLine(g, "Beginning Inbound Processing............ ");
}

bool IsCoordinator(const Globals& g) { return g.NodeCode == "001"; }

constexpr std::int16_t kInboundDirectoryLocation = 81;

// Every received file is looked for by name, so a missing inbound directory
// would look like a day on which nothing came, every day: it stops the run.
void CheckInboundDirectory(Globals& g) {
  g.LocationCode = kInboundDirectoryLocation;
  g.FileAccessed = g.InboundDir;
  const DirectoryAccess inbound = g.Host.Files.CheckDirectory(g.InboundDir);
  if (!inbound.exists) RaiseError(error::kPathNotFound);
  if (!inbound.readable) RaiseError(error::kPermissionDenied);
}

// Each record is read and written back through the record type, so that a
// copy holds exactly one quoted record line per record read.
template <typename Record>
std::string RecordsText(FieldReader& file, Record (*read)(FieldReader&), std::string (*line)(const Record&)) {
  // Room for a text as long as the file, as it nearly always is, so that
  // it is not copied while it grows.
  const std::size_t size = file.text().size() - file.position();
  std::string text;
  text.reserve(size + size / 16);
  while (!file.AtEnd()) text += line(read(file));
  return text;
}

std::string HofRecordsOf(FieldReader& file) { return RecordsText<HofRecord>(file, ReadHofRecord, HofLine); }
std::string ScoreRecordsOf(FieldReader& file) {
  return RecordsText<LeagueScoreRecord>(file, ReadLeagueScoreRecord, LeagueScoreLine);
}

// A hub's copy of a received file, made anew and whole: never appended to a
// leftover, never half-written. False when the received file was set aside.
bool CopyReceivedFile(Globals& g, const std::string& received, const std::string& copy, std::int16_t read_location,
                      std::int16_t write_location, std::string (*records_of)(FieldReader&)) {
  g.LocationCode = read_location;
  const std::optional<std::string> text = ReadReceivedFile(g, received, read_location, records_of);
  if (!text) return false;
  g.LocationCode = write_location;
  g.Host.Files.Replace(copy, *text);
  return true;
}

// A hub takes a received file into its working directory and deletes the
// working copy only once it has gone to every downlink. A copy still there
// is one a failed run took in and did not pass on: with nothing newer
// received it is the one to show and forward, or the downlinks would never
// get it.
void TakeLeftWorkingCopy(Globals& g, std::string& source, const std::string& working_copy) {
  if (FileExists(g, working_copy)) source = working_copy;
}

// True when a hub took a received Hall of Fame file into its working copy.
bool ChooseHofSource(Globals& g, bool has_downlinks) {
  g.HofSourceFile = ReceivedHofPath(g);
  if (!has_downlinks) return false;
  if (IsCoordinator(g)) {
    g.HofSourceFile = ProgramDirectory(g) + "IBBS\\qibbshof.DAT";
    return false;
  }
  const std::string taken = TakeReceived(g, g.HofSourceFile, g.HubAddress, [&](const std::string& path) {
    return CopyReceivedFile(g, path, g.LeagueHofPath, 44, 45, HofRecordsOf);
  });
  if (taken.empty()) {
    TakeLeftWorkingCopy(g, g.HofSourceFile, g.LeagueHofPath);
    return false;
  }
  DeleteIfExists(g, taken);
  g.HofSourceFile = g.LeagueHofPath;
  return true;
}

// The received league score file with the highest run number, taken: a
// leaf builds its scores bulletin from it, a hub its working copy. The
// older ones go once it has been read. True when one was taken.
bool ChooseScoreSource(Globals& g, bool has_downlinks) {
  if (has_downlinks && IsCoordinator(g)) {
    g.ScoreSourceFile = ProgramDirectory(g) + "ibbs\\quoribbs.dat";
    return false;
  }
  const auto received = [&](int n) { return ReceivedLeagueScorePath(g, n); };
  g.ScoreSourceFile = received(1);  // with none taken, the name of the absent file
  const std::string taken = TakeNewestReceived(g, received, g.HubAddress, [&](const std::string& path) {
    if (!has_downlinks) return BuildScoreBulletin(g, path, BulletinSource::kReceived);
    return CopyReceivedFile(g, path, g.LeagueScorePath, 50, 51, ScoreRecordsOf);
  });
  if (!has_downlinks) {
    if (!taken.empty()) g.ScoreSourceFile = taken;
    return !taken.empty();
  }
  if (taken.empty()) {
    TakeLeftWorkingCopy(g, g.ScoreSourceFile, g.LeagueScorePath);
    return false;
  }
  DeleteIfExists(g, taken);
  g.ScoreSourceFile = g.LeagueScorePath;
  return true;
}

// Last in the run, after every operation whose failure the log would
// otherwise report against this record's file.
void RecordTaken(Globals& g, bool hof_taken, bool league_taken) {
  if (hof_taken) RecordArrival(g, arrival::kHallOfFame, "", 0);
  if (league_taken) RecordArrival(g, arrival::kLeagueScores, "", 0);
}

std::string OwnRecordsText(Globals& g, const std::string& path, std::string (*records_of)(FieldReader&),
                           bool* same_as_file) {
  std::string bytes = g.Host.Files.Read(path);
  const std::size_t size = bytes.size();
  FieldReader file(std::move(bytes));
  std::string text = records_of(file);
  // The reader's text ends at a Ctrl-Z; the file may go on.
  if (same_as_file != nullptr) *same_as_file = file.text().size() == size && text == file.text();
  return text;
}

}  // namespace

std::string HofRecordsText(Globals& g, const std::string& path, bool* same_as_file) {
  return OwnRecordsText(g, path, HofRecordsOf, same_as_file);
}

std::string ScoreRecordsText(Globals& g, const std::string& path, bool* same_as_file) {
  return OwnRecordsText(g, path, ScoreRecordsOf, same_as_file);
}

// A hub reads a received file through the same record reader as a leaf's
// bulletin does, so either fails on the same files.
std::int16_t ForeseeReceivedLeagueFile(Globals& g, const std::string& path) {
  return SetAsideFailure(ParseReceivedFile(g, path, 50, ScoreRecordsOf));
}

std::int16_t ForeseeReceivedHofFile(Globals& g, const std::string& path) {
  return SetAsideFailure(ParseReceivedFile(g, path, 44, HofRecordsOf));
}

void ShowInboundComplete(Globals& g) {
  ShowProgressLine(g, "Quorquest Inbound Processing Complete...........");
}

void RunInbound(Globals& g) {
  ShowInboundBanner(g);
  CheckInboundDirectory(g);
  const bool has_downlinks = FileExists(g, g.HubConfigPath);
  bool hof_taken = ChooseHofSource(g, has_downlinks);
  if (has_downlinks) {
    if (FileExists(g, g.HofSourceFile)) BuildHofBulletin(g, g.HofSourceFile);
  } else {
    const std::string taken = TakeReceived(g, g.HofSourceFile, g.HubAddress, [&](const std::string& path) {
      return BuildHofBulletin(g, path, BulletinSource::kReceived);
    });
    hof_taken = !taken.empty();
    if (hof_taken) g.HofSourceFile = taken;
  }
  // A leaf builds its scores bulletin while it chooses the league file.
  const bool league_taken = ChooseScoreSource(g, has_downlinks);
  if (has_downlinks && FileExists(g, g.ScoreSourceFile)) BuildScoreBulletin(g, g.ScoreSourceFile);
  if (has_downlinks) {
    RecordTaken(g, hof_taken, league_taken);
    RunHubForwarding(g);
    return;
  }
  ShowInboundComplete(g);
  DeleteIfExists(g, g.HofSourceFile);
  DeleteIfExists(g, g.ScoreSourceFile);
  RecordTaken(g, hof_taken, league_taken);
}

}  // namespace quoribbs
