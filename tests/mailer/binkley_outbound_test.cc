/*
 * Exercises the file-attach path of a mailer outbound, from turning a setting into a directory up
 * to whole command runs. An attach goes from a destination address to a list file name, then under
 * a busy flag a line with the file's path is added to that list, and the flag is removed. The
 * fixtures work on a host directory, so the tests compare exact bytes of lists, flags and log. A
 * second fixture swaps in a scripted delay, which lets the waiting for another program's flag be
 * played through. Fault injection and a file size limit check that a failed attach leaves the old
 * list as it was.
 */
#include "mailer/binkley_outbound.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#ifdef _WIN32
#include <windows.h>
#else
#include <unistd.h>
#endif

#include <cerrno>
#include <csignal>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "mailer/file_attach.h"
#include "platform/fault_injection.h"
#include "platform/trap_error.h"
#include "shell/start_up.h"
#include "support/command_test.h"

namespace quoribbs {
namespace {

using testing::TrapNumberOf;
using Files = std::vector<std::string>;

TEST(BinkleyOutboundDir, IsTheMarkedNetmailDirectoryOnly) {
  struct Case {
    const char* setting;
    // Without a value, the setting is not an outbound. A bare "BSO" lacks the colon, so it counts
    // as an ordinary directory name.
    std::optional<std::string> want;
  };
  const Case kCases[] = {
      {"BSO:/var/spool/ftn/outbound", "/var/spool/ftn/outbound"},
      {"bso:/var/spool/ftn/outbound/", "/var/spool/ftn/outbound"},  // the mark in any case, no trailing separator
      {"Bso:C:\\fd\\outbound\\", "C:\\fd\\outbound"},
      {"/var/spool/ftn/netmail", std::nullopt},  // a *.msg netmail directory
      {"c:\\fd\\net", std::nullopt},
      {"BSO", std::nullopt},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.setting);
    EXPECT_EQ(c.want, BinkleyOutboundDir(c.setting));
  }
}

// A list name is net and node as four hex digits each: net 100 is 0064 and node 2 is 0002, giving
// 00640002. A zone other than the node's own adds a three-digit hex suffix to the directory, so
// 511 becomes .1ff. A point moves into a .pnt directory under its node, named by eight hex digits:
// point 26 is 0000001a.
TEST(AttachListPath, LaysTheOutboundOutAsBinkleyMailersReadIt) {
  struct Case {
    BinkleyAddress dest;
    const char* flavour;
    const char* list;
    const char* flag;
  };
  // The node is in zone 1; its outbound is "out".
  const Case kCases[] = {
      {{1, 100, 2, 0}, "AHOLD", "out/00640002.hlo", "out/00640002.bsy"},
      {{1, 100, 2, 0}, "ACRASH", "out/00640002.clo", "out/00640002.bsy"},
      {{1, 100, 2, 0}, "ahold", "out/00640002.clo", "out/00640002.bsy"},  // only exactly AHOLD holds
      {{1, 2000, 2748, 0}, "AHOLD", "out/07d00abc.hlo", "out/07d00abc.bsy"},  // lower-case hex
      {{2, 200, 3, 0}, "ACRASH", "out.002/00c80003.clo", "out.002/00c80003.bsy"},
      {{511, 1, 1, 0}, "AHOLD", "out.1ff/00010001.hlo", "out.1ff/00010001.bsy"},
      {{1, -1, -1, 0}, "AHOLD", "out/ffffffff.hlo", "out/ffffffff.bsy"},  // 16 bits, whatever their sign
      {{1, 100, 2, 7}, "AHOLD", "out/00640002.pnt/00000007.hlo", "out/00640002.pnt/00000007.bsy"},
      {{3, 100, 2, 26}, "ACRASH", "out.003/00640002.pnt/0000001a.clo", "out.003/00640002.pnt/0000001a.bsy"},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.list);
    EXPECT_EQ(c.list, AttachListPath("out", 1, c.dest, c.flavour));
    // The flag path takes no flavour, so the hold list and the crash list of one system share a
    // single flag. Holding it covers both.
    EXPECT_EQ(c.flag, BusyFlagPath("out", 1, c.dest));
  }
}

class BinkleyOutboundTest : public testing::CommandTest {
 protected:
  void SetUp() override {
    CommandTest::SetUp();
    MakeHostDirectory("outbound");
    // The globals can only be built once the base class has set up its platform, hence an optional
    // filled here. A derived fixture can also fill it again with globals for another platform.
    g_.emplace(NewGlobals());
    g_->NetmailDir = "BSO:" + HostPath("outbound");
    // Zone 1 decides the directory: attaches for zone 1 go to "outbound" itself, others to a
    // sibling such as "outbound.002".
    g_->NodeZone = 1, g_->NodeNet = 2000, g_->NodeNode = 20;
  }

