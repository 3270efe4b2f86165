/*
 * Exercises the start of a run from two sides: direct calls to the loading, address-splitting and
 * file-naming functions, and whole runs through the command entry point. The fixture writes
 * configuration files into a host directory, and the tests then compare what the run left there:
 * the log, the console text, the run record and the file names. Runs share state through
 * lstibbs.dat, which holds the day of the last finished run and a run sequence, so several tests
 * depend on the order of their runs. The fixture's clock starts on 03-15-1997, which is why day 15
 * turns up in the expected records.
 */
#include "shell/configuration.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#ifndef _WIN32
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>
#endif

#include "common/network_address.h"
#include "platform/trap_error.h"
#include "support/command_test.h"

namespace quoribbs {
namespace {

using testing::CrLfLines;

// One value for each of the nine lines of ibbs.cfg, in file order, so index i is line i + 1 in the
// error texts. Tests overwrite entries by index: 0 is the game identifier, 5 the netmail
// directory, 8 the kill-file-sent answer. Reordering this list breaks them.
const std::vector<std::string> kLeafConfig = {"QUOR002",  "1:2000/20", "QUOR001",      "1:100/1", "ACRASH",
                                              "/var/net", "/var/in",   "Baltimore MD", "y"};
// Nine values where seven are read: the sixth and seventh, "10" and "5", end up in the two score
// headers, and the last two show that surplus values do no harm.
const std::string kGameConfig = "\"The Castle\",1,2,3,4,\"10\",\"5\",\"extra\",9\r\n";

// Writes the configuration a run reads. Tests change one value of a working set, so a failure can
// be traced to that value.
class ConfigurationTest : public testing::CommandTest {
 protected:
  // The node configuration is given as bare lines and gets its line ends here; the game
  // configuration is written as it stands, so a caller's text must bring its own CRLF.
  void Configure(std::vector<std::string> node_config = kLeafConfig, const std::string& game_config = kGameConfig) {
    WriteHostFile("ibbs.cfg", CrLfLines(node_config));
    WriteHostFile("qquor.cfg", game_config);
  }
  void ConfigureKfs(const std::string& kfs, const std::string& game_id = "QUOR002") {
    std::vector<std::string> config = kLeafConfig;
    config[0] = game_id;
    config[8] = kfs;
    Configure(config);
  }

  // Runs a configured word that reaches no command, so only the loader acts.
  ExitStatus RunLoader() { return RunCommand({"XX"}); }

