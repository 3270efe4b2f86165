#include "shell/configuration.h"

#include "common/common_routines.h"
#include "common/config_check.h"
#include "common/field_reader.h"
#include "common/network_address.h"
#include "common/screen.h"
#include "platform/trap_error.h"

namespace quoribbs {
namespace {

constexpr std::size_t kRunRecordSize = 4;

// Location codes of their own, which no other operation uses, for the run
// record and the coordinator's clean-up: reported under the code of the last
// file read, a failure there would send the sysop to the wrong file.
constexpr std::int16_t kRunRecordLocation = 24;
constexpr std::int16_t kCoordinatorCleanUpLocation = 25;
constexpr std::int16_t kDownlinkListCheckLocation = 80;

// Stops the run on the first value of the file that can never work, before
// any command acts on it: a log entry naming the line beats a failure far
// away, or mail to the wrong system.
void StopOnProblems(Globals& g, const std::vector<ConfigProblem>& problems) {
  if (!problems.empty()) RaiseConfigProblem(g, problems.front());
}

// The configuration file's fields, read with the error trap pointed at the
// file and checked; or, when it is missing, nothing, after telling the
// operator.
std::optional<FieldReader> ReadConfigFile(Globals& g, const std::string& path, std::int16_t location,
                                          std::string_view missing_message,
                                          std::vector<ConfigProblem> (*problems)(const std::string&,
                                                                                 const std::string&)) {
  if (!FileExists(g, path)) {
    ClearScreen(g);
    PrintLine(g);
    PrintLine(g, missing_message);
    PrintLine(g);
    DelayTicks(g, 36);
    return std::nullopt;
  }
  g.LocationCode = location;
  g.FileAccessed = path;
  std::string text = g.Host.Files.Read(path);
  StopOnProblems(g, problems(path, text));
  return FieldReader(std::move(text));
}

std::string ScoreFilePath(const Globals& g, std::int16_t sequence) {
  return ProgramDirectory(g) + "QUOR" + IntToText(sequence) + "." + g.NodeCode;
}

}  // namespace

std::int16_t NextRunSequence(std::int16_t stored) {
  // A damaged record holding a number outside the cycle starts it again,
  // rather than naming files that no hub ever looks for.
  if (stored < 1 || stored >= 99) return 1;
  return static_cast<std::int16_t>(stored + 1);
}

RunRecord DecodeRunRecord(const std::string& bytes) {
  auto byte = [&](std::size_t i) { return i < bytes.size() ? static_cast<std::uint8_t>(bytes[i]) : 0u; };
  auto word = [&](std::size_t offset) {
    return static_cast<std::int16_t>(static_cast<std::uint16_t>(byte(offset) | (byte(offset + 1) << 8)));
  };
  return RunRecord{word(0), word(2)};
}

std::string EncodeRunRecord(const RunRecord& record, const std::string& old_bytes) {
  std::string bytes(kRunRecordSize, '\0');
  auto put = [&](std::size_t offset, std::int16_t value) {
    const auto bits = static_cast<std::uint16_t>(value);
    bytes[offset] = static_cast<char>(bits & 0xFF);
    bytes[offset + 1] = static_cast<char>(bits >> 8);
  };
  put(0, record.LastRunDay);
  put(2, record.RunSequence);
  if (old_bytes.size() > kRunRecordSize) bytes.append(old_bytes, kRunRecordSize);
  return bytes;
}

bool LoadNodeConfig(Globals& g) {
  std::optional<FieldReader> config =
      ReadConfigFile(g, g.NodeConfigPath, 1, "No InterBBS Configuration File Found. Run QUORIBBS SETUP.",
                     NodeConfigProblems);
  if (!config) return false;
  g.GameId = config->ReadText();
  g.NodeAddress = config->ReadText();
  g.HubGameId = config->ReadText();
  g.HubAddress = config->ReadText();
  g.HubFlavour = config->ReadText();
  g.NetmailDir = config->ReadText();
  g.InboundDir = config->ReadText();
  g.Location = config->ReadText();
  g.KfsSupported = UpperCase(config->ReadText());
  return true;
}

bool LoadGameConfig(Globals& g) {
  std::optional<FieldReader> config =
      ReadConfigFile(g, g.GameConfigPath, 2, "No Game Configuration File Found. ", GameConfigProblems);
  if (!config) return false;
  g.BbsName = config->ReadText();
  for (int unused_field = 2; unused_field <= 5; ++unused_field) config->ReadText();
  g.ScoreHeader1 = config->ReadText();
  g.ScoreHeader2 = config->ReadText();
  return true;
}

void DeriveIdentity(Globals& g) {
  if (g.GameId.size() < 3) RaiseError(error::kIllegalFunctionCall);
  g.NodeCode = g.GameId.substr(g.GameId.size() - 3);
  const NetworkAddress node = SplitNetworkAddress(g.NodeAddress);
  g.NodeZone = node.Zone;
  g.NodeNet = node.Net;
  g.NodeNode = node.Node;
  const NetworkAddress hub = SplitNetworkAddress(g.HubAddress);
  g.HubZone = hub.Zone;
  g.HubNet = hub.Net;
  g.HubNode = hub.Node;
}

void AdvanceRunSequence(Globals& g) {
  g.RunRecordPath = ProgramDirectory(g) + "lstibbs.dat";
  // A failure here is the run record's, not the last configuration file's.
  g.LocationCode = kRunRecordLocation;
  g.FileAccessed = g.RunRecordPath;
  if (FileExists(g, g.RunRecordPath)) {
    const std::string old_bytes = g.Host.Files.Read(g.RunRecordPath);
    RunRecord record = DecodeRunRecord(old_bytes);
    record.RunSequence = NextRunSequence(record.RunSequence);
    g.Host.Files.Replace(g.RunRecordPath, EncodeRunRecord(record, old_bytes));
    g.RunSequence = record.RunSequence;
  } else {
    // A new record holds no day yet: the first run must not count as one
    // already made today, or the once-a-day check would stop it silently.
    g.RunSequence = 1;
    g.Host.Files.Replace(g.RunRecordPath, EncodeRunRecord(RunRecord{0, 1}));
  }
}

void BuildWorkFileNames(Globals& g) {
  const std::string dir = ProgramDirectory(g);
  g.GameScorePath = dir + "qqibbs.sco";
  g.OutboundScorePath = ScoreFilePath(g, g.RunSequence);
  if (g.NodeCode == "001") {
    // The coordinator does not mail its score file, so it removes the one of
    // the previous run here. Run 1 follows run 99.
    const std::int16_t previous = g.RunSequence == 1 ? 99 : static_cast<std::int16_t>(g.RunSequence - 1);
    const std::string previous_path = ScoreFilePath(g, previous);
    g.LocationCode = kCoordinatorCleanUpLocation;
    g.FileAccessed = previous_path;
    DeleteIfExists(g, previous_path);
  }
  g.LastHighPath = dir + "lasthigh.net";
  g.HofBulletinPath = dir + "IBBSHOF.ANS";
  g.HofDataPath = dir + "qibbshof." + g.NodeCode;
  g.ScoreListPath = dir + "qqibbs.lst";
  g.ScoreBulletinPath = dir + "quoribbs.ANS";
  g.HofPagePath = dir + "ibbshof.html";
  g.ScorePagePath = dir + "quoribbs.html";
  g.LeagueScorePath = dir + "ibbs\\quoribbs.dat";
  g.LeagueHofPath = dir + "ibbs\\qibbshof.dat";
}

void CheckDownlinkList(Globals& g) {
  if (!FileExists(g, g.HubConfigPath)) return;
  g.LocationCode = kDownlinkListCheckLocation;
  g.FileAccessed = g.HubConfigPath;
  // The first problem stops the run, before the rest of the list is read.
  FindDownlinkListProblems(g, g.HubConfigPath, [&](const ConfigProblem& problem) -> bool {
    RaiseConfigProblem(g, problem);
  });
}

bool CheckDailyRun(Globals& g) {
  if (!FileExists(g, g.RunRecordPath)) return true;
  const RunRecord record = DecodeRunRecord(g.Host.Files.Read(g.RunRecordPath));
  return record.LastRunDay != TextToInt16(g.CurrentDay);
}

void NoteDailyRun(Globals& g) {
  if (g.KfsSupported != "N") return;
  g.LocationCode = kRunRecordLocation;
  g.FileAccessed = g.RunRecordPath;
  const std::string old_bytes = g.Host.Files.Read(g.RunRecordPath);
  RunRecord record = DecodeRunRecord(old_bytes);
  record.LastRunDay = TextToInt16(g.CurrentDay);
  g.Host.Files.Replace(g.RunRecordPath, EncodeRunRecord(record, old_bytes));
}

std::optional<ExitStatus> LoadConfiguration(Globals& g) {
  if (!LoadNodeConfig(g)) return ExitStatus::kCouldNotStart;
  if (!LoadGameConfig(g)) return ExitStatus::kCouldNotStart;
  CheckDownlinkList(g);
  // The identity is made of ibbs.cfg's fields: a value that cannot be split
  // is reported as that file's, not as the game configuration read last.
  g.LocationCode = 1;
  g.FileAccessed = g.NodeConfigPath;
  DeriveIdentity(g);
  AdvanceRunSequence(g);
  BuildWorkFileNames(g);
  if (g.KfsSupported == "N" && !CheckDailyRun(g)) {
    // Not a failure, but no silence either: a sysop who runs it by hand
    // must not think it did the work.
    PrintLine(g, "Today's run is done: with kill-file-sent N quoribbs works once a day.");
    PrintLine(g, "The next run can work tomorrow, after midnight.");
    return ExitStatus::kDone;
  }
  return std::nullopt;
}

}  // namespace quoribbs