  // The destination is fixed at net 100, node 2, so tests find their result under the name
  // 00640002. The file is written only when absent, so a test can put its own content there first,
  // or send the same file twice.
  void Send(const std::string& file, std::int16_t zone = 1, const std::string& flavour = "AHOLD") {
    if (!HostFileExists(file)) WriteHostFile(file, "scores");
    SendFileAttach(*g_, "Quorquest IBBS", DosName(file), zone, 100, 2, flavour);
  }

  // The whole entry as this program writes it: a caret, the full host path and CR LF. The path is
  // the host's, although the sender is handed the DOS name.
  std::string Line(const std::string& file) const { return "^" + HostPath(file) + "\r\n"; }

  // A leaf whose hub is 1:100/2, on the outbound way, with one player.
  void ConfigureLeaf() {
    WriteHostFile("ibbs.cfg", testing::CrLfLines({"QUOR020", "1:2000/20", "QUOR002", "1:100/2", "AHOLD",
                                                  "BSO:" + HostPath("outbound"), HostPath("inbound"), "B MD", "Y"}));
    WriteHostFile("qquor.cfg", "\"The Castle\",1,2,3,4,\"10\",\"5\"\r\n");
    WriteHostFile("qqibbs.lst", "\"03-01-1997\"\r\n");
    WriteHostFile("qqibbs.sco", "\"Last Month\",0,0,0,\"\"\r\n\"All Time\",0,0,0,\"\"\r\n\"Ann\",7,0,0,\"\"\r\n");
    MakeHostDirectory("inbound");
  }

  std::optional<Globals> g_;
};

TEST_F(BinkleyOutboundTest, ListsEachFileOnceUnderTheFlagAndLeavesNoFlag) {
  Send("QUOR7.020");
  Send("qibbshof.020");
  // The repeat is recognised though another entry follows the first one, so the check covers the
  // whole list and not just its last line.
  Send("QUOR7.020");  // listed already: not again
  Send("ibbs/QQ7002.DAT", 1, "ACRASH");
  EXPECT_EQ(Line("QUOR7.020") + Line("qibbshof.020"), ReadHostFile("outbound/00640002.hlo"));
  EXPECT_EQ(Line("ibbs/QQ7002.DAT"), ReadHostFile("outbound/00640002.clo"));
  // The prefix match also catches directories such as "outbound.002", so one made by mistake would
  // fail the comparison. The comparison includes the order in which the files are listed.
  EXPECT_EQ((Files{"outbound/", "outbound/00640002.clo", "outbound/00640002.hlo"}),
            [&] {
              Files names;
              for (const std::string& name : ListHostFiles()) {
                if (name.starts_with("outbound")) names.push_back(name);
              }
              return names;
            }())
      << "no busy flag, no message, nothing else";
}

// An existing entry counts as ours when the path matches after an optional prefix and with line
// ends and trailing blanks dropped. The prefixes "~" and "!" make the line count for nothing, so
// the file is listed anew. Whatever was there before stays byte for byte; only a missing line end
// is added, since our entry would otherwise be glued onto the last path.
TEST_F(BinkleyOutboundTest, ReadsWhatOthersListedBeforeAddingALine) {
  struct Case {
    std::string before;
    std::string after;
    const char* why;
  };
  const std::string ours = HostPath("QUOR7.020");
  const Case kCases[] = {
      {"#/spool/00640002.pkt\r\n", "#/spool/00640002.pkt\r\n" + Line("QUOR7.020"), "another program's line stays"},
      {"^" + ours + "\n", "^" + ours + "\n", "listed with a bare line feed"},
      {"#" + ours + "\r\n", "#" + ours + "\r\n", "listed with another prefix"},
      {ours + "\r\n", ours + "\r\n", "listed without a prefix"},
      {"~" + ours + "\r\n", "~" + ours + "\r\n" + Line("QUOR7.020"), "a line the mailer marked sent lists nothing"},
      {"!" + ours + "\r\n", "!" + ours + "\r\n" + Line("QUOR7.020"), "a comment lists nothing"},
      {"^/spool/other", "^/spool/other\r\n" + Line("QUOR7.020"), "a last line without its end gets one"},
      {"^" + ours + "x\r\n", "^" + ours + "x\r\n" + Line("QUOR7.020"), "another file whose name begins alike"},
      {"^" + ours + "\r\r\n", "^" + ours + "\r\r\n", "listed with CR CR LF"},
      {"^" + ours + " \t\r\n", "^" + ours + " \t\r\n", "listed with blanks after the name"},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.why);
    // Overwrites the list left by the case before, so each case starts from its own content alone.
    WriteHostFile("outbound/00640002.hlo", c.before);
    Send("QUOR7.020");
    EXPECT_EQ(c.after, ReadHostFile("outbound/00640002.hlo"));
  }
}

