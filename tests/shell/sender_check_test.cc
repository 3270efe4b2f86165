/*
 * Checks what CHECK says of league files that wait in the inbound directory of a node that takes
 * them only from their owners. Each test first calls ConfigureHub, which writes the addresses and
 * makes the sender register, and then Receive, which plays the mailer by storing a file and, if
 * told who sent it, running RECEIVED to record that. CHECK then has to report each file whose
 * sender does not match its owner, in words that agree with what the next run does.
 */
#include "shell/sender_check.h"

#include <gtest/gtest.h>

#include "support/command_test.h"

namespace quoribbs {
namespace {

using testing::CrLfLines;

class SenderCheckTest : public testing::CommandTest {
 protected:
  // Hub 005 (under 1:100/1) with downlinks 011 (1:500/11) and 012 (1:500/12),
  // whose mailer stores into `inbound`.
  void ConfigureHub(const std::string& inbound = "inbound") {
    WriteHostFile("ibbs.cfg", CrLfLines({"QUOR005", "1:500/5", "QUOR001", "1:100/1", "AHOLD", HostPath("netmail"),
                                         HostPath(inbound), "Towson MD", "Y"}));
    WriteHostFile("qquor.cfg", "\"The Hub\",1,2,3,4,\"10\",\"5\"\r\n");
    // The second value of a row is the address that downlink's files must come from: QUOR4.011
    // belongs to 1:500/11, QUOR4.012 to 1:500/12.
    WriteHostFile("ibbshub.cfg",
                  "\"011\",\"1:500/11\",\"Eleven\",\"AHOLD\"\r\n\"012\",\"1:500/12\",\"Twelve\",\"ACRASH\"\r\n");
    MakeHostDirectory("netmail");
    MakeHostDirectory(inbound);
    MakeHostDirectory("ibbs/senders");
  }
  // Stores a file and reports its sender. The first mailer argument goes before the path and the
  // rest after it, so {"1", "1:500/11@fidonet"} becomes RECEIVED 1 <path> 1:500/11@fidonet. With
  // an empty list the file lies there without a sender record.
  void Receive(const std::string& relative, const std::vector<std::string>& mailer_arguments) {
    WriteHostFile(relative, "\"10\"\r\n\"5\"\r\n");
    if (mailer_arguments.empty()) return;
    std::vector<std::string> arguments{"RECEIVED", mailer_arguments[0], HostPath(relative)};
    arguments.insert(arguments.end(), mailer_arguments.begin() + 1, mailer_arguments.end());
    // A fatal failure here leaves only this helper; the calling test goes on.
    ASSERT_EQ(ExitStatus::kDone, RunCommand(arguments));
  }
  // Matches a whole line, since a line end is required on both sides; the very first line of the
  // screen would therefore not be found.
  bool Shows(const std::string& line) const { return console_.Screen().find("\n" + line + "\n") != std::string::npos; }
};

TEST_F(SenderCheckTest, NamesEveryWaitingLeagueFileThatARunWouldRefuse) {
  ConfigureHub();
  // Only this file has the right sender and the "1" of a session with a password. The next comes
  // from the other downlink, the third from the right address but with "0", and the last has no
  // record at all.
  Receive("inbound/QUOR4.011", {"1", "1:500/11@fidonet"});
  Receive("inbound/QUOR4.012", {"1", "1:500/11@fidonet"});
  Receive("inbound/qibbshof.011.1", {"0", "1:500/11@fidonet"});
  Receive("inbound/QQ3005.DAT", {});
  console_.Forget();
  EXPECT_EQ(ExitStatus::kCheckFoundProblems, RunCommand({"CHECK"}));
  const std::string refused = "; the next run sets it aside unread";
  // The order is neither that of receipt nor that of the names: the file from the hub above comes
  // first, then those of the downlinks.
  const std::string expected =
      "  league files are taken only from their owners (sender register " + HostPath("ibbs/senders") + ")\n"
      "  PROBLEM: " + HostPath("inbound/QQ3005.DAT") + ": Not proven to come from its owner 1:100/1: no record of "
      "its sender" + refused + "\n"
      "  PROBLEM: " + HostPath("inbound/qibbshof.011.1") + ": Not proven to come from its owner 1:500/11: sent by "
      "1:500/11@fidonet in a session without a password" + refused + "\n"
      "  PROBLEM: " + HostPath("inbound/QUOR4.012") + ": Not proven to come from its owner 1:500/12: sent by "
      "1:500/11@fidonet" + refused + "\n";
  // Text is pinned on both sides of the list, so an extra line, such as one for QUOR4.011, would
  // fail the test.
  EXPECT_NE(std::string::npos, console_.Screen().find("can be read and written\n" + expected + "Waiting"))
      << console_.Screen();
  // What waits is told as the runs will take it: the refused files not.
  EXPECT_NE(std::string::npos, console_.Screen().find("Waiting in the inbound directory for this node\n"
                                                      "  " + HostPath("inbound/QUOR4.011") +
                                                      ": the next OUTBOUND takes its players\n"
                                                      "Handed to the mailer"))
      << console_.Screen();
}

// binkd runs no command for a file whose path holds a blank, and a node
// that checks senders would then refuse every league file without a word
// of why.
TEST_F(SenderCheckTest, SaysWhenTheMailerCannotPassTheInboundsFilesToACommand) {
  ConfigureHub("in box");
  // No sender is recorded, just as when binkd runs no command for a path with a blank.
  Receive("in box/QUOR4.011", {});
  console_.Forget();
  EXPECT_EQ(ExitStatus::kCheckFoundProblems, RunCommand({"CHECK"}));
  EXPECT_TRUE(Shows("  PROBLEM: the inbound directory's path " + HostPath("in box") +
                    " holds characters other than letters, digits and ._-:/@\\ : binkd runs no command for a file "
                    "stored there, and every league file is refused as one whose sender is not known"))
      << console_.Screen();
  // The directory gets one line of its own, and the refused file repeats the cause in brackets
  // after its usual reason.
  EXPECT_TRUE(Shows("  PROBLEM: " + HostPath("in box/QUOR4.011") +
                    ": Not proven to come from its owner 1:500/11: no record of its sender (binkd runs no command "
                    "for a file whose path holds anything but letters, digits and ._-:/@\\); the next run sets it "
                    "aside unread"))
      << console_.Screen();

  EXPECT_EQ(ExitStatus::kErrorTrap, RunCommand({"OUTBOUND"})) << "and the run that refuses it says why";
  EXPECT_NE(std::string::npos,
            ReadHostFile("quoribbs.log")
                .find("no record of its sender (binkd runs no command for a file whose path holds anything but "
                      "letters, digits and ._-:/@\\)\r\n"));
}

}  // namespace
}  // namespace quoribbs
