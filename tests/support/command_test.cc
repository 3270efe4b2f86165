#include "support/command_test.h"

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "shell/start_up.h"

namespace quoribbs::testing {

std::optional<std::string> FakeConsole::ReadLine() {
  if (answers_.empty()) return std::nullopt;
  std::string line = std::move(answers_.front());
  answers_.pop_front();
  Write(line + "\n");  // the echo
  return line;
}

void CommandTest::SetUp() {
  const char* tmp = std::getenv("TMPDIR");
  std::string pattern = std::string(tmp != nullptr && *tmp != '\0' ? tmp : "/tmp") + "/quoribbs-test-XXXXXX";
  ASSERT_NE(nullptr, mkdtemp(pattern.data()));
  dir_ = pattern;
  host_ = std::make_unique<Platform>(Platform{files_, console_, clock_, delay_, HostPath("quoribbs")});
}

void CommandTest::TearDown() { std::filesystem::remove_all(dir_); }

ExitStatus CommandTest::RunCommand(const std::vector<std::string>& arguments) {
  PosixFileSystem files;
  return StartUp(Platform{files, console_, clock_, delay_, HostPath("quoribbs")}, arguments);
}

Globals CommandTest::NewGlobals() {
  Globals g(*host_);
  g.ProgramDir = dir_ + "/";
  g.NodeConfigPath = g.ProgramDir + "ibbs.cfg";
  g.GameConfigPath = g.ProgramDir + "qquor.cfg";
  g.HubConfigPath = g.ProgramDir + "ibbshub.cfg";
  SplitDate(g, clock_.date);
  return g;
}

void CommandTest::WriteHostFile(const std::string& relative, const std::string& bytes) const {
  const std::filesystem::path path = HostPath(relative);
  std::filesystem::create_directories(path.parent_path());
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out << bytes;
}

std::string CommandTest::ReadHostFile(const std::string& relative) const {
  std::ifstream in(HostPath(relative), std::ios::binary);
  std::ostringstream content;
  content << in.rdbuf();
  return content.str();
}

bool CommandTest::HostFileExists(const std::string& relative) const {
  return std::filesystem::exists(HostPath(relative));
}

std::vector<std::string> CommandTest::ListHostFiles() const {
  std::vector<std::string> names;
  for (const auto& entry : std::filesystem::recursive_directory_iterator(dir_)) {
    std::string name = std::filesystem::relative(entry.path(), dir_).string();
    if (entry.is_directory()) name += "/";
    names.push_back(name);
  }
  std::sort(names.begin(), names.end());
  return names;
}

std::string CommandTest::RunRecordBytes(int last_run_day, int run_sequence) {
  const char bytes[4] = {static_cast<char>(last_run_day & 0xFF), static_cast<char>((last_run_day >> 8) & 0xFF),
                         static_cast<char>(run_sequence & 0xFF), static_cast<char>((run_sequence >> 8) & 0xFF)};
  return std::string(bytes, 4);
}

std::string CrLfLines(const std::vector<std::string>& lines) {
  std::string text;
  for (const std::string& line : lines) text += line + "\r\n";
  return text;
}

}  // namespace quoribbs::testing
