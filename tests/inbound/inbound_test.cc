/*
 * Runs the INBOUND command against a temporary host directory and checks what it leaves behind:
 * bulletins, copies for downlinks, the log, the console text and the inbound directory. A test
 * first calls Configure, whose game id makes the node an ordinary one (002), a hub (005) or the
 * coordinator (001), then plants files, runs the command and reads the results back. Received
 * files go through inbound/, while a hub's working copies and the coordinator's own league lie in
 * ibbs/. The tables clear the host directory before each case, so no result carries over into the
 * next.
 */
#include "inbound/inbound.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "inbound/inbound_test.h"

namespace quoribbs {
namespace {

// Written exactly as a forwarded copy is, quoted names and CRLF ends included, so tests can
// compare files with it byte for byte. Bob's score of 0 shows that forwarding keeps such records.
const std::string kLeague = "\"Ann\",50,\"The Castle\",\"Baltimore MD\"\r\n\"Bob\",0,\"Other\",\"Far\"\r\n";
// The league record with the month in front of it, again in the form a hub writes when it
// forwards.
const std::string kHof = "\"2/1997\",\"Ann\",50,\"The Castle\",\"Baltimore MD\"\r\n";

class RunInboundTest : public testing::InboundTest {
 protected:
  // Names relative to inbound/, in the order ListHostFiles gives them, so expected lists must
  // follow that order. The prefix is 8 characters long: "inbound/QQ7003.DAT" becomes "QQ7003.DAT".
  // The directory's own entry is skipped, and a subdirectory keeps its trailing slash.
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
    // The hub gets a downlink list; the coordinator has none here and must still stop with the
    // same error.
    if (std::string(game_id) == "QUOR005") WriteHostFile("ibbshub.cfg", "\"012\",\"1:500/12\",\"Twelve\",\"AHOLD\"\r\n");
    // Configure has just created this directory, and std::filesystem::remove deletes a directory
    // only while it is empty, so this comes before anything is planted in it.
    std::filesystem::remove(HostPath("inbound"));
    EXPECT_EQ(ExitStatus::kErrorTrap, RunCommand({"INBOUND"}));
    // Comparing the whole log, not searching it, also proves that the failure is written once.
    EXPECT_EQ(std::string(74, '-') + "\r\n03-15-1997 14:02:33 Path not found LOC:  81\r\n" +
                  "          Node ID: N/A File Accessed: " + HostPath("inbound") + "\r\n",
              ReadHostFile("quoribbs.log"));
  }
}

TEST_F(RunInboundTest, TakesTheReceivedLeagueFileWithTheHighestNumber) {
  struct Case {
    std::vector<std::string> received;
    std::string chosen;             // "": none, the bulletin stays
    std::vector<std::string> left;  // the inbound directory after the run
  };
  // A name is QQ, the run number, then the three digits of the node it is for: QQ12002.DAT is run
  // 12 for node 002. Numbers compare as numbers, since as text 7 would beat 12. The older files
  // for this node go too, names match in either case, and files for 003 and 001 stay. Run numbers
  // 100 and 0 are out of range, so those files are neither read nor deleted.
  const Case kCases[] = {
      {{"QQ3002.DAT", "QQ7002.DAT", "QQ12002.DAT"}, "QQ12002.DAT", {}},
      {{"QQ1002.DAT", "QQ99002.DAT"}, "QQ99002.DAT", {}},
      {{"qq5002.dat", "QQ7003.DAT", "QQ9001.DAT"}, "qq5002.dat", {"QQ7003.DAT", "QQ9001.DAT"}},
      {{"QQ100002.DAT", "QQ0002.DAT"}, "", {"QQ0002.DAT", "QQ100002.DAT"}},  // outside 1 to 99
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.chosen);
    ClearHostDirectory();
    Configure();
    WriteHostFile("quoribbs.ANS", "last week's");
    // Each file names itself in its one player.
    for (const std::string& name : c.received) WriteHostFile("inbound/" + name, "\"" + name + "\",5,\"X\",\"Y\"\r\n");
    EXPECT_EQ(ExitStatus::kDone, RunCommand({"INBOUND"}));
    const std::string bulletin = ReadHostFile("quoribbs.ANS");
    if (c.chosen.empty()) {
      EXPECT_EQ("last week's", bulletin);
    } else {
      // Red marks a player of another board, and X is not The Castle. The space after the name is
      // column padding, which keeps a longer name from matching.
      EXPECT_NE(std::string::npos, bulletin.find("\x1b[31m" + c.chosen + " ")) << bulletin;
    }
    EXPECT_EQ(c.left, Inbound());
  }
}

