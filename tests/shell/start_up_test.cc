/*
 * Covers the way from the argument list to the command that runs: forming the command word, the
 * usage screen, the run lock, the removal of leftover temporary files and the dispatch itself.
 * Most tests fill the host directory, run a command through the fixture, and compare the exit
 * status, the console and the files that remain. Tests of the lock take a RunLock on the same
 * directory to play another run. Where it matters whether a command got as far as its
 * configuration, the run record lstibbs.dat is the evidence.
 */
#include "shell/start_up.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <functional>

#include "common/screen.h"
#include "platform/run_lock.h"
#include "support/command_test.h"

namespace quoribbs {
namespace {

using testing::CrLfLines;

// The whole usage screen with its colour marks, compared byte for byte, so blanks at line ends
// count too. It has to begin with "{CLS}", because one test cuts off those five characters to put
// a line in between.
const std::string kUsageTranscript =
    "{CLS}{14/0}\n"
    "                      Quorquest InterBBS Utility v1.0wc\n"
    "{4/0}" + std::string(kMakerNotice) + "\n"
    "{9/0}         You must include a command line parameter to run quoribbs.\n"
    "       Following is the list of valid commands and their description\n"
    "\n"
    "{7/0}BOTH        Runs OUTBOUND and then INBOUND. This is the recommended\n"
    "            setting in most cases.\n"
    "SETUP       Use to create or edit your InterBBS config file. Must\n"
    "            run before you can use quoribbs\n"
    "OUTBOUND    Creates the interbbs score files you will send to your\n"
    "            hub and creates the message headers. \n"
    "INBOUND     Takes score files you recieved from your hub and creates\n"
    "            the score bulletins your game will use. Run this after\n"
    "            you poll your hub.\n"
    "REMOVE      Run this to delete interbbs files if you wish to \n"
    "            discontinue interbbs play.\n"
    "SETUPHUB    Use to create the config files needed to act as a hub.\n"
    "{14/0}                        Sample usage:      quoribbs SETUP\n"
    "{7/0}CHECK       Says what this node is and what is wrong with it.\n"
    "            Changes no file.\n"
    "RECEIVED    Run by the mailer for each file it stores: records who\n"
    "            sent it, so that league files are taken only from their owners.\n"
    "{7/0}";

class StartUpTest : public testing::CommandTest {
 protected:
  // Writes a node whose configuration is complete but which has no score file. The parameter is
  // the ninth line of ibbs.cfg; "N" gives a node that works once a day.
  void Configure(const char* kill_file_sent = "Y") {
    WriteHostFile("ibbs.cfg", CrLfLines({"QUOR002", "1:2000/20", "QUOR001", "1:100/1", "AHOLD", HostPath("netmail"),
                                         HostPath("inbound"), "Baltimore MD", kill_file_sent}));
    MakeHostDirectory("netmail");
    MakeHostDirectory("inbound");
    WriteHostFile("qquor.cfg", "\"The Castle\",1,2,3,4,\"10\",\"5\"\r\n");
  }
};

TEST_F(StartUpTest, ShowsTheUsageScreenWithoutACommandWord) {
  // The end-to-end test sees this value as exit status 2, and kErrorTrap as 1.
  EXPECT_EQ(ExitStatus::kCouldNotStart, RunCommand({}));
  EXPECT_EQ(kUsageTranscript, console_.Transcript());
  EXPECT_TRUE(ListHostFiles().empty()) << "the usage screen touches no file";
}

// A word that was given but is no command is named above the usage screen,
// and on standard error for the scheduler's mail.
TEST_F(StartUpTest, NamesAWordThatIsNoCommandAboveTheUsageScreen) {
  struct Case {
    std::vector<std::string> arguments;
    bool configured;
    std::string shown_word;
  };
  // The word is shown as it was understood: arguments joined by a blank, letters in upper case,
  // the escape character replaced by a blank. A lone "x" is answered without any configuration.
  // The other rows need one, since an unknown word on an unconfigured node brings up the message
  // about the missing file instead.
  const Case kCases[] = {
      {{"FROBNICATE"}, true, "\"FROBNICATE\""},
      {{"x"}, false, "\"X\""},
      {{"setup", "now"}, true, "\"SETUP NOW\""},
      {{"out\x1b[2Jbound"}, true, "\"OUT [2JBOUND\""},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.shown_word);
    ClearHostDirectory();
    console_.Forget();
    if (c.configured) Configure();
    EXPECT_EQ(ExitStatus::kCouldNotStart, RunCommand(c.arguments));
    const std::string line = c.shown_word + " is not a command word of quoribbs.";
    // The line about the word stands between the clearing of the screen and the rest of the usage
    // text, so the leading "{CLS}" is cut from the constant and written ahead of it.
    EXPECT_EQ("{CLS}{15/0}" + line + "\n" + kUsageTranscript.substr(5), console_.Transcript());
    EXPECT_EQ("quoribbs: " + line + "\n", console_.Errors());
  }
}

TEST(ReadCommandWord, TrimsLeadingBlanksAndUpperCasesAToZ) {
  struct Case {
    std::vector<std::string> arguments;
    const char* want;
  };
  // Blanks are dropped at the front only, so "  SetUp  " gives "SETUP  " with both trailing
  // blanks. The byte E9 comes back unchanged, because only the letters a to z are raised.
  const Case kCases[] = {
      {{}, ""},
      {{"outbound"}, "OUTBOUND"},
      {{"  SetUp  "}, "SETUP  "},
      {{"setup", "now"}, "SETUP NOW"},
      {{"b\xE9th"}, "B\xE9TH"},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.want);
    EXPECT_EQ(c.want, ReadCommandWord(c.arguments));
  }
}

