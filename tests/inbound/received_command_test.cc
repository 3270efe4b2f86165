#include "inbound/received_command.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "platform/run_lock.h"
#include "support/command_test.h"

namespace quoribbs {
namespace {

using testing::CrLfLines;

class ReceivedCommandTest : public testing::CommandTest {
 protected:
  void SetUp() override {
    CommandTest::SetUp();
    WriteHostFile("ibbs.cfg", CrLfLines({"QUOR005", "1:500/5", "QUOR001", "1:100/1", "AHOLD", HostPath("netmail"),
                                         HostPath("inbound"), "Towson MD", "Y"}));
  }
  // The record RECEIVED writes for the file at relative, as it is now.
  std::string RecordOf(const std::string& relative, const std::string& session,
                       const std::vector<std::string>& addresses) {
    const std::optional<FileIdentity> identity = HostFileSystem().IdentityOf(HostPath(relative));
    EXPECT_TRUE(identity.has_value());
    std::string record = "\"" + std::to_string(identity->size) + "\",\"" + std::to_string(identity->modified) +
                         "\",\"" + std::to_string(identity->volume) + "\",\"" + std::to_string(identity->file) +
                         "\",\"" + session + "\"\r\n";
    for (const std::string& address : addresses) record += "\"" + address + "\"\r\n";
    return record;
  }
};

TEST_F(ReceivedCommandTest, RecordsTheSenderOfTheFileWithoutTheRunLockOrAWord) {
  MakeHostDirectory("inbound");
  WriteHostFile("inbound/QUOR4.011.1", "\"10\"\r\n\"5\"\r\n");
  {
    // A run holding the lock for minutes must not hold up the mailer.
    const std::optional<RunLock> run = RunLock::TryAcquire(dir_);
    ASSERT_TRUE(run.has_value());
    EXPECT_EQ(ExitStatus::kDone, RunCommand({"received", "1", HostPath("inbound/QUOR4.011.1"), "1:500/99@fidonet",
                                             "1:500/11@fidonet", "1:500/11.2"}));
  }
  EXPECT_EQ(RecordOf("inbound/QUOR4.011.1", "1", {"1:500/99@fidonet", "1:500/11@fidonet", "1:500/11.2"}),
            ReadHostFile("ibbs/senders/QUOR4.011.1"))
      << "named as the file was stored, and created with its directories";
  EXPECT_TRUE(delay_.pauses.empty());
  EXPECT_EQ("", console_.Screen());
  EXPECT_EQ("", console_.Errors());
  EXPECT_FALSE(HostFileExists("quoribbs.log"));

  // A second session of the same name replaces the record whole.
  WriteHostFile("inbound/QUOR4.011.1", "\"10\"\r\n\"5\"\r\n\"Eve\",1,\"B\",\"L\"\r\n");
  EXPECT_EQ(ExitStatus::kDone, RunCommand({"RECEIVED", "0", HostPath("inbound/QUOR4.011.1"), "1:500/12@fidonet"}));
  EXPECT_EQ(RecordOf("inbound/QUOR4.011.1", "0", {"1:500/12@fidonet"}), ReadHostFile("ibbs/senders/QUOR4.011.1"));
  EXPECT_EQ((std::vector<std::string>{"ibbs.cfg", "ibbs/", "ibbs/senders/", "ibbs/senders/QUOR4.011.1", "inbound/",
                                      "inbound/QUOR4.011.1"}),
            ListHostFiles())
      << "no temporary left";
}

// The mailer runs RECEIVED for what it stores in other directories too (a
// session without a password, a link's own inbox): such a file is none of
// the node's, and must not replace the record of the inbound's file of its
// name. One line on standard error says so; the log, which an outsider must
// not be able to fill, says nothing.
TEST_F(ReceivedCommandTest, LeavesTheRecordAloneForAFileStoredElsewhere) {
  struct Case {
    const char* why;
    std::string stored;  // where the mailer stored the file it names
  };
  const Case kCases[] = {
      {"the inbound of sessions without a password", "inbound-nonsecure/QUOR4.011"},
      {"a directory under the inbound", "inbound/ibox/QUOR4.011"},
      {"a name the inbound does not hold", "inbound-nonsecure/QUOR4.012"},
  };
  MakeHostDirectory("inbound");
  MakeHostDirectory("inbound-nonsecure");
  MakeHostDirectory("inbound/ibox");
  WriteHostFile("inbound/QUOR4.011", "\"10\"\r\n\"5\"\r\n");
  ASSERT_EQ(ExitStatus::kDone, RunCommand({"RECEIVED", "1", HostPath("inbound/QUOR4.011"), "1:500/11@fidonet"}));
  const std::string record = RecordOf("inbound/QUOR4.011", "1", {"1:500/11@fidonet"});
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.why);
    console_.Forget();
    WriteHostFile(c.stored, "\"10\"\r\n\"5\"\r\n");
    EXPECT_EQ(ExitStatus::kDone, RunCommand({"RECEIVED", "0", HostPath(c.stored), "1:500/99@fidonet"}));
    EXPECT_EQ(record, ReadHostFile("ibbs/senders/QUOR4.011"));
    EXPECT_FALSE(HostFileExists("ibbs/senders/QUOR4.012"));
    const std::string name = c.stored.substr(c.stored.rfind('/') + 1);
    EXPECT_EQ("quoribbs RECEIVED: " + HostPath(c.stored) + " is not the file " + name +
                  " of the inbound directory " + HostPath("inbound") + "; no sender was recorded for it\n",
              console_.Errors());
    EXPECT_EQ("", console_.Screen());
    EXPECT_FALSE(HostFileExists("quoribbs.log"));
  }
}

