/*
 * Pins the exact wording of the error log, from the text for one error number up to the entry a
 * failed run leaves behind. The text functions are called directly; the other tests set up a node
 * that must fail in the fixture's host directory, run a command, and compare console, standard
 * error and log with expected strings. ConfigureFailingRun and FailingRunEntry describe the same
 * failure from its two ends, so a change to one needs the other changed too. Date and time come
 * from the fixture's clock, which stands at 03-15-1997 14:02:33 until a test moves it.
 */
#include "shell/error_trap.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "support/command_test.h"

namespace quoribbs {
namespace {

using testing::CrLfLines;

// Opens each error entry: 74 dashes and the line end, 76 bytes in all. Notice lines go into the
// same log without it.
const std::string kSeparator = std::string(74, '-') + "\r\n";

TEST(ErrorMessageText, NamesTheErrorOrSaysItIsUnprintable) {
  struct Case {
    std::int16_t number;
    const char* want;
  };
  // The last four rows reach the fallback text: 15 is a gap between named numbers, 0 and -5 lie
  // below them, and 77 is one past the highest number named here.
  const Case kCases[] = {
      {5, "Illegal function call"},   {6, "Overflow"},         {53, "File not found"},
      {57, "Device I/O error"},       {58, "File already exists"}, {61, "Disk full"},
      {62, "Input past end of file"}, {64, "Bad file name"},   {69, "Communication-buffer overflow"},
      {75, "Path/File access error"}, {76, "Path not found"},  {15, "Unprintable error"},
      {0, "Unprintable error"},       {77, "Unprintable error"}, {-5, "Unprintable error"},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.number);
    EXPECT_EQ(c.want, ErrorMessageText(c.number));
  }
}

class ErrorTrapTest : public testing::CommandTest {
 protected:
  // A node whose game configuration is one field short: every configured
  // run fails reading it.
  void ConfigureFailingRun() {
    // All nine lines are present, so the run gets through this file and fails in the next one, at
    // location 2.
    WriteHostFile("ibbs.cfg", CrLfLines({"QUOR002", "1:2000/20", "QUOR001", "1:100/1", "AHOLD", "net", "in",
                                         "Baltimore MD", "Y"}));
    // Six values: the name, four numbers and "10". The seventh, the second plays-per-day value, is
    // left out.
    WriteHostFile("qquor.cfg", "\"The Castle\",1,2,3,4,\"10\"\r\n");
  }
  // Date and time are parameters because a test may move the clock between two failing runs.
  std::string FailingRunEntry(const std::string& date, const std::string& time) const {
    return kSeparator + date + " " + time + " Input past end of file LOC:  2\r\n" +
           "          Node ID: N/A File Accessed: " + HostPath("qquor.cfg") + "\r\n" +
           "          Line 1: the file ends after 6 values; seven are read: the BBS name, four that only the game "
           "uses, and the two plays-per-day values\r\n";
  }
};

TEST_F(ErrorTrapTest, EntryNamesTheErrorTheLocationAndTheFile) {
  struct Case {
    std::int16_t location;
    const char* node;
    const char* file;
    std::int16_t number;
    std::string want;
  };
  // The location keeps a place for its sign, so 2 prints as "LOC:  2" and -1 as "LOC: -1". In the
  // last row each control character becomes one blank: the escape, the CR, the LF, and the
  // two-byte UTF-8 character C2 9B, while the letter C3 A9 stays. That string literal is split
  // after \x9B because the digits 31 would otherwise be read as part of the hex escape.
  const Case kCases[] = {
      {2, "N/A", "C:\\GAME\\qquor.cfg", 62,
       kSeparator + "03-15-1997 14:02:33 Input past end of file LOC:  2\r\n" +
           "          Node ID: N/A File Accessed: C:\\GAME\\qquor.cfg\r\n"},
      {0, "N/A", "N/A", 70,
       kSeparator + "03-15-1997 14:02:33 Permission denied LOC:  0\r\n          Node ID: N/A File Accessed: N/A\r\n"},
      {-1, "005", "in\\QUOR7.005", 99,
       kSeparator + "03-15-1997 14:02:33 Unprintable error LOC: -1\r\n" +
           "          Node ID: 005 File Accessed: in\\QUOR7.005\r\n"},
      {1234, "002", "x", 53,
       kSeparator + "03-15-1997 14:02:33 File not found LOC:  1234\r\n          Node ID: 002 File Accessed: x\r\n"},
      {3, "0\x1b[2J5", "/srv/a\r\nb\xC2\x9B" "31m\xC3\xA9", 64,
       kSeparator + "03-15-1997 14:02:33 Bad file name LOC:  3\r\n" +
           "          Node ID: 0 [2J5 File Accessed: /srv/a  b 31m\xC3\xA9\r\n"},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.location);
    Globals g = NewGlobals();
    g.LocationCode = c.location;
    g.CurrentNodeId = c.node;
    g.FileAccessed = c.file;
    EXPECT_EQ(c.want, ErrorEntry(g, c.number, "03-15-1997", "14:02:33"));
  }
}

TEST_F(ErrorTrapTest, ShowsOnlyTheBannerAndLogsTheEntry) {
  ConfigureFailingRun();
  EXPECT_EQ(ExitStatus::kErrorTrap, RunCommand({"OUTBOUND"}));
  // Transcript keeps the colour changes as marks in braces; Screen, used further down, gives the
  // bare text.
  EXPECT_EQ("{14/4}****************  ERROR ********************\n{7/0}What failed is written in " +
                HostPath("quoribbs.log") + "\n",
            console_.Transcript());
  EXPECT_EQ(std::vector<int>{18}, delay_.pauses);
  EXPECT_EQ(FailingRunEntry("03-15-1997", "14:02:33"), ReadHostFile("quoribbs.log"));
}

