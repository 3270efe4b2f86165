#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace quoribbs {

/// The operator's screen and keyboard. Abstract so that tests can script the
/// answers and capture what was shown.
class Console {
 public:
  virtual ~Console() = default;
  virtual void ClearScreen() = 0;
  /// Colours are the 16 DOS text colours, 0 black to 15 bright white.
  virtual void SetColour(int foreground, int background) = 0;
  /// Shows text as it stands; "\n" moves to the start of the next line.
  virtual void Write(std::string_view text) = 0;
  /// Reads one line typed with echo, without its line end, and leaves the
  /// cursor at the start of the next line. Empty when the input has ended.
  virtual std::optional<std::string> ReadLine() = 0;
  /// Standard error: the last resort when even the error log cannot be
  /// written.
  virtual void WriteError(std::string_view text) = 0;
};

/// The process's standard input and output. Colours and clearing become ANSI
/// sequences (on Windows, console calls) only when standard output is a
/// terminal, so that a log captured by an event scheduler stays plain text.
class TerminalConsole : public Console {
 public:
  TerminalConsole();
  /// Leaves a terminal in its own colours, not in the last DOS colour set.
  ~TerminalConsole() override;
  void ClearScreen() override;
  void SetColour(int foreground, int background) override;
  void Write(std::string_view text) override;
  std::optional<std::string> ReadLine() override;
  void WriteError(std::string_view text) override;

 private:
  bool output_is_terminal_;
  bool input_is_terminal_;
  unsigned short initial_attributes_ = 0x07;  // a Windows console's colours at the start
};

/// The ANSI SGR sequence for a DOS colour pair, e.g. 14 on 4 gives
/// "\x1b[0;93;41m".
std::string AnsiColourSequence(int foreground, int background);

}  // namespace quoribbs