  std::string LogText() const { return ReadHostFile("quoribbs.log"); }
};

TEST_F(ConfigurationTest, LoadsNodeAndGameConfiguration) {
  Configure();
  Globals g = NewGlobals();
  ASSERT_TRUE(LoadNodeConfig(g));
  ASSERT_TRUE(LoadGameConfig(g));
  // Must follow LoadNodeConfig, because it splits the strings loaded there: "QUOR002" gives the
  // code "002", and "1:2000/20" gives 1, 2000 and 20.
  DeriveIdentity(g);
  EXPECT_EQ("QUOR002", g.GameId);
  EXPECT_EQ("1:2000/20", g.NodeAddress);
  EXPECT_EQ("QUOR001", g.HubGameId);
  EXPECT_EQ("1:100/1", g.HubAddress);
  EXPECT_EQ("ACRASH", g.HubFlavour);
  EXPECT_EQ("/var/net", g.NetmailDir);
  EXPECT_EQ("/var/in", g.InboundDir);
  EXPECT_EQ("Baltimore MD", g.Location);
  EXPECT_EQ("Y", g.KfsSupported) << "the kill-file-sent answer is upper-cased";
  EXPECT_EQ("The Castle", g.BbsName);
  EXPECT_EQ("10", g.ScoreHeader1);
  EXPECT_EQ("5", g.ScoreHeader2);
  EXPECT_EQ("002", g.NodeCode);
  // The parentheses around both vectors are needed: the preprocessor would otherwise take the
  // commas inside the braces as separators of macro arguments.
  EXPECT_EQ((std::vector<int>{1, 2000, 20, 1, 100, 1}),
            (std::vector<int>{g.NodeZone, g.NodeNet, g.NodeNode, g.HubZone, g.HubNet, g.HubNode}));
}

TEST_F(ConfigurationTest, ReportsAMissingConfigurationFileAndTouchesNothing) {
  struct Case {
    bool node_config;
    std::string shown;
  };
  // With neither file present the node file is the one reported, so it is looked for first. The
  // second case supplies it and gets as far as the game file.
  const Case kCases[] = {
      {false, "{CLS}\nNo InterBBS Configuration File Found. Run QUORIBBS SETUP.\n\n"},
      {true, "{CLS}\nNo Game Configuration File Found. \n\n"},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.shown);
    ClearHostDirectory();
    // Console text and pauses pile up across runs in one test, so both are emptied for the exact
    // comparisons below to see a single case.
    console_.Forget();
    delay_.pauses.clear();
    if (c.node_config) WriteHostFile("ibbs.cfg", CrLfLines(kLeafConfig));
    // Taken after the setup and before the run: an equal list afterwards shows that the run
    // created no log and no run record.
    const std::vector<std::string> before = ListHostFiles();
    EXPECT_EQ(ExitStatus::kCouldNotStart, RunCommand({"OUTBOUND"}));
    EXPECT_EQ(c.shown, console_.Transcript());
    EXPECT_EQ(std::vector<int>{36}, delay_.pauses);
    EXPECT_EQ(before, ListHostFiles());
  }
}

// A file that can never work stops the run before any command acts on it,
// and the log names the file, the line and what is wrong there.
TEST_F(ConfigurationTest, StopsOnAConfigurationThatCanNeverWorkAndNamesTheLine) {
  struct Case {
    const char* why;
    std::vector<std::string> node_config;
    std::string game_config;
    std::string downlink_list;  // empty: none
    std::string log_line;       // the second line of the error entry
    std::string file;
    std::string detail;  // the line the entry adds
  };
  auto node = [](std::size_t index, const std::string& value) {
    std::vector<std::string> config = kLeafConfig;
    config[index] = value;
    return config;
  };
  std::vector<std::string> eight_lines = kLeafConfig;
  eight_lines.pop_back();
  std::vector<std::string> comma = kLeafConfig;
  comma[2] = "QUOR001,1:100/1";
  comma.erase(comma.begin() + 3);
  // LOC tells which file was being read: 1 for ibbs.cfg, 2 for qquor.cfg and 80 for ibbshub.cfg.
  // This text therefore fits the ibbs.cfg cases, and the downlink cases spell out their own.
  const std::string illegal = "03-15-1997 14:02:33 Illegal function call LOC:  1";
  const std::string address = " is not a network address zone:net/node, such as 1:2000/20";
  const Case kCases[] = {
      {"short ibbs.cfg", eight_lines, kGameConfig, "", "03-15-1997 14:02:33 Input past end of file LOC:  1",
       "ibbs.cfg", "Line 9, the kill-file-sent answer, Y or N: missing: the file has 8 of its nine lines"},
      {"short qquor.cfg", kLeafConfig, "\"The Castle\",1,2,3,4,\"10\"\r\n",
       "", "03-15-1997 14:02:33 Input past end of file LOC:  2", "qquor.cfg",
       "Line 1: the file ends after 6 values; seven are read: the BBS name, four that only the game uses, and the two "
       "plays-per-day values"},
      {"a point of the hub", node(3, "1:100/10.7"), kGameConfig, "", illegal, "ibbs.cfg",
       "Line 4, the hub's network address: \"1:100/10.7\"" + address},
      {"a fraction", node(1, "10.5"), kGameConfig, "", illegal, "ibbs.cfg",
       "Line 2, the network address: \"10.5\"" + address},
      {"negative numbers", node(3, "1:-100/-10"), kGameConfig, "", illegal, "ibbs.cfg",
       "Line 4, the hub's network address: \"1:-100/-10\"" + address},
      {"zone 0", node(1, "0:2000/20"), kGameConfig, "", illegal, "ibbs.cfg",
       "Line 2, the network address: \"0:2000/20\"" + address},
      {"trailing text", node(1, "1:2000/20 BBS"), kGameConfig, "", illegal, "ibbs.cfg",
       "Line 2, the network address: \"1:2000/20 BBS\"" + address},
      {"a game identifier without a node code", node(0, "QUORxyz"), kGameConfig, "", illegal, "ibbs.cfg",
       "Line 1, the game identifier: \"QUORxyz\" does not end in a three-digit node code, as QUOR002 does"},
      {"a flavour that is neither", node(4, "HOLD"), kGameConfig, "", illegal, "ibbs.cfg",
       "Line 5, AHOLD or ACRASH: \"HOLD\" is neither AHOLD nor ACRASH"},
      {"no netmail directory", node(5, ""), kGameConfig, "", illegal, "ibbs.cfg",
       "Line 6, the netmail directory: is empty"},
      {"the outbound's mark without its directory", node(5, "BSO:"), kGameConfig, "", illegal, "ibbs.cfg",
       "Line 6, the netmail directory: \"BSO:\" names no outbound directory after the mark, as "
       "BSO:/var/spool/ftn/outbound does"},
      {"a kill-file-sent word", node(8, "no"), kGameConfig, "", illegal, "ibbs.cfg",
       "Line 9, the kill-file-sent answer, Y or N: \"no\" is neither Y nor N"},
      {"a comma moves every later value up", comma, kGameConfig, "", illegal, "ibbs.cfg",
       "Line 3: holds a comma, which splits it into two values: each of the nine lines holds one value, without "
       "commas"},
      {"a point of a downlink", kLeafConfig, kGameConfig,
       "\"005\",\"1:300/305\",\"Five\",\"AHOLD\"\r\n\"006\",\"1:300/306.2\",\"Six\",\"ACRASH\"\r\n",
       "03-15-1997 14:02:33 Illegal function call LOC:  80", "ibbshub.cfg",
       "Line 2, the network address: \"1:300/306.2\"" + address},
      {"a downlink code of two digits", kLeafConfig, kGameConfig, "\"05\",\"1:300/305\",\"Five\",\"AHOLD\"\r\n",
       "03-15-1997 14:02:33 Illegal function call LOC:  80", "ibbshub.cfg",
       "Line 1, the node code: \"05\" is not a three-digit node code, such as 005"},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.why);
    ClearHostDirectory();
    Configure(c.node_config, c.game_config);
    if (!c.downlink_list.empty()) WriteHostFile("ibbshub.cfg", c.downlink_list);
    // A file that is present but unusable ends in the error trap, unlike a missing one, which
    // gives kCouldNotStart.
    EXPECT_EQ(ExitStatus::kErrorTrap, RunCommand({"OUTBOUND"}));
    // Compares the whole log, so a second entry or a stray line fails the case too. The node ID is
    // N/A even when both main files were sound and the downlink list failed.
    EXPECT_EQ(std::string(74, '-') + "\r\n" + c.log_line + "\r\n          Node ID: N/A File Accessed: " + HostPath(c.file) + "\r\n          " + c.detail + "\r\n",
              LogText());
    EXPECT_FALSE(HostFileExists("lstibbs.dat")) << "a failed load advances no run";
  }
}

