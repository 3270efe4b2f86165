#include "setup/node_setup.h"

#include <string>

#include "common/common_routines.h"
#include "common/config_check.h"
#include "common/record_line.h"
#include "common/screen.h"
#include "mailer/file_attach.h"
#include "platform/trap_error.h"

namespace quoribbs {
namespace {

bool IsCoordinator(const std::string& game_id) {
  return game_id.size() >= 3 && game_id.compare(game_id.size() - 3, 3, "001") == 0;
}

// ibbs.cfg holds one value a line, unquoted, so a comma would split a value
// in two and move every later one: an answer typed in quotes may not hold
// one either. An answer that can never work is asked again, with the reason.
std::string PromptValue(Globals& g, std::string_view prompt, std::string (*problem)(std::string_view)) {
  for (;;) {
    std::string answer = PromptChecked(g, prompt, problem);
    if (answer.find(',') == std::string::npos) return answer;
    ShowRedoFromStart(g);
  }
}

std::string CityProblem(std::string_view answer) { return TextProblem(answer, kLongestCity); }
std::string StateProblem(std::string_view answer) { return TextProblem(answer, kLongestState); }

// A mailer directory may well be made after SETUP (the mailer is often set
// up second): taken, but said, so that the first run's failure is no surprise.
// The netmail answer may name the mailer's outbound instead ("BSO:<dir>").
std::string AskMailerDirectory(Globals& g, std::string_view prompt, bool netmail) {
  std::string answer = PromptValue(g, prompt, netmail ? NetmailSettingProblem : DirectoryProblem);
  const std::string dir = netmail ? MailerWayOf(answer).Directory : answer;
  if (!g.Host.Files.CheckDirectory(dir).exists) {
    PrintLine(g, "The directory " + g.Host.Files.HostPath(dir) +
                     " does not exist yet; it must be made before quoribbs runs.");
  }
  return answer;
}

std::string AskHubFlavour(Globals& g) {
  for (;;) {
    const std::string answer = PromptLine(g, "Status of packets to hub? (H)old or (C)rash.....> ");
    if (AnswerIs(answer, 'H')) return "AHOLD";
    if (AnswerIs(answer, 'C')) return "ACRASH";
  }
}

}  // namespace

void WriteNodeConfig(Globals& g) {
  const std::string content = TextLine(g.GameId) + TextLine(g.NodeAddress) + TextLine(g.HubGameId) +
                              TextLine(g.HubAddress) + TextLine(g.HubFlavour) + TextLine(g.NetmailDir) +
                              TextLine(g.InboundDir) + TextLine(g.Location) + TextLine(g.KfsSupported);
  // Replaced whole: at every moment the old or the new configuration exists.
  g.Host.Files.Replace(g.NodeConfigPath, content);
}

void NodeSetup(Globals& g) {
  ShowBanner(g, "                         Quorquest InterBBS Utility v1.0wc",
             "                                 InterBBS Set-UP");
  SetColour(g, colour::kLightBlue);
  PrintLine(g, " ");

  g.GameId = PromptValue(g, "Your Game ID ( ex. QUOR002. Get From Hub )...> ", GameIdProblem);
  g.NodeAddress = PromptValue(g, "Your Network address ( ex. 1:2000/20 )..........> ", AddressProblem);
  if (IsCoordinator(g.GameId)) {
    g.HubGameId = "000";
    g.HubAddress = "1:100/1";
    g.HubFlavour = "AHOLD";
  } else {
    g.HubGameId = PromptValue(g, "Hub's Game ID ( ex. QUOR001 )................> ", GameIdProblem);
    g.HubAddress = PromptValue(g, "Hub's network address ( ex. 1:300/300 ).........> ", AddressProblem);
    g.HubFlavour = AskHubFlavour(g);
  }
  g.NetmailDir = AskMailerDirectory(g, "Mailer's net directory ( ex. c:\\fd\\net )........> ", true);
  g.InboundDir = AskMailerDirectory(g, "Incoming Files directory ( ex. c:\\fd\\files )....> ", false);
  const std::string city = PromptValue(g, "Your City  ( ex. Baltimore )....................> ", CityProblem);
  const std::string state = PromptValue(g, "Your State Abbreviation ( ex. MD )..............> ", StateProblem);
  PrintLine(g, "Does your mailer support the Kill-File-Sent flag.");
  const std::string kfs = PromptLine(g, "If unsure, choose Y, but read the INTERBBS.DOC!.....(Y/n) ");
  g.KfsSupported = AnswerIs(kfs, 'N') ? "N" : "Y";
  g.Location = ProperCase(city) + " " + UpperCase(state);

  PrintLine(g);
  SetColour(g, colour::kYellow);
  if (!AnswerIs(PromptLine(g, "Is the above information correct? (Y)es, (N)o > "), 'Y')) {
    PrintLine(g, "Nothing was changed.");
    return;
  }
  WriteNodeConfig(g);

  try {
    g.Host.Files.MakeDirectory(g.ProgramDir + "ibbs");
  } catch (const TrapError&) {
    // The working directory usually exists already from an earlier SETUP;
    // whatever else went wrong shows up when a command first uses it.
  }
}

}  // namespace quoribbs
