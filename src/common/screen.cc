/*
 * Writes coloured text to the host's screen and tracks the cursor column in Globals. Output must
 * pass through Print or ClearScreen, or the column that PrintAtColumn relies on goes stale.
 */
#include "common/screen.h"

#include <string>

#include "common/common_routines.h"

namespace quoribbs {

void ClearScreen(Globals& g) {
  g.Host.Screen.ClearScreen();
  g.ScreenColumn = 1;
}

void SetColour(Globals& g, int foreground, int background) { g.Host.Screen.SetColour(foreground, background); }

void Print(Globals& g, std::string_view text) {
  g.Host.Screen.Write(text);
  // Only text after the last line feed counts: "ab\ncd" leaves the cursor at column 3.
  const std::size_t line_end = text.find_last_of('\n');
  if (line_end == std::string_view::npos) {
    g.ScreenColumn += static_cast<int>(text.size());
  } else {
    g.ScreenColumn = 1 + static_cast<int>(text.size() - line_end - 1);
  }
}

void PrintLine(Globals& g, std::string_view text) {
  // One write for the line and its end: a run shows a dozen lines.
  Print(g, std::string(text) + "\n");
}

void ShowBanner(Globals& g, std::string_view title, std::string_view command_line) {
  ClearScreen(g);
  SetColour(g, colour::kYellow);
  PrintLine(g);
  PrintLine(g, title);
  SetColour(g, colour::kRed);
  PrintLine(g, kMakerNotice);
  SetColour(g, colour::kBrightWhite);
  PrintLine(g, command_line);
}

void ShowProgressLine(Globals& g, std::string_view line, std::int16_t ticks) {
  SetColour(g, colour::kLightCyan);
  PrintLine(g, line);
  DelayTicks(g, ticks);
}

void PrintAtColumn(Globals& g, int column, std::string_view text) {
  // A cursor already past the column moves to a new line first, which keeps the blank count below
  // from going negative. The column must be 1 or more; from column 5 to 10 takes five blanks.
  if (g.ScreenColumn > column) Print(g, "\n");
  Print(g, std::string(static_cast<std::size_t>(column - g.ScreenColumn), ' '));
  Print(g, text);
}

}  // namespace quoribbs
