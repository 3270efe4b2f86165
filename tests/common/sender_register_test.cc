/*
 * Runs whole commands in a temporary directory to show which received files a node takes once it
 * keeps a register of their senders. A test writes a hub's or a leaf's configuration, then passes
 * files to Receive, which stores them and, given a session, has RECEIVED write a record under
 * ibbs/senders. OUTBOUND or INBOUND then compares the record with the address of the file's owner,
 * and either uses the file or renames it to .bad. The tests judge a run by its exit status, the
 * report or bulletins it wrote, the names left in the inbound and the exact text of the log.
 */
#include "common/sender_register.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <functional>

#include "support/command_test.h"

namespace quoribbs {
namespace {

using testing::CrLfLines;

// The two plays-per-day values that open a score file, one to a line. They equal the last two
// values of qquor.cfg below, and the hub's own report starts with them as well.
const std::string kHeaders = "\"10\"\r\n\"5\"\r\n";

// Score and place are the same for everybody, so name and BBS alone tell players apart:
// Player("Eve", "Eleven") gives "Eve",7,"Eleven","Here MD" and CR LF.
std::string Player(const std::string& name, const std::string& bbs) {
  return "\"" + name + "\",7,\"" + bbs + "\",\"Here MD\"\r\n";
}

// A file as it arrives: stored in the directory (the inbound unless said),
// and given to RECEIVED with the session's protection and the addresses
// presented, unless session is empty.
struct Arrival {
  std::string name;
  std::string content;
  // "1" is a session with a password, "0" one without. A file with an empty session gets no record
  // at all.
  std::string session;
  // One system may present several addresses; a refusal lists them in this order.
  std::vector<std::string> addresses;
  std::string dir = "inbound";
};

class SenderRegisterTest : public testing::CommandTest {
 protected:
  // Hub 005 (1:500/5, under 1:100/1) with downlinks 011 (1:500/11) and 012
  // (1:500/12), reporting one player of its own.
  void ConfigureHub() {
    // Nine lines in fixed order: this node's identifier and address come first, then those of the
    // system above it. The Y at the end is the kill-file-sent answer, which lets the node work
    // more than once on the same day.
    WriteHostFile("ibbs.cfg", CrLfLines({"QUOR005", "1:500/5", "QUOR001", "1:100/1", "AHOLD", HostPath("netmail"),
                                         HostPath("inbound"), "Towson MD", "Y"}));
    WriteHostFile("qquor.cfg", "\"The Hub\",1,2,3,4,\"10\",\"5\"\r\n");
    // The address beside a node code makes that downlink the owner of the names ending in the
    // code: QUOR4.011 must come from 1:500/11.
    WriteHostFile("ibbshub.cfg",
                  "\"011\",\"1:500/11\",\"Eleven\",\"AHOLD\"\r\n\"012\",\"1:500/12\",\"Twelve\",\"ACRASH\"\r\n");
    WriteHostFile("qqibbs.lst", "\"03-01-1997\"\r\n");
    // The two summary records have to stand before the players. Hal is the hub's own player, so
    // his line precedes those of the downlinks in the reports expected below.
    WriteHostFile("qqibbs.sco", "\"Last Month\",0,0,0,\"\"\r\n\"All Time\",0,0,0,\"\"\r\n\"Hal\",30,0,0,\"\"\r\n");
    MakeHostDirectory("netmail");
    MakeHostDirectory("inbound");
    MakeHostDirectory("ibbs");
  }
  // Leaf 002 (1:2000/20) under hub 1:100/1.
  void ConfigureLeaf() {
    // The fourth line, 1:100/1, is the owner's address for everything a leaf receives. There is no
    // score file or downlink list, as the leaf's test runs INBOUND alone.
    WriteHostFile("ibbs.cfg", CrLfLines({"QUOR002", "1:2000/20", "QUOR001", "1:100/1", "AHOLD", HostPath("netmail"),
                                         HostPath("inbound"), "Baltimore MD", "Y"}));
    WriteHostFile("qquor.cfg", "\"The Castle\",1,2,3,4,\"10\",\"5\"\r\n");
    MakeHostDirectory("netmail");
    MakeHostDirectory("inbound");
    MakeHostDirectory("ibbs");
  }
  // The file is stored before RECEIVED runs, because the record describes the file found at that
  // path. ASSERT_EQ leaves this method, not the calling test, so after a failed RECEIVED the test
  // reports it and carries on.
  void Receive(const Arrival& arrival) {
    const std::string stored = arrival.dir + "/" + arrival.name;
    // ConfigureHub makes the inbound but not places such as ibox12, which come into being with the
    // first file stored there.
    if (!HostFileExists(arrival.dir)) MakeHostDirectory(arrival.dir);
    WriteHostFile(stored, arrival.content);
    if (arrival.session.empty()) return;
    std::vector<std::string> arguments{"RECEIVED", arrival.session, HostPath(stored)};
    arguments.insert(arguments.end(), arrival.addresses.begin(), arrival.addresses.end());
    ASSERT_EQ(ExitStatus::kDone, RunCommand(arguments));
  }
  // Cuts the eight characters of "inbound/" off, so that "inbound/QUOR4.011.1" becomes
  // "QUOR4.011.1"; the bare "inbound/" entry is the directory itself. The expected lists are in
  // ascending order, so the tests rely on ListHostFiles being sorted.
  std::vector<std::string> Inbound() const {
    std::vector<std::string> names;
    for (const std::string& name : ListHostFiles()) {
      if (name.starts_with("inbound/") && name != "inbound/") names.push_back(name.substr(8));
    }
    return names;
  }
  // The log entry of a file set aside because its owner did not send it.
  std::string RefusalEntry(const std::string& node, const std::string& name, const std::string& why) {
    // One entry with two time stamps, equal because the test's clock stands still: the first part
    // names the error, node, file and reason, the second tells where the file went. LOC is 83 for
    // score files and Hall of Fame files alike. Entries of several refusals are simply joined.
    return std::string(74, '-') + "\r\n03-15-1997 14:02:33 Permission denied LOC:  83\r\n          Node ID: " + node +
           " File Accessed: " + HostPath("inbound/" + name) + "\r\n          " + why +
           "\r\n03-15-1997 14:02:33  Kept as " + HostPath("inbound/" + name + ".bad") +
           "; the run went on without it.\r\n";
  }
};

// Each row is a hub's OUTBOUND over what its downlinks sent: who may send
// which name, and what a run does with a file its owner did not send.
TEST_F(SenderRegisterTest, AHubTakesADownlinksFileOnlyFromThatDownlink) {
  const std::string eve = kHeaders + Player("Eve", "Eleven");
  const std::string tom = kHeaders + Player("Tom", "Twelve");
  // Mal's line claims the BBS Eleven, so nothing in the content gives the file away; the sender's
  // address has to.
  const std::string mal = kHeaders + Player("Mal", "Eleven");
  // The domain after the @ plays no part in the comparison: this address matches the 1:500/11 of
  // the downlink list.
  const std::string by11 = "1:500/11@fidonet";
  const std::string not_owner = "Not proven to come from its owner ";
  struct Case {
    const char* why;
    bool set_up;  // the register exists before the files arrive
    std::vector<Arrival> arrivals;
    // In the order of the node codes, not of arrival: the last row stores 012's file first and
    // still expects Eve of 011 before Tom of 012.
    std::string taken;  // the players this run reports besides its own
    std::vector<std::string> inbound;
    // A flat list, three strings to a refusal, in the order of the log. When it is empty, the run
    // must end with kDone and write no log.
    std::vector<std::string> refused;  // node, name and the log's reason of each refusal
  };
  // In QUOR4.011 the 4 is the sender's run number and 011 its node code; a further .1 marks a
  // second file of the same name. With QUOR4.011, QUOR4.011.1 and QUOR5.011 all sent by 011, the
  // newest is taken and the other two disappear without a refusal. The winners row runs on the
  // 15th, when no winners are collected any more, and its file is checked all the same.
  const Case kCases[] = {
      {"the owner's file is taken", true, {{"QUOR4.011", eve, "1", {by11}}}, Player("Eve", "Eleven"), {},
       {}},
      {"the owner among the addresses, after an unlisted one",
       true,
       {{"QUOR4.011", eve, "1", {"1:500/99@fidonet", by11}}},
       Player("Eve", "Eleven"),
       {},
       {}},
      {"the owner as point 0", true, {{"QUOR4.011", eve, "1", {"1:500/11.0@fidonet"}}}, Player("Eve", "Eleven"), {},
       {}},
      {"a file named as another downlink's",
       true,
       {{"QUOR4.012", tom, "1", {by11}}, {"QUOR4.011", eve, "1", {by11}}},
       Player("Eve", "Eleven"),
       {"QUOR4.012.bad"},
       {"012", "QUOR4.012", not_owner + "1:500/12: sent by 1:500/11@fidonet"}},
      {"a session without a password",
       true,
       {{"QUOR4.011", eve, "0", {by11}}},
       "",
       {"QUOR4.011.bad"},
       {"011", "QUOR4.011", not_owner + "1:500/11: sent by 1:500/11@fidonet in a session without a password"}},
      {"an unlisted address first, and the owner not among them",
       true,
       {{"QUOR4.011", mal, "1", {"1:500/99@fidonet", "1:500/12@fidonet"}}},
       "",
       {"QUOR4.011.bad"},
       {"011", "QUOR4.011", not_owner + "1:500/11: sent by 1:500/99@fidonet 1:500/12@fidonet"}},
      {"a point of the owner is another system",
       true,
       {{"QUOR4.011", mal, "1", {"1:500/11.3@fidonet"}}},
       "",
       {"QUOR4.011.bad"},
       {"011", "QUOR4.011", not_owner + "1:500/11: sent by 1:500/11.3@fidonet"}},
      {"a file of the name stored in another directory leaves the inbound's record alone",
       true,
       {{"QUOR4.011", eve, "1", {by11}},
        {"QUOR4.011", mal, "0", {"1:500/99@fidonet"}, "inbound-nonsecure"},
        {"QUOR4.011", mal, "1", {"1:500/12@fidonet"}, "ibox12"}},
       Player("Eve", "Eleven"),
       {},
       {}},
      {"no record of its sender", true, {{"QUOR4.011", mal, "", {}}}, "", {"QUOR4.011.bad"},
       {"011", "QUOR4.011", not_owner + "1:500/11: no record of its sender"}},
      {"the name's second file is taken after a refused first one",
       true,
       {{"QUOR4.011", mal, "1", {"1:500/12@fidonet"}}, {"QUOR4.011.1", eve, "1", {by11}}},
       Player("Eve", "Eleven"),
       {"QUOR4.011.bad"},
       {"011", "QUOR4.011", not_owner + "1:500/11: sent by 1:500/12@fidonet"}},
      {"older run numbers go with their second files once a newer one is taken",
       true,
       {{"QUOR4.011", mal, "1", {by11}}, {"QUOR4.011.1", mal, "1", {by11}}, {"QUOR5.011", eve, "1", {by11}}},
       Player("Eve", "Eleven"),
       {},
       {}},
      {"a forged winners file is set aside, even after day 3",
       true,
       {{"qibbshof.012", "\"Mal\",1,\"B\",\"L\"\r\n", "1", {by11}}},
       "",
       {"qibbshof.012.bad"},
       {"012", "qibbshof.012", not_owner + "1:500/12: sent by 1:500/11@fidonet"}},
      {"a node without the register takes every file, and a second file of a name in its turn",
       false,
       {{"QUOR4.012", tom, "", {}}, {"QUOR4.011.1", eve, "", {}}},
       Player("Eve", "Eleven") + Player("Tom", "Twelve"),
       {},
       {}},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.why);
    // Also removes the run record, so each row's OUTBOUND is run 1 and its report is QUOR1.005.
    ClearHostDirectory();
    ConfigureHub();
    // The existence of this directory switches the register on. It is made here because the row
    // without a sender's record never runs RECEIVED, and would otherwise pass for a node without
    // the register.
    if (c.set_up) MakeHostDirectory("ibbs/senders");
    for (const Arrival& arrival : c.arrivals) Receive(arrival);
    const ExitStatus status = RunCommand({"OUTBOUND"});
    // A single refusal is enough for the error status, yet the report checked next must still be
    // written, with the files that were taken.
    EXPECT_EQ(c.refused.empty() ? ExitStatus::kDone : ExitStatus::kErrorTrap, status);
    EXPECT_EQ(kHeaders + "\"Hal\",30,\"The Hub\",\"Towson MD\"\r\n" + c.taken, ReadHostFile("QUOR1.005"));
    EXPECT_EQ(c.inbound, Inbound());
    std::string log;
    // Adding to i instead of subtracting from size() keeps the unsigned arithmetic from wrapping:
    // for an empty list the test is 2 < 0 and the loop ends at once.
    for (std::size_t i = 0; i + 2 < c.refused.size(); i += 3) {
      log += RefusalEntry(c.refused[i], c.refused[i + 1], c.refused[i + 2]);
    }
    if (log.empty()) {
      EXPECT_FALSE(HostFileExists("quoribbs.log"));
    } else {
      EXPECT_EQ(log, ReadHostFile("quoribbs.log"));
    }
  }
}

// A record proves only that very file: not a file put in its place by other
// means, even one of the same size and time (both the sender's to choose),
// nor anything when it is of the older form that held no more than those.
TEST_F(SenderRegisterTest, AFileReplacedAfterItsRecordHasNoSender) {
  const std::string mal = kHeaders + Player("Mal", "Eleven");
  // The words in parentheses are added when a record exists but does not fit the file. The older
  // form of record counts as none, so its row expects the reason without them.
  const std::string other_file = "Not proven to come from its owner 1:500/11: no record of its sender (the record is of "
                                 "another file of that name)";
  struct Case {
    const char* why;
    // Runs between RECEIVED and OUTBOUND, and changes either the file or its record.
    std::function<void()> after_record;
    std::string reason;
  };
  const Case kCases[] = {
      {"written again with other content", [&] { WriteHostFile("inbound/QUOR4.011", mal); }, other_file},
      {"another file of the same size and time moved in its place",
       [&] {
         const std::filesystem::path genuine = HostPath("inbound/QUOR4.011");
         const std::filesystem::path forged = HostPath("elsewhere/QUOR4.011");
         std::filesystem::create_directory(forged.parent_path());
         std::string same_size = mal;
         // The genuine file has 67 bytes: 11 of headers and 28 for each of two players. The forged
         // one, with a single player, has 39, so 28 blanks fill it up.
         same_size.resize(std::filesystem::file_size(genuine), ' ');
         WriteHostFile("elsewhere/QUOR4.011", same_size);
         // Set after the content is written, since writing would change the time again, and before
         // the rename, which does away with the file the time is copied from.
         std::filesystem::last_write_time(forged, std::filesystem::last_write_time(genuine));
         std::filesystem::rename(forged, genuine);
       },
       other_file},
      {"a record of the older form, of the file's size and time alone",
       [&] {
         const std::optional<FileIdentity> file = HostFileSystem().IdentityOf(HostPath("inbound/QUOR4.011"));
         ASSERT_TRUE(file.has_value());
         // Size and time are those of the file itself and the address is the owner's, so nothing
         // but the form of the record can be the cause of the refusal.
         WriteHostFile("ibbs/senders/QUOR4.011", "\"" + std::to_string(file->size) + "\",\"" +
                                                       std::to_string(file->modified) +
                                                       "\",\"1\"\r\n\"1:500/11@fidonet\"\r\n");
       },
       "Not proven to come from its owner 1:500/11: no record of its sender"},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.why);
    ClearHostDirectory();
    ConfigureHub();
    Receive({"QUOR4.011", kHeaders + Player("Eve", "Eleven") + Player("Ann", "Eleven"), "1", {"1:500/11@fidonet"}});
    c.after_record();
    // Read before the run renames the file, for comparison with the .bad file afterwards.
    const std::string kept = ReadHostFile("inbound/QUOR4.011");
    EXPECT_EQ(ExitStatus::kErrorTrap, RunCommand({"OUTBOUND"}));
    EXPECT_EQ(RefusalEntry("011", "QUOR4.011", c.reason), ReadHostFile("quoribbs.log"));
    EXPECT_EQ(kept, ReadHostFile("inbound/QUOR4.011.bad")) << "kept, never read";
  }
}

