#include "outbound/coordinator.h"

#include <gtest/gtest.h>

#include "fidomsg/stored_message.h"
#include "outbound/outbound_test.h"

namespace quoribbs {
namespace {

using testing::CrLfLines;

TEST(RankScoreTable, OrdersByScoreHighestFirstKeepingTiesAsRead) {
  struct Case {
    std::vector<int> scores;
    std::vector<std::string> want;  // player names in the order ranked
  };
  const Case kCases[] = {
      {{1250, 980, 1250}, {"p1", "p3", "p2"}},
      {{999, 1000}, {"p2", "p1"}},  // numbers, not text
      {{0, 5, -7, 5}, {"p2", "p4", "p1", "p3"}},
      {{-1, -3, -2}, {"p1", "p3", "p2"}},
      {{2147483647, -2147483647 - 1, 0}, {"p1", "p3", "p2"}},
      {{42}, {"p1"}},
      {{}, {}},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(::testing::PrintToString(c.scores));
    ScoreTable table;
    for (std::size_t i = 0; i < c.scores.size(); ++i) {
      table.push_back({"p" + std::to_string(i + 1), c.scores[i], "BBS", "Here"});
    }
    std::vector<std::string> names;
    for (const std::size_t position : RankScoreTable(table)) names.push_back(table[position].PlayerName);
    EXPECT_EQ(c.want, names);
  }
}

class CoordinatorTest : public testing::OutboundTest {
 protected:
  void ConfigureCoordinator(bool downlinks = true) {
    WriteHostFile("ibbs.cfg", CrLfLines({"QUOR001", "1:100/1", "000", "1:100/1", "AHOLD", HostPath("netmail"),
                                         HostPath("inbound"), "Baltimore MD", "Y"}));
    WriteHostFile("qquor.cfg", "\"The Castle\",1,2,3,4,\"10\",\"5\"\r\n");
    WriteHostFile("qqibbs.lst", "\"03-01-1997\"\r\n");
    MakeHostDirectory("netmail");
    MakeHostDirectory("ibbs");
    if (downlinks) {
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
    return StoredMessageBytes(message, std::string("15 Mar 97  14:02:33") + '\0');
  }
};

const std::string kRankedLeague =
    "\"Cy\",1250,\"The Castle\",\"Baltimore MD\"\r\n"
    "\"Ann\",1250,\"The Castle\",\"Baltimore MD\"\r\n"
    "\"Bob\",980,\"The Castle\",\"Baltimore MD\"\r\n";

TEST_F(CoordinatorTest, RanksTheLeagueAndSendsACopyToEveryDownlink) {
  ConfigureCoordinator();
  WriteGameScores("0,0,\"\"", "0,0,\"\"",
                  {"\"Cy\",1250,0,0,\"\"", "\"Bob\",980,0,0,\"\"", "\"Di\",0,0,0,\"\"", "\"Ann\",1250,0,0,\"\""});
  WriteHostFile("ibbs/QQ1003.DAT", "\"Old\",5,\"Elsewhere\",\"There\"\r\n");  // unsent, from 99 runs ago
  EXPECT_EQ(ExitStatus::kDone, RunCommand({"OUTBOUND"}));
  EXPECT_EQ(kRankedLeague, ReadHostFile("ibbs/quoribbs.dat"));
  for (const char* copy : {"ibbs/QQ1002.DAT", "ibbs/QQ1003.DAT", "ibbs/QQ1005.DAT"}) {
    SCOPED_TRACE(copy);
    EXPECT_EQ(kRankedLeague, ReadHostFile(copy)) << "each copy holds exactly the new ranking";
  }
  EXPECT_EQ(ExpectedMessage("ibbs/QQ1002.DAT", 1, 200, 2, "AHOLD"), ReadHostFile("netmail/2.msg"));
  EXPECT_EQ(ExpectedMessage("ibbs/QQ1003.DAT", 1, 300, 3, "ACRASH"), ReadHostFile("netmail/3.msg"));
  EXPECT_EQ(ExpectedMessage("ibbs/QQ1005.DAT", 2, 500, 5, "ACRASH"), ReadHostFile("netmail/4.msg"));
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
  EXPECT_EQ("", ReadHostFile("ibbs/quoribbs.dat"));
  EXPECT_EQ("", ReadHostFile("ibbs/QQ1005.DAT"));
  EXPECT_TRUE(HostFileExists("netmail/4.msg"));
}

TEST_F(CoordinatorTest, LeavesTheLeagueAloneWithoutScores) {
  ConfigureCoordinator();
  WriteHostFile("ibbs/quoribbs.dat", kRankedLeague);
  EXPECT_EQ(ExitStatus::kDone, RunCommand({"OUTBOUND"}));
  EXPECT_EQ(kRankedLeague, ReadHostFile("ibbs/quoribbs.dat"));
  EXPECT_TRUE(std::filesystem::is_empty(HostPath("netmail")));
  EXPECT_NE(std::string::npos, console_.Screen().find("Quorquest Outbound Complete"));
}

TEST_F(CoordinatorTest, WritesTheLeagueWithoutDownlinks) {
  ConfigureCoordinator(false);
  WriteGameScores("0,0,\"\"", "0,0,\"\"", {"\"Bob\",980,0,0,\"\""});
  EXPECT_EQ(ExitStatus::kDone, RunCommand({"OUTBOUND"}));
  EXPECT_EQ("\"Bob\",980,\"The Castle\",\"Baltimore MD\"\r\n", ReadHostFile("ibbs/quoribbs.dat"));
  EXPECT_TRUE(std::filesystem::is_empty(HostPath("netmail")));
}

TEST_F(CoordinatorTest, NamesTheDownlinkWhoseAddressCannotBeSplit) {
  ConfigureCoordinator();
  WriteHostFile("ibbshub.cfg", "\"002\",\"1:200/2\",\"Two\",\"AHOLD\"\r\n\"007\",\"1-700-7\",\"Seven\",\"AHOLD\"\r\n");
  WriteGameScores("0,0,\"\"", "0,0,\"\"", {"\"Bob\",980,0,0,\"\""});
  EXPECT_EQ(ExitStatus::kErrorTrap, RunCommand({"OUTBOUND"}));
  EXPECT_NE(std::string::npos, ReadHostFile("quoribbs.log")
                                   .find("Illegal function call LOC:  31\r\n          Node ID: 007 File Accessed: " +
                                         HostPath("ibbs\\quoribbs.dat") + "\r\n"))
      << ReadHostFile("quoribbs.log");
  EXPECT_TRUE(HostFileExists("netmail/2.msg")) << "what was sent before stays";
}

}  // namespace
}  // namespace quoribbs
