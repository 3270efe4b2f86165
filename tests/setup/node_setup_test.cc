#include "setup/node_setup.h"

#include <gtest/gtest.h>

#include "common/screen.h"
#include "support/command_test.h"

namespace quoribbs {
namespace {

using testing::CrLfLines;

const std::string kOldConfig = CrLfLines({"QUOR009", "1:1/1", "QUOR001", "1:100/1", "AHOLD", "n", "i", "X Y", "Y"});

class NodeSetupTest : public testing::CommandTest {
 protected:
  void Answer(const std::vector<std::string>& answers) {
    for (const std::string& answer : answers) console_.Answer(answer);
  }
  // The answers of an ordinary node, with the hold-or-crash and the
  // kill-file-sent answers given.
  void AnswerOrdinaryNode(const std::string& flavour, const std::string& kfs) {
    Answer({"QUOR002", "1:2000/20", "QUOR001", "1:300/300", flavour, "/var/spool/ftn/netmail", "/var/spool/ftn/inbound",
            "baltimore", "md", kfs, "y"});
  }
  std::size_t TimesShown(const std::string& text) const {
    std::size_t count = 0;
    for (std::size_t at = console_.Screen().find(text); at != std::string::npos;
         at = console_.Screen().find(text, at + 1)) {
      ++count;
    }
    return count;
  }
};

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
          "Mailer's net directory ( ex. c:\\fd\\net )........> /var/spool/ftn/netmail\n"
          "Incoming Files directory ( ex. c:\\fd\\files )....> /var/spool/ftn/inbound\n"
          "Your City  ( ex. Baltimore )....................> baltimore\n"
          "Your State Abbreviation ( ex. MD )..............> md\n"
          "Does your mailer support the Kill-File-Sent flag.\n"
          "If unsure, choose Y, but read the INTERBBS.DOC!.....(Y/n) n\n"
          "\n"
          "{14/0}Is the above information correct? (Y)es, (N)o > y\n",
      console_.Transcript());
  EXPECT_EQ(CrLfLines({"QUOR002", "1:2000/20", "QUOR001", "1:300/300", "ACRASH", "/var/spool/ftn/netmail",
                       "/var/spool/ftn/inbound", "Baltimore MD", "N"}),
            ReadHostFile("ibbs.cfg"));
  EXPECT_EQ((std::vector<std::string>{"ibbs.cfg", "ibbs/"}), ListHostFiles());
}

TEST_F(NodeSetupTest, AsksTheCoordinatorForNoHub) {
  Answer({"QUOR001", "1:100/1", "net", "in", "NEW YORK", "ny", "", "Y"});
  EXPECT_EQ(ExitStatus::kDone, RunCommand({"SETUP"}));
  EXPECT_EQ(0u, TimesShown("Hub's"));
  EXPECT_EQ(0u, TimesShown("(H)old or (C)rash"));
  EXPECT_EQ(CrLfLines({"QUOR001", "1:100/1", "000", "1:100/1", "AHOLD", "net", "in", "New York NY", "Y"}),
            ReadHostFile("ibbs.cfg"));
}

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
    console_.Forget();
    Answer({"QUOR002", "1:2000/20", "QUOR001", "1:300/300"});
    Answer(c.flavours);
    Answer({"net", "in", "Baltimore", "MD", c.kfs, "y"});
    EXPECT_EQ(ExitStatus::kDone, RunCommand({"SETUP"}));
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
  EXPECT_NE(std::string::npos, console_.Screen().find("> \"Baltimore, Inner Harbor\"\n\nRedo from start\nYour City"));
  EXPECT_EQ(CrLfLines({"QUOR002", "1:2000/20", "QUOR001", "1:300/300", "AHOLD", "net", "in", "Baltimore MD", "N"}),
            ReadHostFile("ibbs.cfg"));
}

TEST_F(NodeSetupTest, KeepsTheOldConfigurationUnlessConfirmed) {
  for (const char* confirmation : {"yes", "n", ""}) {
    SCOPED_TRACE(confirmation);
    ClearHostDirectory();
    WriteHostFile("ibbs.cfg", kOldConfig);
    Answer({"QUOR002", "1:2000/20", "QUOR001", "1:300/300", "h", "net", "in", "Baltimore", "MD", "y", confirmation});
    EXPECT_EQ(ExitStatus::kDone, RunCommand({"SETUP"}));
    EXPECT_EQ(kOldConfig, ReadHostFile("ibbs.cfg"));
    EXPECT_EQ((std::vector<std::string>{"ibbs.cfg"}), ListHostFiles()) << "no working directory either";
  }
}

TEST_F(NodeSetupTest, StopsWithoutWritingWhenTheAnswersRunOut) {
  WriteHostFile("ibbs.cfg", kOldConfig);
  Answer({"QUOR002", "1:2000/20", "QUOR001"});
  EXPECT_EQ(ExitStatus::kErrorTrap, RunCommand({"SETUP"}));
  EXPECT_EQ(kOldConfig, ReadHostFile("ibbs.cfg"));
  EXPECT_EQ(std::string(74, '-') +
                "\r\n03-15-1997 14:02:33 Input past end of file LOC:  0\r\n"
                "          Node ID: N/A File Accessed: N/A\r\n",
            ReadHostFile("quoribbs.log"));
}

TEST_F(NodeSetupTest, CompletesWhenTheWorkingDirectoryExists) {
  MakeHostDirectory("IBBS");
  AnswerOrdinaryNode("h", "y");
  EXPECT_EQ(ExitStatus::kDone, RunCommand({"SETUP"}));
  EXPECT_EQ((std::vector<std::string>{"IBBS/", "ibbs.cfg"}), ListHostFiles());
}

// The dialog has no location code of its own; the entry still names the
// file that could not be written.
TEST_F(NodeSetupTest, LogsAFailedWriteWithoutALocation) {
  MakeHostDirectory("ibbs.cfg");
  AnswerOrdinaryNode("h", "y");
  EXPECT_EQ(ExitStatus::kErrorTrap, RunCommand({"SETUP"}));
  EXPECT_NE(std::string::npos, ReadHostFile("quoribbs.log")
                                   .find("Path/File access error LOC:  0\r\n"
                                         "          Node ID: N/A File Accessed: " + HostPath("ibbs.cfg") + "\r\n"));
}

}  // namespace
}  // namespace quoribbs