#if defined(__SANITIZE_ADDRESS__)
// GCC announces the sanitizer with this macro, Clang through __has_feature. The Clang test is
// nested because a compiler without __has_feature could not parse it in the same condition.
#define QUORIBBS_ADDRESS_SANITIZER 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define QUORIBBS_ADDRESS_SANITIZER 1
#endif
#endif

#ifndef _WIN32
// The address space the process has taken, from /proc/self/status.
std::size_t AddressSpaceInUse() {
  // Reads the size from the kernel's own report, so the limit set later can be relative to what
  // the test program already occupies.
  std::ifstream status("/proc/self/status");
  for (std::string line; std::getline(status, line);) {
    // "VmSize:" is seven characters long, hence substr(7). std::stoul skips the blanks before the
    // number and stops at the unit; the figure is in kB, so 2048 becomes 2097152 bytes.
    if (line.starts_with("VmSize:")) return std::stoul(line.substr(7)) * 1024;
  }
  // Zero means that no size was found, be it that the file could not be opened or that it has no
  // such line.
  return 0;
}
#endif

// A downlink list of any length is checked in the memory of a few of its
// lines: held to 16 MiB more than it has, a run still reads a list of 48 MiB
// to the one bad entry at its end and names its line.
TEST_F(ConfigurationTest, ChecksALongDownlinkListInLittleMemory) {
#if defined(_WIN32)
  GTEST_SKIP() << "the memory of a run is held down with the POSIX address-space limit";
#elif defined(QUORIBBS_ADDRESS_SANITIZER)
  GTEST_SKIP() << "AddressSanitizer reserves more address space than the limit leaves";
#else
  Configure();
  const std::string sound = "\"005\",\"1:300/5\",\"Five\",\"AHOLD\"\r\n";
  const std::size_t sound_lines = (std::size_t{48} << 20) / sound.size();
  {
    // The enclosing block closes the stream, which flushes the list to disk before the fork.
    std::ofstream list(HostPath("ibbshub.cfg"), std::ios::binary);
    for (std::size_t i = 0; i < sound_lines; ++i) list << sound;
    list << "\"05\",\"1:300/5\",\"Five\",\"AHOLD\"\r\n";
  }
  // The limit holds for a whole process, so the run happens in a child and the test program keeps
  // its own memory. The child leaves through _exit, which skips the exit handlers and buffers
  // inherited from the parent; its exit code carries the result back.
  const pid_t child = ::fork();
  if (child == 0) {
    // Lowers the soft limit to the present size plus 16 MiB. Reading the 48 MiB list whole could
    // not fit in that.
    const rlimit limit{AddressSpaceInUse() + (std::size_t{16} << 20), RLIM_INFINITY};
    ::setrlimit(RLIMIT_AS, &limit);
    ::_exit(static_cast<int>(RunCommand({"OUTBOUND"})));
  }
  int status = 0;
  ASSERT_EQ(child, ::waitpid(child, &status, 0));
  // A child ended by a signal, as after an uncaught std::bad_alloc, has no exit code to compare,
  // so that is ruled out first.
  ASSERT_TRUE(WIFEXITED(status));
  EXPECT_EQ(static_cast<int>(ExitStatus::kErrorTrap), WEXITSTATUS(status));
  // The child wrote its log into the shared host directory, so the parent can read it here.
  EXPECT_EQ(std::string(74, '-') + "\r\n03-15-1997 14:02:33 Illegal function call LOC:  80\r\n          Node ID: N/A " +
                "File Accessed: " + HostPath("ibbshub.cfg") + "\r\n          Line " + std::to_string(sound_lines + 1) +
                ", the node code: \"05\" is not a three-digit node code, such as 005\r\n",
            LogText());
#endif
}