// The second file of a name waits while the first is taken: each run takes
// one, in the order they came.
TEST_F(SenderRegisterTest, ASecondFileOfTheSameNameIsTakenInItsTurn) {
  ConfigureHub();
  // The last run was 4, so the two runs below are 5 and 6 and write QUOR5.005 and QUOR6.005.
  WriteHostFile("lstibbs.dat", RunRecordBytes(0, 4));  // kill-file-sent Y: a run every time
  Receive({"QUOR4.011", kHeaders + Player("Eve", "Eleven"), "1", {"1:500/11@fidonet"}});
  Receive({"QUOR4.011.1", kHeaders + Player("Ann", "Eleven"), "1", {"1:500/11@fidonet"}});
  EXPECT_EQ(ExitStatus::kDone, RunCommand({"OUTBOUND"}));
  EXPECT_EQ(kHeaders + "\"Hal\",30,\"The Hub\",\"Towson MD\"\r\n" + Player("Eve", "Eleven"),
            ReadHostFile("QUOR5.005"));
  EXPECT_EQ(std::vector<std::string>{"QUOR4.011.1"}, Inbound());
  // Leaves the second run to write the file anew, so that its one line can only come from
  // QUOR4.011.1.
  std::filesystem::remove(HostPath("ibbs/reports.dat"));
  EXPECT_EQ(ExitStatus::kDone, RunCommand({"OUTBOUND"}));
  EXPECT_EQ("\"scores\",\"011\",4,\"03-15-1997\"\r\n", ReadHostFile("ibbs/reports.dat"))
      << "the second file is of the sender's run 4 too";
  EXPECT_EQ(kHeaders + "\"Hal\",30,\"The Hub\",\"Towson MD\"\r\n" + Player("Ann", "Eleven"),
            ReadHostFile("QUOR6.005"));
  EXPECT_TRUE(Inbound().empty());
  EXPECT_FALSE(HostFileExists("ibbs/senders/QUOR4.011")) << "forgotten by the run after the one that took it";
}