TEST_F(BinkleyOutboundTest, TakesPathsWithBlanksAndBeyondASubjectsLength) {
  const std::string file = "Quorquest door game/a directory whose path is longer than a subject/QUOR7.020";
  // Guards the premise of the test: a path of 71 characters or fewer would pass even if the limit
  // of a message subject still applied.
  ASSERT_GT(HostPath(file).size(), 71u);
  Send(file);
  EXPECT_EQ(Line(file), ReadHostFile("outbound/00640002.hlo"));
}

// The list holds one path per line, so a path with a line break would be read back as two entries.
// The refusal comes before the list is created, and the globals name the offending file for the
// error entry.
TEST_F(BinkleyOutboundTest, RefusesAPathWithALineBreak) {
  WriteHostFile("bad\nname", "x");
  EXPECT_EQ(error::kBadFileName, TrapNumberOf([&] { Send("bad\nname"); }));
  EXPECT_EQ(HostPath("bad\nname"), g_->FileAccessed);
  EXPECT_FALSE(HostFileExists("outbound/00640002.hlo"));
}

TEST_F(BinkleyOutboundTest, MakesAnotherZonesOutboundButNeverItsOwn) {
  Send("QUOR7.020", 2);
  EXPECT_EQ(Line("QUOR7.020"), ReadHostFile("outbound.002/00640002.hlo"));

  std::filesystem::remove_all(HostPath("outbound"));
  // The directory was removed behind the program's back. A new file system starts without anything
  // remembered about it, so the attach meets the disk as it now is.
  files_ = HostFileSystem();
  EXPECT_EQ(error::kPathNotFound, TrapNumberOf([&] { Send("QUOR7.020"); }));
  EXPECT_FALSE(HostFileExists("outbound")) << "the mailer's outbound is the sysop's to make";
}

// Once the outbound has been read, later attaches must not read a directory again, or each one
// would cost more as the outbound grows.
TEST_F(BinkleyOutboundTest, ListsWithoutListingTheOutboundAgain) {
  for (int node = 1; node <= 300; ++node) {
    // The node is padded in decimal, while real list names are hex. The loop below therefore meets
    // both kinds: node 9 finds 00640009.hlo already there, but node 10 needs 0064000a.hlo, which
    // has to be created.
    WriteHostFile("outbound/0064" + std::string(4 - std::to_string(node).size(), '0') + std::to_string(node) + ".hlo",
                  "^/elsewhere\r\n");
  }
  files_ = HostFileSystem();
  Send("QUOR7.020");
  // The count is taken after one attach, because the first may read directories to learn what is
  // there.
  const std::size_t after_first = files_.resolver().directory_reads();
  for (int node = 1; node <= 50; ++node) {
    SendFileAttach(*g_, "Quorquest IBBS", DosName("QUOR7.020"), 1, 100, static_cast<std::int16_t>(node), "AHOLD");
  }
  EXPECT_EQ(after_first, files_.resolver().directory_reads());
}

// A delay that runs something at one of its pauses, for a mailer that lets
// go of its flag while the run waits.
class HookedDelay : public Delay {
 public:
  void Pause(int ticks) override {
    pauses.push_back(ticks);
    // The pause is recorded before the test, so "at" counts from 1: with 3 the hook runs during
    // the third pause. Left at 0 it matches no pause, since the list already holds one entry here.
    if (pauses.size() == at && hook) hook();
  }
  std::vector<int> pauses;
  std::size_t at = 0;
  std::function<void()> hook;
};