// Parsing is strict: the entire text must match, without blanks, signs or a domain, and a point
// other than 0 is refused because it names something below the system.
TEST(ParseNetworkAddress, TakesOnlyAnAddressThatNamesOneSystem) {
  struct Case {
    const char* text;
    std::optional<std::vector<int>> want;
  };
  // The limits are tried from both sides: 32767 is accepted in all three parts and 70000 is not;
  // node 0 is valid while zone 0 is not. "1/2:3" has the right separators in the wrong order.
  const Case kCases[] = {
      {"1:2000/20", std::vector<int>{1, 2000, 20}},
      {"1:2000/20.0", std::vector<int>{1, 2000, 20}},  // point 0 is the system itself
      {"2:5020/0", std::vector<int>{2, 5020, 0}},
      {"32767:32767/32767", std::vector<int>{32767, 32767, 32767}},
      {"1:100/10.7", std::nullopt},
      {"10.5", std::nullopt},
      {"1:-100/-10", std::nullopt},
      {"0:100/10", std::nullopt},
      {"1:100/10x", std::nullopt},
      {"1:100/10 ", std::nullopt},
      {"1:100/10@fidonet", std::nullopt},
      {" 1:100/10", std::nullopt},
      {"+1:100/10", std::nullopt},
      {"1:/20", std::nullopt},
      {":2000/20", std::nullopt},
      {"1:2000", std::nullopt},
      {"1/2:3", std::nullopt},
      {"1:70000/20", std::nullopt},
      {"1:2000/20.", std::nullopt},
      {"", std::nullopt},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.text);
    const std::optional<NetworkAddress> parsed = ParseNetworkAddress(c.text);
    ASSERT_EQ(c.want.has_value(), parsed.has_value());
    if (parsed) {
      EXPECT_EQ(*c.want, (std::vector<int>{parsed->Zone, parsed->Net, parsed->Node}));
    }
  }
}

