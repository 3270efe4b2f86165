/*
 * Runs a hub's OUTBOUND command in a temporary directory and checks which score files of its
 * downlinks it takes, refuses or sets aside. ConfigureHub writes the settings and the hub's own
 * scores; a test then puts files named QUOR, a number and the sender's node into inbound/ and
 * starts the command. The results are read back from the hub's QUOR1.005, the stored copies
 * ibbs/quor.011 and quor.012, the rest of inbound/ and quoribbs.log. The stored copies carry
 * players from one run to the next, so a second run depends on what the first one left.
 */
#include "outbound/downlink_collection.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>

#include "outbound/outbound_test.h"
#include "platform/fault_injection.h"
#include "shell/start_up.h"

namespace quoribbs {
namespace {

using testing::CrLfLines;

// Must match the last two fields that ConfigureHub writes to qquor.cfg, "10" and "5"; a file that
// starts otherwise is refused.
const std::string kHeaders = "\"10\"\r\n\"5\"\r\n";

class DownlinkCollectionTest : public testing::OutboundTest {
 protected:
  // Hub 005 with downlinks 011 and 012, reporting its own players (if any).
  void ConfigureHub(const std::vector<std::string>& own_players) {
    WriteHostFile("ibbs.cfg", CrLfLines({"QUOR005", "1:500/5", "QUOR001", "1:100/1", "AHOLD", HostPath("netmail"),
                                         HostPath("inbound"), "Towson MD", "Y"}));
    WriteHostFile("qquor.cfg", "\"The Hub\",1,2,3,4,\"10\",\"5\"\r\n");
    WriteHostFile("ibbshub.cfg", "\"011\",\"1:500/11\",\"Eleven\",\"AHOLD\"\r\n\"012\",\"1:500/12\",\"Twelve\",\"ACRASH\"\r\n");
    // Dated in the month of the test clock, 03-15-1997, so that the run closes no month and the
    // players stay in the score file to be reported.
    WriteHostFile("qqibbs.lst", "\"03-01-1997\"\r\n");
    WriteGameScores("0,0,\"\"", "0,0,\"\"", own_players);
    MakeHostDirectory("netmail");
    MakeHostDirectory("inbound");
    MakeHostDirectory("ibbs");
  }
  static std::string Player(const std::string& name, int score, const std::string& bbs) {
    return "\"" + name + "\"," + std::to_string(score) + ",\"" + bbs + "\",\"Here MD\"\r\n";
  }
};

TEST_F(DownlinkCollectionTest, TakesEachDownlinksNewestFileInListOrder) {
  ConfigureHub({"\"Hal\",30,0,0,\"\""});
  // The numbers are compared as numbers: 12 beats 7, which would win in text order.
  WriteHostFile("inbound/QUOR3.011", kHeaders + Player("Old", 1, "Eleven"));
  WriteHostFile("inbound/QUOR7.011", kHeaders + Player("Older", 1, "Eleven"));
  WriteHostFile("inbound/QUOR12.011", kHeaders + Player("Eve", 20, "Eleven") + Player("Nil", 0, "Eleven"));
  // The highest number counts as the newest, whatever the order of writing: 99 is taken before 1,
  // although QUOR1.012 is written later.
  WriteHostFile("inbound/QUOR99.012", kHeaders + Player("Tom", 40, "Twelve"));
  WriteHostFile("inbound/QUOR1.012", kHeaders + Player("Wrapped", 1, "Twelve"));
  EXPECT_EQ(ExitStatus::kDone, RunCommand({"OUTBOUND"}));
  // The header lines come once, then the hub's own player, then the downlinks in the order of
  // ibbshub.cfg and not by score: Eve's 20 stands before Tom's 40. Nil's 0 is left out here but
  // stays in the stored copy.
  EXPECT_EQ(kHeaders + "\"Hal\",30,\"The Hub\",\"Towson MD\"\r\n" + Player("Eve", 20, "Eleven") +
                Player("Tom", 40, "Twelve"),
            ReadHostFile("QUOR1.005"));
  EXPECT_EQ(kHeaders + Player("Eve", 20, "Eleven") + Player("Nil", 0, "Eleven"), ReadHostFile("ibbs/quor.011"));
  EXPECT_EQ(kHeaders + Player("Tom", 40, "Twelve"), ReadHostFile("ibbs/quor.012"));
  EXPECT_TRUE(std::filesystem::is_empty(HostPath("inbound"))) << "taken, or deleted unread";
  EXPECT_TRUE(HostFileExists("netmail/2.msg")) << "and the whole file goes to the hub's hub";
}

// A damaged file of one downlink stops neither the others nor the older
// file of its own sender, which is deleted only once a newer one was read.
// Whatever lies in the inbound already, what is kept of one name stays
// bounded and the run goes on.
TEST_F(DownlinkCollectionTest, SetsADamagedFileAsideAndGoesOnWithWhatCanBeRead) {
  // The player has two of four fields, so the headers are accepted and the reading fails at the
  // third field.
  const std::string cut = kHeaders + "\"Tom\",40\r\n";
  struct Case {
    const char* why;
    // The word "directory" is a mark for the loop below and is not written to a file.
    std::vector<std::pair<std::string, std::string>> received;  // in inbound/; "directory" makes one
    std::string sent;                                           // this run's score file
    std::vector<std::string> inbound;                           // afterwards
    std::string kept;                                           // where the damaged file is; "" deleted
  };
  // The names tried are .bad, .bad2 and .bad3. A file or a directory of that name blocks it, and
  // so does one that differs only in case: qUOR99.011.BAD sends the damaged file on to .bad2. In
  // the last case the three are taken, so the file is deleted, and QUOR98.011 still gives Dee.
  const Case kCases[] = {
      {"the next newest file of the same sender is taken",
       {{"QUOR99.011", cut},
        {"QUOR98.011", kHeaders + Player("Dee", 9, "Eleven")},
        {"QUOR7.012", kHeaders + Player("Gus", 8, "Twelve")}},
       kHeaders + Player("Dee", 9, "Eleven") + Player("Gus", 8, "Twelve"),
       {"QUOR99.011.bad"},
       "QUOR99.011.bad"},
      {"without one, the last copy taken is reported again",
       {{"QUOR99.011", cut}, {"QUOR7.012", kHeaders + Player("Gus", 8, "Twelve")}},
       kHeaders + Player("Kept", 5, "Eleven") + Player("Gus", 8, "Twelve"),
       {"QUOR99.011.bad"},
       "QUOR99.011.bad"},
      {"a file kept from before is never taken again, and keeps its name",
       {{"QUOR99.011", cut}, {"QUOR99.011.bad", "kept"}, {"QUOR7.012", kHeaders + Player("Gus", 8, "Twelve")}},
       kHeaders + Player("Kept", 5, "Eleven") + Player("Gus", 8, "Twelve"),
       {"QUOR99.011.bad", "QUOR99.011.bad2"},
       "QUOR99.011.bad2"},
      {"a directory of the kept name is passed over",
       {{"QUOR99.011", cut}, {"qUOR99.011.BAD", "directory"}, {"QUOR7.012", kHeaders + Player("Gus", 8, "Twelve")}},
       kHeaders + Player("Kept", 5, "Eleven") + Player("Gus", 8, "Twelve"),
       {"QUOR99.011.bad2", "qUOR99.011.BAD"},
       "QUOR99.011.bad2"},
      {"with every kept name taken, the file is deleted and the next newest taken",
       {{"QUOR99.011", cut},
        {"QUOR99.011.bad", "kept"},
        {"QUOR99.011.bad2", "directory"},
        {"QUOR99.011.bad3", "kept"},
        {"QUOR99.011.bad4", "kept"},
        {"QUOR98.011", kHeaders + Player("Dee", 9, "Eleven")},
        {"QUOR7.012", kHeaders + Player("Gus", 8, "Twelve")}},
       kHeaders + Player("Dee", 9, "Eleven") + Player("Gus", 8, "Twelve"),
       {"QUOR99.011.bad", "QUOR99.011.bad2", "QUOR99.011.bad3", "QUOR99.011.bad4"},
       ""},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.why);
    // The run number, the log and the stored copies live in this directory. Cleared, they let each
    // case write QUOR1.005 and 2.msg and start its own log.
    ClearHostDirectory();
    ConfigureHub({});
    // Reported for 011 when none of its new files can be read. In the cases with QUOR98.011, Dee's
    // 9 takes the place of Kept's 5.
    WriteHostFile("ibbs/quor.011", kHeaders + Player("Kept", 5, "Eleven"));
    for (const auto& [name, content] : c.received) {
      if (content == "directory") {
        MakeHostDirectory("inbound/" + name);
      } else {
        WriteHostFile("inbound/" + name, content);
      }
    }
    EXPECT_EQ(ExitStatus::kErrorTrap, RunCommand({"OUTBOUND"})) << "the run says that something failed";
    EXPECT_EQ(c.sent, ReadHostFile("QUOR1.005"));
    EXPECT_TRUE(HostFileExists("netmail/2.msg")) << "and the rest went to the hub";
    std::vector<std::string> inbound;
    for (const auto& entry : std::filesystem::directory_iterator(HostPath("inbound"))) {
      inbound.push_back(entry.path().filename().string());
    }
    // A directory is read in no fixed order. Capitals sort before small letters, which is why
    // QUOR99.011.bad2 precedes qUOR99.011.BAD in the expected list.
    std::sort(inbound.begin(), inbound.end());
    EXPECT_EQ(c.inbound, inbound);
    if (!c.kept.empty()) {
      EXPECT_EQ(cut, ReadHostFile("inbound/" + c.kept)) << "kept for the sysop";
    }
    // The entry names the file by the path it had when the reading failed; its new name, if it has
    // one, stands in the last line.
    EXPECT_EQ(std::string(74, '-') + "\r\n03-15-1997 14:02:33 Input past end of file LOC:  18\r\n"
                  "          Node ID: 011 File Accessed: " + HostPath("inbound/QUOR99.011") + "\r\n"
                  "03-15-1997 14:02:33  " +
                  (c.kept.empty() ? "Deleted, as the names .bad to .bad3 after its own are taken"
                                  : "Kept as " + HostPath("inbound/" + c.kept)) +
                  "; the run went on without it.\r\n",
              ReadHostFile("quoribbs.log"));
  }
}

// Setting a file aside must not stop a hub either when the inbound refuses
// the rename: the file stays for the next run to try, and the log says why.
TEST_F(DownlinkCollectionTest, LeavesADamagedFileThatCannotBeMovedAndGoesOn) {
  const std::string cut = kHeaders + "\"Tom\",40\r\n";
  // Both runs must start from the same files, or the operation counted in the first would be a
  // different one in the second.
  const auto prepare = [&] {
    ClearHostDirectory();
    ConfigureHub({});
    WriteHostFile("inbound/QUOR99.011", cut);
    WriteHostFile("inbound/QUOR7.012", kHeaders + Player("Gus", 8, "Twelve"));
  };
  HostFileSystem real;
  FaultInjectingFileSystem faults;
  faults.Attach(real);
  std::int64_t rename_ordinal = 0;
  // The first run is there to find the number of the rename. A number written into the test would
  // point to another operation as soon as the command did one more file operation before it.
  faults.after_operation = [&](FaultInjectingFileSystem::Operation operation, std::string_view, std::string_view to) {
    if (operation == FaultInjectingFileSystem::Operation::kRename && to.ends_with(".bad")) {
      rename_ordinal = faults.operations();
    }
  };
  prepare();
  faults.FailOperation(0, FaultInjectingFileSystem::Fault::kHostError);
  StartUp(Platform{faults, console_, clock_, delay_, program_path_}, {"OUTBOUND"});
  // Still 0 means that the hook saw no rename to a .bad name, and the second run would have
  // nothing to fail.
  ASSERT_NE(0, rename_ordinal);

  prepare();
  faults.after_operation = nullptr;
  real = HostFileSystem();
  // EACCES is the source of the words "Permission denied" in the log entry below.
  faults.FailOperation(rename_ordinal, FaultInjectingFileSystem::Fault::kHostError, EACCES);
  EXPECT_EQ(ExitStatus::kErrorTrap, StartUp(Platform{faults, console_, clock_, delay_, program_path_}, {"OUTBOUND"}));
  EXPECT_TRUE(faults.fired());
  EXPECT_EQ(kHeaders + Player("Gus", 8, "Twelve"), ReadHostFile("QUOR1.005"));
  EXPECT_TRUE(HostFileExists("netmail/2.msg")) << "the honest downlink's players went to the hub";
  EXPECT_EQ(cut, ReadHostFile("inbound/QUOR99.011"));
  EXPECT_FALSE(HostFileExists("inbound/QUOR99.011.bad"));
  EXPECT_EQ(std::string(74, '-') + "\r\n03-15-1997 14:02:33 Input past end of file LOC:  18\r\n"
                "          Node ID: 011 File Accessed: " + HostPath("inbound/QUOR99.011") + "\r\n"
                "03-15-1997 14:02:33  Left where it is, as it could not be moved (Permission denied);"
                " the run went on without it.\r\n",
            ReadHostFile("quoribbs.log"));
}

TEST_F(DownlinkCollectionTest, RefusesAndLogsAFileWithOtherPlaySettings) {
  ConfigureHub({"\"Hal\",30,0,0,\"\""});
  // The second header is 6 where the hub has 5; the player's line itself is complete.
  const std::string other_settings = "\"10\"\r\n\"6\"\r\n" + Player("Eve", 20, "Eleven");
  WriteHostFile("inbound/QUOR4.011", other_settings);
  WriteHostFile("ibbs/quor.011", kHeaders + Player("Kept", 9, "Eleven"));
  const std::string notice = "03-15-1997 14:02:33  Downlink System 011. Invalid plays per day!\r\n";
  // The refused file stays in inbound/, so the second run meets it again and adds the same notice:
  // one line in the log after run 1, two after run 2. The run number also names the score file,
  // QUOR1.005 and then QUOR2.005.
  for (int run = 1; run <= 2; ++run) {
    SCOPED_TRACE(run);
    EXPECT_EQ(ExitStatus::kDone, RunCommand({"OUTBOUND"}));
    EXPECT_EQ(kHeaders + "\"Hal\",30,\"The Hub\",\"Towson MD\"\r\n",
              ReadHostFile("QUOR" + std::to_string(run) + ".005"));
    EXPECT_EQ(other_settings, ReadHostFile("inbound/QUOR4.011")) << "the file stays";
    // A damaged file falls back on the stored copy; a refused one leaves the downlink out of the
    // report.
    EXPECT_EQ(kHeaders + Player("Kept", 9, "Eleven"), ReadHostFile("ibbs/quor.011")) << "nor is the copy used";
    std::string log;
    for (int line = 0; line < run; ++line) log += notice;
    EXPECT_EQ(log, ReadHostFile("quoribbs.log"));
  }
  EXPECT_EQ("", console_.Errors());
}

TEST_F(DownlinkCollectionTest, ReportsTheLastAcceptedPlayersUntilNewOnesCome) {
  ConfigureHub({});
  WriteHostFile("inbound/QUOR2.012", kHeaders + Player("Tom", 10, "Twelve") + Player("Zed", 0, "Twelve"));
  EXPECT_EQ(ExitStatus::kDone, RunCommand({"OUTBOUND"}));
  EXPECT_EQ(kHeaders + Player("Tom", 10, "Twelve"), ReadHostFile("QUOR1.005"))
      << "started with the downlink's header lines";
  EXPECT_EQ(kHeaders + Player("Tom", 10, "Twelve") + Player("Zed", 0, "Twelve"), ReadHostFile("ibbs/quor.012"));

  // The first run took QUOR2.012 out of inbound/, so this one finds nothing new and reports
  // ibbs/quor.012. The limit of 0 is applied to newly taken players, not to the copy.
  EXPECT_EQ(ExitStatus::kDone, RunCommand({"OUTBOUND"}));
  EXPECT_EQ(kHeaders + Player("Tom", 10, "Twelve") + Player("Zed", 0, "Twelve"), ReadHostFile("QUOR2.005"))
      << "the stored copy whole, whatever the score";
  EXPECT_FALSE(HostFileExists("quoribbs.log")) << "a downlink with nothing at all is not logged";
}

TEST_F(DownlinkCollectionTest, LeavesNoFileWhenNobodyScored) {
  ConfigureHub({});
  // A file without a score above 0 is still accepted and becomes the stored copy, but with no
  // players of the hub's own there is nothing to send.
  WriteHostFile("inbound/QUOR2.011", kHeaders + Player("Zed", 0, "Eleven"));
  EXPECT_EQ(ExitStatus::kDone, RunCommand({"OUTBOUND"}));
  EXPECT_FALSE(HostFileExists("QUOR1.005"));
  EXPECT_TRUE(std::filesystem::is_empty(HostPath("netmail")));
  EXPECT_EQ(kHeaders + Player("Zed", 0, "Eleven"), ReadHostFile("ibbs/quor.011"));
}

TEST_F(DownlinkCollectionTest, NamesTheDownlinkWhoseFileIsCutShort) {
  ConfigureHub({"\"Hal\",30,0,0,\"\""});
  // Three of four fields. The sender is the second downlink, which shows that the log names the
  // one being read and not the first in the list.
  WriteHostFile("inbound/QUOR2.012", kHeaders + "\"Tom\",10,\"Twelve\"\r\n");
  EXPECT_EQ(ExitStatus::kErrorTrap, RunCommand({"OUTBOUND"}));
  EXPECT_NE(std::string::npos, ReadHostFile("quoribbs.log")
                                   .find("Input past end of file LOC:  18\r\n          Node ID: 012 File Accessed: " +
                                         HostPath("inbound/QUOR2.012") + "\r\n"))
      << ReadHostFile("quoribbs.log");
}

}  // namespace
}  // namespace quoribbs