class BusyFlagTest : public BinkleyOutboundTest {
 protected:
  void SetUp() override {
    BinkleyOutboundTest::SetUp();
    host_ = std::make_unique<Platform>(Platform{files_, console_, clock_, delay_hook_, HostPath("quoribbs")});
    // The globals made by the base fixture belong to the platform just replaced, so they are built
    // again at once and their settings filled in anew. Without this, sends would not pause on the
    // hooked delay.
    g_.emplace(NewGlobals());
    g_->NetmailDir = "BSO:" + HostPath("outbound");
    g_->NodeZone = 1;
    WriteHostFile("outbound/00640002.bsy", "12345\n");  // the mailer talks to 1:100/2
  }
  HookedDelay delay_hook_;
};

TEST_F(BusyFlagTest, WaitsForTheMailerToLetGo) {
  // The flag vanishes during the third pause, so the run tries again right after it and succeeds:
  // three pauses and no fourth. The flag is absent at the end because the run removes the one it
  // made itself.
  delay_hook_.at = 3;
  delay_hook_.hook = [&] { std::filesystem::remove(HostPath("outbound/00640002.bsy")); };
  Send("QUOR7.020");
  EXPECT_EQ((std::vector<int>{18, 18, 18}), delay_hook_.pauses);
  EXPECT_EQ(Line("QUOR7.020"), ReadHostFile("outbound/00640002.hlo"));
  EXPECT_FALSE(HostFileExists("outbound/00640002.bsy"));
}

// A flag that says nothing this machine can judge is waited for: it may be
// a mailer's that is talking to the system right now.
TEST_F(BusyFlagTest, WaitsForEveryFlagItCannotJudge) {
  const std::string own = FlagOwnerMark();
  const std::string ended = std::to_string(testing::EndedProcessId());
  struct Case {
    std::string content;
    const char* why;
  };
  // Taking over a flag needs both an ended process and this machine's name. Each case fails at
  // least one of these: the second has only the process id, the third names another host, and the
  // last names this very process, which is alive.
  const Case kCases[] = {
      {"", "empty"},
      {ended + "\n", "a bare process id, as binkd writes: maybe another machine's"},
      {ended + "\nquoribbs on another-machine\n", "another machine's run"},
      {own, "a run that still runs"},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.why);
    WriteHostFile("outbound/00640002.bsy", c.content);
    EXPECT_EQ(error::kDeviceTimeout, TrapNumberOf([&] { Send("QUOR7.020"); }));
    // A flag that was waited for in vain stays untouched, down to its bytes.
    EXPECT_EQ(c.content, ReadHostFile("outbound/00640002.bsy"));
  }
  EXPECT_FALSE(HostFileExists("outbound/00640002.hlo"));
}

TEST_F(BusyFlagTest, StopsAfterTwoMinutesAndSaysTheFlagMayBeStale) {
  WriteHostFile("outbound/00640002.hlo", "^/spool/old\r\n");
  const std::optional<int> number = TrapNumberOf([&] { Send("QUOR7.020"); });
  EXPECT_EQ(error::kDeviceTimeout, number);
  int waited = 0;
  for (const int ticks : delay_hook_.pauses) waited += ticks;
  EXPECT_GE(waited, kBusyFlagWaitTicks);
  // The wait goes in steps of 18 ticks, so it may pass the limit by less than one step. With a
  // limit of 100, for example, six pauses would add up to 108.
  EXPECT_LT(waited, kBusyFlagWaitTicks + 18);
  EXPECT_EQ("12345\n", ReadHostFile("outbound/00640002.bsy")) << "the mailer's flag is not ours to remove";
  EXPECT_EQ("^/spool/old\r\n", ReadHostFile("outbound/00640002.hlo"));
  EXPECT_EQ("03-15-1997 14:02:33  The mailer's busy flag " + HostPath("outbound/00640002.bsy") +
                " stayed for two minutes. If no mailer is working with that system, the flag is stale (older than"
                " the mailer's limit, binkd's kill-old-bsy): remove it and run again.\r\n",
            ReadHostFile("quoribbs.log"));
}

// The flag left by a run of this machine that was killed while it held it
// names a process that has ended; the next run takes it over at once.
TEST_F(BusyFlagTest, TakesOverTheFlagOfAKilledRunOfThisMachine) {
  const std::string own = FlagOwnerMark();
  // Keeps everything from the first line feed of this run's own mark and replaces only the process
  // id before it. A mark of "4242\nquoribbs on host\n" and an ended process 99 give "99\nquoribbs
  // on host\n".
  WriteHostFile("outbound/00640002.bsy", std::to_string(testing::EndedProcessId()) + own.substr(own.find('\n')));
  Send("QUOR7.020");
  // No pause at all: the owner is judged before any waiting starts.
  EXPECT_TRUE(delay_hook_.pauses.empty());
  EXPECT_EQ(Line("QUOR7.020"), ReadHostFile("outbound/00640002.hlo"));
  EXPECT_FALSE(HostFileExists("outbound/00640002.bsy"));
  EXPECT_EQ("03-15-1997 14:02:33  The busy flag " + HostPath("outbound/00640002.bsy") +
                " was left by a run on this machine that has ended; this run takes it over.\r\n",
            ReadHostFile("quoribbs.log"));
}

