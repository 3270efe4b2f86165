#include <windows.h>

#include "platform/console.h"

namespace quoribbs {
namespace {

// A console window, as opposed to a file or pipe that a scheduler captures.
// (isatty would say 64, not 1, and says it for the NUL device as well.)
bool IsConsole(DWORD which) {
  DWORD mode = 0;
  return GetConsoleMode(GetStdHandle(which), &mode) != 0;
}

}  // namespace

// The console API colours every Windows console, where ANSI sequences show
// as text on many; the DOS colour numbers are already console attributes.
// Standard output stays in text mode: what a scheduler captures of a run is
// a Windows text file, with CR LF.
TerminalConsole::TerminalConsole()
    : output_is_terminal_(IsConsole(STD_OUTPUT_HANDLE)), input_is_terminal_(IsConsole(STD_INPUT_HANDLE)) {
  CONSOLE_SCREEN_BUFFER_INFO info;
  if (output_is_terminal_ && GetConsoleScreenBufferInfo(GetStdHandle(STD_OUTPUT_HANDLE), &info)) {
    initial_attributes_ = info.wAttributes;
  }
}

TerminalConsole::~TerminalConsole() {
  if (output_is_terminal_) SetConsoleTextAttribute(GetStdHandle(STD_OUTPUT_HANDLE), initial_attributes_);
}

void TerminalConsole::ClearScreen() {
  if (!output_is_terminal_) return;
  const HANDLE out = GetStdHandle(STD_OUTPUT_HANDLE);
  CONSOLE_SCREEN_BUFFER_INFO info;
  if (!GetConsoleScreenBufferInfo(out, &info)) return;
  const DWORD cells = static_cast<DWORD>(info.dwSize.X) * static_cast<DWORD>(info.dwSize.Y);
  DWORD done = 0;
  FillConsoleOutputCharacterA(out, ' ', cells, COORD{0, 0}, &done);
  FillConsoleOutputAttribute(out, info.wAttributes, cells, COORD{0, 0}, &done);
  SetConsoleCursorPosition(out, COORD{0, 0});
}

void TerminalConsole::SetColour(int foreground, int background) {
  if (!output_is_terminal_) return;
  SetConsoleTextAttribute(GetStdHandle(STD_OUTPUT_HANDLE), static_cast<WORD>((foreground & 15) | ((background & 15) << 4)));
}

}  // namespace quoribbs
