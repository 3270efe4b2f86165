// Whole league rounds across four nodes: scores go up the tree, the ranked
// league and the Hall of Fame come back down.

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "support/league_fixture.h"

namespace quoribbs {
namespace {

using namespace testing;

class LeagueRoundTest : public LeagueTest {
 protected:
  // What every node mailed in one day's round, run in the order the nodes'
  // events follow each other: the leaves report, the hub passes on, the
  // coordinator compiles and at once builds its own bulletins, the hub
  // forwards the league down and the leaves take it.
  struct Round {
    std::vector<std::string> leaf11_up, leaf12_up, hub_up, coordinator, hub_down, leaf11_down, leaf12_down;
    std::map<std::string, std::string> carried;  // the bytes of every file delivered, by name
  };
  Round PlayRound(const std::string& date) {
    SCOPED_TRACE(date);
    clock_.date = date;
    carried_.clear();
    Round round;
    Run(kLeaf11, "OUTBOUND");
    round.leaf11_up = Deliver(kLeaf11);
    Run(kLeaf12, "OUTBOUND");
    round.leaf12_up = Deliver(kLeaf12);
    Run(kHub, "OUTBOUND");
    round.hub_up = Deliver(kHub);
    Run(kCoordinator, "BOTH");
    round.coordinator = Deliver(kCoordinator);
    Run(kHub, "INBOUND");
    round.hub_down = Deliver(kHub);
    Run(kLeaf11, "INBOUND");
    round.leaf11_down = Deliver(kLeaf11);
    Run(kLeaf12, "INBOUND");
    round.leaf12_down = Deliver(kLeaf12);
    round.carried = std::move(carried_);
    return round;
  }

};

// One row of a bulletin, its fields as the bulletin pads them; the player's
// name is cyan on the node the player plays on and red elsewhere.
struct Row {
  std::string lead, name, score, bbs, location;  // lead: the rank, or the Hall of Fame's period
  const Node* home;
};

std::string ExpectedRows(const Node& shown_on, const std::vector<Row>& rows) {
  std::string text;
  for (const Row& row : rows) {
    text += "\x1b[32m" + row.lead + (row.home == &shown_on ? "\x1b[36m" : "\x1b[31m") + row.name + "\x1b[33m" +
            row.score + " \x1b[35m" + row.bbs + "\x1b[31m" + row.location + "\r\n";
  }
  return text;
}

std::string ExpectedBulletin(const Node& shown_on, const std::string& date, const std::vector<Row>& rows) {
  return "\x1b[?7h\x1b[255D\x1b[40m\x1b[33m" + std::string(26, ' ') + "INTER-BBS CURRENT SCORES\r\n \r\n\x1b[31m" +
         std::string(19, ' ') + "As Processed " + date + " at 2:02:33 PM\r\n\x1b[31m" + std::string(77, '-') +
         "\r\n" + ExpectedRows(shown_on, rows);
}

std::string ExpectedHofBulletin(const Node& shown_on, const std::vector<Row>& rows) {
  return "\x1b[?7h\x1b[255D\x1b[40m\x1b[33m" + std::string(30, ' ') + "INTER-BBS SCORES\r\n \r\n\x1b[33m" +
         std::string(27, ' ') + "Quorquest HALL of FAME\r\n\x1b[31m" + std::string(77, '-') + "\r\n" +
         ExpectedRows(shown_on, rows);
}

TEST_F(LeagueRoundTest, ScoresGoUpToTheCoordinatorAndTheRankedLeagueComesBackToEveryLeaf) {
  SetUpLeague();

  // Up: every node's run number is 1 on its first run.
  Run(kLeaf11, "OUTBOUND");
  EXPECT_EQ(std::vector<std::string>{"QUOR1.011 to 1:500/5"}, Deliver(kLeaf11));
  Run(kLeaf12, "OUTBOUND");
  EXPECT_EQ(std::vector<std::string>{"QUOR1.012 to 1:500/5"}, Deliver(kLeaf12));
  Run(kHub, "OUTBOUND");
  EXPECT_EQ(std::vector<std::string>{"QUOR1.005 to 1:100/1"}, Deliver(kHub));
  Run(kCoordinator, "BOTH");
  EXPECT_EQ(std::vector<std::string>{"QQ1005.DAT to 1:500/5"}, Deliver(kCoordinator));
  // Down: the hub's second run names the copies it forwards.
  Run(kHub, "INBOUND");
  EXPECT_EQ((std::vector<std::string>{"QQ2011.DAT to 1:500/11", "QQ2012.DAT to 1:500/12"}), Deliver(kHub));
  Run(kLeaf11, "INBOUND");
  Run(kLeaf12, "INBOUND");

  // Highest first; of the two at 50, Ann was read first, the coordinator's
  // own players coming before its hub's.
  const std::vector<Row> league = {
      {"1   ", "Dee             ", "       90", "Leaf Eleven             ", "Austin TX              ", &kLeaf11},
      {"2   ", "Gus             ", "       80", "Leaf Twelve             ", "Reno NV                ", &kLeaf12},
      {"3   ", "Cy              ", "       70", "League Hall             ", "Baltimore MD           ", &kCoordinator},
      {"4   ", "Hal             ", "       65", "Hub Tavern              ", "Denver CO              ", &kHub},
      {"5   ", "Ann             ", "       50", "League Hall             ", "Baltimore MD           ", &kCoordinator},
      {"6   ", "Ivy             ", "       50", "Leaf Twelve             ", "Reno NV                ", &kLeaf12},
      {"7   ", "Fay             ", "       20", "Leaf Eleven             ", "Austin TX              ", &kLeaf11},
  };
  for (const Node* node : kNodes) {
    SCOPED_TRACE(node->code);
    EXPECT_EQ(ExpectedBulletin(*node, "03-15-1997", league), ReadHostFile(node->dir + "/quoribbs.ANS"));
  }

  for (const Node* node : kNodes) {
    SCOPED_TRACE(node->code);
    EXPECT_EQ(std::vector<std::string>{}, FilesIn(*node, "netmail")) << "every message was delivered";
    EXPECT_EQ(std::vector<std::string>{}, FilesIn(*node, "inbound")) << "every received file was taken";
    EXPECT_FALSE(HostFileExists(node->dir + "/quoribbs.log")) << ReadHostFile(node->dir + "/quoribbs.log");
  }
}

// March is played, then the first four days of April. The first OUTBOUND of
// April closes March on every node; days 1 to 3 carry each node's best of
// March up the tree, and on day 4 the coordinator puts the league's best in
// the Hall of Fame, which comes down to every node. The league's best plays
// on a leaf, so the record makes the whole way up and back.
TEST_F(LeagueRoundTest, MarchsBestGoesUpTheTreeAndTheHallOfFameComesBackOnTheFourth) {
  SetUpLeague();
  const Round march = PlayRound("03-15-1997");
  EXPECT_EQ(std::vector<std::string>{"QQ1005.DAT to 1:500/5"}, march.coordinator);

  using Mail = std::vector<std::string>;
  const auto carried = [](const Round& round, const std::string& name) {
    const auto file = round.carried.find(name);
    return file == round.carried.end() ? std::string("(not delivered)") : file->second;
  };
  const std::string kAprilFirst = "\"04-01-1997\"\r\n";
  struct MonthsBest {
    const Node* node;
    std::string summaries;  // qqibbs.sco as the roll-over leaves it
  };
  const MonthsBest kBests[] = {
      {&kCoordinator, "\"Last Month\",0,70,0,\"Cy\"\r\n\"All Time\",0,70,0,\"Cy\"\r\n"},
      {&kHub, "\"Last Month\",0,65,0,\"Hal\"\r\n\"All Time\",0,65,0,\"Hal\"\r\n"},
      {&kLeaf11, "\"Last Month\",0,90,0,\"Dee\"\r\n\"All Time\",0,90,0,\"Dee\"\r\n"},
      {&kLeaf12, "\"Last Month\",0,80,0,\"Gus\"\r\n\"All Time\",0,80,0,\"Gus\"\r\n"},
  };
  const std::string cy = "\"Cy\",70,\"League Hall\",\"Baltimore MD\"\r\n";
  const std::string hal = "\"Hal\",65,\"Hub Tavern\",\"Denver CO\"\r\n";
  const std::string dee = "\"Dee\",90,\"Leaf Eleven\",\"Austin TX\"\r\n";
  const std::string gus = "\"Gus\",80,\"Leaf Twelve\",\"Reno NV\"\r\n";

  // Day 1: nobody has scored in April yet, so only the winners travel. Each
  // node's file holds its own winner first, then its downlinks' in the order
  // of its downlink list.
  const Round day1 = PlayRound("04-01-1997");
  EXPECT_EQ(Mail{"qibbshof.011 to 1:500/5"}, day1.leaf11_up);
  EXPECT_EQ(Mail{"qibbshof.012 to 1:500/5"}, day1.leaf12_up);
  EXPECT_EQ(Mail{"qibbshof.005 to 1:100/1"}, day1.hub_up);
  EXPECT_EQ(Mail{}, day1.coordinator) << "no scores to rank, and the Hall of Fame waits for day 4";
  EXPECT_EQ(Mail{}, day1.hub_down);
  EXPECT_EQ(Mail{}, day1.leaf11_down);
  EXPECT_EQ(Mail{}, day1.leaf12_down);
  EXPECT_EQ(dee, carried(day1, "qibbshof.011"));
  EXPECT_EQ(gus, carried(day1, "qibbshof.012"));
  EXPECT_EQ(hal + dee + gus, carried(day1, "qibbshof.005"));
  EXPECT_EQ(cy + hal + dee + gus, ReadHostFile("n001/qibbshof.001"));
  for (const MonthsBest& best : kBests) {
    SCOPED_TRACE(best.node->code);
    const std::string& d = best.node->dir;
    EXPECT_FALSE(HostFileExists(d + "/lasthigh.net")) << "taken into the Hall of Fame data the same run";
    EXPECT_EQ(kAprilFirst, ReadHostFile(d + "/qqibbs.lst"));
    EXPECT_EQ(best.summaries, ReadHostFile(d + "/qqibbs.sco"));
    EXPECT_FALSE(HostFileExists(d + "/IBBSHOF.ANS"));
  }

  // The game goes on: Ivy is the first to score in April.
  WriteHostFile("n012/qqibbs.sco", kBests[3].summaries + "\"Ivy\",35,0,0,\"\"\r\n");

  // Days 2 and 3: the mailer took the winners' files with the day-1 mail,
  // so none goes again and the coordinator holds each winner once; April's
  // scores go round as on any day. Every run advances a node's run number:
  // the leaves and the hub run twice a round, the coordinator once.
  const Round day2 = PlayRound("04-02-1997");
  EXPECT_EQ(Mail{}, day2.leaf11_up);
  EXPECT_EQ(Mail{"QUOR5.012 to 1:500/5"}, day2.leaf12_up);
  EXPECT_EQ(Mail{"QUOR5.005 to 1:100/1"}, day2.hub_up);
  EXPECT_EQ(Mail{"QQ3005.DAT to 1:500/5"}, day2.coordinator);
  EXPECT_EQ((Mail{"QQ6011.DAT to 1:500/11", "QQ6012.DAT to 1:500/12"}), day2.hub_down);
  EXPECT_EQ(cy + hal + dee + gus, ReadHostFile("n001/qibbshof.001"));

  const Round day3 = PlayRound("04-03-1997");
  EXPECT_EQ(Mail{}, day3.leaf11_up);
  EXPECT_EQ(Mail{"QUOR7.012 to 1:500/5"}, day3.leaf12_up);
  EXPECT_EQ(Mail{"QUOR7.005 to 1:100/1"}, day3.hub_up);
  EXPECT_EQ(Mail{"QQ4005.DAT to 1:500/5"}, day3.coordinator);
  EXPECT_EQ((Mail{"QQ8011.DAT to 1:500/11", "QQ8012.DAT to 1:500/12"}), day3.hub_down);
  EXPECT_EQ(cy + hal + dee + gus, ReadHostFile("n001/qibbshof.001"));
  EXPECT_FALSE(HostFileExists("n001/ibbs/qibbshof.dat"));

  // Day 4: Dee's 90 is the best of March in the whole league.
  const Round day4 = PlayRound("04-04-1997");
  EXPECT_EQ(Mail{}, day4.leaf11_up);
  EXPECT_EQ(Mail{"QUOR9.012 to 1:500/5"}, day4.leaf12_up);
  EXPECT_EQ(Mail{"QUOR9.005 to 1:100/1"}, day4.hub_up);
  EXPECT_EQ((Mail{"QQ5005.DAT to 1:500/5", "QHOF005.DAT to 1:500/5"}), day4.coordinator);
  EXPECT_EQ((Mail{"QQ10011.DAT to 1:500/11", "QHOF011.DAT to 1:500/11", "QQ10012.DAT to 1:500/12",
                  "QHOF012.DAT to 1:500/12"}),
            day4.hub_down);
  const std::string hall_of_fame = "\"3/1997\",\"Dee\",90,\"Leaf Eleven\",\"Austin TX\"\r\n";
  EXPECT_EQ(hall_of_fame, ReadHostFile("n001/ibbs/qibbshof.dat"));
  EXPECT_FALSE(HostFileExists("n001/qibbshof.001")) << "March's winners are done with";
  EXPECT_EQ(hall_of_fame, carried(day4, "QHOF005.DAT"));
  EXPECT_EQ(hall_of_fame, carried(day4, "QHOF011.DAT"));
  EXPECT_EQ(hall_of_fame, carried(day4, "QHOF012.DAT"));

  const std::vector<Row> hof = {
      {"3/1997  ", "Dee             ", "       90", "Leaf Eleven           ", "Austin TX           ", &kLeaf11},
  };
  const std::vector<Row> april = {
      {"1   ", "Ivy             ", "       35", "Leaf Twelve             ", "Reno NV                ", &kLeaf12},
  };
  for (const Node* node : kNodes) {
    SCOPED_TRACE(node->code);
    EXPECT_EQ(ExpectedHofBulletin(*node, hof), ReadHostFile(node->dir + "/IBBSHOF.ANS"));
    EXPECT_EQ(ExpectedBulletin(*node, "04-04-1997", april), ReadHostFile(node->dir + "/quoribbs.ANS"));
  }

  // March closed once: April's first roll-over date stands and Ivy's score
  // is still there.
  for (const MonthsBest& best : kBests) {
    SCOPED_TRACE(best.node->code);
    const std::string& d = best.node->dir;
    EXPECT_FALSE(HostFileExists(d + "/lasthigh.net"));
    EXPECT_EQ(kAprilFirst, ReadHostFile(d + "/qqibbs.lst"));
    EXPECT_EQ(best.summaries + (best.node == &kLeaf12 ? "\"Ivy\",35,0,0,\"\"\r\n" : ""),
              ReadHostFile(d + "/qqibbs.sco"));
  }
  // Of the working files only the Hall of Fame and this month's copies of
  // the downlinks' scores are kept; March's copies went with March.
  EXPECT_EQ((std::vector<std::string>{"qibbshof.dat", "quor.005", "reports.dat"}), FilesIn(kCoordinator, "ibbs"));
  EXPECT_EQ((std::vector<std::string>{"quor.012", "reports.dat"}), FilesIn(kHub, "ibbs"));
  EXPECT_EQ(std::vector<std::string>{"reports.dat"}, FilesIn(kLeaf11, "ibbs"));
  EXPECT_EQ(std::vector<std::string>{"reports.dat"}, FilesIn(kLeaf12, "ibbs"));
  // What each node took, from whom, of which run and on which day, for
  // CHECK: Dee of 011 has not played in April, so 011's last score file is
  // March's; the coordinator made its league and Hall of Fame in run 5.
  const std::string taken_from_the_hub = "\"league\",\"\",0,\"04-04-1997\"\r\n\"hall of fame\",\"\",0,\"04-04-1997\"\r\n";
  EXPECT_EQ("\"scores\",\"005\",9,\"04-04-1997\"\r\n\"league\",\"\",5,\"04-04-1997\"\r\n"
            "\"winners\",\"005\",0,\"04-01-1997\"\r\n\"hall of fame\",\"\",5,\"04-04-1997\"\r\n",
            ReadHostFile("n001/ibbs/reports.dat"));
  EXPECT_EQ("\"scores\",\"011\",1,\"03-15-1997\"\r\n\"scores\",\"012\",9,\"04-04-1997\"\r\n"
            "\"league\",\"\",0,\"04-04-1997\"\r\n\"winners\",\"011\",0,\"04-01-1997\"\r\n"
            "\"winners\",\"012\",0,\"04-01-1997\"\r\n\"hall of fame\",\"\",0,\"04-04-1997\"\r\n",
            ReadHostFile("n005/ibbs/reports.dat"));
  EXPECT_EQ(taken_from_the_hub, ReadHostFile("n011/ibbs/reports.dat"));
  EXPECT_EQ(taken_from_the_hub, ReadHostFile("n012/ibbs/reports.dat"));

  for (const Node* node : kNodes) {
    SCOPED_TRACE(node->code);
    EXPECT_EQ(std::vector<std::string>{}, FilesIn(*node, "netmail")) << "every message was delivered";
    EXPECT_EQ(std::vector<std::string>{}, FilesIn(*node, "inbound")) << "every received file was taken";
    EXPECT_FALSE(HostFileExists(node->dir + "/qibbshof." + node->code)) << "sent, or done with";
    EXPECT_FALSE(HostFileExists(node->dir + "/quoribbs.log")) << ReadHostFile(node->dir + "/quoribbs.log");
  }
}

// The hub and a leaf hand their files straight to their mailers' outbound,
// the others write messages: the league plays March and the first and
// fourth days of April a round a day and ends as the league of messages
// alone does, every file sent the same way round and every bulletin alike.
TEST_F(LeagueRoundTest, NodesOnTheBinkleyOutboundPlayTheSameLeague) {
  std::vector<std::vector<std::string>> mail[2];
  std::map<std::string, std::string> bulletins[2];
  for (const bool outbound : {false, true}) {
    SCOPED_TRACE(outbound ? "hub and leaf 11 on the outbound" : "messages alone");
    ClearHostDirectory();
    SetUpLeague();
    if (outbound) {
      UseBinkleyOutbound(kHub);
      UseBinkleyOutbound(kLeaf11);
    }
    for (const char* date : {"03-15-1997", "04-01-1997", "04-04-1997"}) {
      const Round round = PlayRound(date);
      for (const auto* sent : {&round.leaf11_up, &round.leaf12_up, &round.hub_up, &round.coordinator,
                               &round.hub_down, &round.leaf11_down, &round.leaf12_down}) {
        mail[outbound].push_back(*sent);
      }
    }
    for (const Node* node : kNodes) {
      for (const std::string name : {"/quoribbs.ANS", "/IBBSHOF.ANS"}) {
        bulletins[outbound][node->dir + name] = ReadHostFile(node->dir + name);
      }
      EXPECT_EQ(std::vector<std::string>{}, FilesIn(*node, "netmail")) << node->code;
      EXPECT_EQ(std::vector<std::string>{}, FilesIn(*node, "inbound")) << node->code;
      if (outbound && (node == &kHub || node == &kLeaf11)) {
        EXPECT_EQ(std::vector<std::string>{}, FilesIn(*node, "outbound")) << node->code;
      }
    }
  }
  EXPECT_EQ(mail[0], mail[1]);
  EXPECT_EQ(bulletins[0], bulletins[1]);
  EXPECT_NE(std::string::npos, bulletins[1]["n011/IBBSHOF.ANS"].find("Dee")) << "March's best came down";
}

}  // namespace
}  // namespace quoribbs