TEST_F(ReceivedCommandTest, WithoutAFileOnlyCreatesTheRegister) {
  EXPECT_EQ(ExitStatus::kDone, RunCommand({"RECEIVED"}));
  EXPECT_TRUE(std::filesystem::is_directory(HostPath("ibbs/senders")));
  EXPECT_EQ("quoribbs: the sender register " + HostPath("ibbs/senders") +
                " is there: league files are taken only from their owners.\n",
            console_.Screen());
  EXPECT_EQ(ExitStatus::kDone, RunCommand({"RECEIVED"})) << "and again, when it is there";
}

// What the mailer cannot have meant is refused loudly, in one line on
// standard error and in the log, and records nothing: a checking node then
// refuses the file as one whose sender is not known.
TEST_F(ReceivedCommandTest, RefusesArgumentsTheMailerCannotHaveMeant) {
  struct Case {
    std::vector<std::string> arguments;
    std::string line;
  };
  MakeHostDirectory("inbound");
  WriteHostFile("inbound/QUOR4.011", "x");
  const std::string file = HostPath("inbound/QUOR4.011");
  const std::string form = "RECEIVED: the mailer's arguments must be RECEIVED *P *F *A*, and ";
  const Case kCases[] = {
      {{"1", file}, form + "it needs the session's protection, the file and the sender's addresses"},
      {{"yes", file, "1:500/11"}, form + "\"yes\" is not 0 or 1"},
      {{"1", file, "1:500/11", "*A*"}, form + "\"*A*\" is not a network address"},
      {{"1", file, "1:500/11.x"}, form + "\"1:500/11.x\" is not a network address"},
      {{"1", HostPath("inbound/QUOR5.011"), "1:500/11"},
       "RECEIVED: " + HostPath("inbound/QUOR5.011") + " is no file; no sender was recorded for it"},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.line);
    std::filesystem::remove_all(HostPath("ibbs"));
    std::filesystem::remove(HostPath("quoribbs.log"));
    console_.Forget();
    std::vector<std::string> arguments{"RECEIVED"};
    arguments.insert(arguments.end(), c.arguments.begin(), c.arguments.end());
    EXPECT_EQ(ExitStatus::kErrorTrap, RunCommand(arguments));
    EXPECT_EQ("quoribbs " + c.line + "\n", console_.Errors());
    EXPECT_EQ("03-15-1997 14:02:33  " + c.line + "\r\n", ReadHostFile("quoribbs.log"));
    EXPECT_EQ("", console_.Screen());
    EXPECT_TRUE(std::filesystem::is_empty(HostPath("ibbs/senders")));
  }
}

// Without the inbound directory RECEIVED cannot tell the node's files from
// others: it records nothing, and says so as loudly as any failure.
TEST_F(ReceivedCommandTest, FailsWithoutAnInboundDirectoryItCanRead) {
  struct Case {
    const char* why;
    std::string config;  // empty for none
    std::string failure;
  };
  const Case kCases[] = {
      {"no ibbs.cfg", "", "File not found on " + HostPath("ibbs.cfg")},
      {"ibbs.cfg cut short", CrLfLines({"QUOR005", "1:500/5", "QUOR001"}),
       "Input past end of file on " + HostPath("ibbs.cfg") + " (Line 4, the hub's network address: missing: the file has 3 of its nine lines)"},
  };
  MakeHostDirectory("inbound");
  WriteHostFile("inbound/QUOR4.011", "x");
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.why);
    std::filesystem::remove(HostPath("ibbs.cfg"));
    std::filesystem::remove(HostPath("quoribbs.log"));
    console_.Forget();
    if (!c.config.empty()) WriteHostFile("ibbs.cfg", c.config);
    EXPECT_EQ(ExitStatus::kErrorTrap, RunCommand({"RECEIVED", "1", HostPath("inbound/QUOR4.011"), "1:500/11"}));
    const std::string line = "RECEIVED: " + c.failure + ": the sender of " + HostPath("inbound/QUOR4.011") +
                             " was not recorded, and a run will refuse it";
    EXPECT_EQ("quoribbs " + line + "\n", console_.Errors());
    EXPECT_EQ("03-15-1997 14:02:33  " + line + "\r\n", ReadHostFile("quoribbs.log"));
    EXPECT_TRUE(std::filesystem::is_empty(HostPath("ibbs/senders")));
  }
}

TEST_F(ReceivedCommandTest, SaysWhichFileCouldNotBeWritten) {
  MakeHostDirectory("inbound");
  WriteHostFile("inbound/QUOR4.011", "x");
  WriteHostFile("ibbs", "a file where the working directory belongs");
  EXPECT_EQ(ExitStatus::kErrorTrap, RunCommand({"RECEIVED", "1", HostPath("inbound/QUOR4.011"), "1:500/11"}));
  const std::string line = "RECEIVED: Path/File access error on " + HostPath("ibbs") + ": the sender of " +
                           HostPath("inbound/QUOR4.011") + " was not recorded, and a run will refuse it";
  EXPECT_EQ("quoribbs " + line + "\n", console_.Errors());
  EXPECT_EQ("03-15-1997 14:02:33  " + line + "\r\n", ReadHostFile("quoribbs.log"));
}

}  // namespace
}  // namespace quoribbs
