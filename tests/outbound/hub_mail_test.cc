/*
 * Checks the netmail messages with which a node sends its files to its hub. ConfigureWithFiles
 * gives the node a player to report and, if asked, a Hall of Fame file; after the run the .msg
 * files are compared byte for byte with what Message builds for the same attachment. The score
 * file goes into 2.msg, the first number used in an empty netmail directory, and the Hall of Fame
 * file into 3.msg. The clock must be set before ConfigureWithFiles, which takes the month from it.
 */
#include "outbound/hub_mail.h"

#include <gtest/gtest.h>

#include "common/screen.h"
#include "mailer/stored_message.h"
#include "outbound/outbound_test.h"

namespace quoribbs {
namespace {

class HubMailTest : public testing::OutboundTest {
 protected:
  // A node with one player to report and, when asked, a Hall of Fame file.
  void ConfigureWithFiles(bool hall_of_fame, const std::string& flavour = "ACRASH") {
    Configure("Y", flavour);
    // The first of the clock's own month: 03-02-1997 gives 03-01-1997. A date in another month
    // would make the run close it and cut Ann from the score file.
    WriteHostFile("qqibbs.lst", "\"" + clock_.date.substr(0, 2) + "-01-1997\"\r\n");
    WriteGameScores("0,0,\"\"", "0,0,\"\"", {"\"Ann\",7,0,0,\"\""});
    if (hall_of_fame) WriteHostFile("qibbshof.002", "\"Bob\",75,\"The Castle\",\"Baltimore MD\"\r\n");
  }
  // The message the node must write for the attached file; date_time
  // without its closing NUL.
  std::string Message(const char* label, const std::string& attached, const std::string& flavour,
                      const std::string& date_time) const {
    // The bytes come from StoredMessageBytes, so the comparison tests the values the command fills
    // in. The addresses are those Configure writes, 1:2000/20 for the node and 1:300/300 for its
    // hub.
    StoredMessage message;
    message.FromName = message.ToName = label;
    message.Subject = HostPath(attached);
    message.OrigZone = 1, message.OrigNet = 2000, message.OrigNode = 20;
    message.DestZone = 1, message.DestNet = 300, message.DestNode = 300;
    message.Flavour = flavour;
    // The text has 19 characters, so with the NUL it is 20 bytes long.
    return StoredMessageBytes(message, date_time + '\0');
  }
};

TEST_F(HubMailTest, MailsTheScoreFileAndOnDaysOneToThreeTheHallOfFame) {
  struct Case {
    const char* date;
    bool hall_of_fame;
    std::vector<std::string> messages;  // the netmail directory afterwards
  };
  // Day 3 lies inside the limit but has no file to send; days 4 and 15 have one and must not send
  // it.
  const Case kCases[] = {
      {"03-02-1997", true, {"netmail/2.msg", "netmail/3.msg"}},
      {"03-03-1997", false, {"netmail/2.msg"}},
      {"03-04-1997", true, {"netmail/2.msg"}},
      {"03-15-1997", true, {"netmail/2.msg"}},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.date);
    ClearHostDirectory();
    clock_.date = c.date;
    ConfigureWithFiles(c.hall_of_fame);
    EXPECT_EQ(ExitStatus::kDone, RunCommand({"OUTBOUND"}));
    std::vector<std::string> messages;
    for (const std::string& name : ListHostFiles()) {
      // The list also holds the directory itself, as netmail/, which is not a message.
      if (name.starts_with("netmail/") && name != "netmail/") messages.push_back(name);
    }
    EXPECT_EQ(c.messages, messages);
    // Characters 3 and 4 of the date are the day, so 03-02-1997 gives 02 Mar 97, then two spaces
    // and the time.
    const std::string date_time = std::string(c.date).substr(3, 2) + " Mar 97  14:02:33";
    EXPECT_EQ(Message("Quorquest IBBS", "QUOR1.002", "ACRASH", date_time),
              ReadHostFile("netmail/2.msg"));
    if (c.messages.size() == 2) {
      EXPECT_EQ(Message("Quorquest HOF Data", "qibbshof.002", "ACRASH", date_time),
                ReadHostFile("netmail/3.msg"));
    }
  }
}

TEST_F(HubMailTest, ShowsItsStepsAndSendsNothingWithoutPlayers) {
  Configure();
  WriteHostFile("qqibbs.lst", "\"03-01-1997\"\r\n");
  WriteGameScores("0,0,\"\"", "0,0,\"\"", {"\"Ann\",0,0,0,\"\""});
  EXPECT_EQ(ExitStatus::kDone, RunCommand({"outbound"}));
  EXPECT_EQ(
      "{CLS}{14/0}\n"
      "                          Quorquest InterBBS Utility v1.0wc\n"
      "{4/0}" +
          std::string(kMakerNotice) +
          "\n"
          "{15/0}                                     OUTBOUND\n"
          "{11/0}Beginning Outbound Processing...........\n"
          "{11/0}Processing Score Files....................\n"
          "{11/0}Checking for Hall of Fame Updates.............\n"
          "{11/0}Preparing Outbound Mail.............\n",
      console_.Transcript());
  EXPECT_EQ((std::vector<int>{18, 32, 18, 18}), delay_.pauses);
  // The whole list is compared: there is no QUOR1.002, no message and no log, while lstibbs.dat is
  // written even by a run that sends nothing.
  EXPECT_EQ((std::vector<std::string>{"ibbs.cfg", "inbound/", "lstibbs.dat", "netmail/", "qqibbs.lst", "qqibbs.sco",
                                      "qquor.cfg"}),
            ListHostFiles());
}

TEST_F(HubMailTest, HoldsMailWhenTheHubIsHeld) {
  clock_.date = "03-01-1997";
  ConfigureWithFiles(true, "AHOLD");
  EXPECT_EQ(ExitStatus::kDone, RunCommand({"BOTH"}));
  EXPECT_EQ(Message("Quorquest IBBS", "QUOR1.002", "AHOLD", "01 Mar 97  14:02:33"), ReadHostFile("netmail/2.msg"));
  EXPECT_EQ(Message("Quorquest HOF Data", "qibbshof.002", "AHOLD", "01 Mar 97  14:02:33"),
            ReadHostFile("netmail/3.msg"));
  EXPECT_NE(std::string::npos, console_.Screen().find("INBOUND")) << "BOTH goes on with inbound processing";
}

TEST_F(HubMailTest, RefusesASubjectThatAMailerWouldMisread) {
  // The space is the point: in the subject of a file-attach message a space separates file names,
  // so this path would be read as two. Configure is not used because it writes to the root of the
  // temporary directory, and the program looks for its files beside itself.
  const std::string program_dir = "my bbs";
  program_path_ = HostPath(program_dir + "/quoribbs");
  WriteHostFile(program_dir + "/ibbs.cfg", testing::CrLfLines({"QUOR002", "1:2000/20", "QUOR001", "1:300/300", "AHOLD",
                                                                HostPath("netmail"), HostPath("inbound"), "B MD", "Y"}));
  WriteHostFile(program_dir + "/qquor.cfg", "\"The Castle\",1,2,3,4,\"10\",\"5\"\r\n");
  WriteHostFile(program_dir + "/qqibbs.lst", "\"03-01-1997\"\r\n");
  WriteHostFile(program_dir + "/qqibbs.sco", "\"Last Month\",0,0,0,\"\"\r\n\"All Time\",0,0,0,\"\"\r\n\"Ann\",7,0,0,\"\"\r\n");
  MakeHostDirectory("netmail");
  EXPECT_EQ(ExitStatus::kErrorTrap, RunCommand({"OUTBOUND"}));
  EXPECT_NE(std::string::npos, ReadHostFile(program_dir + "/quoribbs.log")
                                   .find("Bad file name LOC:  9\r\n          Node ID: N/A File Accessed: " +
                                         HostPath(program_dir + "/QUOR1.002") + "\r\n"));
  // The path is refused before a message is written, so no mail with a wrong attachment is left
  // for the mailer.
  EXPECT_TRUE(std::filesystem::is_empty(HostPath("netmail")));
}

}  // namespace
}  // namespace quoribbs