// A damaged league file must not stop a leaf until its sender's run number
// comes round again: it is set aside, and an older file is deleted only
// once a newer one has been read.
TEST_F(RunInboundTest, SetsADamagedLeagueFileAsideAndTakesTheNextNewest) {
  // Two of the four fields, so the file ends in the middle of a record.
  const std::string cut = "\"Ann\",50\r\n";
  const auto league = [](const std::string& player) { return "\"" + player + "\",5,\"X\",\"Y\"\r\n"; };
  struct Case {
    const char* why;
    // Name and content of each planted file. The contents "link" and "directory" are markers for
    // the loop below, which then makes a symbolic link or a directory instead of a file.
    std::vector<std::pair<std::string, std::string>> received;
    ExitStatus status;
    std::string shown;                // the player the bulletin shows; "" for the old bulletin
    std::vector<std::string> left;    // the inbound directory afterwards
  };
  // A file set aside gets the first free name of .bad, .bad2 and .bad3. With .bad held by a
  // directory, QQ99002.DAT becomes QQ99002.DAT.bad2; with all three taken it is deleted. The
  // status is kErrorTrap when this run met a damaged file, but kDone when the .bad file was there
  // beforehand, because kept names are not read again.
  const Case kCases[] = {
      {"a damaged newest file beside a good older one",
       {{"QQ99002.DAT", cut}, {"QQ4002.DAT", league("Four")}},
       ExitStatus::kErrorTrap,
       "Four",
       {"QQ99002.DAT.bad"}},
      {"a damaged file alone", {{"QQ99002.DAT", cut}}, ExitStatus::kErrorTrap, "", {"QQ99002.DAT.bad"}},
      {"the next day's delivery beside the one kept", {{"QQ99002.DAT.bad", cut}, {"QQ5002.DAT", league("Five")}},
       ExitStatus::kDone, "Five", {"QQ99002.DAT.bad"}},
      {"a link, whatever it reaches", {{"QQ12002.DAT", "link"}, {"QQ3002.DAT", league("Three")}},
       ExitStatus::kErrorTrap, "Three", {"QQ12002.DAT.bad"}},
      {"a directory of the kept name is passed over",
       {{"QQ99002.DAT.bad", "directory"}, {"QQ99002.DAT", cut}, {"QQ4002.DAT", league("Four")}},
       ExitStatus::kErrorTrap,
       "Four",
       {"QQ99002.DAT.bad/", "QQ99002.DAT.bad2"}},
      {"with every kept name taken it is deleted, and the older file is still taken",
       {{"QQ99002.DAT.bad", cut},
        {"QQ99002.DAT.bad2", cut},
        {"QQ99002.DAT.bad3", cut},
        {"QQ99002.DAT", cut},
        {"QQ4002.DAT", league("Four")}},
       ExitStatus::kErrorTrap,
       "Four",
       {"QQ99002.DAT.bad", "QQ99002.DAT.bad2", "QQ99002.DAT.bad3"}},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.why);
    ClearHostDirectory();
    Configure();
    WriteHostFile("quoribbs.ANS", "last week's");
    // A well-formed league outside the inbound directory. If the run followed the link, reading
    // would succeed and Secret would appear in the bulletin, which is checked below.
    WriteHostFile("secret", league("Secret"));
    bool planted = true;
    for (const auto& [name, content] : c.received) {
      if (content == "link") {
        // MakeLink reports whether the link could be made, and where it could not, that one case
        // is passed over.
        planted = MakeLink(HostPath("secret"), HostPath("inbound/" + name));
      } else if (content == "directory") {
        MakeHostDirectory("inbound/" + name);
      } else {
        WriteHostFile("inbound/" + name, content);
      }
    }
    if (!planted) continue;  // no symbolic links here
    EXPECT_EQ(c.status, RunCommand({"INBOUND"}));
    const std::string bulletin = ReadHostFile("quoribbs.ANS");
    if (c.shown.empty()) {
      EXPECT_EQ("last week's", bulletin);
    } else {
      EXPECT_NE(std::string::npos, bulletin.find("\x1b[31m" + c.shown + " ")) << bulletin;
    }
    EXPECT_EQ(std::string::npos, bulletin.find("Secret"));
    EXPECT_EQ(c.left, Inbound());
    // Looked for in every case, since setting a file aside must not cut the run short.
    EXPECT_NE(std::string::npos, console_.Screen().find("Quorquest Inbound Processing Complete")) << "the run went on";
  }
}

