/*
 * Runs the operator's menu for the downlink list, looping until an answer picks none of its
 * actions. The list file is the only store: viewing and removing read it afresh, adding appends
 * one line, and removing writes the whole list anew. No table outlives an action, so each choice
 * sees what the one before it wrote.
 */
#include "setup/hub_setup.h"

#include <string>

#include "common/common_routines.h"
#include "common/config_check.h"
#include "common/screen.h"

namespace quoribbs {
namespace {

// Tells the operator there is no list yet; false when there is none.
bool DownlinkListExists(Globals& g) {
  if (FileExists(g, g.HubConfigPath)) return true;
  ClearScreen(g);
  PrintLine(g);
  PrintLine(g, "                 There are no systems configured as your nodes");
  // The menu is drawn again as soon as the caller returns, so the pause gives time to read the
  // message.
  DelayTicks(g, 40);
  return false;
}

// Asks until the answer is H or C; there is no default, so the entry gets one of these two
// flavours.
std::string AskDownlinkFlavour(Globals& g) {
  for (;;) {
    const std::string answer = PromptLine(g, "Do you wish to crash, or hold mail for this system ?  H / C ");
    if (AnswerIs(answer, 'H')) return "AHOLD";
    if (AnswerIs(answer, 'C')) return "ACRASH";
  }
}

// Where the two entries of a line of the listing begin.
struct ListingColumns {
  int node_code;
  int bbs_name;
};
// Even indexes take the first pair, odd ones the second: entry 0 goes to columns 6 and 12, entry 1
// beside it to 45 and 51.
constexpr ListingColumns kListingColumns[2] = {{6, 12}, {45, 51}};

std::string BbsNameProblem(std::string_view answer) { return TextProblem(answer, kLongestBbsName); }

}  // namespace

DownlinkTable LoadDownlinkTable(Globals& g) { return ReadDownlinkList(g); }

void ShowDownlinkTable(Globals& g, const DownlinkTable& table) {
  ClearScreen(g);
  for (std::size_t i = 0; i < table.size(); ++i) {
    const ListingColumns& columns = kListingColumns[i % 2];
    PrintAtColumn(g, columns.node_code, table[i].NodeCode);
    PrintAtColumn(g, columns.bbs_name, table[i].BbsName);
    // A line ends after its right-hand entry or after the last one: with three entries, after
    // indexes 1 and 2.
    if (i % 2 == 1 || i + 1 == table.size()) PrintLine(g);
  }
}

void ViewDownlinks(Globals& g) {
  if (!DownlinkListExists(g)) return;
  ShowDownlinkTable(g, LoadDownlinkTable(g));
  PrintLine(g);
  SetColour(g, colour::kYellow);
  PromptLine(g, "                        Press any key to continue");
}

// Needs no existing list, unlike the other two actions. The file is touched only after the last
// question, so breaking off earlier leaves it as it was.
void AddDownlink(Globals& g) {
  ClearScreen(g);
  PrintLine(g);
  DownlinkEntry entry;
  entry.NodeCode = PromptChecked(g, "Assign a unique three digit code for this system. ", NodeCodeProblem);
  g.CurrentNodeId = entry.NodeCode;
  PrintLine(g);
  entry.BbsName = PromptChecked(g, "What is the BBS Name? ", BbsNameProblem);
  PrintLine(g);
  entry.Address = PromptChecked(g, "What is the network address of this system? ( ex. 1:300/300 ) ", AddressProblem);
  PrintLine(g);
  entry.Flavour = AskDownlinkFlavour(g);
  PrintLine(g);
  g.Host.Files.Append(g.HubConfigPath, DownlinkLine(entry));
}

void RemoveDownlink(Globals& g) {
  if (!DownlinkListExists(g)) return;
  const DownlinkTable table = LoadDownlinkTable(g);
  ShowDownlinkTable(g, table);
  PrintLine(g);
  SetColour(g, colour::kYellow);
  const std::string code = PromptLine(g, "Enter the three digit code for the system to remove.  X to exit ");
  if (AnswerIs(code, 'X')) return;
  // The new list is built from the parsed entries, so whatever the reader did not turn into an
  // entry is not carried over. Every entry with the code goes, duplicates included; an unknown
  // code keeps them all, and removing the last one writes an empty list.
  std::string kept;
  for (const DownlinkEntry& entry : table) {
    if (entry.NodeCode != code) kept += DownlinkLine(entry);
  }
  // Replaced whole, never deleted first: a failure leaves the old list.
  g.Host.Files.Replace(g.HubConfigPath, kept);
}

void RunHubSetup(Globals& g) {
  for (;;) {
    ShowBanner(g, "                         Quorquest InterBBS Utility v1.0wc",
               "                               InterBBS HUB Set-UP");
    SetColour(g, colour::kWhite);
    PrintLine(g);
    PrintLine(g, "                     (V)iew List of Systems Hubbing From You");
    PrintLine(g, "                         (A)dd a System to Hub From You.");
    PrintLine(g, "                               (R)emove a System.");
    PrintLine(g, "                                  (E)xit Setup");
    PrintLine(g);
    const std::string choice = PromptLine(g, "Your Choice ? ");
    if (AnswerIs(choice, 'V')) {
      ViewDownlinks(g);
    } else if (AnswerIs(choice, 'A')) {
      AddDownlink(g);
    } else if (AnswerIs(choice, 'R')) {
      RemoveDownlink(g);
    } else {
      // Not just E: whatever matches none of the three letters ends the setup.
      return;
    }
  }
}

}  // namespace quoribbs