TEST_F(ConfigurationTest, DerivesTheIdentityOrStopsOnWhatCannotBeSplit) {
  struct Case {
    const char* game_id;
    const char* node_address;
    // Zero means that the split must succeed; otherwise this is the number the thrown TrapError
    // must carry.
    std::int16_t error;
    std::vector<int> numbers;  // node code as a number, then zone, net, node
  };
  // "001" shows that three digits without a prefix are enough, while "AB" is too short to hold a
  // code.
  const Case kCases[] = {
      {"QUOR002", "1:2000/20.0", 0, {2, 1, 2000, 20}},
      {"001", "2:5020/1042", 0, {1, 2, 5020, 1042}},
      {"AB", "1:2000/20", error::kIllegalFunctionCall, {}},
      {"QUOR002", "1:2000", error::kIllegalFunctionCall, {}},
      {"QUOR002", "1:100/10.7", error::kIllegalFunctionCall, {}},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(std::string(c.game_id) + " " + c.node_address);
    Globals g = NewGlobals();
    g.GameId = c.game_id;
    g.NodeAddress = c.node_address;
    // The hub address is split as well, so it gets a valid value here and an expected error can
    // come only from the two fields under test.
    g.HubAddress = "1:100/1";
    try {
      DeriveIdentity(g);
      // Reached only when nothing was thrown, so it fails a case that expected an error.
      EXPECT_EQ(0, c.error);
      EXPECT_EQ(c.numbers, (std::vector<int>{std::stoi(g.NodeCode), g.NodeZone, g.NodeNet, g.NodeNode}));
    } catch (const TrapError& failure) {
      EXPECT_EQ(c.error, failure.number());
    }
  }
}

TEST_F(ConfigurationTest, AdvancesTheRunSequenceOncePerRun) {
  struct Case {
    std::string stored;  // empty: no run record yet
    std::string after;
    const char* why;
  };
  const std::string record = RunRecordBytes(7, 1);
  // The record is two 16-bit numbers, low byte first: the day, then the sequence. Three bytes 07
  // 00 05 therefore read as day 7, sequence 5, and come back as a full record with sequence 6. The
  // sequence stays within 1 to 99, and a stored value outside that range restarts at 1. The
  // explicit length in the std::string calls keeps the zero byte, which would otherwise end the
  // text.
  const Case kCases[] = {
      {"", RunRecordBytes(0, 1), "a new record starts the cycle and holds no day yet"},
      {RunRecordBytes(7, 1), RunRecordBytes(7, 2), "the day is left alone"},
      {RunRecordBytes(7, 98), RunRecordBytes(7, 99), "up to 99"},
      {RunRecordBytes(7, 99), RunRecordBytes(7, 1), "99 is followed by 1"},
      {RunRecordBytes(7, 0), RunRecordBytes(7, 1), "a damaged 0 continues at 1"},
      {RunRecordBytes(7, 500), RunRecordBytes(7, 1), "a damaged 500 continues at 1"},
      {RunRecordBytes(7, -3), RunRecordBytes(7, 1), "a negative sequence continues at 1"},
      {std::string("\x07\x00\x05", 3), RunRecordBytes(7, 6), "a missing byte counts as 0"},
      {std::string("\x07", 1), RunRecordBytes(7, 1), "a record of one byte"},
      {RunRecordBytes(7, 4) + "tail", RunRecordBytes(7, 5) + "tail", "bytes after the record are kept"},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.why);
    ClearHostDirectory();
    Configure();
    if (!c.stored.empty()) WriteHostFile("lstibbs.dat", c.stored);
    // The unknown word finishes no run, so the day in the record stays as stored and just the
    // sequence moves.
    RunLoader();
    EXPECT_EQ(c.after, ReadHostFile("lstibbs.dat"));
  }
}

