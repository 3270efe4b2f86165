/*
 * Runs the INBOUND command as a hub and checks which files go on to its downlinks. Each test seeds
 * a downlink list, a run record and received files through the fixture, runs the command, then
 * reads the netmail messages back as one-line summaries. Comparing the whole list of summaries
 * checks order, destination, delivery flavour and the absence of extra messages together. The
 * copies in ibbs are compared byte for byte, since a message alone does not show what its
 * attachment holds.
 */
#include "inbound/hub_forwarding.h"

#include <gtest/gtest.h>

#include "inbound/inbound_test.h"

namespace quoribbs {
namespace {

// Bob's score of 0 matters: a copy that dropped unscored records, as the score bulletin does,
// would no longer equal this text.
const std::string kLeague = "\"Ann\",50,\"Castle\",\"Baltimore MD\"\r\n\"Bob\",0,\"Other\",\"Far\"\r\n";
const std::string kHof = "\"2/1997\",\"Ann\",50,\"Castle\",\"Baltimore MD\"\r\n";

class HubForwardingTest : public testing::InboundTest {
 protected:
  // Hub 005 in its run 3, with downlinks 011 (held) and 012 (crashed).
  void ConfigureHub(const std::string& downlinks =
                        "\"011\",\"1:500/11\",\"Eleven\",\"AHOLD\"\r\n\"012\",\"2:600/12\",\"Twelve\",\"ACRASH\"\r\n") {
    Configure("QUOR005");
    WriteHostFile("ibbshub.cfg", downlinks);
    WriteHostFile("lstibbs.dat", RunRecordBytes(1, 2));
  }
  // Each message in number order: its from name, the file it attaches,
  // its destination and whether it is held.
  std::vector<std::string> Messages() const {
    std::vector<std::string> summaries;
    // Reading starts at 2.msg and stops at the first missing number, so an empty result means that
    // 2.msg does not exist.
    for (int n = 2; HostFileExists("netmail/" + std::to_string(n) + ".msg"); ++n) {
      const std::string message = ReadHostFile("netmail/" + std::to_string(n) + ".msg");
      const std::string from = message.substr(0, message.find('\0'));
      std::string subject = message.substr(72, 72);
      subject = subject.substr(0, subject.find('\0'));
      // The 6 skips the \x01 byte, the four letters and the blank, leaving the destination up to
      // the next blank, such as 2:600/12.
      const std::size_t intl = message.find("\x01INTL ") + 6;
      const std::string destination = message.substr(intl, message.find(' ', intl) - intl);
      // Without the cast, a signed char holding 0x91 would compare as -111 and never match 145.
      // Any other value is summarised as crash.
      const bool held = static_cast<unsigned char>(message[186]) == 0x91;
      summaries.push_back(from + " " + subject.substr(subject.find_last_of("/\\") + 1) + " to " + destination +
                          (held ? " held" : " crash"));
    }
    return summaries;
  }
};

TEST_F(HubForwardingTest, SendsBothFilesToEveryDownlinkInTurn) {
  ConfigureHub();
  WriteHostFile("inbound/QQ7005.DAT", kLeague);
  WriteHostFile("inbound/QHOF005.DAT", kHof);
  WriteHostFile("ibbs/QHOF012.DAT", "\"1/1997\",\"Last\",1,\"X\",\"Y\"\r\n");  // last month's, not yet sent
  WriteHostFile("ibbs/QQ3011.DAT", "\"Stale\",1,\"X\",\"Y\"\r\n");           // unsent, from 99 runs ago
  EXPECT_EQ(ExitStatus::kDone, RunCommand({"INBOUND"}));
  EXPECT_EQ((std::vector<std::string>{
                "Quorquest IBBS QQ3011.DAT to 1:500/11 held",
                "Quorquest HOF File QHOF011.DAT to 1:500/11 held",
                "Quorquest IBBS QQ3012.DAT to 2:600/12 crash",
                "Quorquest HOF File QHOF012.DAT to 2:600/12 crash",
            }),
            Messages());
  // Exact equality also rules out appending: QQ3011.DAT started with the Stale record, which must
  // be gone.
  for (const char* copy : {"ibbs/QQ3011.DAT", "ibbs/QQ3012.DAT"}) {
    EXPECT_EQ(kLeague, ReadHostFile(copy)) << copy << ": every record, the one with 0 included, and only the new";
  }
  for (const char* copy : {"ibbs/QHOF011.DAT", "ibbs/QHOF012.DAT"}) EXPECT_EQ(kHof, ReadHostFile(copy)) << copy;
  EXPECT_FALSE(HostFileExists("ibbs/quoribbs.dat"));
  EXPECT_FALSE(HostFileExists("ibbs/qibbshof.dat"));
  EXPECT_NE(std::string::npos, console_.Transcript().find("{11/0}Performing Regional Hub Functions............\n"
                                                          "{11/0}Quorquest Inbound Processing Complete...........\n"));
}

// No Hall of Fame file arrives in this run. Node 012 still has a copy waiting and gets two
// messages, while 011 has none and gets the league alone.
TEST_F(HubForwardingTest, OffersAnUnsentHallOfFameCopyAgainWithTheLeague) {
  ConfigureHub();
  WriteHostFile("inbound/QQ7005.DAT", kLeague);
  WriteHostFile("ibbs/QHOF012.DAT", kHof);
  EXPECT_EQ(ExitStatus::kDone, RunCommand({"INBOUND"}));
  EXPECT_EQ((std::vector<std::string>{
                "Quorquest IBBS QQ3011.DAT to 1:500/11 held",
                "Quorquest IBBS QQ3012.DAT to 2:600/12 crash",
                "Quorquest HOF File QHOF012.DAT to 2:600/12 crash",
            }),
            Messages());
  EXPECT_EQ(kHof, ReadHostFile("ibbs/QHOF012.DAT"));
}

TEST_F(HubForwardingTest, SendsNothingWhenNothingCameOrNobodyHubsFromIt) {
  struct Case {
    std::string downlinks;
    bool received;
  };
  const Case kCases[] = {
      {"\"011\",\"1:500/11\",\"Eleven\",\"AHOLD\"\r\n", false},
      {"", true},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.received ? "an empty downlink list" : "nothing received");
    // Files and console text from the first case would otherwise carry over, and its completion
    // line could satisfy the second case's check.
    ClearHostDirectory();
    console_.Forget();
    ConfigureHub(c.downlinks);
    if (c.received) WriteHostFile("inbound/QQ7005.DAT", kLeague);
    EXPECT_EQ(ExitStatus::kDone, RunCommand({"INBOUND"}));
    EXPECT_TRUE(Messages().empty());
    EXPECT_FALSE(HostFileExists("ibbs/quoribbs.dat")) << "the working copy goes all the same";
    EXPECT_NE(std::string::npos, console_.Screen().find("Quorquest Inbound Processing Complete"));
  }
}

}  // namespace
}  // namespace quoribbs
