/*
 * Checks how a hub gathers the winners of the past month into qibbshof.005. ConfigureHub sets the
 * clock and the files for a run in April with Hal's 75 as March's best; the tests add the
 * downlinks' qibbshof files, run OUTBOUND and read the result. Two things decide it: the day of
 * the month, and whether the date in qqibbs.lst still lies in March, which makes the run close
 * that month first. A test that needs a month already closed overwrites qqibbs.lst after
 * ConfigureHub.
 */
#include "outbound/hall_of_fame.h"

#include <gtest/gtest.h>

#include "outbound/outbound_test.h"

namespace quoribbs {
namespace {

using testing::CrLfLines;

const std::string kEve = "\"Eve\",20,\"Eleven\",\"Here MD\"\r\n";
const std::string kTom = "\"Tom\",40,\"Twelve\",\"There MD\"\r\n";

class HallOfFameTest : public testing::OutboundTest {
 protected:
  // Hub 005 with downlinks 011 and 012, on the first run of April: its
  // March best is Hal with 75.
  void ConfigureHub(const std::string& date) {
    clock_.date = date;
    WriteHostFile("ibbs.cfg", CrLfLines({"QUOR005", "1:500/5", "QUOR001", "1:100/1", "AHOLD", HostPath("netmail"),
                                         HostPath("inbound"), "Towson MD", "Y"}));
    WriteHostFile("qquor.cfg", "\"The Hub\",1,2,3,4,\"10\",\"5\"\r\n");
    WriteHostFile("ibbshub.cfg", "\"011\",\"1:500/11\",\"Eleven\",\"AHOLD\"\r\n\"012\",\"1:500/12\",\"Twelve\",\"ACRASH\"\r\n");
    // A run in April finds March here and closes it, which makes Hal, the one player in the score
    // file, the winner.
    WriteHostFile("qqibbs.lst", "\"03-01-1997\"\r\n");
    WriteGameScores("0,0,\"\"", "0,0,\"\"", {"\"Hal\",75,0,0,\"\""});
    MakeHostDirectory("netmail");
    MakeHostDirectory("inbound");
    MakeHostDirectory("ibbs");
  }
};

TEST_F(HallOfFameTest, ReportsLastMonthsWinnerOnTheFirstTwoDays) {
  struct Case {
    const char* date;
    std::string want;  // qibbshof.005 afterwards; empty: none
  };
  const Case kCases[] = {
      {"04-01-1997", "\"Hal\",75,\"The Hub\",\"Towson MD\"\r\n" + kEve + kTom},
      {"04-02-1997", "\"Hal\",75,\"The Hub\",\"Towson MD\"\r\n" + kEve + kTom},
      {"04-03-1997", kEve + kTom},  // too late for its own winner, in time for the downlinks'
      {"04-04-1997", ""},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.date);
    ClearHostDirectory();
    ConfigureHub(c.date);
    // Last month's file must go even when nothing new replaces it, as on day 4.
    WriteHostFile("qibbshof.005", "\"Stale\",1,\"The Hub\",\"Towson MD\"\r\n");  // from last month
    WriteHostFile("IBBS/quor.011", "\"10\"\r\n\"5\"\r\n\"March\",9,\"Eleven\",\"Here MD\"\r\n");
    WriteHostFile("inbound/qibbshof.011", kEve);
    WriteHostFile("inbound/qibbshof.012", kTom);
    EXPECT_EQ(ExitStatus::kDone, RunCommand({"OUTBOUND"}));
    EXPECT_EQ(!c.want.empty(), HostFileExists("qibbshof.005"));
    if (!c.want.empty()) {
      EXPECT_EQ(c.want, ReadHostFile("qibbshof.005"));
    }
    // Closing the month writes lasthigh.net, and it must be gone after the run even on the days
    // when the hub's own winner comes too late.
    EXPECT_FALSE(HostFileExists("lasthigh.net"));
    EXPECT_FALSE(HostFileExists("IBBS/quor.011")) << "the new month starts without March's scores";
    EXPECT_FALSE(HostFileExists("inbound/qibbshof.011"));
    EXPECT_FALSE(HostFileExists("inbound/qibbshof.012")) << "taken, or discarded as too late";
  }
}

TEST_F(HallOfFameTest, ReportsAMonthWithoutScoresAsAnEmptyWinner) {
  ConfigureHub("04-01-1997");
  // Replaces ConfigureHub's score file. With no score above 0, March closes with an empty name and
  // 0, and that record is still reported.
  WriteGameScores("0,0,\"\"", "0,0,\"\"", {"\"Hal\",0,0,0,\"\""});
  EXPECT_EQ(ExitStatus::kDone, RunCommand({"OUTBOUND"}));
  EXPECT_EQ("\"\",0,\"The Hub\",\"Towson MD\"\r\n", ReadHostFile("qibbshof.005"));
}

TEST_F(HallOfFameTest, GathersLateWinnersButKeepsTheStoredScoresWithinTheMonth) {
  ConfigureHub("04-02-1997");
  WriteHostFile("qqibbs.lst", "\"04-01-1997\"\r\n");  // the month closed yesterday
  // As April is already noted, this file belongs to the present month and Tom is added to it. In a
  // run that closes the month the same file would be dropped as stale.
  WriteHostFile("qibbshof.005", "\"Hal\",75,\"The Hub\",\"Towson MD\"\r\n");
  WriteHostFile("IBBS/quor.011", "\"10\"\r\n\"5\"\r\n\"April\",9,\"Eleven\",\"Here MD\"\r\n");
  WriteHostFile("inbound/qibbshof.012", kTom);
  EXPECT_EQ(ExitStatus::kDone, RunCommand({"OUTBOUND"}));
  EXPECT_EQ("\"Hal\",75,\"The Hub\",\"Towson MD\"\r\n" + kTom, ReadHostFile("qibbshof.005"));
  EXPECT_TRUE(HostFileExists("IBBS/quor.011"));
  EXPECT_TRUE(HostFileExists("netmail/3.msg")) << "the scores and, on day 2, the Hall of Fame data";
}

TEST_F(HallOfFameTest, DiscardsADownlinksFileThatComesAfterDayThree) {
  ConfigureHub("04-10-1997");
  // No month is closed here, so it is the day alone that gets Eve's file deleted.
  WriteHostFile("qqibbs.lst", "\"04-01-1997\"\r\n");
  WriteHostFile("inbound/qibbshof.011", kEve);
  EXPECT_EQ(ExitStatus::kDone, RunCommand({"OUTBOUND"}));
  EXPECT_FALSE(HostFileExists("inbound/qibbshof.011"));
  EXPECT_FALSE(HostFileExists("qibbshof.005"));
}

}  // namespace
}  // namespace quoribbs
