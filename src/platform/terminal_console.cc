/*
 * Sends its colour and clearing sequences only if standard output was a terminal at construction.
 */
#include <unistd.h>

#include "platform/console.h"

namespace quoribbs {

TerminalConsole::TerminalConsole()
    : output_is_terminal_(isatty(STDOUT_FILENO) == 1),
      input_is_terminal_(isatty(STDIN_FILENO) == 1) {}

TerminalConsole::~TerminalConsole() {
  // Colours set earlier would otherwise outlast the program.
  if (output_is_terminal_) Write("\x1b[0m");
}

void TerminalConsole::ClearScreen() {
  // Erasing alone would not home the cursor.
  if (output_is_terminal_) Write("\x1b[2J\x1b[H");
}

void TerminalConsole::SetColour(int foreground, int background) {
  if (output_is_terminal_) Write(AnsiColourSequence(foreground, background));
}

}  // namespace quoribbs