TEST_F(StartUpTest, DispatchesTheCommandWord) {
  const std::string usage_line = "                      Quorquest InterBBS Utility v1.0wc\n";
  const std::string missing_config = "No InterBBS Configuration File Found. Run QUORIBBS SETUP.";
  struct Case {
    std::vector<std::string> arguments;
    bool configured;
    ExitStatus status;
    std::string shown;         // a line the screen must hold
    bool loads_configuration;  // the run record was advanced
    // Replies to the prompts, in the order they are asked; rows whose command asks nothing leave
    // this out.
    std::vector<std::string> answers = {};
  };
  // A lone "X" ends before the configuration is loaded, but "x " only after it, because the word
  // keeps its trailing blank and is then no longer "X". SETUPHUB and INBOUND are recognised in
  // spite of trailing blanks. "setup now" is not SETUP: without a configuration it gets the
  // message about the missing file, with one the usage screen. BOTH has two configured rows
  // because a row can look for only one line, here the heading of each half.
  const Case kCases[] = {
      {{"X"}, true, ExitStatus::kCouldNotStart, usage_line, false},
      {{"x "}, true, ExitStatus::kCouldNotStart, usage_line, true},
      {{"setup"}, false, ExitStatus::kDone, "InterBBS Set-UP", false, {"QUOR002", "1:2000/20", "QUOR001", "1:100/1", "h", "net", "in", "City", "ST", "", "n"}},
      {{" SetupHub "}, false, ExitStatus::kDone, "InterBBS HUB Set-UP", false, {"E"}},
      {{"setup", "now"}, false, ExitStatus::kCouldNotStart, missing_config, false},
      {{"setup", "now"}, true, ExitStatus::kCouldNotStart, usage_line, true},
      {{"OutBound"}, true, ExitStatus::kDone, "Beginning Outbound Processing", true},
      {{"inbound  "}, true, ExitStatus::kDone, "Beginning Inbound Processing", true},
      {{"remove"}, true, ExitStatus::kDone, "Are you sure you wish to remove", true, {"n"}},
      {{"both"}, true, ExitStatus::kDone, "Beginning Outbound Processing", true},
      {{"both"}, true, ExitStatus::kDone, "Beginning Inbound Processing", true},
      {{"both"}, false, ExitStatus::kCouldNotStart, missing_config, false},
      {{"FROBNICATE"}, true, ExitStatus::kCouldNotStart, usage_line, true},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(ReadCommandWord(c.arguments) + (c.configured ? " (configured)" : " (not configured)"));
    // The rows share one fixture. A run record left by an earlier row would make the last check of
    // this loop pass or fail for the wrong reason.
    ClearHostDirectory();
    console_.Forget();
    if (c.configured) Configure();
    // The answers are queued before the command starts, as the prompts take them while it runs.
    for (const std::string& answer : c.answers) console_.Answer(answer);
    EXPECT_EQ(c.status, RunCommand(c.arguments));
    EXPECT_NE(std::string::npos, console_.Screen().find(c.shown)) << console_.Screen();
    EXPECT_EQ(c.loads_configuration, HostFileExists("lstibbs.dat"));
  }
}

