#include "shell/check.h"

#include <functional>
#include <limits>
#include <optional>
#include <string>
#include <vector>

#include "common/common_routines.h"
#include "common/config_check.h"
#include "common/downlink_list.h"
#include "common/field_reader.h"
#include "common/network_address.h"
#include "common/received_files.h"
#include "common/screen.h"
#include "inbound/inbound.h"
#include "mailer/file_attach.h"
#include "mailer/stored_message.h"
#include "outbound/downlink_collection.h"
#include "outbound/hall_of_fame.h"
#include "platform/trap_error.h"
#include "shell/check_reports.h"
#include "shell/configuration.h"
#include "shell/error_trap.h"
#include "shell/sender_check.h"

namespace quoribbs {

namespace {

// How many lines of the log's end are shown: the last entry or two.
constexpr std::size_t kLogLinesShown = 12;
// How many problems of the downlink list are shown: enough to see what is
// wrong, few enough that a list damaged throughout does not fill the screen.
constexpr std::uint64_t kProblemsShown = 10;

// As many values of a file as it holds.
constexpr std::size_t kEveryValue = std::numeric_limits<std::size_t>::max();

struct Check {
  explicit Check(Globals& globals) : g(globals) {}
  Globals& g;
  int problems = 0;
  bool has_downlinks = false;
  std::vector<DownlinkEntry> downlinks;
};

// Every line CHECK shows holds values from files (paths, names, the log's
// lines) beside its own words, which hold no control character: each line
// is shown as a value is, so that nothing from a file reaches the terminal
// raw.
void Heading(Check& c, std::string_view text) {
  SetColour(c.g, colour::kBrightWhite);
  PrintLine(c.g, ShownText(text));
  SetColour(c.g, colour::kWhite);
}

void Say(Check& c, std::string_view text) { PrintLine(c.g, "  " + ShownText(text)); }

void Problem(Check& c, std::string_view text) {
  ++c.problems;
  SetColour(c.g, colour::kYellow);
  PrintLine(c.g, "  PROBLEM: " + ShownText(text));
  SetColour(c.g, colour::kWhite);
}

std::string Shown(Check& c, const std::string& name) { return c.g.Host.Files.HostPath(name); }

// A directory as the sysop types it: without the separator at its end.
std::string ShownDirectory(Check& c, const std::string& name) {
  std::string shown = Shown(c, name);
  while (shown.size() > 1 && (shown.back() == '/' || shown.back() == '\\')) shown.pop_back();
  return shown;
}

void CannotRead(Check& c, const std::string& path, const TrapError& failure) {
  Problem(c, Shown(c, path) + " cannot be read: " + ErrorMessageText(failure.number()));
}

// The file's bytes, or nothing after saying why they cannot be had. The
// error trap is not for CHECK: a file it cannot read is one of its answers.
std::optional<std::string> ReadFile(Check& c, const std::string& path) {
  try {
    return c.g.Host.Files.Read(path);
  } catch (const TrapError& failure) {
    CannotRead(c, path, failure);
    return std::nullopt;
  }
}

// A configuration file's values, after listing its problems; nothing when
// it is missing or unreadable.
std::optional<std::vector<std::string>> CheckConfigFile(
    Check& c, const std::string& path, std::size_t values, std::string_view missing,
    std::vector<ConfigProblem> (*problems_of)(const std::string&, const std::string&)) {
  if (!FileExists(c.g, path)) {
    if (!missing.empty()) Problem(c, Shown(c, path) + " is missing: " + std::string(missing));
    return std::nullopt;
  }
  const std::optional<std::string> text = ReadFile(c, path);
  if (!text) return std::nullopt;
  const std::vector<ConfigProblem> problems = problems_of(path, *text);
  for (const ConfigProblem& problem : problems) Problem(c, Shown(c, path) + ": " + ProblemText(problem));
  if (problems.empty()) Say(c, Shown(c, path) + ": read, nothing wrong");
  return ConfigValues(*text, values);
}

// The downlink list may be of any length, and so may its problems: they are
// found as it is read, a piece at a time; the first few are shown and the
// others counted. False when it cannot be read.
bool CheckDownlinkListFile(Check& c) {
  const std::string& path = c.g.HubConfigPath;
  std::uint64_t found = 0;
  try {
    FindDownlinkListProblems(c.g, path, [&](const ConfigProblem& problem) {
      if (++found <= kProblemsShown) Problem(c, Shown(c, path) + ": " + ProblemText(problem));
      return true;
    });
  } catch (const TrapError& failure) {
    CannotRead(c, path, failure);
    return false;
  }
  if (found > kProblemsShown) {
    Problem(c, Shown(c, path) + ": " + std::to_string(found - kProblemsShown) + " more problems in later lines");
  }
  if (found == 0) Say(c, Shown(c, path) + ": read, nothing wrong");
  return true;
}

std::string Value(const std::vector<std::string>& values, std::size_t index) {
  return index < values.size() ? values[index] : "";
}

void CheckConfiguration(Check& c) {
  Globals& g = c.g;
  Heading(c, "Configuration");
  if (const auto node = CheckConfigFile(c, g.NodeConfigPath, 9, "run quoribbs SETUP", NodeConfigProblems)) {
    g.GameId = Value(*node, 0);
    g.NodeAddress = Value(*node, 1);
    g.HubGameId = Value(*node, 2);
    g.HubAddress = Value(*node, 3);
    g.HubFlavour = Value(*node, 4);
    g.NetmailDir = Value(*node, 5);
    g.InboundDir = Value(*node, 6);
    g.Location = Value(*node, 7);
    g.KfsSupported = UpperCase(Value(*node, 8));
  }
  if (const auto game = CheckConfigFile(c, g.GameConfigPath, 7, "the game writes it; see the README",
                                        GameConfigProblems)) {
    g.BbsName = Value(*game, 0);
    g.ScoreHeader1 = Value(*game, 5);
    g.ScoreHeader2 = Value(*game, 6);
  }
  c.has_downlinks = FileExists(g, g.HubConfigPath);
  if (!c.has_downlinks) {
    Say(c, Shown(c, g.HubConfigPath) + ": none, no system hubs from this node");
  } else if (CheckDownlinkListFile(c)) {
    // Whatever is wrong with the list was said above; the whole entries
    // still name the downlinks whose files the sysop wants to see.
    if (const std::optional<std::string> text = ReadFile(c, g.HubConfigPath)) {
      c.downlinks = DownlinkEntries(ConfigValues(*text, kEveryValue));
    }
  }
}

std::string FlavourText(const std::string& flavour) { return flavour == "AHOLD" ? "held" : "crashed"; }

void ShowNode(Check& c) {
  Globals& g = c.g;
  if (g.GameId.size() >= 3) g.NodeCode = g.GameId.substr(g.GameId.size() - 3);
  if (const std::optional<NetworkAddress> node = ParseNetworkAddress(g.NodeAddress)) {
    g.NodeZone = node->Zone;
    g.NodeNet = node->Net;
    g.NodeNode = node->Node;
  }
  Heading(c, "Node");
  const bool coordinator = g.NodeCode == "001";
  std::string role = coordinator ? "League coordinator" : c.has_downlinks ? "Regional hub" : "ordinary node";
  if (c.has_downlinks) role += ", " + IntToText(static_cast<std::int32_t>(c.downlinks.size())) + " downlink(s)";
  Say(c, "Role: " + role);
  Say(c, "Game ID " + g.GameId + " (node code " + g.NodeCode + "), address " + g.NodeAddress);
  if (!coordinator) {
    Say(c, "Hub: game ID " + g.HubGameId + ", address " + g.HubAddress + ", mail to it " + FlavourText(g.HubFlavour));
  }
  for (const DownlinkEntry& entry : c.downlinks) {
    Say(c, "Downlink " + entry.NodeCode + " " + QuotedValue(entry.BbsName) + ", address " + entry.Address +
               ", mail to it " + FlavourText(entry.Flavour));
  }
  Say(c, "BBS name " + QuotedValue(g.BbsName) + ", location " + QuotedValue(g.Location) + ", plays per day " +
             QuotedValue(g.ScoreHeader1) + " and " + QuotedValue(g.ScoreHeader2));
  Say(c, g.KfsSupported == "N" ? "Kill-file-sent N: quoribbs works once a day"
                               : "Kill-file-sent Y: the mailer deletes each file it has sent");
}

void CheckProgramDirectory(Check& c) {
  Globals& g = c.g;
  Heading(c, "Directories");
  // The longest name a message attaches: a league copy of run 99.
  const std::string longest = Shown(c, g.ProgramDir + "ibbs\\QQ99" + g.NodeCode + ".DAT");
  if (MailerWayOf(g.NetmailDir).Name == "outbound") {
    // An attach list takes a path of any length.
    Say(c, "program directory " + ShownDirectory(c, g.ProgramDir));
  } else if (!SubjectReadBackWhole(longest)) {
    Problem(c, "the program directory " + ShownDirectory(c, g.ProgramDir) +
                   " is too long for the messages' subjects, or holds a blank or a comma: " + longest);
  } else {
    Say(c, "program directory " + ShownDirectory(c, g.ProgramDir) + ": short enough for the messages' subjects");
  }
  const std::string work = g.ProgramDir + "ibbs";
  if (g.Host.Files.CheckDirectory(work).exists) {
    Say(c, "working directory " + Shown(c, work) + ": exists");
  } else if (c.has_downlinks) {
    Problem(c, "the working directory " + Shown(c, work) + " does not exist: run quoribbs SETUP");
  } else {
    Say(c, "working directory " + Shown(c, work) + ": none yet (an ordinary node does not need it)");
  }
}

// True when the directory can be used as the role needs, after saying so.
bool CheckMailerDirectory(Check& c, std::string_view what, const std::string& dir, std::string_view if_unwritable) {
  if (dir.empty()) return false;  // already a problem of ibbs.cfg
  const DirectoryAccess access = c.g.Host.Files.CheckDirectory(dir);
  const std::string shown = std::string(what) + " directory " + Shown(c, dir);
  if (!access.exists) {
    Problem(c, shown + " does not exist");
    return false;
  }
  if (!access.readable) Problem(c, shown + " cannot be read");
  if (!access.writable) Problem(c, shown + " cannot be written: " + std::string(if_unwritable));
  if (access.readable && access.writable) Say(c, shown + ": exists, can be read and written");
  return access.readable;
}

// A received file that could not be read was kept beside itself as
// name.bad (name.bad2, ...), which no run takes: the sysop is to look at it.
bool ShowSetAside(Check& c, const std::string& name) {
  if (!FileExists(c.g, name + ".bad*")) return false;
  Say(c, Shown(c, name) + ".bad...: could not be read and was set aside; no run takes it: look at it, then delete it");
  return true;
}

// The numbered files of one sender: the newest is taken, the others are
// deleted unread. The newest is told by `newest`, which returns false for
// one the run sets aside, and the next newest is told the same way; false
// when there is none.
bool ShowNumbered(Check& c, const std::function<std::string(int)>& name_of, std::string_view run,
                  const std::function<bool(const std::string&)>& newest) {
  bool found = false, taken = false;
  for (int n = 99; n >= 1; --n) {
    const std::string name = name_of(n);
    found |= ShowSetAside(c, name);
    if (!ReceivedFileExists(c.g, name)) continue;
    if (!taken) {
      taken = newest(name);
    } else {
      Say(c, Shown(c, name) + ": older; the next " + std::string(run) + " deletes it unread");
    }
    found = true;
  }
  return found;
}

enum class Foreseen { kTaken, kSetAside, kStopsTheRun };

// What the next `run` does with a received file, as the run's own reader
// finds it: `foresee` returns the error for which the run sets the file
// aside, or 0. A file set aside, and one that cannot be read at all (which
// stops the run), are problems.
Foreseen Foresee(Check& c, const std::string& name, std::string_view run,
                 const std::function<std::int16_t()>& foresee) {
  std::int16_t failure = 0;
  try {
    failure = foresee();
  } catch (const TrapError& unreadable) {
    Problem(c, Shown(c, name) + " cannot be read: " + ErrorMessageText(unreadable.number()));
    return Foreseen::kStopsTheRun;
  }
  if (failure == 0) return Foreseen::kTaken;
  Problem(c, Shown(c, name) + " cannot be read (" + ErrorMessageText(failure) + "): the next " + std::string(run) +
                 " sets it aside and goes on without it");
  return Foreseen::kSetAside;
}

void ShowInbound(Check& c, bool& any) {
  Globals& g = c.g;
  const bool coordinator = g.NodeCode == "001";
  const std::string forwarded = c.has_downlinks ? " and forwards it" : "";
  if (!(coordinator && c.has_downlinks)) {
    const auto league = [&](int n) { return ReceivedLeagueScorePath(g, n); };
    any |= ShowNumbered(c, league, "INBOUND", [&](const std::string& name) {
      if (RefusesSender(g, name, g.HubAddress)) return false;
      const Foreseen fate = Foresee(c, name, "INBOUND", [&] { return ForeseeReceivedLeagueFile(g, name); });
      if (fate == Foreseen::kTaken) {
        Say(c, Shown(c, name) + ": the next INBOUND builds the scores bulletin from it" + forwarded);
      }
      return fate != Foreseen::kSetAside;
    });
    const std::string hof = ReceivedHofPath(g);
    any |= ShowSetAside(c, hof);
    if (ReceivedFileExists(g, hof)) {
      any = true;
      if (!RefusesSender(g, hof, g.HubAddress) && Foresee(c, hof, "INBOUND", [&] { return ForeseeReceivedHofFile(g, hof); }) == Foreseen::kTaken) {
        Say(c, Shown(c, hof) + ": the next INBOUND builds the Hall of Fame bulletin from it" + forwarded);
      }
    }
  }
  const bool winners_taken = TextToInt16(g.CurrentDay) < 4;
  for (const DownlinkEntry& entry : c.downlinks) {
    const auto scores = [&](int n) { return ReceivedDownlinkScorePath(g, entry.NodeCode, n); };
    any |= ShowNumbered(c, scores, "OUTBOUND", [&](const std::string& name) {
      if (RefusesSender(g, name, entry.Address)) return false;
      bool refused = false;
      const Foreseen fate = Foresee(c, name, "OUTBOUND", [&] { return ForeseeReceivedScores(g, name, refused); });
      if (fate == Foreseen::kTaken && refused) {
        Problem(c, Shown(c, name) + " was written with other plays-per-day values than " + QuotedValue(g.ScoreHeader1) +
                       " and " + QuotedValue(g.ScoreHeader2) + ": OUTBOUND refuses it");
      } else if (fate == Foreseen::kTaken) {
        Say(c, Shown(c, name) + ": the next OUTBOUND takes its players");
      }
      return fate != Foreseen::kSetAside;
    });
    const std::string winners = ReceivedDownlinkWinnersPath(g, entry.NodeCode);
    any |= ShowSetAside(c, winners);
    if (!ReceivedFileExists(g, winners)) continue;
    any = true;
    if (RefusesSender(g, winners, entry.Address)) continue;
    if (!winners_taken) {
      Say(c, Shown(c, winners) + ": came after day 3; the next OUTBOUND deletes it unread");
    } else if (Foresee(c, winners, "OUTBOUND", [&] { return ForeseeReceivedWinners(g, winners); }) ==
               Foreseen::kTaken) {
      Say(c, Shown(c, winners) + ": the next OUTBOUND takes its Hall of Fame entries");
    }
  }
}

// The systems this node sends to: its hub and its downlinks.
std::vector<NetworkAddress> Links(const Check& c) {
  std::vector<NetworkAddress> links;
  if (c.g.NodeCode != "001") {
    if (const std::optional<NetworkAddress> hub = ParseNetworkAddress(c.g.HubAddress)) links.push_back(*hub);
  }
  for (const DownlinkEntry& entry : c.downlinks) {
    if (const std::optional<NetworkAddress> downlink = ParseNetworkAddress(entry.Address)) links.push_back(*downlink);
  }
  return links;
}

void CheckMail(Check& c) {
  Globals& g = c.g;
  const MailerWay way = MailerWayOf(g.NetmailDir);
  const bool netmail = CheckMailerDirectory(c, way.Name, way.Directory, "nothing can be handed to the mailer");
  const bool inbound = CheckMailerDirectory(c, "inbound", g.InboundDir, "what was taken in cannot be deleted");
  if (inbound && !g.NodeCode.empty()) {
    for (const SenderCheckLine& line : CheckSenders(g, c.downlinks, !(g.NodeCode == "001" && c.has_downlinks))) {
      line.Problem ? Problem(c, line.Text) : Say(c, line.Text);
    }
  }

  Heading(c, "Waiting in the inbound directory for this node");
  bool any = false;
  if (inbound && !g.NodeCode.empty()) ShowInbound(c, any);
  if (!any) Say(c, "nothing");

  Heading(c, "Handed to the mailer and still there");
  std::vector<WaitingMail> waiting;
  if (netmail) waiting = ListWaitingMail(g, Links(c));
  for (const WaitingMail& mail : waiting) {
    if (mail.ReadError != 0) {
      Problem(c, mail.Entry + " cannot be read: " + ErrorMessageText(mail.ReadError));
      continue;
    }
    const std::string where =
        mail.Destination.empty() ? "" : " to " + mail.Destination + ", " + FlavourText(mail.Flavour);
    Say(c, mail.Entry + ": " + mail.AttachedPath + where +
               (FileExists(g, mail.AttachedPath) ? "" : "; the attached file is gone"));
  }
  if (waiting.empty()) Say(c, "nothing");
}

void ShowRunRecord(Check& c) {
  Globals& g = c.g;
  const std::string path = ProgramDirectory(g) + "lstibbs.dat";
  Heading(c, "Run record " + Shown(c, path));
  if (!FileExists(g, path)) {
    Say(c, "none yet: the first run will be run 1");
    return;
  }
  const std::optional<std::string> bytes = ReadFile(c, path);
  if (!bytes) return;
  const RunRecord record = DecodeRunRecord(*bytes);
  Say(c, "the last run was run " + IntToText(record.RunSequence) + "; the next will be run " +
             IntToText(NextRunSequence(record.RunSequence)));
  if (g.KfsSupported != "N") {
    Say(c, "every run works (kill-file-sent Y)");
  } else if (record.LastRunDay == 0) {
    Say(c, "no run has finished yet");
  } else if (record.LastRunDay == TextToInt16(g.CurrentDay)) {
    Say(c, "the last finished run was today: today's run is done, the next can work tomorrow");
  } else {
    Say(c, "the last finished run was on day " + IntToText(record.LastRunDay) +
               " of the month; today's run is still to come");
  }
}

void ShowLogEnd(Check& c) {
  Globals& g = c.g;
  const std::string path = ErrorLogPath(g);
  Heading(c, "The end of the log " + Shown(c, path));
  if (!FileExists(g, path)) {
    Say(c, "no log: no run has failed here");
    return;
  }
  const std::optional<std::string> text = ReadFile(c, path);
  if (!text) return;
  std::vector<std::string> lines;
  for (std::size_t start = 0; start < text->size();) {
    std::size_t end = text->find('\n', start);
    if (end == std::string::npos) end = text->size();
    std::string line = text->substr(start, end - start);
    if (!line.empty() && line.back() == '\r') line.pop_back();
    lines.push_back(std::move(line));
    start = end + 1;
  }
  const std::size_t first = lines.size() > kLogLinesShown ? lines.size() - kLogLinesShown : 0;
  for (std::size_t i = first; i < lines.size(); ++i) Say(c, lines[i]);
}

}  // namespace

ExitStatus RunCheck(Globals& g) {
  ShowBanner(g, "                          Quorquest InterBBS Utility v1.0wc",
             "                                      CHECK");
  Check c(g);
  CheckConfiguration(c);
  ShowNode(c);
  CheckProgramDirectory(c);
  CheckMail(c);
  ShowRunRecord(c);
  ShowWhoHasReported(g, c.downlinks);
  ShowLogEnd(c);
  Heading(c, c.problems == 0 ? "Nothing is wrong."
                             : IntToText(c.problems) + (c.problems == 1 ? " problem" : " problems") +
                                   " found: see the lines marked PROBLEM.");
  return c.problems == 0 ? ExitStatus::kDone : ExitStatus::kCheckFoundProblems;
}

}  // namespace quoribbs
