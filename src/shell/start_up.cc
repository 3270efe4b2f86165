#include "shell/start_up.h"

#include <algorithm>
#include <new>

#include "common/common_routines.h"
#include "common/config_check.h"
#include "common/screen.h"
#include "common/sender_register.h"
#include "inbound/inbound.h"
#include "inbound/received_command.h"
#include "mailer/file_attach.h"
#include "outbound/outbound.h"
#include "platform/interruption.h"
#include "platform/run_lock.h"
#include "platform/trap_error.h"
#include "setup/hub_setup.h"
#include "setup/node_setup.h"
#include "setup/remove_files.h"
#include "shell/check.h"
#include "shell/configuration.h"
#include "shell/error_trap.h"

namespace quoribbs {
namespace {

std::string_view TrimTrailingBlanks(std::string_view word) {
  while (!word.empty() && word.back() == ' ') word.remove_suffix(1);
  return word;
}

// The one command word that is no run: see DispatchCommand.
constexpr std::string_view kCheckWord = "CHECK";

void RunBoth(Globals& g) {
  RunOutbound(g);
  RunInbound(g);
}

struct ConfiguredCommand {
  std::string_view word;
  void (*run)(Globals&);
};

// Matched in this order, after the configuration has been loaded.
constexpr ConfiguredCommand kConfiguredCommands[] = {
    {"OUTBOUND", RunOutbound},
    {"INBOUND", RunInbound},
    {"REMOVE", RemoveFiles},
    {"BOTH", RunBoth},
};

constexpr int kUnchanged = -1;

struct UsageLine {
  int colour;  // foreground on black, or kUnchanged
  std::string_view text;
};

constexpr UsageLine kUsageScreen[] = {
    {colour::kYellow, ""},
    {kUnchanged, "                      Quorquest InterBBS Utility v1.0wc"},
    {colour::kRed, kMakerNotice},
    {colour::kLightBlue, "         You must include a command line parameter to run quoribbs."},
    {kUnchanged, "       Following is the list of valid commands and their description"},
    {kUnchanged, ""},
    {colour::kWhite, "BOTH        Runs OUTBOUND and then INBOUND. This is the recommended"},
    {kUnchanged, "            setting in most cases."},
    {kUnchanged, "SETUP       Use to create or edit your InterBBS config file. Must"},
    {kUnchanged, "            run before you can use quoribbs"},
    {kUnchanged, "OUTBOUND    Creates the interbbs score files you will send to your"},
    {kUnchanged, "            hub and creates the message headers. "},
    {kUnchanged, "INBOUND     Takes score files you recieved from your hub and creates"},
    {kUnchanged, "            the score bulletins your game will use. Run this after"},
    {kUnchanged, "            you poll your hub."},
    {kUnchanged, "REMOVE      Run this to delete interbbs files if you wish to "},
    {kUnchanged, "            discontinue interbbs play."},
    {kUnchanged, "SETUPHUB    Use to create the config files needed to act as a hub."},
    {colour::kYellow, "                        Sample usage:      quoribbs SETUP"},
    // Below the sample, so that every line above stays where sysops know it.
    {colour::kWhite, "CHECK       Says what this node is and what is wrong with it."},
    {kUnchanged, "            Changes no file."},
    {kUnchanged, "RECEIVED    Run by the mailer for each file it stores: records who"},
    {kUnchanged, "            sent it, so that league files are taken only from their owners."},
};

// How long a run waits for another one in the same directory to finish: in
// pauses of about a second.
constexpr int kLockAttempts = 120;

// The file whose operation failed is the one the sysop must look at, even
// where the step had noted another one (the file it was reading, while it
// wrote this one).
void ReportTrapError(Globals& g, const TrapError& failure) {
  if (!failure.file().empty()) g.FileAccessed = failure.file();
  g.ErrorDetail = failure.detail();
  ErrorTrap(g, failure.number());
}

// One run at a time in a program directory. A run that cannot have the lock
// in time changes nothing and says why; one that cannot lock the directory
// at all stops with the error trap.
std::optional<RunLock> LockProgramDirectory(Globals& g) {
  for (int attempt = 1;; ++attempt) {
    try {
      if (std::optional<RunLock> lock = RunLock::TryAcquire(g.Host.Files.HostPath(g.ProgramDir))) return lock;
    } catch (TrapError& failure) {
      failure.Explain("The run lock cannot be taken on this directory, and no run works without it: nothing was done.");
      ReportTrapError(g, failure);
      return std::nullopt;
    }
    if (attempt == kLockAttempts) break;
    DelayTicks(g, 18);
  }
  const std::string message = "quoribbs: another run of quoribbs is working in " + g.Host.Files.HostPath(g.ProgramDir) +
                              " and did not finish within two minutes; nothing was done.";
  PrintLine(g, message);
  g.Host.Screen.WriteError(message + "\n");
  return std::nullopt;
}

}  // namespace

void ShowUsage(Globals& g, std::string_view unknown_word) {
  ClearScreen(g);
  if (!unknown_word.empty()) {
    const std::string message = QuotedValue(unknown_word) + " is not a command word of quoribbs.";
    SetColour(g, colour::kBrightWhite);
    PrintLine(g, message);
    g.Host.Screen.WriteError("quoribbs: " + message + "\n");
  }
  for (const UsageLine& line : kUsageScreen) {
    if (line.colour != kUnchanged) SetColour(g, line.colour);
    PrintLine(g, line.text);
  }
  SetColour(g, colour::kWhite);
}

std::string ReadCommandWord(const std::vector<std::string>& arguments) {
  std::string tail;
  for (const std::string& argument : arguments) {
    if (&argument != &arguments.front()) tail += ' ';
    tail += argument;
  }
  tail.erase(0, std::min(tail.find_first_not_of(' '), tail.size()));
  return UpperCase(tail);
}

void SplitDate(Globals& g, const std::string& date_text) {
  const std::size_t first = date_text.find('-');
  g.CurrentMonth = date_text.substr(0, first);
  const std::string rest = first == std::string::npos ? "" : date_text.substr(first + 1);
  g.CurrentDay = rest.substr(0, rest.find('-'));
  g.CurrentYear = date_text.size() >= 4 ? date_text.substr(date_text.size() - 4) : date_text;
}

ExitStatus DispatchCommand(Globals& g, const std::string& command_word) {
  const std::string_view word = TrimTrailingBlanks(command_word);
  if (word == "SETUPHUB") {
    RunHubSetup(g);
    return ExitStatus::kDone;
  }
  if (word == "SETUP") {
    NodeSetup(g);
    return ExitStatus::kDone;
  }
  // Before the configuration loader, which advances the run record: CHECK
  // changes no file, and works on a node whose configuration is wrong.
  if (word == kCheckWord) return RunCheck(g);
  // The length counts trailing blanks: "X " is a word of two characters and
  // loads the configuration before it shows the usage screen.
  if (command_word.size() < 2) {
    ShowUsage(g, command_word);
    return ExitStatus::kCouldNotStart;
  }
  if (const std::optional<ExitStatus> stop = LoadConfiguration(g)) return *stop;
  RemoveTemporariesLeftForMailer(g);
  for (const ConfiguredCommand& command : kConfiguredCommands) {
    if (word == command.word) {
      ForgetGoneSenders(g);
      command.run(g);
      // A run that set a received file aside has done its work, and uses up
      // the day; running it again would change nothing.
      NoteDailyRun(g);
      return g.ReceivedFileSetAside ? ExitStatus::kErrorTrap : ExitStatus::kDone;
    }
  }
  ShowUsage(g, command_word);
  return ExitStatus::kCouldNotStart;
}

ExitStatus StartUp(const Platform& host, const std::vector<std::string>& arguments) {
  Globals g(host);
  g.ProgramDir = ProgramDirectory(g);
  g.GameConfigPath = g.ProgramDir + "qquor.cfg";
  g.NodeConfigPath = g.ProgramDir + "ibbs.cfg";
  g.HubConfigPath = g.ProgramDir + "ibbshub.cfg";
  // The mailer waits for RECEIVED after each file it stores, while a run
  // may hold the lock for minutes: it takes none, and needs none, as it
  // writes only its own record.
  if (!arguments.empty() && UpperCase(arguments.front()) == "RECEIVED") {
    const std::vector<std::string> mailer_arguments(arguments.begin() + 1, arguments.end());
    return RecordReceivedFile(g, mailer_arguments) ? ExitStatus::kDone : ExitStatus::kErrorTrap;
  }
  // Held to the very end, the error trap's log entry included.
  const std::optional<RunLock> lock = LockProgramDirectory(g);
  if (!lock) return ExitStatus::kErrorTrap;
  // From here on a signal to stop ends the run through the error trap, and
  // a limit on file sizes fails a write as a full disk does.
  const InterruptionCatcher catcher;
  // Finding the directory to lock listed it; another run may have changed
  // every file in it while this one waited.
  host.Files.ForgetListings();
  g.CommandWord = ReadCommandWord(arguments);
  // CHECK changes no file: what a killed run left is the next run's to
  // clear away.
  if (TrimTrailingBlanks(g.CommandWord) != kCheckWord) {
    host.Files.RemoveLeftTemporaries(g.ProgramDir);
    host.Files.RemoveLeftTemporaries(g.ProgramDir + "ibbs");
  }
  try {
    g.CurrentNodeId = "N/A";
    g.FileAccessed = "N/A";
    SplitDate(g, host.Time.DateText());
    return DispatchCommand(g, g.CommandWord);
  } catch (const TrapError& failure) {
    ReportTrapError(g, failure);
  } catch (const std::bad_alloc&) {
    ErrorTrap(g, error::kOutOfMemory);
  } catch (const std::exception&) {
    ErrorTrap(g, error::kInternalError);
  }
  return ExitStatus::kErrorTrap;
}

}  // namespace quoribbs