TEST_F(ErrorTrapTest, AppendsEachEntryAndNoticeToTheLog) {
  ConfigureFailingRun();
  // The log exists beforehand, with content and in upper case, so the run must both keep the old
  // line and find the file under another spelling.
  WriteHostFile("QUORIBBS.LOG", "an earlier line\r\n");
  EXPECT_EQ(ExitStatus::kErrorTrap, RunCommand({"OUTBOUND"}));

  Globals g = NewGlobals();
  g.CurrentNodeId = "005";
  clock_.time = "14:05:00";
  WriteNoticeLine(g);

  // Only the date moves on here, which is why the second entry still carries 14:05:00 from the
  // notice.
  clock_.date = "03-16-1997";
  EXPECT_EQ(ExitStatus::kErrorTrap, RunCommand({"INBOUND"}));
  EXPECT_EQ("an earlier line\r\n" + FailingRunEntry("03-15-1997", "14:02:33") +
                "03-15-1997 14:05:00  Downlink System 005. Invalid plays per day!\r\n" +
                FailingRunEntry("03-16-1997", "14:05:00"),
            ReadHostFile("QUORIBBS.LOG"));
  EXPECT_FALSE(HostFileSpelled("quoribbs.log")) << "the log is found whatever its case";
}

TEST_F(ErrorTrapTest, WritesTheEntryToStandardErrorWhenTheLogCannotBeWritten) {
  ConfigureFailingRun();
  // A directory in the log's place cannot be opened for writing even by root, whom permission bits
  // would not stop.
  std::filesystem::create_directory(HostPath("quoribbs.log"));
  EXPECT_EQ(ExitStatus::kErrorTrap, RunCommand({"OUTBOUND"}));
  // Standard error gets one line with the log's path and the reason, then the same bytes the log
  // would have received, CR LF included.
  EXPECT_EQ("quoribbs: cannot write the error log " + HostPath("quoribbs.log") + " (Path/File access error); the entry follows.\n" +
                FailingRunEntry("03-15-1997", "14:02:33"),
            console_.Errors());
  EXPECT_EQ("****************  ERROR ********************\nThe log " + HostPath("quoribbs.log") +
                " cannot be written; what failed went to standard error.\n",
            console_.Screen());
}

// What the sysop pastes into a shell: the file as the host names it, never a
// DOS name glued onto a host directory.
TEST_F(ErrorTrapTest, LogsTheHostPathOfTheFile) {
  // Everything but the netmail directory is in order, so the run gets as far as the message file
  // 2.msg, and the entry must name that file.
  WriteHostFile("ibbs.cfg", CrLfLines({"QUOR002", "1:2000/20", "QUOR001", "1:100/1", "AHOLD", HostPath("no/such/netmail"),
                                       "in", "Baltimore MD", "Y"}));
  WriteHostFile("qquor.cfg", "\"The Castle\",1,2,3,4,\"10\",\"5\"\r\n");
  WriteHostFile("qqibbs.sco", "\"Last Month\",0,0,0,\"\"\r\n\"All Time\",0,0,0,\"\"\r\n\"Ann\",7,0,0,\"\"\r\n");
  EXPECT_EQ(ExitStatus::kErrorTrap, RunCommand({"OUTBOUND"}));
  EXPECT_NE(std::string::npos,
            ReadHostFile("quoribbs.log").find("File Accessed: " + HostPath("no/such/netmail/2.msg") + "\r\n"))
      << ReadHostFile("quoribbs.log");
}

// A path that holds a line end cannot be listed for the mailer; the entry
// that says so stays whole, and CHECK shows it whole.
TEST_F(ErrorTrapTest, WritesAPathThatHoldsALineEndOnTheEntrysOwnLine) {
#ifdef _WIN32
  GTEST_SKIP() << "a Windows file name holds no line end";
#endif
  const std::string dir = "game\r\nforged";
  MakeHostDirectory(dir);
  MakeHostDirectory("outbound");
  // The game's directory is derived from the program's path, so this line moves the configuration,
  // the scores and the log into the oddly named directory.
  program_path_ = HostPath(dir + "/quoribbs");
  WriteHostFile(dir + "/ibbs.cfg", CrLfLines({"QUOR002", "1:2000/20", "QUOR001", "1:100/1", "AHOLD",
                                              "BSO:" + HostPath("outbound"), HostPath("outbound"), "Baltimore MD", "Y"}));
  WriteHostFile(dir + "/qquor.cfg", "\"The Castle\",1,2,3,4,\"10\",\"5\"\r\n");
  WriteHostFile(dir + "/qqibbs.sco", "\"Last Month\",0,0,0,\"\"\r\n\"All Time\",0,0,0,\"\"\r\n\"Ann\",7,0,0,\"\"\r\n");
  EXPECT_EQ(ExitStatus::kErrorTrap, RunCommand({"OUTBOUND"}));
  // CR and LF each turn into one blank, hence the two blanks in "game  forged". This is expected
  // text, not the path of a file on disk.
  const std::string file_line = "          Node ID: N/A File Accessed: " + HostPath("game  forged/QUOR1.002");
  EXPECT_EQ(kSeparator + "03-15-1997 14:02:33 Bad file name LOC:  9\r\n" + file_line + "\r\n",
            ReadHostFile(dir + "/quoribbs.log"));

  // Drops what the failed run printed, so that the search below can only match what CHECK shows.
  console_.Forget();
  EXPECT_EQ(ExitStatus::kDone, RunCommand({"CHECK"}));
  EXPECT_NE(std::string::npos, console_.Screen().find("\n  " + file_line + "\n")) << console_.Screen();
}

}  // namespace
}  // namespace quoribbs
