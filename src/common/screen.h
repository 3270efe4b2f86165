#pragma once

#include <cstdint>
#include <string_view>

#include "common/globals.h"

namespace quoribbs {

/// The second line of every banner and of the usage screen: the version a
/// sysop quotes when asking for help.
inline constexpr std::string_view kMakerNotice =
    "       quoribbs " QUORIBBS_VERSION " (c) the quoribbs developers. Free for league play.";

/// The DOS text colours the program uses.
namespace colour {
constexpr int kBlack = 0;
constexpr int kRed = 4;
constexpr int kWhite = 7;
constexpr int kLightBlue = 9;
constexpr int kLightCyan = 11;
constexpr int kYellow = 14;
constexpr int kBrightWhite = 15;
}  // namespace colour

void ClearScreen(Globals& g);
void SetColour(Globals& g, int foreground, int background = colour::kBlack);
/// Shows text without a line end.
void Print(Globals& g, std::string_view text);
/// Shows text and a line end.
void PrintLine(Globals& g, std::string_view text = {});
/// The banner of SETUP, SETUPHUB and the batch commands: a cleared screen,
/// an empty line and the title in yellow, the maker's notice in red, the
/// command's own line in bright white. Both lines are shown as given,
/// leading blanks included.
void ShowBanner(Globals& g, std::string_view title, std::string_view command_line);
/// A batch command's progress line: light cyan, then a pause of about a
/// second (18 ticks) unless the step asks for another.
void ShowProgressLine(Globals& g, std::string_view line, std::int16_t ticks = 18);
/// Fills with blanks up to the column (1 is the left edge) and shows text
/// there; when the cursor is already past the column, text goes to that
/// column of the next line.
void PrintAtColumn(Globals& g, int column, std::string_view text);

}  // namespace quoribbs