// What the flag says, byte for byte: the process id on a line, as binkd
// writes its own, and a line naming the program and this host.
TEST_F(BinkleyOutboundTest, TheFlagSaysWhoseItIs) {
  HostFileSystem real;
  FaultInjectingFileSystem files;
  files.Attach(real);
  std::string flag;
  // The flag exists only while the attach is being made, so its content has to be read from inside
  // the run. The hook does so right after the operation that creates the flag, before the run goes
  // on to remove it.
  files.after_operation = [&](FaultInjectingFileSystem::Operation operation, std::string_view, std::string_view) {
    if (operation == FaultInjectingFileSystem::Operation::kCreateNew) flag = ReadHostFile("outbound/00640002.bsy");
  };
  const Platform platform{files, console_, clock_, delay_, HostPath("quoribbs")};
  Globals g(platform);
  g.ProgramDir = dir_ + "/";
  g.NetmailDir = "BSO:" + HostPath("outbound");
  g.NodeZone = 1;
  WriteHostFile("QUOR7.020", "scores");
  SendFileAttach(g, "Quorquest IBBS", DosName("QUOR7.020"), 1, 100, 2, "AHOLD");
#ifdef _WIN32
  wchar_t host[256] = {};
  // On entry the size is the buffer's capacity, on return the length of the name without its
  // terminator, which is why the string below is built from both.
  DWORD size = 256;
  ASSERT_TRUE(GetComputerNameW(host, &size));
  EXPECT_EQ(std::to_string(GetCurrentProcessId()) + "\nquoribbs.exe on " +
                std::filesystem::path(std::wstring(host, size)).string() + "\n",
            flag);
#else
  char host[256] = {};
  // Passing one byte less than the zeroed buffer holds keeps a terminator at the end even if a
  // long name is cut off.
  ASSERT_EQ(0, ::gethostname(host, sizeof host - 1));
  EXPECT_EQ(std::to_string(::getpid()) + "\nquoribbs on " + host + "\n", flag);
#endif
}

#ifndef _WIN32
TEST_F(BinkleyOutboundTest, APipeForAnAttachListFailsTheRunAtOnceAndLeavesNoFlag) {
  // Opening a pipe that has no writer would normally block, and the run would then hang while
  // holding the busy flag. It must report an access error on the list instead.
  ASSERT_EQ(0, ::mkfifo(HostPath("outbound/00640002.hlo").c_str(), 0666));
  std::optional<int> number;
  std::string failed_file;
  // Caught by hand because the test needs the file named in the error as well as its number.
  try {
    Send("QUOR7.020");
  } catch (const TrapError& failure) {
    number = failure.number();
    failed_file = failure.file();
  }
  EXPECT_EQ(error::kPathFileAccessError, number);
  EXPECT_EQ(HostPath("outbound/00640002.hlo"), failed_file);
  EXPECT_FALSE(HostFileExists("outbound/00640002.bsy"));
}
#endif