TEST_F(ConfigurationTest, RunsOnceADayWhenTheMailerKeepsSentFiles) {
  // Lower case on purpose: the answer must work as N does.
  ConfigureKfs("n");
  EXPECT_EQ(ExitStatus::kDone, RunCommand({"OUTBOUND"}));
  EXPECT_NE(std::string::npos, console_.Screen().find("OUTBOUND")) << "the very first run does its work";
  EXPECT_EQ(RunRecordBytes(15, 1), ReadHostFile("lstibbs.dat"));

  const std::string day_done =
      "Today's run is done: with kill-file-sent N quoribbs works once a day.\n"
      "The next run can work tomorrow, after midnight.\n";
  console_.Forget();
  EXPECT_EQ(ExitStatus::kDone, RunCommand({"OUTBOUND"}));
  EXPECT_EQ(day_done, console_.Transcript()) << "the second run of the day says it did nothing";
  EXPECT_EQ(RunRecordBytes(15, 2), ReadHostFile("lstibbs.dat")) << "after advancing the sequence";

  // A month later but again the 15th, so the run is still refused. The unknown word also ends in
  // kDone, which shows that the day is checked before the word is looked up.
  clock_.date = "04-15-1997";
  console_.Forget();
  EXPECT_EQ(ExitStatus::kDone, RunCommand({"FROBNICATE"}));
  EXPECT_EQ(day_done, console_.Transcript()) << "only the day of the month is compared; no usage screen either";

  clock_.date = "04-16-1997";
  EXPECT_EQ(ExitStatus::kDone, RunCommand({"OUTBOUND"}));
  EXPECT_NE(std::string::npos, console_.Screen().find("OUTBOUND"));
  // Sequence 4 counts the two refused runs as well: 1 and 4 did their work, 2 and 3 were turned
  // away. The day moves to 16 because this run finished.
  EXPECT_EQ(RunRecordBytes(16, 4), ReadHostFile("lstibbs.dat"));
}

// Only a run that finished is the day's: after a failure, or a mistyped
// word, the sysop can run the command again at once.
TEST_F(ConfigurationTest, OnlyARunThatFinishedUsesUpTheDay) {
  std::vector<std::string> config = kLeafConfig;
  config[5] = HostPath("netmail");  // not made yet: the mail to the hub fails
  config[8] = "N";
  Configure(config);
  WriteHostFile("qqibbs.lst", "\"03-01-1997\"\r\n");
  // Two heading rows and one player give the run something to send, so that it reaches the netmail
  // directory and fails there.
  WriteHostFile("qqibbs.sco", "\"Last Month\",0,0,0,\"\"\r\n\"All Time\",0,0,0,\"\"\r\n\"Ann\",7,0,0,\"\"\r\n");
  EXPECT_EQ(ExitStatus::kErrorTrap, RunCommand({"OUTBOUND"}));
  // The sequence is stored before the command starts and the day after it succeeds, so a failed
  // run leaves day 0 with sequence 1.
  EXPECT_EQ(RunRecordBytes(0, 1), ReadHostFile("lstibbs.dat"));
  EXPECT_EQ(ExitStatus::kCouldNotStart, RunCommand({"OUTBOND"}));
  EXPECT_EQ(RunRecordBytes(0, 2), ReadHostFile("lstibbs.dat"));

  // Removes the cause of the failure. The same command on the same day must now go through, which
  // it could not if either earlier attempt had recorded the day.
  MakeHostDirectory("netmail");
  console_.Forget();
  EXPECT_EQ(ExitStatus::kDone, RunCommand({"OUTBOUND"}));
  EXPECT_NE(std::string::npos, console_.Screen().find("OUTBOUND"));
  EXPECT_TRUE(HostFileExists("netmail/2.msg"));
  EXPECT_EQ(RunRecordBytes(15, 3), ReadHostFile("lstibbs.dat"));
}