TEST_F(RunInboundTest, AnOrdinaryNodeBuildsFromTheReceivedFilesAndRemovesThem) {
  Configure();
  // Older than run 12 and never shown, yet it must be gone from the inbound directory at the end.
  WriteHostFile("inbound/QQ3002.DAT", "\"Old\",1,\"X\",\"Y\"\r\n");
  WriteHostFile("inbound/QQ12002.DAT", kLeague);
  WriteHostFile("inbound/QHOF002.DAT", kHof);
  WriteHostFile("inbound/QQ12005.DAT", kLeague);  // for another node
  EXPECT_EQ(ExitStatus::kDone, RunCommand({"INBOUND"}));
  // Cyan, not red, because Ann plays on The Castle, the board name Configure gives this node.
  EXPECT_NE(std::string::npos, ReadHostFile("quoribbs.ANS").find("\x1b[36mAnn "));
  // The month is padded to 8 columns: "2/1997" and two spaces.
  EXPECT_NE(std::string::npos, ReadHostFile("IBBSHOF.ANS").find("\x1b[32m2/1997  \x1b[36mAnn "));
  EXPECT_EQ(std::vector<std::string>{"QQ12005.DAT"}, Inbound());
  // One unbroken piece of the transcript, so it fixes the colour changes, the order (Hall of Fame
  // before scores) and that nothing is printed between these lines.
  EXPECT_NE(std::string::npos, console_.Transcript().find("{15/0}                                     INBOUND\n \n"
                                                          "{11/0}Beginning Inbound Processing............ \n"
                                                          "{11/0}Updating Hall of Fame Bulletin..............\n"
                                                          "{11/0}Updating Quorquest InterBBS Scores.......\n"
                                                          "{11/0}Quorquest Inbound Processing Complete...........\n"))
      << console_.Transcript();
}

// Receiving nothing is no error, unlike a missing inbound directory: the run ends with kDone and
// does not empty the old bulletin.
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
  // Blanks around the fields and no line end after the last record. The copy sent down must still
  // equal kLeague, so the hub writes its records anew and does not copy the bytes.
  WriteHostFile("inbound/QQ7005.DAT", "  \"Ann\" , 50 ,\"The Castle\",\"Baltimore MD\"\r\n\"Bob\",0,\"Other\",\"Far\"");
  WriteHostFile("inbound/QHOF005.DAT", kHof);
  EXPECT_EQ(ExitStatus::kDone, RunCommand({"INBOUND"}));
  EXPECT_NE(std::string::npos, ReadHostFile("quoribbs.ANS").find("\x1b[36mAnn "));
  // The copy is named for the hub's own run number, 1 on this first run, and for downlink 012; the
  // 7 of the received file is not passed on.
  EXPECT_EQ(kLeague, ReadHostFile("ibbs/QQ1012.DAT")) << "one quoted record line per record read";
  EXPECT_EQ(kHof, ReadHostFile("ibbs/QHOF012.DAT"));
  // The working copies go once the bulletins are built and the downlink's copies written.
  EXPECT_FALSE(HostFileExists("ibbs/quoribbs.dat"));
  EXPECT_FALSE(HostFileExists("ibbs/qibbshof.dat"));
  EXPECT_TRUE(Inbound().empty());
}

