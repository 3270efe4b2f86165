#include "inbound/inbound.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "inbound/inbound_test.h"

namespace quoribbs {
namespace {

const std::string kLeague = "\"Ann\",50,\"The Castle\",\"Baltimore MD\"\r\n\"Bob\",0,\"Other\",\"Far\"\r\n";
const std::string kHof = "\"2/1997\",\"Ann\",50,\"The Castle\",\"Baltimore MD\"\r\n";

class RunInboundTest : public testing::InboundTest {
 protected:
  std::vector<std::string> Inbound() const {
    std::vector<std::string> names;
    for (const std::string& name : ListHostFiles()) {
      if (name.starts_with("inbound/") && name != "inbound/") names.push_back(name.substr(8));
    }
    return names;
  }
};

// A missing inbound directory is no day without mail: the log and the exit
// status say so, on every kind of node.
TEST_F(RunInboundTest, StopsWhenTheInboundDirectoryIsMissing) {
  for (const char* game_id : {"QUOR002", "QUOR005", "QUOR001"}) {
    SCOPED_TRACE(game_id);
    ClearHostDirectory();
    Configure(game_id);
    if (std::string(game_id) == "QUOR005") WriteHostFile("ibbshub.cfg", "\"012\",\"1:500/12\",\"Twelve\",\"AHOLD\"\r\n");
    std::filesystem::remove(HostPath("inbound"));
    EXPECT_EQ(ExitStatus::kErrorTrap, RunCommand({"INBOUND"}));
    EXPECT_EQ(std::string(74, '-') + "\r\n03-15-1997 14:02:33 Path not found LOC:  81\r\n" +
                  "          Node ID: N/A File Accessed: " + HostPath("inbound") + "\r\n",
              ReadHostFile("quoribbs.log"));
  }
}

TEST_F(RunInboundTest, TakesTheReceivedLeagueFileWithTheHighestNumber) {
  struct Case {
    std::vector<std::string> received;
    std::string chosen;
    std::vector<std::string> left;  // the inbound directory after the search
  };
  const Case kCases[] = {
      {{"QQ3002.DAT", "QQ7002.DAT", "QQ12002.DAT"}, "QQ12002.DAT", {"QQ12002.DAT"}},
      {{"QQ1002.DAT", "QQ99002.DAT"}, "QQ99002.DAT", {"QQ99002.DAT"}},
      {{"qq5002.dat", "QQ7003.DAT", "QQ9001.DAT"}, "qq5002.dat", {"QQ7003.DAT", "QQ9001.DAT", "qq5002.dat"}},
      {{"QQ100002.DAT", "QQ0002.DAT"}, "QQ1002.DAT", {"QQ0002.DAT", "QQ100002.DAT"}},  // outside 1 to 99
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.chosen);
    ClearHostDirectory();
    Configure();
    for (const std::string& name : c.received) WriteHostFile("inbound/" + name, kLeague);
    Globals g = NewGlobals();
    g.InboundDir = HostPath("inbound");
    g.NodeCode = "002";
    FindNewestLeagueFile(g);
    EXPECT_EQ(HostPath("inbound") + "\\" + (c.chosen == "qq5002.dat" ? "QQ5002.DAT" : c.chosen), g.ScoreSourceFile);
    EXPECT_EQ(c.left, Inbound());
  }
}

TEST_F(RunInboundTest, AnOrdinaryNodeBuildsFromTheReceivedFilesAndRemovesThem) {
  Configure();
  WriteHostFile("inbound/QQ3002.DAT", "\"Old\",1,\"X\",\"Y\"\r\n");
  WriteHostFile("inbound/QQ12002.DAT", kLeague);
  WriteHostFile("inbound/QHOF002.DAT", kHof);
  WriteHostFile("inbound/QQ12005.DAT", kLeague);  // for another node
  EXPECT_EQ(ExitStatus::kDone, RunCommand({"INBOUND"}));
  EXPECT_NE(std::string::npos, ReadHostFile("quoribbs.ANS").find("\x1b[36mAnn "));
  EXPECT_NE(std::string::npos, ReadHostFile("IBBSHOF.ANS").find("\x1b[32m2/1997  \x1b[36mAnn "));
  EXPECT_EQ(std::vector<std::string>{"QQ12005.DAT"}, Inbound());
  EXPECT_NE(std::string::npos, console_.Transcript().find("{15/0}                                     INBOUND\n \n"
                                                          "{11/0}Beginning Inbound Processing............ \n"
                                                          "{11/0}Updating Hall of Fame Bulletin..............\n"
                                                          "{11/0}Updating Quorquest InterBBS Scores.......\n"
                                                          "{11/0}Quorquest Inbound Processing Complete...........\n"))
      << console_.Transcript();
}

TEST_F(RunInboundTest, AnOrdinaryNodeWithNothingReceivedKeepsItsBulletin) {
  Configure();
  WriteHostFile("quoribbs.ANS", "last week's");
  EXPECT_EQ(ExitStatus::kDone, RunCommand({"INBOUND"}));
  EXPECT_EQ("last week's", ReadHostFile("quoribbs.ANS"));
  EXPECT_NE(std::string::npos, console_.Screen().find("Quorquest Inbound Processing Complete"));
}

TEST_F(RunInboundTest, AHubBuildsFromItsWorkingCopiesAndForwardsThem) {
  Configure("QUOR005");
  WriteHostFile("ibbshub.cfg", "\"012\",\"1:300/12\",\"Twelve\",\"AHOLD\"\r\n");
  WriteHostFile("inbound/QQ7005.DAT", "  \"Ann\" , 50 ,\"The Castle\",\"Baltimore MD\"\r\n\"Bob\",0,\"Other\",\"Far\"");
  WriteHostFile("inbound/QHOF005.DAT", kHof);
  EXPECT_EQ(ExitStatus::kDone, RunCommand({"INBOUND"}));
  EXPECT_NE(std::string::npos, ReadHostFile("quoribbs.ANS").find("\x1b[36mAnn "));
  EXPECT_EQ(kLeague, ReadHostFile("ibbs/QQ1012.DAT")) << "one quoted record line per record read";
  EXPECT_EQ(kHof, ReadHostFile("ibbs/QHOF012.DAT"));
  EXPECT_FALSE(HostFileExists("ibbs/quoribbs.dat"));
  EXPECT_FALSE(HostFileExists("ibbs/qibbshof.dat"));
  EXPECT_TRUE(Inbound().empty());
}

TEST_F(RunInboundTest, AHubWithoutAHallOfFameFileKeepsItsBulletin) {
  Configure("QUOR005");
  WriteHostFile("ibbshub.cfg", "");
  WriteHostFile("IBBSHOF.ANS", "last month's");
  EXPECT_EQ(ExitStatus::kDone, RunCommand({"INBOUND"}));
  EXPECT_EQ("last month's", ReadHostFile("IBBSHOF.ANS"));
  EXPECT_FALSE(HostFileExists("quoribbs.ANS"));
}

// A run that failed after taking the received files in left the working
// copies; with nothing newer received, the next run shows and forwards them.
TEST_F(RunInboundTest, AHubPassesOnTheWorkingCopiesAFailedRunLeft) {
  Configure("QUOR005");
  WriteHostFile("ibbshub.cfg", "\"012\",\"1:300/12\",\"Twelve\",\"AHOLD\"\r\n");
  WriteHostFile("ibbs/quoribbs.dat", kLeague);
  WriteHostFile("ibbs/qibbshof.dat", kHof);
  EXPECT_EQ(ExitStatus::kDone, RunCommand({"INBOUND"}));
  EXPECT_NE(std::string::npos, ReadHostFile("quoribbs.ANS").find("\x1b[36mAnn "));
  EXPECT_TRUE(HostFileExists("IBBSHOF.ANS"));
  EXPECT_EQ(kLeague, ReadHostFile("ibbs/QQ1012.DAT"));
  EXPECT_EQ(kHof, ReadHostFile("ibbs/QHOF012.DAT"));
  EXPECT_FALSE(HostFileExists("ibbs/quoribbs.dat"));
  EXPECT_FALSE(HostFileExists("ibbs/qibbshof.dat"));
}

TEST_F(RunInboundTest, TheCoordinatorBuildsFromItsOwnLeagueAndThenRemovesIt) {
  Configure("QUOR001");
  WriteHostFile("ibbshub.cfg", "\"002\",\"1:2000/2\",\"Two\",\"AHOLD\"\r\n");
  WriteHostFile("ibbs/quoribbs.dat", kLeague);
  WriteHostFile("inbound/QQ7001.DAT", "\"Stray\",1,\"X\",\"Y\"\r\n");  // the coordinator receives no league
  EXPECT_EQ(ExitStatus::kDone, RunCommand({"INBOUND"}));
  EXPECT_NE(std::string::npos, ReadHostFile("quoribbs.ANS").find("\x1b[36mAnn "));
  EXPECT_FALSE(HostFileExists("ibbs/quoribbs.dat"));
  EXPECT_EQ(std::vector<std::string>{"QQ7001.DAT"}, Inbound());
  EXPECT_EQ(std::string::npos, console_.Screen().find("Complete")) << "no completion line on this road";
}

TEST_F(RunInboundTest, TheCoordinatorRunsALeagueRoundWithBoth) {
  Configure("QUOR001");
  WriteHostFile("ibbs.cfg", testing::CrLfLines({"QUOR001", "1:100/1", "000", "1:100/1", "AHOLD", HostPath("netmail"),
                                                HostPath("inbound"), "Baltimore MD", "Y"}));
  WriteHostFile("ibbshub.cfg", "\"002\",\"1:200/2\",\"Two\",\"AHOLD\"\r\n\"003\",\"1:300/3\",\"Three\",\"ACRASH\"\r\n");
  WriteHostFile("qqibbs.lst", "\"03-01-1997\"\r\n");
  WriteHostFile("qqibbs.sco",
                "\"Last Month\",0,0,0,\"\"\r\n\"All Time\",0,0,0,\"\"\r\n\"Ann\",50,0,0,\"\"\r\n\"Cy\",70,0,0,\"\"\r\n");
  EXPECT_EQ(ExitStatus::kDone, RunCommand({"both"}));

  const std::string league = "\"Cy\",70,\"The Castle\",\"Baltimore MD\"\r\n\"Ann\",50,\"The Castle\",\"Baltimore MD\"\r\n";
  EXPECT_EQ(league, ReadHostFile("ibbs/QQ1002.DAT"));
  EXPECT_EQ(league, ReadHostFile("ibbs/QQ1003.DAT"));
  EXPECT_TRUE(HostFileExists("netmail/2.msg"));
  EXPECT_TRUE(HostFileExists("netmail/3.msg"));
  EXPECT_FALSE(HostFileExists("netmail/4.msg"));
  const std::string bulletin = ReadHostFile("quoribbs.ANS");
  EXPECT_LT(bulletin.find("\x1b[36mCy "), bulletin.find("\x1b[36mAnn ")) << "ranked, highest first";
  EXPECT_FALSE(HostFileExists("ibbs/quoribbs.dat")) << "its work done, the league file goes";
  EXPECT_TRUE(HostFileExists("QUOR1.001")) << "removed by the next run's start-up";
  const std::string& screen = console_.Screen();
  EXPECT_LT(screen.find("Quorquest Outbound Complete"), screen.find("Beginning Inbound Processing"));
}

}  // namespace
}  // namespace quoribbs
