#include "platform/console.h"

#include <cstdio>
#include <iostream>

namespace quoribbs {
namespace {

// DOS numbers its colours blue-green-red, ANSI red-green-blue.
constexpr int kAnsiOfDos[8] = {0, 4, 2, 6, 1, 5, 3, 7};

}  // namespace

std::string AnsiColourSequence(int foreground, int background) {
  foreground &= 15;
  background &= 15;
  // Bright colours use the 90-97 and 100-107 ranges rather than bold, so a
  // bright foreground never changes the weight of the font.
  const int fg = (foreground < 8 ? 30 : 90) + kAnsiOfDos[foreground & 7];
  const int bg = (background < 8 ? 40 : 100) + kAnsiOfDos[background & 7];
  return "\x1b[0;" + std::to_string(fg) + ";" + std::to_string(bg) + "m";
}

// How the console finds out whether it has a terminal, and how it clears
// and colours one, is the host's: terminal_console.cc on POSIX,
// windows/terminal_console.cc on Windows. Writing and reading are the same.

void TerminalConsole::Write(std::string_view text) {
  if (text.empty()) return;  // an empty view may have no data pointer to hand on
  std::fwrite(text.data(), 1, text.size(), stdout);
  std::fflush(stdout);
}

std::optional<std::string> TerminalConsole::ReadLine() {
  std::string line;
  if (!std::getline(std::cin, line)) return std::nullopt;
  if (!line.empty() && line.back() == '\r') line.pop_back();
  // A terminal echoes what is typed; piped answers are echoed here so that a
  // transcript of a scripted run reads like the dialog a person would see.
  if (!input_is_terminal_) Write(line + "\n");
  return line;
}

void TerminalConsole::WriteError(std::string_view text) {
  if (text.empty()) return;
  std::fwrite(text.data(), 1, text.size(), stderr);
  std::fflush(stderr);
}

}  // namespace quoribbs
