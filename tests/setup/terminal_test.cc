// SETUP at a real terminal: the program runs in a pseudo-terminal, as it does
// for a sysop at the console, and the test types the answers at the prompts.
// This shows what the in-process tests cannot: that the terminal echoes what
// is typed, that Enter ends an answer, and that colours are sent.

#include <gtest/gtest.h>
#ifndef _WIN32
#include <fcntl.h>
#include <poll.h>
#include <pty.h>
#include <sys/wait.h>
#include <unistd.h>
#endif

#include <filesystem>

#include "support/command_test.h"

namespace quoribbs {
namespace {

using testing::CrLfLines;

#ifdef _WIN32
class TerminalTest : public testing::TempDirTest {
 protected:
  void SetUp() override { GTEST_SKIP() << "types into the program through a POSIX pseudo-terminal"; }
  void Start(const char*) {}
  bool WaitFor(const std::string&) { return false; }
  void Type(const std::string&) {}
  int Finish() { return -1; }
  std::string shown_;
};
#else
class TerminalTest : public testing::TempDirTest {
 protected:
  void SetUp() override {
    TempDirTest::SetUp();
    std::filesystem::create_symlink(std::filesystem::absolute(QUORIBBS_BINARY), HostPath("quoribbs"));
  }
  void TearDown() override {
    if (child_ > 0) {
      kill(child_, SIGKILL);
      waitpid(child_, nullptr, 0);
    }
    if (terminal_ >= 0) close(terminal_);
    TempDirTest::TearDown();
  }

  void Start(const char* command_word) {
    const std::string program = HostPath("quoribbs");
    child_ = forkpty(&terminal_, nullptr, nullptr, nullptr);
    ASSERT_GE(child_, 0);
    if (child_ == 0) {
      execl(program.c_str(), program.c_str(), command_word, static_cast<char*>(nullptr));
      _exit(127);
    }
  }

  // Reads what the program shows until it has shown `text`; false if it
  // stops first.
  bool WaitFor(const std::string& text) {
    while (shown_.find(text, seen_) == std::string::npos) {
      if (!ReadMore()) return false;
    }
    seen_ = shown_.find(text, seen_) + text.size();
    return true;
  }

  // Adds what the program shows next; false once it has closed the terminal
  // or stayed silent for long (a guard against a hang, not a measure of
  // speed).
  bool ReadMore() {
    pollfd ready{terminal_, POLLIN, 0};
    if (poll(&ready, 1, 20000) <= 0) return false;
    char buffer[4096];
    const ssize_t got = read(terminal_, buffer, sizeof buffer);
    if (got <= 0) return false;
    shown_.append(buffer, static_cast<std::size_t>(got));
    return true;
  }

  // Types an answer at the prompt and presses Enter.
  void Type(const std::string& answer) {
    const std::string keys = answer + "\r";
    ASSERT_EQ(static_cast<ssize_t>(keys.size()), write(terminal_, keys.data(), keys.size()));
  }

  int Finish() {
    while (ReadMore()) {
    }
    int status = 0;
    waitpid(child_, &status, 0);
    child_ = -1;
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  }

  pid_t child_ = -1;
  int terminal_ = -1;
  std::string shown_;
  std::size_t seen_ = 0;
};
#endif

TEST_F(TerminalTest, SetupTakesTypedAnswersAndEchoesThem) {
  Start("setup");
  const std::pair<const char*, const char*> kDialog[] = {
      {"Get From Hub )...> ", "QUOR002"},
      {"( ex. 1:2000/20 )..........> ", "1:2000/20"},
      {"Hub's Game ID ( ex. QUOR001 )................> ", "QUOR001"},
      {"Hub's network address ( ex. 1:300/300 ).........> ", "1:300/300"},
      {"(H)old or (C)rash.....> ", "hold"},  // not a letter offered: asked again
      {"(H)old or (C)rash.....> ", "H"},
      {"( ex. c:\\fd\\net )........> ", "netmail"},
      {"( ex. c:\\fd\\files )....> ", "inbound"},
      {"( ex. Baltimore )....................> ", "St. Louis, MO"},  // an unquoted comma
      {"Redo from start", nullptr},
      {"( ex. Baltimore )....................> ", "st. louis"},
      {"( ex. MD )..............> ", "mo"},
      {"(Y/n) ", ""},
      {"(Y)es, (N)o > ", "Y"},
  };
  for (const auto& [prompt, answer] : kDialog) {
    SCOPED_TRACE(prompt);
    ASSERT_TRUE(WaitFor(prompt)) << shown_;
    if (answer != nullptr) Type(answer);
  }
  EXPECT_EQ(0, Finish()) << shown_;
  EXPECT_EQ(CrLfLines({"QUOR002", "1:2000/20", "QUOR001", "1:300/300", "AHOLD", "netmail", "inbound", "St. Louis MO",
                       "Y"}),
            ReadHostFile("ibbs.cfg"));
  EXPECT_NE(std::string::npos, shown_.find("Your Game ID ( ex. QUOR002. Get From Hub )...> QUOR002\r\n"))
      << "the terminal echoes the answer and Enter";
  EXPECT_NE(std::string::npos, shown_.find("\x1b[0;93;40m")) << "yellow on black reaches the terminal";
  EXPECT_NE(std::string::npos, shown_.find("\x1b[2J")) << "so does the clear screen";
  EXPECT_TRUE(shown_.ends_with("\x1b[0m")) << "the terminal is left in its own colours";
}

}  // namespace
}  // namespace quoribbs
