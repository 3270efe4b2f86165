/*
 * Drives the SETUPHUB command with typed answers and checks the screen, the pauses and the
 * ibbshub.cfg it leaves. Viewing, adding and removing lead back to the menu, and any other choice
 * ends the run. Adding appends an entry and removing drops entries by their code. Answers are
 * queued before the command starts, so a test's queue has to match the questions one for one, in
 * order.
 */
#include "setup/hub_setup.h"

#include <gtest/gtest.h>

#include "common/screen.h"
#include "support/command_test.h"

namespace quoribbs {
namespace {

// Ends without a newline because the typed choice is echoed right after the prompt, which is why
// the tests expect kMenu + "v\n" and the like.
const std::string kMenu =
    "{CLS}{14/0}\n"
    "                         Quorquest InterBBS Utility v1.0wc\n"
    "{4/0}" +
    std::string(kMakerNotice) +
    "\n"
    "{15/0}                               InterBBS HUB Set-UP\n"
    "{7/0}\n"
    "                     (V)iew List of Systems Hubbing From You\n"
    "                         (A)dd a System to Hub From You.\n"
    "                               (R)emove a System.\n"
    "                                  (E)xit Setup\n"
    "\n"
    "Your Choice ? ";

// Shown for viewing as well as for removing when ibbshub.cfg does not exist. An empty file does
// not bring it up.
const std::string kNoList = "{CLS}\n                 There are no systems configured as your nodes\n";

// One entry as it stands in ibbshub.cfg. The address comes before the name here, while the
// questions ask for the name first.
std::string Line(const char* code, const char* address, const char* name, const char* flavour) {
  return std::string("\"") + code + "\",\"" + address + "\",\"" + name + "\",\"" + flavour + "\"\r\n";
}

class HubSetupTest : public testing::CommandTest {
 protected:
  // Runs SETUPHUB with these answers, then leaves the menu.
  ExitStatus RunMenu(const std::vector<std::string>& answers) {
    for (const std::string& answer : answers) console_.Answer(answer);
    // Without this last choice the menu would find no answer left, and the run would end in the
    // error trap instead of kDone.
    console_.Answer("E");
    return RunCommand({"SETUPHUB"});
  }
  // Entries differ only in their code and the name made from it, so a test can tell them apart by
  // code alone.
  void WriteList(const std::vector<std::string>& codes) {
    std::string list;
    for (const std::string& code : codes) list += Line(code.c_str(), "1:300/300", ("BBS " + code).c_str(), "AHOLD");
    WriteHostFile("ibbshub.cfg", list);
  }
};

TEST_F(HubSetupTest, AddsASystemToANewList) {
  // The quotes typed around the name keep its comma in one answer and are not part of the name
  // stored. "Y" and an empty answer repeat the last question without a reason, and a small "c" is
  // enough for ACRASH.
  EXPECT_EQ(ExitStatus::kDone, RunMenu({"a", "005", "\"Joe's Place, West\"", "1:300/300", "Y", "", "c"}));
  EXPECT_EQ(kMenu + "a\n" +
                "{CLS}\n"
                "Assign a unique three digit code for this system. 005\n\n"
                "What is the BBS Name? \"Joe's Place, West\"\n\n"
                "What is the network address of this system? ( ex. 1:300/300 ) 1:300/300\n\n"
                "Do you wish to crash, or hold mail for this system ?  H / C Y\n"
                "Do you wish to crash, or hold mail for this system ?  H / C \n"
                "Do you wish to crash, or hold mail for this system ?  H / C c\n"
                "\n" +
                kMenu + "E\n",
            console_.Transcript());
  EXPECT_EQ(Line("005", "1:300/300", "Joe's Place, West", "ACRASH"), ReadHostFile("ibbshub.cfg"));
}

// A code, name or address that can never work is asked again with its
// reason, and only the right answer is written.
TEST_F(HubSetupTest, AsksAgainForAnAnswerThatCanNeverWork) {
  struct Case {
    std::size_t question;  // 0 code, 1 BBS name, 2 address
    std::string bad;
    std::string reason;
  };
  const std::string address = " is not a network address zone:net/node, such as 1:2000/20.";
  // Each bad address breaks the form in its own way: a point after the node, no zone and net, a
  // negative net, zone 0, and text after the node. The 61 letters are one more than the longest
  // name taken.
  const Case kCases[] = {
      {0, "5", "\"5\" is not a three-digit node code, such as 005."},
      {0, "00x", "\"00x\" is not a three-digit node code, such as 005."},
      {0, "", "\"\" is not a three-digit node code, such as 005."},
      {1, "", "The answer is empty."},
      {1, std::string(61, 'B'), "The answer is 61 characters long; at most 60 are taken."},
      {2, "1:300/305.1", "\"1:300/305.1\"" + address},
      {2, "10.5", "\"10.5\"" + address},
      {2, "1:-300/305", "\"1:-300/305\"" + address},
      {2, "0:300/305", "\"0:300/305\"" + address},
      {2, "1:300/305 Joe", "\"1:300/305 Joe\"" + address},
  };
  const std::vector<std::string> prompts = {"Assign a unique three digit code for this system. ",
                                            "What is the BBS Name? ",
                                            "What is the network address of this system? ( ex. 1:300/300 ) "};
  for (const Case& c : kCases) {
    SCOPED_TRACE(prompts[c.question] + c.bad);
    // An add appends to the list, so an entry left by the case before would spoil the comparison
    // of the whole file.
    ClearHostDirectory();
    console_.Forget();
    std::vector<std::string> answers = {"a", "005", "Joe", "1:300/305", "c"};
    // The + 1 skips the menu choice "a". For question 2 the bad address goes in at index 3, just
    // before "1:300/305", so the right answer meets the repeated question.
    answers.insert(answers.begin() + static_cast<std::ptrdiff_t>(c.question) + 1, c.bad);
    EXPECT_EQ(ExitStatus::kDone, RunMenu(answers));
    EXPECT_NE(std::string::npos, console_.Screen().find(prompts[c.question] + c.bad + "\n\n" + c.reason +
                                                        "\nRedo from start\n" + prompts[c.question]))
        << console_.Screen();
    EXPECT_EQ(Line("005", "1:300/305", "Joe", "ACRASH"), ReadHostFile("ibbshub.cfg"));
  }
}

// An empty list would make the node a hub: on a full disk the add leaves
// no list behind, and no empty log either (the entry goes to standard
// error).
TEST_F(HubSetupTest, AnAddThatFailsOnAFullDiskLeavesNoList) {
  QUORIBBS_SKIP_WITHOUT_FULL_DISK();
  {
    testing::FullDisk full;
    // Each answer is acceptable, so the trap can only come from the writing.
    EXPECT_EQ(ExitStatus::kErrorTrap, RunMenu({"A", "005", "Joe's", "1:300/300", "H"}));
  }
  EXPECT_TRUE(ListHostFiles().empty()) << ::testing::PrintToString(ListHostFiles());
  EXPECT_NE(std::string::npos, console_.Errors().find("Disk full LOC:  0\r\n"));
}

TEST_F(HubSetupTest, AddsAfterTheEntriesThereAlreadyEvenATwin) {
  WriteList({"002"});
  EXPECT_EQ(ExitStatus::kDone, RunMenu({"A", "002", "Twin", "2:5/6", "h"}));
  // The prompt asks for a unique code, but a second 002 is taken and goes after the first, which
  // keeps its place and its text.
  EXPECT_EQ(Line("002", "1:300/300", "BBS 002", "AHOLD") + Line("002", "2:5/6", "Twin", "AHOLD"),
            ReadHostFile("ibbshub.cfg"));
}

TEST_F(HubSetupTest, ListsTwoSystemsToALine) {
  WriteHostFile("ibbshub.cfg", Line("001", "1:1/1", "Alpha BBS", "AHOLD") + Line("002", "1:1/2", "Beta", "ACRASH") +
                                   Line("003", "1:1/3", "Gamma", "AHOLD") + Line("004", "1:1/4", "Delta", "AHOLD") +
                                   Line("005", "1:1/5", "Epsilon", "AHOLD"));
  // "anything" answers the "Press any key" prompt, which takes a whole line. Left out, that prompt
  // would swallow the "E" meant for the menu.
  EXPECT_EQ(ExitStatus::kDone, RunMenu({"v", "anything"}));
  EXPECT_EQ(kMenu + "v\n" +
                "{CLS}"
                "     001   Alpha BBS                        002   Beta\n"
                "     003   Gamma                            004   Delta\n"
                "     005   Epsilon\n"
                "\n"
                "{14/0}                        Press any key to continue" +
                "anything\n" + kMenu + "E\n",
            console_.Transcript());
}

TEST_F(HubSetupTest, ListsASystemPastALongNameOnTheNextLine) {
  // The second column starts after 44 characters. Five spaces, the code, three spaces and this
  // name of 37 characters make 48, so the next system no longer fits beside it and moves down a
  // line, still in its own column.
  WriteHostFile("ibbshub.cfg", Line("001", "1:1/1", "The Very Long Name Of A Board, Really", "AHOLD") +
                                   Line("002", "1:1/2", "B", "AHOLD"));
  // Called without the menu, so that the screen holds nothing but the table.
  Globals g = NewGlobals();
  ShowDownlinkTable(g, LoadDownlinkTable(g));
  EXPECT_EQ(
      "     001   The Very Long Name Of A Board, Really\n"
      "                                            002   B\n",
      console_.Screen());
  EXPECT_EQ("002", g.CurrentNodeId) << "the last code read";
}

TEST_F(HubSetupTest, RemovesEveryEntryWithExactlyThatCode) {
  struct Case {
    std::string answer;
    std::vector<std::string> kept;
  };
  // Codes are compared as text, not as numbers: "2" and "02" leave 002 alone, while "002" takes
  // out both of its entries, also when they are not neighbours.
  const Case kCases[] = {
      {"002", {"001", "003"}},
      {"02", {"001", "002", "003", "002"}},
      {"2", {"001", "002", "003", "002"}},
      {"999", {"001", "002", "003", "002"}},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.answer);
    ClearHostDirectory();
    // Writes the expected list first, only to read its bytes back. The list to work on then takes
    // its place.
    WriteList(c.kept);
    const std::string want = ReadHostFile("ibbshub.cfg");
    WriteList({"001", "002", "003", "002"});
    EXPECT_EQ(ExitStatus::kDone, RunMenu({"r", c.answer}));
    EXPECT_EQ(want, ReadHostFile("ibbshub.cfg"));
    EXPECT_EQ((std::vector<std::string>{"ibbshub.cfg"}), ListHostFiles()) << "no temporary file is left";
  }
}

TEST_F(HubSetupTest, LeavesTheListAloneOnX) {
  // The stray spaces would be lost if the list were read and written out again, so equal bytes
  // show that it was not rewritten.
  const std::string untidy = "  \"001\" , \"1:1/1\",\"A\",\"AHOLD\"\r\n";
  WriteHostFile("ibbshub.cfg", untidy);
  EXPECT_EQ(ExitStatus::kDone, RunMenu({"R", "x"}));
  EXPECT_EQ(untidy, ReadHostFile("ibbshub.cfg"));
}

TEST_F(HubSetupTest, SaysSoWhenThereIsNoList) {
  EXPECT_EQ(ExitStatus::kDone, RunMenu({"V", "r"}));
  EXPECT_EQ(kMenu + "V\n" + kNoList + kMenu + "r\n" + kNoList + kMenu + "E\n", console_.Transcript());
  // One pause for each of the two notices. No key is asked for after them, so "r" can follow "V"
  // directly in the queue.
  EXPECT_EQ((std::vector<int>{40, 40}), delay_.pauses);
  EXPECT_TRUE(ListHostFiles().empty());
}

TEST_F(HubSetupTest, HandlesAnEmptyList) {
  WriteHostFile("ibbshub.cfg", "");
  // The empty answer is for the key prompt, which appears even under a table with no rows.
  // Removing from an empty list still asks for a code.
  EXPECT_EQ(ExitStatus::kDone, RunMenu({"v", "", "r", "005"}));
  EXPECT_NE(std::string::npos, console_.Transcript().find("v\n{CLS}\n{14/0}                        Press any key"));
  EXPECT_EQ("", ReadHostFile("ibbshub.cfg"));
}

TEST_F(HubSetupTest, EndsOnAnyOtherChoice) {
  // The choice counts as a whole: "view" is not "v" and ends the run. RunMenu is not used because
  // its closing "E" would be left over.
  for (const char* choice : {"e", "", "view", "Q"}) {
    SCOPED_TRACE(choice);
    console_.Forget();
    console_.Answer(choice);
    EXPECT_EQ(ExitStatus::kDone, RunCommand({"SETUPHUB"}));
    EXPECT_EQ(kMenu + choice + "\n", console_.Transcript());
  }
}

TEST_F(HubSetupTest, StopsWithoutWritingWhenTheAnswersRunOut) {
  WriteList({"001"});
  const std::string before = ReadHostFile("ibbshub.cfg");
  console_.Answer("a");
  console_.Answer("007");
  console_.Answer("Half Done");
  // The address question finds no answer. The entry is written only once all its answers are in,
  // so the list keeps its old bytes.
  EXPECT_EQ(ExitStatus::kErrorTrap, RunCommand({"SETUPHUB"}));
  EXPECT_EQ(before, ReadHostFile("ibbshub.cfg"));
  EXPECT_NE(std::string::npos, ReadHostFile("quoribbs.log").find("Node ID: 007 File Accessed: N/A"))
      << "the code typed last names the entry";
}

}  // namespace
}  // namespace quoribbs
