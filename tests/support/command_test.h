#pragma once

#include <gtest/gtest.h>

#include <deque>
#include <memory>
#include <string>
#include <vector>

#include "common/globals.h"
#include "platform/clock.h"
#include "platform/console.h"
#include "platform/delay.h"
#include "platform/file_system.h"
#include "platform/platform.h"
#include "shell/exit_status.h"
#include "support/temp_dir_test.h"

namespace quoribbs::testing {

/// A console with scripted answers. Screen() is what a person would read;
/// Transcript() also marks every clear as "{CLS}" and every colour change as
/// "{fg/bg}".
class FakeConsole : public Console {
 public:
  void ClearScreen() override { transcript_ += "{CLS}"; }
  void SetColour(int foreground, int background) override {
    transcript_ += "{" + std::to_string(foreground) + "/" + std::to_string(background) + "}";
  }
  void Write(std::string_view text) override {
    transcript_.append(text);
    screen_.append(text);
  }
  std::optional<std::string> ReadLine() override;
  void WriteError(std::string_view text) override { errors_.append(text); }

  void Answer(std::string line) { answers_.push_back(std::move(line)); }
  const std::string& Screen() const { return screen_; }
  const std::string& Transcript() const { return transcript_; }
  const std::string& Errors() const { return errors_; }
  /// Forgets what was shown, for tables whose rows each start afresh.
  void Forget() {
    screen_.clear();
    transcript_.clear();
    errors_.clear();
  }

 private:
  std::deque<std::string> answers_;
  std::string screen_, transcript_, errors_;
};

class FixedClock : public Clock {
 public:
  std::string DateText() override { return date; }
  std::string TimeText() override { return time; }
  std::string date = "03-15-1997";
  std::string time = "14:02:33";
};

/// Records the pauses instead of making them.
class RecordingDelay : public Delay {
 public:
  void Pause(int ticks) override { pauses.push_back(ticks); }
  std::vector<int> pauses;
};

/// Whole commands run in-process against a fresh temporary directory that
/// stands as the program's directory.
class CommandTest : public TempDirTest {
 protected:
  void SetUp() override;

  /// Runs the program with these arguments; each run gets a new file system,
  /// as each run of the program does.
  ExitStatus RunCommand(const std::vector<std::string>& arguments);

  /// Empties the program's directory and forgets what NewGlobals' file
  /// system had listed of it.
  void ClearHostDirectory() {
    TempDirTest::ClearHostDirectory();
    files_ = HostFileSystem();
  }

  /// Process-wide values as start-up leaves them, on a file system that
  /// lasts for the test, for tests that call one routine at a time.
  Globals NewGlobals();

  /// The run record bytes for a day and a sequence.
  static std::string RunRecordBytes(int last_run_day, int run_sequence);

  HostFileSystem files_;
  std::unique_ptr<Platform> host_;
  /// Where RunCommand's program lives: "quoribbs" in the temporary directory
  /// unless a test moves it.
  std::string program_path_;
  FakeConsole console_;
  FixedClock clock_;
  RecordingDelay delay_;
};

/// The contents of a configuration file: the lines joined with CR LF.
std::string CrLfLines(const std::vector<std::string>& lines);

}  // namespace quoribbs::testing