TEST_F(StartUpTest, BothWithoutGameConfigurationRunsNeitherHalf) {
  Configure();
  std::filesystem::remove(HostPath("qquor.cfg"));
  EXPECT_EQ(ExitStatus::kCouldNotStart, RunCommand({"BOTH"}));
  // The entire screen is compared, which proves that neither half got as far as printing its
  // heading.
  EXPECT_EQ("\nNo Game Configuration File Found. \n\n", console_.Screen());
}

TEST_F(StartUpTest, WaitsForARunInTheSameDirectoryAndThenGivesUp) {
  Configure();
  const std::vector<std::string> before = ListHostFiles();
  {
    // Held by the test itself, this lock plays the other run. It is released at the end of the
    // block, which is what lets the last run succeed.
    const std::optional<RunLock> other_run = RunLock::TryAcquire(dir_);
    ASSERT_TRUE(other_run.has_value());
    EXPECT_EQ(ExitStatus::kErrorTrap, RunCommand({"OUTBOUND"}));
  }
  const std::string message = "quoribbs: another run of quoribbs is working in " + dir_ +
                              " and did not finish within two minutes; nothing was done.";
  EXPECT_EQ(message + "\n", console_.Screen());
  EXPECT_EQ(message + "\n", console_.Errors());
  // The wait is bounded: exactly 119 pauses of 18, or 2142 in all, and then the run gives up.
  EXPECT_EQ(std::vector<int>(119, 18), delay_.pauses) << "about two minutes of pauses";
  EXPECT_EQ(before, ListHostFiles()) << "nothing changed, not even the log";

  EXPECT_EQ(ExitStatus::kDone, RunCommand({"OUTBOUND"})) << "once the other run has ended";
}

// A directory that may be entered and written but not listed cannot be
// locked; a node that works once a day must not do the day's work twice,
// and so no run works there.
TEST_F(StartUpTest, StopsWhenTheProgramDirectoryCannotBeLocked) {
  // The test rests on permission bits, so it is skipped where they have no effect.
  QUORIBBS_SKIP_WITHOUT_MODE_BITS();
  Configure("N");
  WriteHostFile("qqibbs.sco", "\"Last Month\",0,0,0,\"\"\r\n\"All Time\",0,0,0,\"\"\r\n\"Hal\",30,0,0,\"\"\r\n");
  const std::vector<std::string> before = ListHostFiles();
  // Mode 0300 lets the owner enter the directory and create files in it but not open it for
  // reading. The log can still be written, while the lock on the directory cannot be taken.
  std::filesystem::permissions(dir_, std::filesystem::perms(0300));
  // Root passes over permission bits, so the runs have to be made as an ordinary user.
  testing::AsAnOrdinaryUser([&] {
    EXPECT_EQ(ExitStatus::kErrorTrap, RunCommand({"BOTH"}));
    EXPECT_EQ(ExitStatus::kErrorTrap, RunCommand({"BOTH"})) << "nor a second one";
  });
  // Read permission must be back before the directory is listed below.
  std::filesystem::permissions(dir_, std::filesystem::perms(0700));

  const std::string entry = std::string(74, '-') + "\r\n03-15-1997 14:02:33 Permission denied LOC:  0\r\n" +
                            "          Node ID: N/A File Accessed: " + dir_ + "\r\n" +
                            "          The run lock cannot be taken on this directory, and no run works without it: " +
                            "nothing was done.\r\n";
  // Two identical entries, one for each run: the first failure leaves nothing behind that would
  // let the second run through. The file named is the directory itself.
  EXPECT_EQ(entry + entry, ReadHostFile("quoribbs.log"));
  const std::string screen =
      "****************  ERROR ********************\nWhat failed is written in " + HostPath("quoribbs.log") + "\n";
  EXPECT_EQ(screen + screen, console_.Screen());
  std::vector<std::string> after = ListHostFiles();
  // The log is the one file these runs may add, so it is taken out before the lists are compared.
  std::erase(after, "quoribbs.log");
  EXPECT_EQ(before, after) << "nothing but the log changed";
}

