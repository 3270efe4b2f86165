/*
 * Checks the parts of CHECK's screen that say who has reported and how old the league files are.
 * Each test writes a record, ibbs/reports.dat, with dates chosen against the fixed clock, runs
 * CHECK, and compares the text that Section cuts from the screen. Notices about silence or age
 * leave the exit status at kDone.
 */
#include "shell/check_reports.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "inbound/inbound_test.h"

namespace quoribbs {
namespace {

class WhoHasReportedTest : public testing::InboundTest {
 protected:
  // The sections of CHECK's screen from the line that begins with the
  // heading up to the log's.
  std::string Section(const std::string& heading) const {
    // Without the heading or the log's line the whole screen is returned, so the failed comparison
    // shows what CHECK did print.
    const std::string& screen = console_.Screen();
    const std::size_t start = screen.find("\n" + heading);
    const std::size_t end = screen.find("\nThe end of the log");
    if (start == std::string::npos || end == std::string::npos) return screen;
    // The start moves past the newline before the heading while the length is not shortened, so
    // the piece ends with the newline before the log's heading.
    return screen.substr(start + 1, end - start);
  }
};

// Two plays-per-day lines followed by two players. Flo counts although her number is 0, hence "2
// players reported".
const std::string kPlayers = "\"10\"\r\n\"5\"\r\n\"Eve\",3,\"Five\",\"Far\"\r\n\"Flo\",0,\"Five\",\"Far\"\r\n";

// The clock says 03-15-1997. Each downlink stands for one way a hub's
// sysop finds a system gone quiet; none of them is a problem of the hub.
TEST_F(WhoHasReportedTest, AHubSeesWhichDownlinkReportedAndWhichWentQuiet) {
  Configure("QUOR004");
  WriteHostFile("ibbshub.cfg",
                "\"005\",\"1:300/5\",\"Five\",\"AHOLD\"\r\n"
                "\"006\",\"1:300/6\",\"Six\x1b[2J\",\"AHOLD\"\r\n"
                "\"007\",\"1:300/7\",\"Seven\",\"AHOLD\"\r\n"
                "\"008\",\"1:300/8\",\"Eight\",\"AHOLD\"\r\n");
  WriteHostFile("ibbs/quor.005", kPlayers);
  // A file with its two heading lines and no player reads as "0 players reported", whereas a
  // missing file, as for 007, reads as "no players this month".
  WriteHostFile("ibbs/quor.006", "\"10\"\r\n\"5\"\r\n");
  // Each record holds a kind, a node code, a run number and a date. Silence is counted from the
  // newest record of a downlink: 007 has 02-27 and 02-02, and from 02-27 to 03-15 is 1 + 15 = 16
  // days. Downlink 008 has no record at all, so no day count is shown for it.
  WriteHostFile("ibbs/reports.dat",
                "\"scores\",\"005\",7,\"03-15-1997\"\r\n"
                "\"winners\",\"005\",0,\"03-02-1997\"\r\n"
                "\"scores\",\"006\",12,\"03-10-1997\"\r\n"
                "\"scores\",\"007\",3,\"02-27-1997\"\r\n"
                "\"winners\",\"007\",0,\"02-02-1997\"\r\n"
                "\"league\",\"\",0,\"03-11-1997\"\r\n"
                "\"hall of fame\",\"\",0,\"03-04-1997\"\r\n");
  EXPECT_EQ(ExitStatus::kDone, RunCommand({"CHECK"}));
  EXPECT_EQ("Who has reported\n"
            "  Downlink 005 \"Five\", address 1:300/5: score file of run 7 taken 03-15-1997, this month's; "
            "2 players reported; Hall of Fame entries of this month taken 03-02-1997; 0 days since anything came\n"
            "  Downlink 006 \"Six [2J\", address 1:300/6: score file of run 12 taken 03-10-1997, this month's; "
            "0 players reported; no Hall of Fame entries this month; 5 days since anything came\n"
            "  NOTICE: downlink 006 \"Six [2J\": nothing came for 5 days\n"
            "  Downlink 007 \"Seven\", address 1:300/7: score file of run 3 taken 02-27-1997, a past month's; "
            "no players this month; no Hall of Fame entries this month; 16 days since anything came\n"
            "  NOTICE: downlink 007 \"Seven\": nothing came for 16 days\n"
            "  NOTICE: downlink 007 \"Seven\": its newest players are of a past month, taken 02-27-1997\n"
            "  Downlink 008 \"Eight\", address 1:300/8: no score file taken; no players this month; "
            "no Hall of Fame entries this month\n"
            "  NOTICE: downlink 008 \"Eight\": nothing has been taken from it yet\n"
            "League files " + HostPath("ibbs/reports.dat") + "\n"
            "  league score file: taken 03-11-1997, 4 days ago\n"
            "  NOTICE: the newest league score file is 4 days old\n"
            "  Hall of Fame: taken 03-04-1997, 11 days ago\n",
            Section("Who has reported"));
}

// Every node says when its league files came; the coordinator makes its
// own, and a node without a working directory keeps no record.
TEST_F(WhoHasReportedTest, EveryNodeSaysWhenItsLeagueFilesCame) {
  struct Case {
    const char* game_id;
    const char* reports;  // ibbs/reports.dat; nullptr: no working directory
    std::string shown;
  };
  // Ages run over the ends of months: from 01-31 it is 28 + 15 = 43 days. A league file 3 days old
  // brings no notice, while the test above expects one at 4 days; the Hall of Fame brings none
  // even at 39. The record that is cut short counts as none taken.
  const Case kCases[] = {
      {"QUOR002", "", "  league score file: none taken yet\n  Hall of Fame: none taken yet\n"},
      {"QUOR002", "\"league\",\"\",0,\"03-12-1997\"\r\n\"hall of fame\",\"\",0,\"02-04-1997\"\r\n",
       "  league score file: taken 03-12-1997, 3 days ago\n  Hall of Fame: taken 02-04-1997, 39 days ago\n"},
      // Damaged by hand: what can be read is shown.
      {"QUOR002", "\"league\",\"\",0,\"01-31-1997\"\r\n\"hall of fame\",\"\"",
       "  league score file: taken 01-31-1997, 43 days ago\n  NOTICE: the newest league score file is 43 days old\n"
       "  Hall of Fame: none taken yet\n"},
      {"QUOR001", "\"league\",\"\",5,\"03-15-1997\"\r\n",
       "  league score file: made by run 5 on 03-15-1997, 0 days ago\n  Hall of Fame: none made yet\n"},
      {"QUOR002", nullptr, "  not kept: the node has no working directory\n"},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(std::string(c.game_id) + " " + (c.reports ? c.reports : "without ibbs"));
    ClearHostDirectory();
    console_.Forget();
    Configure(c.game_id);
    // Three states are set up here: nullptr removes the working directory, an empty string leaves
    // it without a reports.dat, and any other text becomes that file.
    if (c.reports == nullptr) {
      std::filesystem::remove(HostPath("ibbs"));
    } else if (*c.reports != '\0') {
      WriteHostFile("ibbs/reports.dat", c.reports);
    }
    EXPECT_EQ(ExitStatus::kDone, RunCommand({"CHECK"}));
    EXPECT_EQ("League files " + HostPath("ibbs/reports.dat") + "\n" + c.shown, Section("League files"));
    EXPECT_EQ(std::string::npos, console_.Screen().find("Who has reported")) << "no downlinks";
  }
}

}  // namespace
}  // namespace quoribbs
