/*
 * Runs the SETUP command with scripted answers and checks what it shows, what it writes to
 * ibbs.cfg and which files exist afterwards. A test queues its answers on the shared console_, and
 * RunCommand then plays the dialog, which takes them in order; a missing or misplaced answer
 * shifts every later one. The configuration expected is nine lines of one value each, ending in CR
 * LF. Tests that loop over cases empty the host directory before each one, so that a file left by
 * the last case cannot pass for the result of the next.
 */
#include "setup/node_setup.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "common/screen.h"
#include "support/command_test.h"

namespace quoribbs {
namespace {

using testing::CrLfLines;

// A whole configuration that differs from what the tests' answers would produce, so a file still
// equal to it proves that SETUP wrote nothing.
const std::string kOldConfig = CrLfLines({"QUOR009", "1:1/1", "QUOR001", "1:100/1", "AHOLD", "n", "i", "X Y", "Y"});

class NodeSetupTest : public testing::CommandTest {
 protected:
  // Queues answers and returns; nothing is asked until RunCommand. Calls add to one another, so a
  // test may build one dialog from several pieces.
  void Answer(const std::vector<std::string>& answers) {
    for (const std::string& answer : answers) console_.Answer(answer);
  }
  // The answers of an ordinary node, with the hold-or-crash and the
  // kill-file-sent answers given.
  // The mailer's directories exist, as they do on a node set up mailer first.
  void AnswerOrdinaryNode(const std::string& flavour, const std::string& kfs) {
    // Both directories must exist here, or the dialog would add its "does not exist yet" notice
    // after each path and the exact transcript below would not match.
    MakeHostDirectory("ftn/netmail");
    MakeHostDirectory("ftn/inbound");
    // The order is that of the questions: own ID and address, the hub's ID and address, hold or
    // crash, the two directories, city, state, kill-file-sent, and last the "y" that confirms the
    // whole.
    Answer({"QUOR002", "1:2000/20", "QUOR001", "1:300/300", flavour, HostPath("ftn/netmail"), HostPath("ftn/inbound"),
            "baltimore", "md", kfs, "y"});
  }
  // Counts on the whole screen since the last Forget. The search resumes one character after each
  // match, so overlapping matches would count too; the prompts searched for here do not overlap.
  std::size_t TimesShown(const std::string& text) const {
    std::size_t count = 0;
    for (std::size_t at = console_.Screen().find(text); at != std::string::npos;
         at = console_.Screen().find(text, at + 1)) {
      ++count;
    }
    return count;
  }
};

// Compares the full transcript, colour marks included, so a change to any prompt, blank line or
// colour fails here. The other tests look at single passages and leave the layout to this one.
TEST_F(NodeSetupTest, WritesTheConfigurationOfAnOrdinaryNode) {
  AnswerOrdinaryNode("c", "n");
  EXPECT_EQ(ExitStatus::kDone, RunCommand({"setup"}));
  EXPECT_EQ(
      "{CLS}{14/0}\n"
      "                         Quorquest InterBBS Utility v1.0wc\n"
      "{4/0}" +
          std::string(kMakerNotice) +
          "\n"
          "{15/0}                                 InterBBS Set-UP\n"
          "{9/0} \n"
          "Your Game ID ( ex. QUOR002. Get From Hub )...> QUOR002\n"
          "Your Network address ( ex. 1:2000/20 )..........> 1:2000/20\n"
          "Hub's Game ID ( ex. QUOR001 )................> QUOR001\n"
          "Hub's network address ( ex. 1:300/300 ).........> 1:300/300\n"
          "Status of packets to hub? (H)old or (C)rash.....> c\n"
          "Mailer's net directory ( ex. c:\\fd\\net )........> " +
          HostPath("ftn/netmail") +
          "\n"
          "Incoming Files directory ( ex. c:\\fd\\files )....> " +
          HostPath("ftn/inbound") +
          "\n"
          "Your City  ( ex. Baltimore )....................> baltimore\n"
          "Your State Abbreviation ( ex. MD )..............> md\n"
          "Does your mailer support the Kill-File-Sent flag.\n"
          "If unsure, choose Y, but read the INTERBBS.DOC!.....(Y/n) n\n"
          "\n"
          "{14/0}Is the above information correct? (Y)es, (N)o > y\n",
      console_.Transcript());
  // The answers are not stored as typed: "c" becomes ACRASH, and "baltimore" and "md" are joined
  // on one line as "Baltimore MD". Eleven answers make nine lines, because city and state share
  // one and the confirmation is not stored.
  EXPECT_EQ(CrLfLines({"QUOR002", "1:2000/20", "QUOR001", "1:300/300", "ACRASH", HostPath("ftn/netmail"),
                       HostPath("ftn/inbound"), "Baltimore MD", "N"}),
            ReadHostFile("ibbs.cfg"));
  // Directories are listed with a trailing slash. The ibbs/ entry was not made by the test: SETUP
  // creates the working directory along with the configuration.
  EXPECT_EQ((std::vector<std::string>{"ftn/", "ftn/inbound/", "ftn/netmail/", "ibbs.cfg", "ibbs/"}), ListHostFiles());
}

// With the ID QUOR001 the three hub questions fall away, so eight answers are enough instead of
// eleven. The file keeps its nine lines all the same: "000" stands where the hub's ID would be,
// the node's own address is repeated as the hub's, and the flavour is AHOLD. The empty answer to
// the kill-file question is stored as Y.
TEST_F(NodeSetupTest, AsksTheCoordinatorForNoHub) {
  Answer({"QUOR001", "1:100/1", "net", "in", "NEW YORK", "ny", "", "Y"});
  EXPECT_EQ(ExitStatus::kDone, RunCommand({"SETUP"}));
  EXPECT_EQ(0u, TimesShown("Hub's"));
  EXPECT_EQ(0u, TimesShown("(H)old or (C)rash"));
  EXPECT_EQ(CrLfLines({"QUOR001", "1:100/1", "000", "1:100/1", "AHOLD", "net", "in", "New York NY", "Y"}),
            ReadHostFile("ibbs.cfg"));
}

// The two letter questions treat other input differently. Hold or crash is asked again until a
// single H or C comes, in either case; the kill-file question takes anything but N as yes and is
// never repeated.
TEST_F(NodeSetupTest, TakesOnlyTheOfferedLettersAsFixedChoices) {
  struct Case {
    std::vector<std::string> flavours;  // answers until one is taken
    std::string kfs;
    std::string want_flavour;
    std::string want_kfs;
  };
  const Case kCases[] = {
      {{"h"}, "N", "AHOLD", "N"},
      {{"H"}, "y", "AHOLD", "Y"},
      {{"", "hold", "Y", "C"}, "no", "ACRASH", "Y"},  // "no" is not "N"
      {{"x", "c"}, "", "ACRASH", "Y"},                // an empty answer means yes
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.want_flavour + " after " + std::to_string(c.flavours.size()) + " answers");
    ClearHostDirectory();
    // Without this the prompts of earlier cases would still be on the screen and TimesShown would
    // count them too.
    console_.Forget();
    Answer({"QUOR002", "1:2000/20", "QUOR001", "1:300/300"});
    Answer(c.flavours);
    Answer({"net", "in", "Baltimore", "MD", c.kfs, "y"});
    EXPECT_EQ(ExitStatus::kDone, RunCommand({"SETUP"}));
    // One prompt for each answer, the refused ones included: the third case gives "", "hold" and
    // "Y" before "C", so the question must appear four times.
    EXPECT_EQ(c.flavours.size(), TimesShown("Status of packets to hub? (H)old or (C)rash.....> "));
    EXPECT_EQ(CrLfLines({"QUOR002", "1:2000/20", "QUOR001", "1:300/300", c.want_flavour, "net", "in", "Baltimore MD",
                         c.want_kfs}),
              ReadHostFile("ibbs.cfg"));
  }
}

TEST_F(NodeSetupTest, RefusesACommaEvenInQuotes) {
  // One value a line, unquoted: a comma would split the location in two and
  // move the kill-file-sent answer off its line.
  Answer({"QUOR002", "1:2000/20", "QUOR001", "1:300/300", "h", "net", "in", "\"Baltimore, Inner Harbor\"",
          "Baltimore", "md", "n", "y"});
  EXPECT_EQ(ExitStatus::kDone, RunCommand({"SETUP"}));
  // The refused answer is followed by "Redo from start" and the city question again, with no line
  // giving a reason between them. Answers that are refused for their content do get such a line,
  // as a later test shows.
  EXPECT_NE(std::string::npos, console_.Screen().find("> \"Baltimore, Inner Harbor\"\n\nRedo from start\nYour City"));
  EXPECT_EQ(CrLfLines({"QUOR002", "1:2000/20", "QUOR001", "1:300/300", "AHOLD", "net", "in", "Baltimore MD", "N"}),
            ReadHostFile("ibbs.cfg"));
}

// Confirmation takes the single letter y or Y and nothing else, so even "yes" leaves the old file
// as it was. The run still ends with kDone, since declining is an ordinary outcome.
TEST_F(NodeSetupTest, KeepsTheOldConfigurationUnlessConfirmed) {
  for (const char* confirmation : {"yes", "n", ""}) {
    SCOPED_TRACE(confirmation);
    ClearHostDirectory();
    WriteHostFile("ibbs.cfg", kOldConfig);
    Answer({"QUOR002", "1:2000/20", "QUOR001", "1:300/300", "h", "net", "in", "Baltimore", "MD", "y", confirmation});
    EXPECT_EQ(ExitStatus::kDone, RunCommand({"SETUP"}));
    EXPECT_EQ(kOldConfig, ReadHostFile("ibbs.cfg"));
    EXPECT_EQ((std::vector<std::string>{"ibbs.cfg"}), ListHostFiles()) << "no working directory either";
    // Looks at the end of the screen, so the text that earlier rounds of the loop left above it
    // does not matter.
    EXPECT_TRUE(console_.Screen().ends_with("(Y)es, (N)o > " + std::string(confirmation) + "\nNothing was changed.\n"))
        << console_.Screen();
  }
}

// An answer that can never work is asked again with its reason; the right
// answer after it is written as if it had come first.
TEST_F(NodeSetupTest, AsksAgainForAnAnswerThatCanNeverWork) {
  struct Case {
    std::size_t question;  // position of the answer among the good ones below
    std::string bad;
    std::string reason;
  };
  const std::string address = " is not a network address zone:net/node, such as 1:2000/20.";
  // The numbers in the reasons are those of the answers: "QUOR", twenty zeros and "2" make 25
  // characters against a limit of 16. For an address, a point such as .5, negative numbers and
  // zone 0 are all refused with the same reason.
  const Case kCases[] = {
      {0, "", "The answer is empty."},
      {0, "QUORxyz", "\"QUORxyz\" does not end in a three-digit node code, as QUOR002 does."},
      {0, "QUOR" + std::string(20, '0') + "2", "The answer is 25 characters long; at most 16 are taken."},
      {1, "abc", "\"abc\"" + address},
      {1, "1:2000/20.5", "\"1:2000/20.5\"" + address},
      {2, "QUOR00A", "\"QUOR00A\" does not end in a three-digit node code, as QUOR002 does."},
      {3, "1:100/10.7", "\"1:100/10.7\"" + address},
      {3, "1:-100/-10", "\"1:-100/-10\"" + address},
      {3, "0:100/10", "\"0:100/10\"" + address},
      {5, "", "The answer is empty."},
      {5, "bso:", "\"bso:\" names no outbound directory after the mark, as BSO:/var/spool/ftn/outbound does."},
      {6, "", "The answer is empty."},
      {7, std::string(5000, 'x'), "The answer is 5000 characters long; at most 40 are taken."},
      {8, "", "The answer is empty."},
  };
  // Indexed by Case::question. Entry 4, the hold or crash question, is empty because no case here
  // uses it.
  const std::vector<std::string> prompts = {
      "Your Game ID ( ex. QUOR002. Get From Hub )...> ",  "Your Network address ( ex. 1:2000/20 )..........> ",
      "Hub's Game ID ( ex. QUOR001 )................> ",  "Hub's network address ( ex. 1:300/300 ).........> ",
      "",
      "Mailer's net directory ( ex. c:\\fd\\net )........> ", "Incoming Files directory ( ex. c:\\fd\\files )....> ",
      "Your City  ( ex. Baltimore )....................> ", "Your State Abbreviation ( ex. MD )..............> ",
  };
  for (const Case& c : kCases) {
    // Cuts the answer to twenty characters, which keeps the 5000 character one out of the failure
    // message.
    SCOPED_TRACE(prompts[c.question] + c.bad.substr(0, 20));
    ClearHostDirectory();
    console_.Forget();
    MakeHostDirectory("net");
    MakeHostDirectory("in");
    std::vector<std::string> answers = {"QUOR002", "1:2000/20", "QUOR001", "1:300/300", "h", HostPath("net"),
                                        HostPath("in"), "Baltimore", "md", "n", "y"};
    // Puts the bad answer directly before the good one for the same question. With question 3,
    // "1:100/10.7" becomes the fourth answer and "1:300/300" the fifth, which the repeated
    // question then takes.
    answers.insert(answers.begin() + static_cast<std::ptrdiff_t>(c.question), c.bad);
    Answer(answers);
    EXPECT_EQ(ExitStatus::kDone, RunCommand({"SETUP"}));
    // One unbroken passage proves the order: the bad answer, its reason, the redo line, and then
    // the same question instead of the next.
    EXPECT_NE(std::string::npos, console_.Screen().find(prompts[c.question] + c.bad + "\n\n" + c.reason +
                                                        "\nRedo from start\n" + prompts[c.question]));
    EXPECT_EQ(CrLfLines({"QUOR002", "1:2000/20", "QUOR001", "1:300/300", "AHOLD", HostPath("net"), HostPath("in"),
                         "Baltimore MD", "N"}),
              ReadHostFile("ibbs.cfg"));
  }
}

// The mailer is often set up after the node: a directory that is not there
// yet is taken, and said.
TEST_F(NodeSetupTest, TakesAMailerDirectoryThatDoesNotExistYetAndSaysSo) {
  MakeHostDirectory("in");
  Answer({"QUOR002", "1:2000/20", "QUOR001", "1:300/300", "h", "spool\\net", HostPath("in"), "Baltimore", "md", "n",
          "y"});
  EXPECT_EQ(ExitStatus::kDone, RunCommand({"SETUP"}));
  // The notice gives the full path: a relative answer is resolved against the current directory,
  // and its backslash is read as a separator. The configuration keeps the answer as typed, which
  // is checked further down.
  const std::string spool_net = (std::filesystem::current_path() / "spool" / "net").string();
  EXPECT_NE(std::string::npos,
            console_.Screen().find("> spool\\net\nThe directory " + spool_net +
                                   " does not exist yet; it must be made before quoribbs runs.\n"
                                   "Incoming Files directory"))
      << console_.Screen();
  EXPECT_EQ(std::string::npos, console_.Screen().find("/in does not exist")) << "said only of the missing one";
  EXPECT_NE(std::string::npos, ReadHostFile("ibbs.cfg").find("\r\nspool\\net\r\n")) << "written as typed";

  // The binkley-style outbound in its marked form: the directory is what
  // must exist.
  ClearHostDirectory();
  console_.Forget();
  MakeHostDirectory("in");
  Answer({"QUOR002", "1:2000/20", "QUOR001", "1:300/300", "h", "BSO:" + HostPath("outbound"), HostPath("in"),
          "Baltimore", "md", "y", "y"});
  EXPECT_EQ(ExitStatus::kDone, RunCommand({"SETUP"}));
  // The notice names the path without its BSO: mark.
  EXPECT_NE(std::string::npos, console_.Screen().find("\nThe directory " + HostPath("outbound") +
                                                      " does not exist yet; it must be made before quoribbs runs.\n"))
      << console_.Screen();
}

TEST_F(NodeSetupTest, StopsWithoutWritingWhenTheAnswersRunOut) {
  WriteHostFile("ibbs.cfg", kOldConfig);
  // Three answers only, so the question for the hub's address finds no more input. The run must
  // end as an error, with the old configuration untouched.
  Answer({"QUOR002", "1:2000/20", "QUOR001"});
  EXPECT_EQ(ExitStatus::kErrorTrap, RunCommand({"SETUP"}));
  EXPECT_EQ(kOldConfig, ReadHostFile("ibbs.cfg"));
  // The entry shows LOC 0 and N/A for both node and file, as the dialog was still asking and had
  // no file open. The time is that of the test's fixed clock.
  EXPECT_EQ(std::string(74, '-') +
                "\r\n03-15-1997 14:02:33 Input past end of file LOC:  0\r\n"
                "          Node ID: N/A File Accessed: N/A\r\n",
            ReadHostFile("quoribbs.log"));
}

TEST_F(NodeSetupTest, CompletesWhenTheWorkingDirectoryExists) {
  MakeHostDirectory("IBBS");
  AnswerOrdinaryNode("h", "y");
  EXPECT_EQ(ExitStatus::kDone, RunCommand({"SETUP"}));
  // The directory exists as IBBS in capitals. SETUP accepts it as the working directory and does
  // not make a second one in small letters.
  EXPECT_EQ((std::vector<std::string>{"IBBS/", "ftn/", "ftn/inbound/", "ftn/netmail/", "ibbs.cfg"}), ListHostFiles());
}

// The dialog has no location code of its own; the entry still names the
// file that could not be written.
TEST_F(NodeSetupTest, LogsAFailedWriteWithoutALocation) {
  // A directory under the configuration's own name makes the write fail without relying on file
  // permissions, which would not stop a privileged user.
  MakeHostDirectory("ibbs.cfg");
  AnswerOrdinaryNode("h", "y");
  EXPECT_EQ(ExitStatus::kErrorTrap, RunCommand({"SETUP"}));
  EXPECT_NE(std::string::npos, ReadHostFile("quoribbs.log")
                                   .find("Path/File access error LOC:  0\r\n"
                                         "          Node ID: N/A File Accessed: " + HostPath("ibbs.cfg") + "\r\n"));
}

}  // namespace
}  // namespace quoribbs