TEST_F(ConfigurationTest, RunsEveryTimeWhenTheMailerDeletesSentFiles) {
  ConfigureKfs("Y");
  // Stores today's day, 15, the very state that stops a run under N. Under Y the day is written
  // but does not hold a run back.
  WriteHostFile("lstibbs.dat", RunRecordBytes(15, 3));
  EXPECT_EQ(ExitStatus::kDone, RunCommand({"OUTBOUND"}));
  EXPECT_NE(std::string::npos, console_.Screen().find("OUTBOUND"));
  EXPECT_EQ(RunRecordBytes(15, 4), ReadHostFile("lstibbs.dat"));
}

TEST_F(ConfigurationTest, CoordinatorRemovesTheScoreFileOfItsPreviousRun) {
  struct Case {
    // The sequence of the previous run, as left in the record. The loader uses it to find the old
    // score file before moving on: with 4 stored, QUOR4.001 goes and this run is number 5.
    int stored_sequence;
    std::vector<std::string> before;
    std::vector<std::string> after;
  };
  // The neighbour with the next lower number must survive, which shows that one exact name is
  // removed and not a pattern such as QUOR*.001.
  const Case kCases[] = {
      {4, {"QUOR4.001", "QUOR3.001"}, {"QUOR3.001"}},
      {99, {"QUOR99.001", "QUOR98.001"}, {"QUOR98.001"}},  // run 1 follows run 99
      {99, {"quor99.001"}, {}},                            // whatever the case on disk
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.before.front());
    ClearHostDirectory();
    ConfigureKfs("Y", "QUOR001");
    WriteHostFile("lstibbs.dat", RunRecordBytes(1, c.stored_sequence));
    for (const std::string& name : c.before) WriteHostFile(name, "x");
    // No command is reached, so the removal belongs to the loading step.
    RunLoader();
    std::vector<std::string> want = c.after;
    for (const char* kept : {"ibbs.cfg", "lstibbs.dat", "qquor.cfg"}) want.push_back(kept);
    // The list to compare with is in byte order, where upper case comes before lower case, so
    // QUOR3.001 sorts ahead of ibbs.cfg.
    std::sort(want.begin(), want.end());
    EXPECT_EQ(want, ListHostFiles());
  }
}

TEST_F(ConfigurationTest, BuildsTheWorkingFileNames) {
  Globals g = NewGlobals();
  g.NodeCode = "005";
  // Together with the node code this is all the names depend on here. It is written without
  // padding, so run 7 of node 005 gives QUOR7.005.
  g.RunSequence = 7;
  BuildWorkFileNames(g);
  // An empty name yields the host directory with its closing separator, ready to be put before a
  // file name.
  const std::string d = HostPath("");
  EXPECT_EQ(d + "qqibbs.sco", g.GameScorePath);
  EXPECT_EQ(d + "QUOR7.005", g.OutboundScorePath);
  EXPECT_EQ(d + "lasthigh.net", g.LastHighPath);
  EXPECT_EQ(d + "IBBSHOF.ANS", g.HofBulletinPath);
  EXPECT_EQ(d + "qibbshof.005", g.HofDataPath);
  EXPECT_EQ(d + "qqibbs.lst", g.ScoreListPath);
  EXPECT_EQ(d + "quoribbs.ANS", g.ScoreBulletinPath);
}

}  // namespace
}  // namespace quoribbs