// Every file operation of one attach fails in turn: the list keeps its old
// content, and the flag this run made is gone, but when removing it is
// what failed; then the failure names the flag.
TEST_F(BinkleyOutboundTest, AFailureAnywhereLeavesTheListWholeAndNoFlag) {
  WriteHostFile("QUOR7.020", "scores");
  // Each round fails the next operation in order, until a round ends without its fault having
  // fired. That round has gone past the last operation, so it must succeed. With four operations,
  // rounds 1 to 4 fail and round 5 ends the loop.
  for (std::int64_t ordinal = 1;; ++ordinal) {
    SCOPED_TRACE(ordinal);
    // Restored every round, because the round in which removing the flag fails has already added
    // our line.
    WriteHostFile("outbound/00640002.hlo", "^/spool/old\r\n");
    HostFileSystem real;
    FaultInjectingFileSystem faults;
    faults.Attach(real);
    faults.FailOperation(ordinal, FaultInjectingFileSystem::Fault::kHostError, EIO);
    const Platform platform{faults, console_, clock_, delay_, HostPath("quoribbs")};
    Globals g(platform);
    g.ProgramDir = dir_ + "/";
    g.NetmailDir = "BSO:" + HostPath("outbound");
    g.NodeZone = 1;
    std::optional<int> number;
    std::string failed_file;
    try {
      SendFileAttach(g, "Quorquest IBBS", DosName("QUOR7.020"), 1, 100, 2, "AHOLD");
    } catch (const TrapError& failure) {
      number = failure.number();
      failed_file = failure.file();
    }
    if (!faults.fired()) {
      EXPECT_FALSE(number.has_value());
      EXPECT_EQ("^/spool/old\r\n" + Line("QUOR7.020"), ReadHostFile("outbound/00640002.hlo"));
      EXPECT_GE(ordinal, 5) << "flag, read, append, flag removed";
      break;
    }
    EXPECT_EQ(error::kDeviceIoError, number);
    EXPECT_EQ(faults.failed_name(), failed_file) << "the failure names its file";
    // The first operation creates the flag, so a failure there leaves none. A later failure on the
    // flag is its removal: by then the line has been added, and the flag is still on disk.
    if (failed_file.ends_with(".bsy") && ordinal > 1) {
      EXPECT_TRUE(HostFileExists("outbound/00640002.bsy"));
      // Left in place, this flag would name a process that is still running, and the next round
      // would wait for it instead of reaching its own fault.
      std::filesystem::remove(HostPath("outbound/00640002.bsy"));
      EXPECT_EQ("^/spool/old\r\n" + Line("QUOR7.020"), ReadHostFile("outbound/00640002.hlo"));
    } else {
      EXPECT_FALSE(HostFileExists("outbound/00640002.bsy"));
      EXPECT_EQ("^/spool/old\r\n", ReadHostFile("outbound/00640002.hlo"));
    }
  }
}

TEST_F(BinkleyOutboundTest, ListsWhatWaitsForTheLinksAndNamesThisNodesFiles) {
  WriteHostFile("QUOR7.020", "scores");
  WriteHostFile("outbound/00640002.hlo", "~" + HostPath("QUOR6.020") + "\r\n" + Line("QUOR7.020") +
                                             "^/elsewhere/QUOR7.030\r\n" + Line("qibbshof.020"));
  WriteHostFile("outbound.002/00c80003.clo", Line("ibbs/QQ7003.DAT"));
  WriteHostFile("outbound/00640009.hlo", Line("QUOR5.020"));  // no link of this node
  // Results follow the order of the links, and within a list the order of its lines. Of the first
  // list two entries remain: the "~" line is already sent, and the one under /elsewhere does not
  // belong to this node's directory. The list for node 9 is not read into the result, as that
  // system is not among the links.
  const std::vector<WaitingAttach> waiting = ListWaitingAttaches(*g_, {{1, 100, 2}, {2, 200, 3}});
  ASSERT_EQ(3u, waiting.size());
  EXPECT_EQ(HostPath("outbound/00640002.hlo"), waiting[0].ListPath);
  EXPECT_EQ(HostPath("QUOR7.020"), waiting[0].AttachedPath);
  EXPECT_TRUE(waiting[0].FileIsThere);
  EXPECT_EQ(HostPath("qibbshof.020"), waiting[1].AttachedPath);
  // An entry whose file is missing is still reported, only marked as such; this file was never
  // written.
  EXPECT_FALSE(waiting[1].FileIsThere);
  EXPECT_EQ(HostPath("outbound.002/00c80003.clo"), waiting[2].ListPath);
  EXPECT_EQ(HostPath("ibbs/QQ7003.DAT"), waiting[2].AttachedPath);

  g_->NetmailDir = HostPath("netmail");
  EXPECT_TRUE(ListWaitingAttaches(*g_, {{1, 100, 2}}).empty()) << "a *.msg node has no outbound";
}