// Pauses, and at the first pause the run that holds the lock ends: another
// run does its whole work while this one waits.
class OtherRunDuringTheWait : public Delay {
 public:
  void Pause(int) override {
    if (!other_run) return;
    // The function is moved out and the member cleared before the call, so it runs once and later
    // pauses do nothing. The explicit nullptr is needed because a moved-from std::function is left
    // in an unspecified state.
    const std::function<void()> run = std::move(other_run);
    other_run = nullptr;
    run();
  }
  std::function<void()> other_run;
};

// Two runs started together: the one that waited for the lock sees what the
// first one did, not what it saw of the directory before it waited.
TEST_F(StartUpTest, ARunThatWaitedForTheLockSeesWhatTheOtherRunDid) {
  struct Case {
    const char* why;
    std::vector<std::string> config;
    std::vector<std::pair<std::string, std::string>> files;
    const char* date;
    std::vector<std::string> messages;  // the netmail directory after both runs
    std::string run_record;             // lstibbs.dat after both runs
  };
  // Builds the nine lines of ibbs.cfg; the cases differ only in the game id and in the last line.
  const auto node_config = [&](const char* game_id, const char* kfs) {
    return std::vector<std::string>{game_id, "1:2000/20", "QUOR001", "1:100/1", "AHOLD", HostPath("netmail"),
                                    HostPath("inbound"), "Baltimore MD", kfs};
  };
  const std::string scores = "\"Last Month\",0,0,0,\"\"\r\n\"All Time\",0,0,0,\"\"\r\n\"Hal\",30,0,0,\"\"\r\n";
  // In each case two runs of BOTH must leave a single message, 2.msg; a second file would show
  // that the waiting run had repeated the work. The run record still counts both: in the second
  // case its second number goes from 5 to 7, while the first stays 1. In the first case there is
  // no record beforehand, and the 15 matches the day in 03-15-1997.
  const Case kCases[] = {
      {"a fresh node that works once a day does the day's work once",
       node_config("QUOR002", "N"),
       {{"qqibbs.lst", "\"03-01-1997\"\r\n"}, {"qqibbs.sco", scores}},
       "03-15-1997",
       {"2.msg"},
       RunRecordBytes(15, 2)},
      {"the coordinator's second run on day 4 finds the month crowned",
       node_config("QUOR001", "Y"),
       {{"qqibbs.lst", "\"04-01-1997\"\r\n"},
        {"lstibbs.dat", RunRecordBytes(1, 5)},
        {"ibbshub.cfg", "\"005\",\"1:500/5\",\"Five\",\"AHOLD\"\r\n"},
        {"qibbshof.001", "\"Hal\",30,\"Five\",\"Denver CO\"\r\n"}},
       "04-04-1997",
       {"2.msg"},
       RunRecordBytes(1, 7)},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.why);
    ClearHostDirectory();
    WriteHostFile("ibbs.cfg", CrLfLines(c.config));
    WriteHostFile("qquor.cfg", "\"The Castle\",1,2,3,4,\"10\",\"5\"\r\n");
    for (const auto& [name, content] : c.files) WriteHostFile(name, content);
    MakeHostDirectory("netmail");
    MakeHostDirectory("inbound");
    MakeHostDirectory("ibbs");
    clock_.date = c.date;

    // Kept in an optional so that the lambda below can let go of the lock in the middle of the
    // wait.
    std::optional<RunLock> first_run = RunLock::TryAcquire(dir_);
    ASSERT_TRUE(first_run.has_value());
    OtherRunDuringTheWait waiting;
    // The lock has to be released before the inner run starts; otherwise that run would wait in
    // its turn and end in the error trap. The inner run finishes completely before Pause returns,
    // and only then does the waiting run go on.
    waiting.other_run = [&] {
      first_run.reset();
      EXPECT_EQ(ExitStatus::kDone, RunCommand({"BOTH"})) << "the first run";
    };
    HostFileSystem files;
    testing::FakeConsole screen;
    // The waiting run is started through StartUp with its own screen and delay, because RunCommand
    // uses the fixture's. Clock and program path are shared, so both runs see the same day and the
    // same directory.
    EXPECT_EQ(ExitStatus::kDone, StartUp(Platform{files, screen, clock_, waiting, program_path_}, {"BOTH"}))
        << screen.Screen();

    // Directory iteration has no defined order, which does no harm here as each case expects one
    // name.
    std::vector<std::string> messages;
    for (const auto& entry : std::filesystem::directory_iterator(HostPath("netmail"))) {
      messages.push_back(entry.path().filename().string());
    }
    EXPECT_EQ(c.messages, messages);
    EXPECT_EQ(c.run_record, ReadHostFile("lstibbs.dat"));
    EXPECT_FALSE(HostFileExists("quoribbs.log"));
  }
}

