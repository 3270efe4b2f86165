/*
 * Runs whole commands or single routines against a scripted console, a fixed clock and a temporary
 * directory. SetUp comes first: RunCommand and NewGlobals use the path and platform it sets.
 */
#include "support/command_test.h"

#include "shell/start_up.h"

namespace quoribbs::testing {

std::optional<std::string> FakeConsole::ReadLine() {
  // Once the answers run out, nothing is echoed either.
  if (answers_.empty()) return std::nullopt;
  std::string line = std::move(answers_.front());
  answers_.pop_front();
  Write(line + "\n");  // the echo
  return line;
}

void CommandTest::SetUp() {
  // Must come first: it makes dir_, which HostPath builds on.
  TempDirTest::SetUp();
  program_path_ = HostPath("quoribbs");
  host_ = std::make_unique<Platform>(Platform{files_, console_, clock_, delay_, HostPath("quoribbs")});
}

ExitStatus CommandTest::RunCommand(const std::vector<std::string>& arguments) {
  HostFileSystem files;
  return StartUp(Platform{files, console_, clock_, delay_, program_path_}, arguments);
}

Globals CommandTest::NewGlobals() {
  Globals g(*host_);
  // HostPath("") ends in a separator, so file names can be appended directly.
  g.ProgramDir = HostPath("");
  g.NodeConfigPath = g.ProgramDir + "ibbs.cfg";
  g.GameConfigPath = g.ProgramDir + "qquor.cfg";
  g.HubConfigPath = g.ProgramDir + "ibbshub.cfg";
  SplitDate(g, clock_.date);
  return g;
}

std::string CommandTest::RunRecordBytes(int last_run_day, int run_sequence) {
  // Low byte first: day 300 (0x012C) gives 2C 01.
  const char bytes[4] = {static_cast<char>(last_run_day & 0xFF), static_cast<char>((last_run_day >> 8) & 0xFF),
                         static_cast<char>(run_sequence & 0xFF), static_cast<char>((run_sequence >> 8) & 0xFF)};
  // The explicit length keeps zero bytes, which would otherwise end the string.
  return std::string(bytes, 4);
}

std::string CrLfLines(const std::vector<std::string>& lines) {
  std::string text;
  for (const std::string& line : lines) text += line + "\r\n";
  return text;
}

}  // namespace quoribbs::testing