// Running it again would change nothing but send again what went out: the
// run that set a file aside has done the day's work.
TEST_F(RunInboundTest, ARunThatSetAFileAsideUsesUpTheDay) {
  Configure();
  // Replaces the file Configure wrote, so it has to come after that call. The last line, N in
  // place of Y, turns on the once-a-day stop.
  WriteHostFile("ibbs.cfg", testing::CrLfLines({"QUOR002", "1:2000/20", "QUOR001", "1:100/1", "AHOLD",
                                                HostPath("netmail"), HostPath("inbound"), "Baltimore MD", "N"}));
  WriteHostFile("inbound/QQ9002.DAT", "\"Ann\",50\r\n");
  EXPECT_EQ(ExitStatus::kErrorTrap, RunCommand({"INBOUND"}));
  const std::string log = ReadHostFile("quoribbs.log");
  // Drops the first run's output, so the comparison below sees the second run alone.
  console_.Forget();
  EXPECT_EQ(ExitStatus::kDone, RunCommand({"INBOUND"}));
  EXPECT_EQ(
      "Today's run is done: with kill-file-sent N quoribbs works once a day.\n"
      "The next run can work tomorrow, after midnight.\n",
      console_.Screen())
      << "the once-a-day stop";
  // The stop is no failure and adds nothing to the log.
  EXPECT_EQ(log, ReadHostFile("quoribbs.log"));
}

TEST_F(RunInboundTest, AHubSetsDamagedFilesAsideAndForwardsWhatCanBeRead) {
  Configure("QUOR005");
  WriteHostFile("ibbshub.cfg", "\"012\",\"1:300/12\",\"Twelve\",\"AHOLD\"\r\n");
  WriteHostFile("inbound/QQ9005.DAT", "\"Ann\",50\r\n");
  WriteHostFile("inbound/QQ3005.DAT", kLeague);
  WriteHostFile("inbound/QHOF005.DAT", "\"2/1997\",\"Ann\"\r\n");
  WriteHostFile("IBBSHOF.ANS", "last month's");
  EXPECT_EQ(ExitStatus::kErrorTrap, RunCommand({"INBOUND"}));
  EXPECT_EQ(kLeague, ReadHostFile("ibbs/QQ1012.DAT")) << "the older league file goes down";
  EXPECT_FALSE(HostFileExists("ibbs/QHOF012.DAT")) << "the damaged Hall of Fame does not";
  EXPECT_EQ("last month's", ReadHostFile("IBBSHOF.ANS"));
  EXPECT_NE(std::string::npos, ReadHostFile("quoribbs.ANS").find("\x1b[36mAnn "));
  // Both files were the newest of their kind, and each is set aside without holding up the other.
  EXPECT_EQ((std::vector<std::string>{"QHOF005.DAT.bad", "QQ9005.DAT.bad"}), Inbound());
  const std::string log = ReadHostFile("quoribbs.log");
  // The Hall of Fame is logged under LOC 44 and the league under LOC 50. Both entries give the
  // name the file was received under, without .bad.
  EXPECT_NE(std::string::npos, log.find(" LOC:  44\r\n          Node ID: N/A File Accessed: " + HostPath("inbound/QHOF005.DAT") +
                                        "\r\n"));
  EXPECT_NE(std::string::npos, log.find(" LOC:  50\r\n          Node ID: N/A File Accessed: " + HostPath("inbound/QQ9005.DAT") +
                                        "\r\n"));
  EXPECT_NE(std::string::npos, console_.Screen().find("****************  ERROR ********************\n"
                                                      "What failed is written in " +
                                                      HostPath("quoribbs.log") + "\n"))
      << "each set-aside file's banner says where to read why";
}