// Where a run writes beside a file and renames: the program's directory,
// its working directory and the directory of the way to the mailer, which
// another node's game directory may share; on the outbound way also the
// outbounds of other zones beside it.
TEST_F(StartUpTest, RemovesTheTemporaryFilesAKilledRunLeftButNoneStillBeingWritten) {
  struct Case {
    std::string netmail_setting;
    std::vector<std::string> beside_after;  // what stays in netmail.002 and netmail.old beside it
    const char* why;
  };
  // The rows differ only in the setting for the way to the mailer. With the plain netmail
  // directory, the files in netmail.002 and netmail.old stay. With "BSO:" both are removed: "old"
  // is no zone number, but it too has three characters after the dot, and that form alone decides.
  const Case kCases[] = {
      {HostPath("netmail"),
       {"netmail.002/", "netmail.002/.quoribbs-Ij7xYz", "netmail.old/", "netmail.old/.quoribbs-Kl8xYz"},
       "a netmail directory, and directories beside it that are none of its"},
      {"BSO:" + HostPath("netmail"),
       {"netmail.002/", "netmail.old/"},
       "a binkley-style outbound, and those beside it named as another zone's is: three characters after a dot"},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.why);
    ClearHostDirectory();
    WriteHostFile("ibbs.cfg", CrLfLines({"QUOR002", "1:2000/20", "QUOR001", "1:100/1", "AHOLD", c.netmail_setting,
                                         HostPath("inbound"), "Baltimore MD", "Y"}));
    WriteHostFile("qquor.cfg", "\"The Castle\",1,2,3,4,\"10\",\"5\"\r\n");
    MakeHostDirectory("inbound");
    // One leftover for each directory cleaned in both rows: the program's own, its ibbs directory
    // and the one named in the mailer setting.
    const std::vector<std::string> left = {".quoribbs-Ab3xYz", "ibbs/.quoribbs-Cd4xYz", "netmail/.quoribbs-Ef5xYz"};
    for (const std::string& name : left) WriteHostFile(name, "part of a file");
    WriteHostFile("netmail/.quoribbs-Gh6xYz", "another node's message, still being written");
    WriteHostFile("netmail.002/.quoribbs-Ij7xYz", "part of a file");
    WriteHostFile("netmail.old/.quoribbs-Kl8xYz", "part of a file");
    {
      // Plays a process that still has the file open for writing, so a run cannot go by the name
      // alone. The block keeps the file held during the whole run and lets go of it before the
      // next row clears the directory.
      const testing::HeldByAWriter other_writer(HostPath("netmail/.quoribbs-Gh6xYz"));
      // INBOUND is enough to show this: the cleaning does not depend on a command that writes
      // outgoing files.
      EXPECT_EQ(ExitStatus::kDone, RunCommand({"INBOUND"}));
    }
    std::vector<std::string> after = {"ibbs.cfg", "ibbs/", "inbound/", "lstibbs.dat", "netmail/",
                                      "netmail/.quoribbs-Gh6xYz", "qquor.cfg"};
    after.insert(after.end(), c.beside_after.begin(), c.beside_after.end());
    // The names that differ by row were added at the end, and the comparison depends on order, so
    // the list is sorted to match the listing.
    std::sort(after.begin(), after.end());
    EXPECT_EQ(after, ListHostFiles());
  }
}

TEST(SplitDate, TakesMonthDayAndYearAsText) {
  testing::FixedClock clock;
  testing::FakeConsole console;
  testing::RecordingDelay delay;
  HostFileSystem files;
  // Globals cannot be built without a Platform. It refers to these objects rather than owning
  // them, so they are declared first and outlive it.
  const Platform host{files, console, clock, delay, ""};
  Globals g(host);
  // The parts stay text and keep their leading zeros: "03-07-1997" gives "03", "07" and "1997".
  // Month and day differ, so swapping them would be noticed.
  SplitDate(g, "03-07-1997");
  EXPECT_EQ("03", g.CurrentMonth);
  EXPECT_EQ("07", g.CurrentDay);
  EXPECT_EQ("1997", g.CurrentYear);
}

}  // namespace
}  // namespace quoribbs
