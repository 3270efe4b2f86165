/*
 * Checks how a node turns the game's score file qqibbs.sco into its own QUOR file, and how the
 * first run of a new month closes the old one. Closing goes through three files: the month's best
 * is put into qqibbs.sco and lasthigh.net, the players are cut from qqibbs.sco, and the day is
 * noted in qqibbs.lst. Two tests call RollOverMonth by itself to see these files; the others run
 * OUTBOUND. Whether a month is closed depends on qqibbs.lst, so the tests that report players date
 * it in March.
 */
#include "outbound/score_collection.h"

#include <gtest/gtest.h>

#include "outbound/outbound_test.h"

namespace quoribbs {
namespace {

class ScoreCollectionTest : public testing::OutboundTest {};

TEST_F(ScoreCollectionTest, ClosesTheMonthOnItsFirstRun) {
  struct Case {
    std::vector<std::string> players;
    std::string month_best;  // the summaries before the roll-over, fields 3 to 5
    std::string all_time;
    std::string want_month;  // the "Last Month" and "All Time" records after it, fields 3 and 5
    std::string want_all_time;
    const char* why;
  };
  // In the first case Bob's 75 beats 40 and 12 and replaces the 90 of the month before, while 100
  // stays the all-time best. That best is measured against both months: in the last case the old
  // 120 passes 100 and moves up to All Time, although the new month's best is 5. A score must be
  // greater to win, so a tie leaves the earlier player or holder in place.
  const Case kCases[] = {
      {{"\"Ann\",40,1,2,\"x\"", "\"Bob\",75,0,0,\"\"", "\"Cy\",12,3,4,\"y\""},
       "90,0,\"Old\"", "100,0,\"Ever\"", "75,0,\"Bob\"", "100,0,\"Ever\"", "the best player wins the month"},
      {{"\"Ann\",150,1,2,\"x\""}, "90,0,\"Old\"", "100,0,\"Ever\"", "150,0,\"Ann\"", "150,0,\"Ann\"",
       "a month's best above the all-time best takes both"},
      {{"\"Ann\",0,1,2,\"x\"", "\"Bob\",-3,0,0,\"\""}, "90,0,\"Old\"", "100,0,\"Ever\"", "0,0,\"\"",
       "100,0,\"Ever\"", "nobody above 0"},
      {{"\"Ann\",50,1,2,\"x\"", "\"Bob\",50,0,0,\"\""}, "0,0,\"\"", "10,0,\"Ever\"", "50,0,\"Ann\"", "50,0,\"Ann\"",
       "of equal scores the earlier record wins"},
      {{"\"Ann\",100,1,2,\"x\""}, "0,0,\"\"", "100,0,\"Ever\"", "100,0,\"Ann\"", "100,0,\"Ever\"",
       "the all-time holder keeps the title against an equal score"},
      {{"\"Ann\",5,1,2,\"x\""}, "120,0,\"Old\"", "100,0,\"Ever\"", "5,0,\"Ann\"", "120,0,\"Old\"",
       "last month's best above the all-time best becomes the all-time best"},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.why);
    ClearHostDirectory();
    Configure();
    WriteGameScores(c.month_best, c.all_time, c.players);
    WriteHostFile("qqibbs.lst", "\"02-27-1997\"\r\n");
    // RollOverMonth is called without the command around it, so the paths it needs are set by
    // hand. This way the three files can be read before later steps of the command touch them.
    Globals g = NewGlobals();
    g.ScoreListPath = HostPath("qqibbs.lst");
    g.GameScorePath = HostPath("qqibbs.sco");
    g.LastHighPath = HostPath("lasthigh.net");
    RollOverMonth(g);
    const std::string month_line = "\"Last Month\",0," + c.want_month + "\r\n";
    EXPECT_EQ(month_line + "\"All Time\",0," + c.want_all_time + "\r\n", ReadHostFile("qqibbs.sco"));
    EXPECT_EQ(month_line, ReadHostFile("lasthigh.net"));
    EXPECT_EQ("\"03-15-1997\"\r\n", ReadHostFile("qqibbs.lst"));
    // The date is noted by now, so this run does not close the month again, and with the players
    // cut from the file it has no score to report.
    EXPECT_EQ(ExitStatus::kDone, RunCommand({"OUTBOUND"}));
    EXPECT_FALSE(HostFileExists("QUOR1.002")) << "the new month has no players yet";
  }
}

// A run can fail after the score file was cut to the new summaries and
// before the date was noted. The run after it must see that the month is
// closed, keep its best, and only note the date.
TEST_F(ScoreCollectionTest, ClosesAMonthOnceWhenARunFailedBeforeNotingTheDate) {
  const std::string bob = "\"Last Month\",0,75,0,\"Bob\"\r\n";
  struct Case {
    std::string last_high;  // empty: none
    std::vector<std::string> players;
    std::string want_month;  // the "Last Month" record after the run
    const char* why;
  };
  // The month counts as closed when the score file has no players and lasthigh.net holds the same
  // record as Last Month, here Bob's 75. The other cases miss one part of this and close the
  // month: with no lasthigh.net, or with Cy's 60 in it, the result is an empty month, and with Ann
  // in the score file her 40 wins.
  const Case kCases[] = {
      {bob, {}, bob, "the failed run's close stands"},
      {"", {}, "\"Last Month\",0,0,0,\"\"\r\n", "without lasthigh.net nobody played: an empty month"},
      {bob, {"\"Ann\",40,1,2,\"x\""}, "\"Last Month\",0,40,0,\"Ann\"\r\n",
       "with players in the file the month was not closed yet"},
      {"\"Last Month\",0,60,0,\"Cy\"\r\n", {}, "\"Last Month\",0,0,0,\"\"\r\n",
       "a lasthigh.net of another month's best is no sign"},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.why);
    ClearHostDirectory();
    Configure();
    WriteGameScores("75,0,\"Bob\"", "100,0,\"Ever\"", c.players);
    WriteHostFile("qqibbs.lst", "\"02-27-1997\"\r\n");
    if (!c.last_high.empty()) WriteHostFile("lasthigh.net", c.last_high);
    Globals g = NewGlobals();
    g.ScoreListPath = HostPath("qqibbs.lst");
    g.GameScorePath = HostPath("qqibbs.sco");
    g.LastHighPath = HostPath("lasthigh.net");
    RollOverMonth(g);
    EXPECT_EQ(c.want_month + "\"All Time\",0,100,0,\"Ever\"\r\n", ReadHostFile("qqibbs.sco"));
    EXPECT_EQ(c.want_month, ReadHostFile("lasthigh.net"));
    EXPECT_EQ("\"03-15-1997\"\r\n", ReadHostFile("qqibbs.lst"));
  }
}