TEST_F(RunInboundTest, AHubWithoutAHallOfFameFileKeepsItsBulletin) {
  Configure("QUOR005");
  // An empty downlink list is accepted: the hub has nobody to forward to.
  WriteHostFile("ibbshub.cfg", "");
  WriteHostFile("IBBSHOF.ANS", "last month's");
  EXPECT_EQ(ExitStatus::kDone, RunCommand({"INBOUND"}));
  EXPECT_EQ("last month's", ReadHostFile("IBBSHOF.ANS"));
  // Without a league file no scores bulletin is made, not even an empty one.
  EXPECT_FALSE(HostFileExists("quoribbs.ANS"));
}

// A run that failed after taking the received files in left the working
// copies; with nothing newer received, the next run shows and forwards them.
TEST_F(RunInboundTest, AHubPassesOnTheWorkingCopiesAFailedRunLeft) {
  Configure("QUOR005");
  WriteHostFile("ibbshub.cfg", "\"012\",\"1:300/12\",\"Twelve\",\"AHOLD\"\r\n");
  // Planted directly under the working names, with the inbound directory left empty, as after a
  // run that stopped between taking the files in and forwarding them.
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
  // The name fits run 7 for node 001, but the coordinator's league comes from ibbs/quoribbs.dat,
  // so the stray is neither shown nor deleted.
  EXPECT_EQ(std::vector<std::string>{"QQ7001.DAT"}, Inbound());
  EXPECT_EQ(std::string::npos, console_.Screen().find("Complete")) << "no completion line on this road";
}

TEST_F(RunInboundTest, TheCoordinatorRunsALeagueRoundWithBoth) {
  Configure("QUOR001");
  WriteHostFile("ibbs.cfg", testing::CrLfLines({"QUOR001", "1:100/1", "000", "1:100/1", "AHOLD", HostPath("netmail"),
                                                HostPath("inbound"), "Baltimore MD", "Y"}));
  WriteHostFile("ibbshub.cfg", "\"002\",\"1:200/2\",\"Two\",\"AHOLD\"\r\n\"003\",\"1:300/3\",\"Three\",\"ACRASH\"\r\n");
  // The last roll-over was on the first of this same month, so the run closes no month and the
  // scores below still count.
  WriteHostFile("qqibbs.lst", "\"03-01-1997\"\r\n");
  // The first two records are summaries, not players. Ann stands before Cy, so the expected league
  // is right only if the run ranks them.
  WriteHostFile("qqibbs.sco",
                "\"Last Month\",0,0,0,\"\"\r\n\"All Time\",0,0,0,\"\"\r\n\"Ann\",50,0,0,\"\"\r\n\"Cy\",70,0,0,\"\"\r\n");
  EXPECT_EQ(ExitStatus::kDone, RunCommand({"both"}));

  const std::string league = "\"Cy\",70,\"The Castle\",\"Baltimore MD\"\r\n\"Ann\",50,\"The Castle\",\"Baltimore MD\"\r\n";
  EXPECT_EQ(league, ReadHostFile("ibbs/QQ1002.DAT"));
  EXPECT_EQ(league, ReadHostFile("ibbs/QQ1003.DAT"));
  EXPECT_TRUE(HostFileExists("netmail/2.msg"));
  EXPECT_TRUE(HostFileExists("netmail/3.msg"));
  // One message for each of the two downlinks, 2 and 3; a fourth number would mean something was
  // sent twice or a Hall of Fame went out.
  EXPECT_FALSE(HostFileExists("netmail/4.msg"));
  const std::string bulletin = ReadHostFile("quoribbs.ANS");
  // Both names are cyan because both players are the coordinator's own.
  EXPECT_LT(bulletin.find("\x1b[36mCy "), bulletin.find("\x1b[36mAnn ")) << "ranked, highest first";
  EXPECT_FALSE(HostFileExists("ibbs/quoribbs.dat")) << "its work done, the league file goes";
  EXPECT_TRUE(HostFileExists("QUOR1.001")) << "removed by the next run's start-up";
  const std::string& screen = console_.Screen();
  // BOTH finishes the outbound half first, since the inbound half builds its bulletin from the
  // league the outbound half has just compiled.
  EXPECT_LT(screen.find("Quorquest Outbound Complete"), screen.find("Beginning Inbound Processing"));
}

}  // namespace
}  // namespace quoribbs