// A whole node on the outbound way: the leaf's game directory holds a blank
// and is too long for a subject, and it needs no netmail directory at all.
TEST_F(BinkleyOutboundTest, OutboundOfALeafGoesStraightIntoTheHubsAttachList) {
  const std::string game = "Quorquest door game/a directory longer than any subject could hold";
  // The run takes its game directory from the program's path, so this moves the whole node into
  // the long directory.
  program_path_ = HostPath(game + "/quoribbs");
  WriteHostFile(game + "/ibbs.cfg", testing::CrLfLines({"QUOR020", "1:2000/20", "QUOR002", "1:100/2", "AHOLD",
                                                         "BSO:" + HostPath("outbound"), HostPath("inbound"), "B MD",
                                                         "Y"}));
  WriteHostFile(game + "/qquor.cfg", "\"The Castle\",1,2,3,4,\"10\",\"5\"\r\n");
  WriteHostFile(game + "/qqibbs.lst", "\"03-01-1997\"\r\n");
  WriteHostFile(game + "/qqibbs.sco",
                "\"Last Month\",0,0,0,\"\"\r\n\"All Time\",0,0,0,\"\"\r\n\"Ann\",7,0,0,\"\"\r\n");
  MakeHostDirectory("inbound");
  EXPECT_EQ(ExitStatus::kDone, RunCommand({"OUTBOUND"})) << console_.Screen();
  EXPECT_EQ(Line(game + "/QUOR1.020"), ReadHostFile("outbound/00640002.hlo"));
  EXPECT_FALSE(HostFileExists(game + "/quoribbs.log"));
  EXPECT_FALSE(HostFileExists("outbound/00640002.bsy"));
}

// SETUP takes the marked outbound as the netmail-directory answer and keeps
// it in ibbs.cfg's nine lines as typed; the next OUTBOUND lists there.
TEST_F(BinkleyOutboundTest, SetupTakesTheMarkedOutboundAndOutboundListsThere) {
  // The answers are queued before the run, in the order SETUP asks for them. "C" comes out as
  // ACRASH, and city and state are joined on one line as "Baltimore MD". The outbound keeps its
  // lower-case mark and its trailing separator.
  for (const std::string& answer : Files{"QUOR020", "1:2000/20", "QUOR002", "2:100/2", "C", "bso:" + HostPath("outbound/"),
                                    HostPath("inbound"), "baltimore", "md", "Y", "Y"}) {
    console_.Answer(answer);
  }
  ASSERT_EQ(ExitStatus::kDone, RunCommand({"SETUP"}));
  EXPECT_EQ(testing::CrLfLines({"QUOR020", "1:2000/20", "QUOR002", "2:100/2", "ACRASH", "bso:" + HostPath("outbound/"),
                                HostPath("inbound"), "Baltimore MD", "Y"}),
            ReadHostFile("ibbs.cfg"));
  WriteHostFile("qquor.cfg", "\"The Castle\",1,2,3,4,\"10\",\"5\"\r\n");
  WriteHostFile("qqibbs.lst", "\"03-01-1997\"\r\n");
  WriteHostFile("qqibbs.sco", "\"Last Month\",0,0,0,\"\"\r\n\"All Time\",0,0,0,\"\"\r\n\"Ann\",7,0,0,\"\"\r\n");
  MakeHostDirectory("inbound");
  EXPECT_EQ(ExitStatus::kDone, RunCommand({"OUTBOUND"})) << console_.Screen();
  // The crash flavour gives .clo, and the hub's zone 2 against the node's own zone 1 gives the
  // .002 directory.
  EXPECT_EQ(Line("QUOR1.020"), ReadHostFile("outbound.002/00640002.clo")) << "the hub is in zone 2";
}

// The whole run, when the mailer keeps its flag: status 1, the notice, then
// the error entry naming the flag; nothing listed, and the run may be
// made again.
TEST_F(BinkleyOutboundTest, ARunThatFindsTheFlagHeldFailsLoudlyAndCanBeRunAgain) {
  ConfigureLeaf();
  // An empty flag names no owner, so the run cannot take it over and waits until the limit.
  WriteHostFile("outbound/00640002.bsy", "");
  EXPECT_EQ(ExitStatus::kErrorTrap, RunCommand({"OUTBOUND"}));
  const std::string flag = HostPath("outbound/00640002.bsy");
  EXPECT_EQ("03-15-1997 14:02:33  The mailer's busy flag " + flag +
                " stayed for two minutes. If no mailer is working with that system, the flag is stale (older than"
                " the mailer's limit, binkd's kill-old-bsy): remove it and run again.\r\n"
                "--------------------------------------------------------------------------\r\n"
                "03-15-1997 14:02:33 Device timeout LOC:  9\r\n"
                "          Node ID: N/A File Accessed: " + flag + "\r\n",
            ReadHostFile("quoribbs.log"));
  EXPECT_NE(std::string::npos, console_.Screen().find("ERROR"));
  EXPECT_FALSE(HostFileExists("outbound/00640002.hlo"));

  std::filesystem::remove(flag);
  EXPECT_EQ(ExitStatus::kDone, RunCommand({"OUTBOUND"}));
  // A first run lists QUOR1.020; this one lists QUOR2.020, as the failed run had already used the
  // first number.
  EXPECT_EQ(Line("QUOR2.020"), ReadHostFile("outbound/00640002.hlo"));
}