TEST_F(ScoreCollectionTest, ClosesNoMonthOtherwise) {
  struct Case {
    std::string date_file;  // empty: none
    bool game_scores;
    std::string want_date_file;
    const char* why;
  };
  // The months alone are compared: 03 of 1990 equals 03 of the clock's 03-15-1997, so nothing is
  // closed and the old date stays. In the last case the month has changed, but without a score
  // file the date must stay too; were it moved to March, the next run would not see that February
  // is still open.
  const Case kCases[] = {
      {"\"03-01-1990\"\r\n", true, "\"03-01-1990\"\r\n", "the same month of another year"},
      {"\"03-01-1997\"\r\n", true, "\"03-01-1997\"\r\n", "the same month"},
      {"", true, "\"03-15-1997\"\r\n", "no date file: the count starts today"},
      {"\"02-27-1997\"\r\n", false, "\"02-27-1997\"\r\n", "no game score file: the next run that has one closes it"},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.why);
    ClearHostDirectory();
    Configure();
    if (c.game_scores) WriteGameScores("0,0,\"\"", "0,0,\"\"", {"\"Ann\",40,1,2,\"x\""});
    if (!c.date_file.empty()) WriteHostFile("qqibbs.lst", c.date_file);
    // Read before the run, so that one comparison serves the cases with and without the file.
    const std::string game_scores = ReadHostFile("qqibbs.sco");
    EXPECT_EQ(ExitStatus::kDone, RunCommand({"OUTBOUND"}));
    EXPECT_EQ(game_scores, ReadHostFile("qqibbs.sco"));
    EXPECT_FALSE(HostFileExists("lasthigh.net"));
    EXPECT_EQ(c.want_date_file, ReadHostFile("qqibbs.lst"));
  }
}

TEST_F(ScoreCollectionTest, NamesTheRollOverDateFileWhenItCannotBeMade) {
  Configure();
  // A directory in the file's place makes the access fail. The node in the log is N/A, as no
  // downlink's file is being read.
  MakeHostDirectory("qqibbs.lst");
  EXPECT_EQ(ExitStatus::kErrorTrap, RunCommand({"OUTBOUND"}));
  EXPECT_NE(std::string::npos, ReadHostFile("quoribbs.log")
                                   .find("Path/File access error LOC:  23\r\n          Node ID: N/A File Accessed: " +
                                         HostPath("qqibbs.lst") + "\r\n"));
}

TEST_F(ScoreCollectionTest, ReportsThePlayersAboveZero) {
  Configure();
  WriteHostFile("qqibbs.lst", "\"03-01-1997\"\r\n");
  // Bob's 0 and Cy's -3 are dropped. "Di, Jr." has a comma inside the quotes and must stay one
  // field, and 2147483647 is the largest signed 32-bit number. The last three fields of the game's
  // lines are not passed on; the system's name and town take their place.
  WriteGameScores("0,0,\"\"", "0,0,\"\"",
                  {"\"Ann Lee\",5,1,2,\"x\"", "\"Bob\",0,0,0,\"\"", "\"Cy\",-3,0,0,\"\"", "\"Di, Jr.\",2147483647,9,9,\"z\""});
  EXPECT_EQ(ExitStatus::kDone, RunCommand({"OUTBOUND"}));
  EXPECT_EQ(
      "\"10\"\r\n"
      "\"5\"\r\n"
      "\"Ann Lee\",5,\"The Castle\",\"Baltimore MD\"\r\n"
      "\"Di, Jr.\",2147483647,\"The Castle\",\"Baltimore MD\"\r\n",
      ReadHostFile("QUOR1.002"));
}

