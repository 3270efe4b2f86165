// Runs the built program as a separate process, the way an event scheduler
// does: through a link in the game's directory, with no terminal.

#include <gtest/gtest.h>
#ifndef _WIN32
#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>
#endif

#include <filesystem>
#include <fstream>
#include <iterator>

#include "support/command_test.h"

extern char** environ;

namespace quoribbs {
namespace {

using testing::CrLfLines;

#ifdef _WIN32
// Under Wine the league script plays quoribbs.exe itself instead.
class EndToEndTest : public testing::CommandTest {
 protected:
  void SetUp() override { GTEST_SKIP() << "starts the program as a POSIX process through a link to it"; }
  int Run(std::vector<std::string>) { return -1; }
  std::string stdout_, stderr_;
};
#else
class EndToEndTest : public testing::CommandTest {
 protected:
  void SetUp() override {
    CommandTest::SetUp();
    std::filesystem::create_symlink(std::filesystem::absolute(QUORIBBS_BINARY), HostPath("quoribbs"));
  }

  // Runs the program with its output going to files; returns the exit status.
  int Run(std::vector<std::string> arguments) { return Finish(Start(std::move(arguments))); }

  // Starts the program with its output going to files.
  pid_t Start(std::vector<std::string> arguments) {
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
    const std::string out = dir_ + ".out";
    const std::string err = out + ".err";
    posix_spawn_file_actions_addopen(&actions, 1, out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    posix_spawn_file_actions_addopen(&actions, 2, err.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    std::string program = HostPath("quoribbs");
    std::vector<char*> argv{program.data()};
    for (std::string& argument : arguments) argv.push_back(argument.data());
    argv.push_back(nullptr);
    pid_t child = 0;
    // The test's own working directory is not the program's: only the link
    // tells where the program's directory is.
    const int spawned = posix_spawn(&child, program.c_str(), &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    EXPECT_EQ(0, spawned);
    return child;
  }

  // Waits for the program to end; its exit status, or -1 when a signal
  // ended it.
  int Finish(pid_t child) {
    const std::string out = dir_ + ".out";
    const std::string err = out + ".err";
    int status = 0;
    waitpid(child, &status, 0);
    stdout_ = Slurp(out);
    stderr_ = Slurp(err);
    std::filesystem::remove(out);
    std::filesystem::remove(err);
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  }

  static std::string Slurp(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
  }

  // Waits until the program sleeps (in a pause, or waiting for a flag), at
  // most ten seconds; false when it never did.
  static bool WaitUntilAsleep(pid_t child) {
    for (int poll = 0; poll < 1000; ++poll) {
      const std::string stat = Slurp("/proc/" + std::to_string(child) + "/stat");
      const std::size_t name_end = stat.rfind(')');
      if (name_end != std::string::npos && stat.compare(name_end, 4, ") S ") == 0) return true;
      ::usleep(10 * 1000);
    }
    return false;
  }

  std::string stdout_, stderr_;
};
#endif

TEST_F(EndToEndTest, ShowsThePlainUsageScreenAndExitsTwo) {
  EXPECT_EQ(2, Run({}));
  EXPECT_EQ("", stderr_);
  EXPECT_EQ(0u, stdout_.find("\n                      Quorquest InterBBS Utility v1.0wc\n"));
  EXPECT_EQ(std::string::npos, stdout_.find('\x1b')) << "no terminal, no colour sequences";
  EXPECT_NE(std::string::npos, stdout_.find("                        Sample usage:      quoribbs SETUP\n"));
}

TEST_F(EndToEndTest, ReportsAMissingConfigurationAndExitsTwo) {
  EXPECT_EQ(2, Run({"outbound"}));
  EXPECT_EQ("", stderr_);
  EXPECT_EQ("\nNo InterBBS Configuration File Found. Run QUORIBBS SETUP.\n\n", stdout_);
}

TEST_F(EndToEndTest, LogsAFailureInTheProgramsDirectoryAndExitsOne) {
  WriteHostFile("ibbs.cfg", CrLfLines({"QUOR002", "1:2000/20", "QUOR001"}));
  WriteHostFile("qquor.cfg", "\"The Castle\",1,2,3,4,\"10\",\"5\"\r\n");
  EXPECT_EQ(1, Run({"BOTH"}));
  EXPECT_EQ("", stderr_);
  EXPECT_EQ("****************  ERROR ********************\nWhat failed is written in " + dir_ + "/quoribbs.log\n",
            stdout_);
  // The real clock wrote the date and time; everything else is exact.
  std::string log = ReadHostFile("quoribbs.log");
  const std::string stamp_shape = "99-99-9999 99:99:99";
  const std::size_t stamp = 76;  // after the separator line
  ASSERT_GT(log.size(), stamp + stamp_shape.size()) << log;
  for (std::size_t i = 0; i < stamp_shape.size(); ++i) {
    const char c = log[stamp + i];
    EXPECT_TRUE(stamp_shape[i] == '9' ? (c >= '0' && c <= '9') : c == stamp_shape[i]) << log;
  }
  log.replace(stamp, stamp_shape.size(), "03-15-1997 14:02:33");
  EXPECT_EQ(std::string(74, '-') + "\r\n03-15-1997 14:02:33 Input past end of file LOC:  1\r\n" +
                "          Node ID: N/A File Accessed: " + HostPath("ibbs.cfg") + "\r\n" +
                "          Line 4, the hub's network address: missing: the file has 3 of its nine lines\r\n",
            log);
}

#ifndef _WIN32
// SIGTERM while the run waits for the mailer's flag ends it at once through
// the error trap: status 1 and the stop in the log, the mailer's flag left.
TEST_F(EndToEndTest, ASignalToStopIsLoggedAndEndsTheRunWithStatusOne) {
  WriteHostFile("ibbs.cfg", CrLfLines({"QUOR020", "1:2000/20", "QUOR002", "1:100/2", "AHOLD",
                                       "BSO:" + HostPath("outbound"), HostPath("inbound"), "B MD", "Y"}));
  WriteHostFile("qquor.cfg", "\"The Castle\",1,2,3,4,\"10\",\"5\"\r\n");
  WriteHostFile("qqibbs.lst", "\"03-01-1997\"\r\n");
  WriteHostFile("qqibbs.sco", "\"Last Month\",0,0,0,\"\"\r\n\"All Time\",0,0,0,\"\"\r\n\"Ann\",7,0,0,\"\"\r\n");
  MakeHostDirectory("inbound");
  WriteHostFile("outbound/00640002.bsy", "");  // the mailer is talking to the hub
  const pid_t child = Start({"OUTBOUND"});
  ASSERT_TRUE(WaitUntilAsleep(child));
  ::kill(child, SIGTERM);
  EXPECT_EQ(1, Finish(child));
  const std::string log = ReadHostFile("quoribbs.log");
  EXPECT_NE(std::string::npos, log.find(" Interrupted LOC: ")) << log;
  EXPECT_NE(std::string::npos, log.find("\r\n          Stopped by SIGTERM before the run was done; run it again.\r\n"))
      << log;
  EXPECT_EQ("", ReadHostFile("outbound/00640002.bsy"));
  EXPECT_FALSE(HostFileExists("outbound/00640002.hlo"));
}
#endif

}  // namespace
}  // namespace quoribbs