#ifndef _WIN32
// Under a limit on file sizes a write fails as on a full disk, and the run
// ends as it does there: the list cut back to its old end, the flag gone,
// the failure in the log, or on standard error when the log cannot take it.
TEST_F(BinkleyOutboundTest, AFileSizeLimitFailsTheRunAsAFullDiskDoes) {
  constexpr std::size_t kLimit = 1024;
  // The list is 8 + 1004 + 2 = 1014 bytes, which leaves 10 under the limit. Our entry needs 12 for
  // the caret, the bare file name and CR LF alone, so it cannot fit whatever the directory. Any
  // part that does get written has to be cut off again.
  const std::string full_list = "^/spool/" + std::string(kLimit - 20, 'x') + "\r\n";  // no room for our line
  struct Case {
    std::string log_before;
    bool logged;
    const char* why;
  };
  const Case kCases[] = {
      {"", true, "the log takes the entry"},
      {std::string(kLimit - 10, '-'), false, "the log is at the limit too"},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.why);
    // Each case needs a node that has not run yet, so everything is wiped and built again,
    // including the outbound that the fixture made.
    ClearHostDirectory();
    ConfigureLeaf();
    MakeHostDirectory("outbound");
    WriteHostFile("outbound/00640002.hlo", full_list);
    if (!c.log_before.empty()) WriteHostFile("quoribbs.log", c.log_before);
    console_.Forget();
    ExitStatus status;
    {
      const testing::FileSizeLimit limit(kLimit);
      status = RunCommand({"OUTBOUND"});
    }
    EXPECT_EQ(ExitStatus::kErrorTrap, status);
    EXPECT_EQ(full_list, ReadHostFile("outbound/00640002.hlo"));
    EXPECT_FALSE(HostFileExists("outbound/00640002.bsy"));
    const std::string entry = std::string(74, '-') + "\r\n03-15-1997 14:02:33 Disk full LOC:  9\r\n" +
                              "          Node ID: N/A File Accessed: " + HostPath("outbound/00640002.hlo") + "\r\n";
    EXPECT_EQ(c.log_before + (c.logged ? entry : ""), ReadHostFile("quoribbs.log"));
    EXPECT_EQ(c.logged ? "" : "quoribbs: cannot write the error log " + HostPath("quoribbs.log") +
                                  " (Disk full); the entry follows.\n" + entry,
              console_.Errors());
  }
}

// A run asked to stop while it holds the flag stops at its next step, which
// here would have listed the file: nothing listed, the flag removed, the
// stop logged.
TEST_F(BinkleyOutboundTest, ASignalToStopEndsTheRunWithoutItsFlagAndLogsIt) {
  ConfigureLeaf();
  HostFileSystem real;
  FaultInjectingFileSystem files;
  files.Attach(real);
  files.after_operation = [&](FaultInjectingFileSystem::Operation operation, std::string_view name, std::string_view) {
    // Raised right after the flag has been created, the moment at which stopping could leave it
    // behind. The signal is handled before this call returns, and the run notices it at its next
    // file operation.
    if (operation == FaultInjectingFileSystem::Operation::kCreateNew && name.ends_with(".bsy")) std::raise(SIGTERM);
  };
  // Called directly, so that the run gets the file system with the hook in place of the fixture's
  // own.
  EXPECT_EQ(ExitStatus::kErrorTrap, StartUp(Platform{files, console_, clock_, delay_, program_path_}, {"OUTBOUND"}));
  EXPECT_FALSE(HostFileExists("outbound/00640002.bsy"));
  EXPECT_FALSE(HostFileExists("outbound/00640002.hlo"));
  EXPECT_EQ(std::string(74, '-') + "\r\n03-15-1997 14:02:33 Interrupted LOC:  9\r\n" +
                "          Node ID: N/A File Accessed: " + HostPath("outbound/00640002.hlo") + "\r\n" +
                "          Stopped by SIGTERM before the run was done; run it again.\r\n",
            ReadHostFile("quoribbs.log"));
  // Setting a handler returns the one before it, so this reads what the run left behind: the
  // default action, as it was before the run.
  EXPECT_EQ(SIG_DFL, std::signal(SIGTERM, SIG_DFL)) << "what the signal did before comes back";
}
#endif

}  // namespace
}  // namespace quoribbs
