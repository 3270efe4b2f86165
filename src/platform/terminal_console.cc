#include <unistd.h>

#include <cstdio>
#include <iostream>

#include "platform/console.h"

namespace quoribbs {

TerminalConsole::TerminalConsole()
    : output_is_terminal_(isatty(STDOUT_FILENO) == 1),
      input_is_terminal_(isatty(STDIN_FILENO) == 1) {}

void TerminalConsole::ClearScreen() {
  if (output_is_terminal_) Write("\x1b[2J\x1b[H");
}

void TerminalConsole::SetColour(int foreground, int background) {
  if (output_is_terminal_) Write(AnsiColourSequence(foreground, background));
}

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
