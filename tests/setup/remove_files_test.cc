/*
 * Runs REMOVE against a node with a known set of files and compares the directory listing
 * afterwards. SetUpNode lays out the files, the queued answer decides, and the listing shows what
 * went and what stayed.
 */
#include "setup/remove_files.h"

#include <gtest/gtest.h>

#include "support/command_test.h"

namespace quoribbs {
namespace {

using testing::CrLfLines;

class RemoveFilesTest : public testing::CommandTest {
 protected:
  // Names are written in mixed case, so REMOVE must find them whatever their case. A hub differs
  // only by its downlink list.
  void SetUpNode(bool hub) {
    WriteHostFile("IBBS.CFG", CrLfLines({"QUOR002", "1:2000/20", "QUOR001", "1:100/1", "AHOLD", "net", "in",
                                         "Baltimore MD", "Y"}));
    WriteHostFile("qquor.cfg", "\"The Castle\",1,2,3,4,\"10\",\"5\"\r\n");
    if (hub) WriteHostFile("ibbshub.cfg", "\"005\",\"1:1/5\",\"E\",\"AHOLD\"\r\n");
    WriteHostFile("quoribbs.ans", "scores");
    WriteHostFile("IBBSHOF.ANS", "hall of fame");
    WriteHostFile("quoribbs.html", "scores page");
    WriteHostFile("ibbshof.html", "hall of fame page");
    WriteHostFile("ibbs/quoribbs.dat", "league");
  }
};

TEST_F(RemoveFilesTest, DeletesTheConfigurationTheListAndTheScoresBulletinAndPageOnly) {
  for (const bool hub : {true, false}) {
    SCOPED_TRACE(hub ? "a hub" : "an ordinary node");
    ClearHostDirectory();
    SetUpNode(hub);
    console_.Forget();
    console_.Answer("y");
    EXPECT_EQ(ExitStatus::kDone, RunCommand({"REMOVE"}));
    EXPECT_EQ(
        "{CLS}{14/0}\n\nAre you sure you wish to remove all InterBBS data files? (Y)es, (N)o y\n",
        console_.Transcript());
    // Both Hall of Fame files, the game's configuration and the working directory stay. The run
    // itself adds lstibbs.dat.
    EXPECT_EQ((std::vector<std::string>{"IBBSHOF.ANS", "ibbs/", "ibbs/quoribbs.dat", "ibbshof.html", "lstibbs.dat",
                                        "qquor.cfg"}),
              ListHostFiles());
  }
  console_.Forget();
  // With ibbs.cfg gone, later commands must refuse to start.
  EXPECT_EQ(ExitStatus::kCouldNotStart, RunCommand({"OUTBOUND"}));
  EXPECT_NE(std::string::npos, console_.Screen().find("No InterBBS Configuration File Found."));
}

TEST_F(RemoveFilesTest, DeletesNothingWithoutAYes) {
  for (const char* answer : {"", "yes", "n", "N"}) {
    SCOPED_TRACE(answer);
    ClearHostDirectory();
    SetUpNode(true);
    const std::vector<std::string> before = ListHostFiles();
    console_.Answer(answer);
    EXPECT_EQ(ExitStatus::kDone, RunCommand({"remove"}));
    std::vector<std::string> after = ListHostFiles();
    // A declined REMOVE still leaves a run record, which was not there before, so it is taken out
    // ahead of the comparison.
    std::erase(after, "lstibbs.dat");
    EXPECT_EQ(before, after);
  }
}

}  // namespace
}  // namespace quoribbs