// A leaf's league comes from its hub alone: files that a neighbour of the
// leaf forged under the hub's names are set aside, and the bulletins are
// those of the hub's files.
TEST_F(SenderRegisterTest, ALeafBuildsItsBulletinsOnlyFromItsHubsFiles) {
  const std::string league = "\"Ann\",50,\"The Castle\",\"Baltimore MD\"\r\n";
  const std::string hof = "\"2/1997\",\"Ann\",50,\"The Castle\",\"Baltimore MD\"\r\n";
  ConfigureLeaf();
  // The first half has no sessions and hence no register: the hub's files are taken as they are,
  // and their bulletins serve as the pattern for the second half.
  Receive({"QQ4002.DAT", league, "", {}});
  Receive({"QHOF002.DAT", hof, "", {}});
  ASSERT_EQ(ExitStatus::kDone, RunCommand({"INBOUND"}));
  const std::string honest_scores = ReadHostFile("quoribbs.ANS");
  const std::string honest_hof = ReadHostFile("IBBSHOF.ANS");

  ClearHostDirectory();
  ConfigureLeaf();
  const std::vector<std::string> neighbour{"1:2000/30@fidonet"};
  Receive({"QQ5002.DAT", "\"Mal\",99,\"Fake\",\"Nowhere\"\r\n", "1", neighbour});
  Receive({"QQ4002.DAT", "\"Mal\",99,\"Fake\",\"Nowhere\"\r\n", "1", neighbour});
  // The forged file already holds the name, so the hub's own arrives as .1. It can be read in the
  // same run because the first one is refused, not taken.
  Receive({"QQ4002.DAT.1", league, "1", {"1:100/1@fidonet"}});
  Receive({"QHOF002.DAT", "\"2/1997\",\"Mal\",99,\"Fake\",\"Nowhere\"\r\n", "1", neighbour});
  Receive({"QHOF002.DAT.1", hof, "1", {"1:100/1@fidonet"}});
  EXPECT_EQ(ExitStatus::kErrorTrap, RunCommand({"INBOUND"}));
  EXPECT_EQ(honest_scores, ReadHostFile("quoribbs.ANS"));
  EXPECT_EQ(honest_hof, ReadHostFile("IBBSHOF.ANS"));
  EXPECT_EQ((std::vector<std::string>{"QHOF002.DAT.bad", "QQ4002.DAT.bad", "QQ5002.DAT.bad"}), Inbound());
  const std::string why = "Not proven to come from its owner 1:100/1: sent by 1:2000/30@fidonet";
  // The log follows the order in which the run tries the files: the Hall of Fame, then the scores
  // from the highest run number down, 5 before 4. The inbound's list above is sorted by name
  // instead.
  EXPECT_EQ(RefusalEntry("N/A", "QHOF002.DAT", why) + RefusalEntry("N/A", "QQ5002.DAT", why) +
                RefusalEntry("N/A", "QQ4002.DAT", why),
            ReadHostFile("quoribbs.log"));
}