TEST_F(ScoreCollectionTest, StartsTheScoreFileAfreshOverAnUnsentOne) {
  struct Case {
    const char* kfs;
    bool game_scores;
    std::vector<std::string> players;
    std::string want;  // the file of this run's name afterwards; empty: none
  };
  const std::string leftover = "\"10\"\r\n\"5\"\r\n\"Old\",1,\"The Castle\",\"Baltimore MD\"\r\n";
  const std::string fresh = "\"10\"\r\n\"5\"\r\n\"Ann\",7,\"The Castle\",\"Baltimore MD\"\r\n";
  // The cases with Y and N expect the same, so the last field of ibbs.cfg has no say in this.
  // Without a player above 0 the leftover is removed and nothing takes its place.
  const Case kCases[] = {
      {"Y", true, {"\"Ann\",7,0,0,\"\""}, fresh},
      {"N", true, {"\"Ann\",7,0,0,\"\""}, fresh},
      {"Y", true, {"\"Ann\",0,0,0,\"\""}, ""},
      {"Y", false, {}, ""},  // no scores to report now: nothing of 99 runs ago is sent again
      {"N", false, {}, ""},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(std::string(c.kfs) + (c.game_scores ? " with game scores" : " without game scores"));
    ClearHostDirectory();
    Configure(c.kfs);
    WriteHostFile("qqibbs.lst", "\"03-01-1997\"\r\n");
    // The record holds 6, so this run is number 7 and its file is QUOR7.002, the name of the
    // leftover. A run that added to that file would send Old together with Ann.
    WriteHostFile("lstibbs.dat", RunRecordBytes(1, 6));
    WriteHostFile("QUOR7.002", leftover);
    if (c.game_scores) WriteGameScores("0,0,\"\"", "0,0,\"\"", c.players);
    EXPECT_EQ(ExitStatus::kDone, RunCommand({"OUTBOUND"}));
    EXPECT_EQ(!c.want.empty(), HostFileExists("QUOR7.002"));
    if (!c.want.empty()) {
      EXPECT_EQ(c.want, ReadHostFile("QUOR7.002"));
    }
  }
}

TEST_F(ScoreCollectionTest, StopsOnAGameScoreFileThatEndsEarly) {
  struct Case {
    std::string game_scores;
    bool roll_over;
    std::string log_line;
  };
  // In a month that goes on, the LOC number is 9 wherever the file stops. At a roll-over it is 3
  // when the second summary is lacking and 4 when a player's line is short, here Ann's with three
  // of five fields. The score 99999999999 is above 2147483647 and must give an overflow, not some
  // smaller number.
  const Case kCases[] = {
      {"", false, "Input past end of file LOC:  9"},
      {"\"Last Month\",0,0,0,\"\"\r\n", false, "Input past end of file LOC:  9"},
      {"\"Last Month\",0,0,0,\"\"\r\n\"All Time\",0,0,0,\"\"\r\n\"Ann\",5,1\r\n", false,
       "Input past end of file LOC:  9"},
      {"\"Last Month\",0,0,0,\"\"\r\n", true, "Input past end of file LOC:  3"},
      {"\"Last Month\",0,0,0,\"\"\r\n\"All Time\",0,0,0,\"\"\r\n\"Ann\",5,1\r\n", true,
       "Input past end of file LOC:  4"},
      {"\"Last Month\",0,0,0,\"\"\r\n\"All Time\",0,0,0,\"\"\r\n\"Ann\",99999999999,1,2,\"\"\r\n", false,
       "Overflow LOC:  9"},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.log_line + (c.roll_over ? " at a roll-over" : ""));
    ClearHostDirectory();
    Configure();
    WriteHostFile("qqibbs.sco", c.game_scores);
    // February makes the run close the month first; March lets it go straight to the report.
    WriteHostFile("qqibbs.lst", c.roll_over ? "\"02-01-1997\"\r\n" : "\"03-01-1997\"\r\n");
    EXPECT_EQ(ExitStatus::kErrorTrap, RunCommand({"OUTBOUND"}));
    EXPECT_NE(std::string::npos, ReadHostFile("quoribbs.log")
                                     .find(c.log_line + "\r\n          Node ID: N/A File Accessed: " +
                                           HostPath("qqibbs.sco") + "\r\n"))
        << ReadHostFile("quoribbs.log");
    // At a roll-over this means that the file is read to its end before it is rewritten. Cut
    // first, it would lose the players of a month whose best was not yet known.
    EXPECT_EQ(c.game_scores, ReadHostFile("qqibbs.sco")) << "the game's file is left as it was";
    EXPECT_FALSE(HostFileExists("QUOR1.002"));
    EXPECT_FALSE(HostFileExists("lasthigh.net"));
  }
}

}  // namespace
}  // namespace quoribbs
