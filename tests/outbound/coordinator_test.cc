/*
 * Checks how league scores are ranked and what a league coordinator's OUTBOUND run leaves on disk,
 * on the console and in the netmail directory. ParseScoreTable and RankScoreTable are first tried
 * on literal text, in that order, as the ranking works on the parsed table. The fixtures then
 * write configuration, score and winners files, run the whole command and compare the files it
 * made. Expected messages are built with StoredMessageBytes, so these tests check addresses,
 * subjects and numbering, not the byte layout. The Hall of Fame tests also set the clock, since
 * that work depends on the day of the month.
 */
#include "outbound/coordinator.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "mailer/stored_message.h"
#include "outbound/outbound_test.h"

namespace quoribbs {
namespace {

using testing::CrLfLines;

TEST(RankScoreTable, OrdersByScoreHighestFirstKeepingTiesAsRead) {
  struct Case {
    std::vector<int> scores;
    std::vector<std::string> want;  // the league score file's players, in the order ranked
  };
  // Equal scores keep the order read: p1 and p3, both with 1250, come before p2 with 980. The
  // smallest int is written as a subtraction because 2147483648 does not fit an int, so its
  // negative cannot be written as one int literal.
  const Case kCases[] = {
      {{1250, 980, 1250}, {"p1", "p3", "p2"}},
      {{999, 1000}, {"p2", "p1"}},  // numbers, not text
      {{0, 5, -7, 5}, {"p2", "p4"}},  // nobody at 0 or below
      {{-1, -3, -2}, {}},
      {{2147483647, -2147483647 - 1, 1}, {"p1", "p3"}},
      {{42}, {"p1"}},
      {{}, {}},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(::testing::PrintToString(c.scores));
    // Two quoted header lines come before the records.
    std::string text = "\"10\"\r\n\"5\"\r\n";
    for (std::size_t i = 0; i < c.scores.size(); ++i) {
      text += "\"p" + std::to_string(i + 1) + "\"," + std::to_string(c.scores[i]) + ",\"BBS\",\"Here\"\r\n";
    }
    ScoreTable table = ParseScoreTable(text);
    RankScoreTable(table);
    std::vector<std::string> names;
    for (const ScoreTable::Entry& entry : table.Entries) {
      const std::string_view line = table.Line(entry);
      // Each line begins with a quoted name, so the name runs from offset 1 to the next quote: in
      // "p1",1250 that quote is at 3, which leaves two characters.
      names.emplace_back(line.substr(1, line.find('"', 1) - 1));
    }
    EXPECT_EQ(c.want, names);
  }
}

TEST(ParseScoreTable, GivesEveryRecordItsQuotedRecordLine) {
  // Most records are their own line already; the others are written anew,
  // as the league score file has always had them.
  ScoreTable table = ParseScoreTable(
      "\"10\"\r\n\"5\"\r\n"
      "\"Ann\",7,\"The Castle\",\"Here\"\r\n"
      "Bob , 0012.4 ,\"The Castle\",Here\r\n"
      "\"Cy\",9,\"A\",\"B\"\n"
      "\"Di\"x,3,\"A\",\"B\"");
  RankScoreTable(table);
  std::string lines;
  for (const ScoreTable::Entry& entry : table.Entries) lines += table.Line(entry);
  EXPECT_EQ(
      "\"Bob\",12,\"The Castle\",\"Here\"\r\n"
      "\"Cy\",9,\"A\",\"B\"\r\n"
      "\"Ann\",7,\"The Castle\",\"Here\"\r\n"
      "\"Di\",3,\"A\",\"B\"\r\n",
      lines);
  // Guards the indexing below. Ranked by 12, 9, 7 and 3, the entries are Bob, Cy, Ann and Di, so
  // Ann is at 2 and Di at 3.
  ASSERT_EQ(4u, table.Entries.size());
  EXPECT_FALSE(table.Entries[2].InRewritten) << "Ann's line is the file's own bytes";
  // The header lines take 6 and 5 bytes with their CR LF, so the first record starts at offset 11
  // of the text that was parsed.
  EXPECT_EQ(11u, table.Entries[2].Start);
  EXPECT_TRUE(table.Entries[3].InRewritten);
}

class CoordinatorTest : public testing::OutboundTest {
 protected:
  // Without downlinks no ibbshub.cfg is written at all; the rest of the setup is the same.
  void ConfigureCoordinator(bool downlinks = true) {
    // 1:100/1 is the origin that ExpectedMessage puts in each message. Baltimore MD comes back as
    // the last field of the league lines for this board's own players, after The Castle from
    // qquor.cfg.
    WriteHostFile("ibbs.cfg", CrLfLines({"QUOR001", "1:100/1", "000", "1:100/1", "AHOLD", HostPath("netmail"),
                                         HostPath("inbound"), "Baltimore MD", "Y"}));
    WriteHostFile("qquor.cfg", "\"The Castle\",1,2,3,4,\"10\",\"5\"\r\n");
    // The same month as the fixture's clock, 15 March 1997. ConfigureDay writes this file again to
    // match its own date.
    WriteHostFile("qqibbs.lst", "\"03-01-1997\"\r\n");
    MakeHostDirectory("netmail");
    MakeHostDirectory("ibbs");
    if (downlinks) {
      // A downlink's number ends the names of its files: 002 gets QQ1002.DAT and QHOF002.DAT. The
      // comma inside "Five, Inc" must not split the field, or the flavour after it would be
      // misread.
      WriteHostFile("ibbshub.cfg",
                    "\"002\",\"1:200/2\",\"Two\",\"AHOLD\"\r\n\"003\",\"1:300/3\",\"Three\",\"ACRASH\"\r\n"
                    "\"005\",\"2:500/5\",\"Five, Inc\",\"ACRASH\"\r\n");
    }
  }
  std::string ExpectedMessage(const std::string& attached, std::int16_t zone, std::int16_t net, std::int16_t node,
                              const std::string& flavour) const {
    StoredMessage message;
    message.FromName = message.ToName = "Quorquest IBBS";
    message.Subject = HostPath(attached);
    message.OrigZone = 1, message.OrigNet = 100, message.OrigNode = 1;
    message.DestZone = zone, message.DestNet = net, message.DestNode = node;
    message.Flavour = flavour;
    // The literal's own terminator is lost on the way into std::string, so the NUL that the date
    // field needs is added by hand.
    return StoredMessageBytes(message, std::string("15 Mar 97  14:02:33") + '\0');
  }
};

// The ranking expected from the scores in the next test. Cy stands above Ann because the two are
// equal and Cy is read first; Di, with 0, is absent.
const std::string kRankedLeague =
    "\"Cy\",1250,\"The Castle\",\"Baltimore MD\"\r\n"
    "\"Ann\",1250,\"The Castle\",\"Baltimore MD\"\r\n"
    "\"Bob\",980,\"The Castle\",\"Baltimore MD\"\r\n";

TEST_F(CoordinatorTest, RanksTheLeagueAndSendsACopyToEveryDownlink) {
  ConfigureCoordinator();
  WriteGameScores("0,0,\"\"", "0,0,\"\"",
                  {"\"Cy\",1250,0,0,\"\"", "\"Bob\",980,0,0,\"\"", "\"Di\",0,0,0,\"\"", "\"Ann\",1250,0,0,\"\""});
  // The leftover must be replaced, not added to.
  WriteHostFile("ibbs/QQ1003.DAT", "\"Old\",5,\"Elsewhere\",\"There\"\r\n");  // unsent, from 99 runs ago
  EXPECT_EQ(ExitStatus::kDone, RunCommand({"OUTBOUND"}));
  EXPECT_EQ(kRankedLeague, ReadHostFile("ibbs/quoribbs.dat"));
  for (const char* copy : {"ibbs/QQ1002.DAT", "ibbs/QQ1003.DAT", "ibbs/QQ1005.DAT"}) {
    SCOPED_TRACE(copy);
    EXPECT_EQ(kRankedLeague, ReadHostFile(copy)) << "each copy holds exactly the new ranking";
  }
  // The league file and its three copies make four links to one file. Writing to any of them in
  // place would therefore change them all, so a name has to be replaced rather than its contents
  // rewritten.
  EXPECT_EQ(4u, HostLinkCount("ibbs/quoribbs.dat"))
      << "each copy is another link to the league file, whatever its size";
  // The netmail directory starts empty, so the messages take 2, 3 and 4 in the order of the
  // downlink list.
  EXPECT_EQ(ExpectedMessage("ibbs/QQ1002.DAT", 1, 200, 2, "AHOLD"), ReadHostFile("netmail/2.msg"));
  EXPECT_EQ(ExpectedMessage("ibbs/QQ1003.DAT", 1, 300, 3, "ACRASH"), ReadHostFile("netmail/3.msg"));
  EXPECT_EQ(ExpectedMessage("ibbs/QQ1005.DAT", 2, 500, 5, "ACRASH"), ReadHostFile("netmail/4.msg"));
  // The transcript keeps colour marks such as {14/0}. Searching for both lines as one string also
  // shows that nothing was printed between them.
  EXPECT_NE(std::string::npos, console_.Transcript().find("{14/0}Performing League Coordinator Functions........\n"
                                                         "{11/0}Quorquest Outbound Complete.............\n"));
  EXPECT_EQ(std::string::npos, console_.Screen().find("Preparing Outbound Mail")) << "the coordinator mails no hub";
}

TEST_F(CoordinatorTest, SendsEmptyCopiesWhenNobodyScored) {
  ConfigureCoordinator();
  // A downlink's last accepted file, whose players all have 0: collected,
  // then left out of the ranking.
  WriteHostFile("ibbs/quor.002", "\"10\"\r\n\"5\"\r\n\"Zed\",0,\"Two\",\"There\"\r\n");
  EXPECT_EQ(ExitStatus::kDone, RunCommand({"OUTBOUND"}));
  // A score was collected, so the league file is written even though it has no lines, unlike the
  // next test, where nothing is collected and the old file stays.
  EXPECT_EQ("", ReadHostFile("ibbs/quoribbs.dat"));
  EXPECT_EQ("", ReadHostFile("ibbs/QQ1005.DAT"));
  // Number 4 belongs to the third downlink, so the empty copies were still sent to the end of the
  // list.
  EXPECT_TRUE(HostFileExists("netmail/4.msg"));
}

TEST_F(CoordinatorTest, LeavesTheLeagueAloneWithoutScores) {
  ConfigureCoordinator();
  // A ranking from an earlier run. With no scores at hand it must be neither emptied nor sent
  // again.
  WriteHostFile("ibbs/quoribbs.dat", kRankedLeague);
  EXPECT_EQ(ExitStatus::kDone, RunCommand({"OUTBOUND"}));
  EXPECT_EQ(kRankedLeague, ReadHostFile("ibbs/quoribbs.dat"));
  EXPECT_TRUE(std::filesystem::is_empty(HostPath("netmail")));
  EXPECT_NE(std::string::npos, console_.Screen().find("Quorquest Outbound Complete"));
}

TEST_F(CoordinatorTest, WritesTheLeagueWithoutDownlinks) {
  ConfigureCoordinator(false);
  // One scorer is enough to have the league file written; with no downlink list there is nobody to
  // mail it to.
  WriteGameScores("0,0,\"\"", "0,0,\"\"", {"\"Bob\",980,0,0,\"\""});
  EXPECT_EQ(ExitStatus::kDone, RunCommand({"OUTBOUND"}));
  EXPECT_EQ("\"Bob\",980,\"The Castle\",\"Baltimore MD\"\r\n", ReadHostFile("ibbs/quoribbs.dat"));
  EXPECT_TRUE(std::filesystem::is_empty(HostPath("netmail")));
}

// The log names the downlink list and the line to mend, not the league file
// that was being sent when the address was first needed; and nothing goes
// to the downlinks before it.
TEST_F(CoordinatorTest, StopsOnADownlinkAddressBeforeSendingAnything) {
  ConfigureCoordinator();
  WriteHostFile("ibbshub.cfg", "\"002\",\"1:200/2\",\"Two\",\"AHOLD\"\r\n\"007\",\"1-700-7\",\"Seven\",\"AHOLD\"\r\n");
  WriteGameScores("0,0,\"\"", "0,0,\"\"", {"\"Bob\",980,0,0,\"\""});
  EXPECT_EQ(ExitStatus::kErrorTrap, RunCommand({"OUTBOUND"}));
  EXPECT_EQ(std::string(74, '-') + "\r\n03-15-1997 14:02:33 Illegal function call LOC:  80\r\n" +
                "          Node ID: N/A File Accessed: " + HostPath("ibbshub.cfg") + "\r\n" +
                "          Line 2, the network address: \"1-700-7\" is not a network address zone:net/node, such as "
                "1:2000/20\r\n",
            ReadHostFile("quoribbs.log"));
  EXPECT_TRUE(std::filesystem::is_empty(HostPath("netmail")));
}

// Only January changes the year: 01 of 1998 gives 12/1997. The month is written without a leading
// zero, so 10 gives 9 and not 09.
TEST(PeriodLabel, NamesTheMonthBefore) {
  EXPECT_EQ("12/1997", PeriodLabel("01", "1998"));
  EXPECT_EQ("9/1997", PeriodLabel("10", "1997"));
  EXPECT_EQ("2/1997", PeriodLabel("03", "1997"));
  EXPECT_EQ("11/1997", PeriodLabel("12", "1997"));
}

class HofRollOverTest : public CoordinatorTest {
 protected:
  // Sets the clock, then the usual coordinator setup, then the files that depend on the day. An
  // empty winners text means that no winners file is written. The year in qqibbs.lst is fixed, so
  // dates passed in must lie in 1997.
  void ConfigureDay(const std::string& date, const std::string& winners) {
    clock_.date = date;
    ConfigureCoordinator();
    // Has to come after ConfigureCoordinator, which writes this file with a date in March.
    WriteHostFile("qqibbs.lst", "\"" + date.substr(0, 2) + "-01-1997\"\r\n");
    if (!winners.empty()) WriteHostFile("qibbshof.001", winners);
  }
};

// Bob and Cy share the best score, and neither the first line nor the last is the wanted one, so
// taking either end of the file would fail.
const std::string kWinners =
    "\"Ann\",900,\"Castle\",\"Here\"\r\n\"Bob\",1200,\"Two\",\"There\"\r\n\"Cy\",1200,\"Three\",\"Far\"\r\n";
// Newest month first and reaching back over a change of year. All five must survive below the new
// one.
const std::string kOlderMonths =
    "\"2/1997\",\"P2\",5,\"B\",\"L\"\r\n\"1/1997\",\"P1\",4,\"B\",\"L\"\r\n\"12/1996\",\"P0\",3,\"B\",\"L\"\r\n"
    "\"11/1996\",\"Pz\",2,\"B\",\"L\"\r\n\"10/1996\",\"Py\",1,\"B\",\"L\"\r\n";

TEST_F(HofRollOverTest, PutsTheMonthsBestOnTopOnDayFour) {
  struct Case {
    std::string winners;
    std::string before;  // ibbs/qibbshof.dat; empty: none yet
    std::string top;
  };
  // The run is on 4 April, so the month crowned is March, 3/1997. When nobody is above 0 the month
  // still gets a line, with blanks for the texts and a score of 0.
  const Case kCases[] = {
      {kWinners, "", "\"3/1997\",\"Bob\",1200,\"Two\",\"There\"\r\n"},  // the first of equal bests
      {kWinners, kOlderMonths, "\"3/1997\",\"Bob\",1200,\"Two\",\"There\"\r\n"},
      {"\"Ann\",0,\"Castle\",\"Here\"\r\n\"Bob\",-5,\"Two\",\"There\"\r\n", "",
       "\"3/1997\",\" \",0,\" \",\" \"\r\n"},  // nobody above 0
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.top + (c.before.empty() ? " first" : " on five older months"));
    ClearHostDirectory();
    ConfigureDay("04-04-1997", c.winners);
    // An unsent copy under the name this run needs, to be replaced by the whole new file.
    WriteHostFile("ibbs/QHOF003.DAT", "\"2/1997\",\"Last\",1,\"X\",\"Y\"\r\n");  // last month's, unsent
    if (!c.before.empty()) WriteHostFile("ibbs/qibbshof.dat", c.before);
    EXPECT_EQ(ExitStatus::kDone, RunCommand({"OUTBOUND"}));
    // The new line goes on top and the earlier contents follow unchanged, so five older months
    // become six lines.
    const std::string hall_of_fame = c.top + c.before;
    EXPECT_EQ(hall_of_fame, ReadHostFile("ibbs/qibbshof.dat"));
    for (const char* copy : {"ibbs/QHOF002.DAT", "ibbs/QHOF003.DAT", "ibbs/QHOF005.DAT"}) {
      EXPECT_EQ(hall_of_fame, ReadHostFile(copy)) << copy << ": the whole file, replaced";
    }
    // Built by hand because ExpectedMessage has the other label and the March date.
    StoredMessage message;
    message.FromName = message.ToName = "Quorquest HOF";
    message.Subject = HostPath("ibbs/QHOF003.DAT");
    message.OrigZone = 1, message.OrigNet = 100, message.OrigNode = 1;
    message.DestZone = 1, message.DestNet = 300, message.DestNode = 3;
    message.Flavour = "ACRASH";
    // No scores are written in this test, so no score mail takes a number first; the second
    // downlink, 003, gets 3.msg.
    EXPECT_EQ(StoredMessageBytes(message, std::string("04 Apr 97  14:02:33") + '\0'), ReadHostFile("netmail/3.msg"));
    EXPECT_TRUE(HostFileExists("netmail/4.msg"));
    EXPECT_FALSE(HostFileExists("qibbshof.001")) << "the next month starts empty";
  }
}

// A day-4 run that failed after the rebuild left the month on top and its
// winners in place; the run again sends the Hall of Fame down and crowns
// nobody twice.
TEST_F(HofRollOverTest, CrownsTheMonthOnceWhenARunFailedAfterTheRebuild) {
  ConfigureDay("04-04-1997", kWinners);
  // The top line already bears 3/1997, the label this run would add, so the file must stay as it
  // is, while the copies still go out and the winners file still goes away.
  const std::string rebuilt = "\"3/1997\",\"Bob\",1200,\"Two\",\"There\"\r\n" + kOlderMonths;
  WriteHostFile("ibbs/qibbshof.dat", rebuilt);
  EXPECT_EQ(ExitStatus::kDone, RunCommand({"OUTBOUND"}));
  EXPECT_EQ(rebuilt, ReadHostFile("ibbs/qibbshof.dat"));
  EXPECT_EQ(rebuilt, ReadHostFile("ibbs/QHOF003.DAT"));
  EXPECT_FALSE(HostFileExists("qibbshof.001"));
}

TEST_F(HofRollOverTest, DoesNothingOnOtherDaysOrWithoutWinners) {
  struct Case {
    const char* date;
    std::string winners;
  };
  // The days on either side of the fourth, then the fourth itself with no winners file.
  const Case kCases[] = {{"04-03-1997", kWinners}, {"04-05-1997", kWinners}, {"04-04-1997", ""}};
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.date + std::string(c.winners.empty() ? " without winners" : ""));
    ClearHostDirectory();
    // Drops the earlier cases' output, so that the closing message found below belongs to this
    // run.
    console_.Forget();
    ConfigureDay(c.date, c.winners);
    WriteHostFile("ibbs/qibbshof.dat", kOlderMonths);
    EXPECT_EQ(ExitStatus::kDone, RunCommand({"OUTBOUND"}));
    EXPECT_EQ(kOlderMonths, ReadHostFile("ibbs/qibbshof.dat"));
    // On the wrong day the winners must be kept for the fourth; without winners, no such file may
    // appear.
    EXPECT_EQ(!c.winners.empty(), HostFileExists("qibbshof.001"));
    EXPECT_TRUE(std::filesystem::is_empty(HostPath("netmail")));
    EXPECT_NE(std::string::npos, console_.Screen().find("Quorquest Outbound Complete"));
  }
}

}  // namespace
}  // namespace quoribbs