TEST_F(SenderRegisterTest, ARunForgetsTheRecordsOfNamesNoLongerReceived) {
  ConfigureHub();
  Receive({"QUOR4.011", kHeaders, "1", {"1:500/11@fidonet"}});
  Receive({"QUOR9.011", kHeaders, "1", {"1:500/11@fidonet"}});
  Receive({"QUOR4.012", kHeaders, "1", {"1:500/12@fidonet"}});
  // Deleting the files leaves their records behind; those two must go, while that of QUOR4.011,
  // which stays in the inbound, must be kept.
  std::filesystem::remove(HostPath("inbound/QUOR9.011"));
  std::filesystem::remove(HostPath("inbound/QUOR4.012"));
  WriteHostFile("ibbs/senders/.quoribbs-abc123", "what a killed RECEIVED left half written");
  EXPECT_EQ(ExitStatus::kDone, RunCommand({"INBOUND"}));
  std::vector<std::string> records;
  for (const auto& entry : std::filesystem::directory_iterator(HostPath("ibbs/senders"))) {
    records.push_back(entry.path().filename().string());
  }
  // A directory iterator promises no order.
  std::sort(records.begin(), records.end());
  EXPECT_EQ(std::vector<std::string>{"QUOR4.011"}, records);
}

}  // namespace
}  // namespace quoribbs
