/*
 * Composes the entries and notices of quoribbs.log and the screen messages that go with them.
 * ErrorEntry builds a full entry from the location, node, file and detail held in Globals, so
 * those must be set before the call; NoticeLine builds the one-line kind. ReportSetAsideFile
 * writes both in one append, and WriteLogNotice writes a notice alone.
 */
#include "common/error_log.h"

#include <string_view>

#include "common/common_routines.h"
#include "common/record_line.h"
#include "common/screen.h"
#include "platform/trap_error.h"

namespace quoribbs {
namespace {

struct ErrorText {
  std::int16_t number;
  std::string_view text;
};

// Searched from the top by ErrorMessageText, so the order is free, but a number listed twice would
// show only its first text. Numbers with no row, such as 15 or 60, get the fallback text.
constexpr ErrorText kErrorTexts[] = {
    {1, "NEXT without FOR"},
    {2, "Syntax error"},
    {3, "RETURN without GOSUB"},
    {4, "Out of DATA"},
    {5, "Illegal function call"},
    {6, "Overflow"},
    {7, "Out of memory"},
    {8, "Label not defined"},
    {9, "Subscript out of range"},
    {10, "Duplicate definition"},
    {11, "Division by zero"},
    {12, "Illegal in direct mode"},
    {13, "Type mismatch"},
    {14, "Out of string space"},
    {16, "String formula too complex"},
    {17, "Cannot continue"},
    {18, "Function not defined"},
    {19, "No RESUME"},
    {20, "RESUME without error"},
    {24, "Device timeout"},
    {25, "Device fault"},
    {26, "FOR without NEXT"},
    {27, "Out of paper"},
    {29, "WHILE without WEND"},
    {30, "WEND without WHILE"},
    {33, "Duplicate label"},
    {35, "Subprogram not defined"},
    {37, "Argument-count mismatch"},
    {38, "Array not defined"},
    {40, "Variable required"},
    {50, "FIELD overflow"},
    {51, "Internal error"},
    {52, "Bad file name or number"},
    {53, "File not found"},
    {54, "Bad file mode"},
    {55, "File already open"},
    {56, "FIELD statement active"},
    {57, "Device I/O error"},
    {58, "File already exists"},
    {59, "Bad record length"},
    {61, "Disk full"},
    {62, "Input past end of file"},
    {63, "Bad record number"},
    {64, "Bad file name"},
    {67, "Too many files"},
    {68, "Device unavailable"},
    {69, "Communication-buffer overflow"},
    {70, "Permission denied"},
    {71, "Disk not ready"},
    {72, "Disk-media error"},
    {73, "Feature unavailable"},
    {74, "Rename across disks"},
    {75, "Path/File access error"},
    {76, "Path not found"},
    {80, "Interrupted"},
};

constexpr std::string_view kSeparator = "--------------------------------------------------------------------------";
// Holds the width at compile time, so that an edit to the dashes cannot change it unnoticed.
static_assert(kSeparator.size() == 74);

// A notice line of the log: the date, the time, two blanks and the text,
// whose values (paths, node codes) are shown as on the screen: a line end
// in a path would split the entry, and an escape would reach whoever reads
// the log on a terminal.
std::string NoticeLine(const std::string& date, const std::string& time, std::string_view text) {
  return TextLine(date + " " + time + "  " + ShownText(text));
}

}  // namespace

void ShowErrorBanner(Globals& g) {
  SetColour(g, colour::kYellow, colour::kRed);
  PrintLine(g, "****************  ERROR ********************");
  // White on black is set whatever colours were in use before the banner; they are not restored.
  SetColour(g, colour::kWhite, colour::kBlack);
}

void UseHostPathOfFileAccessed(Globals& g) {
  // "N/A" is a mark and not a file name, so it must not be turned into a host path.
  if (g.FileAccessed != "N/A") g.FileAccessed = g.Host.Files.HostPath(g.FileAccessed);
}

void ShowLogPath(Globals& g, const std::string& shown_log_path) {
  PrintLine(g, "What failed is written in " + shown_log_path);
}

std::string ErrorLogPath(const Globals& g) { return ProgramDirectory(g) + "quoribbs.log"; }

std::string ErrorMessageText(std::int16_t number) {
  for (const ErrorText& entry : kErrorTexts) {
    if (entry.number == number) return std::string(entry.text);
  }
  return "Unprintable error";
}

std::string ErrorEntry(const Globals& g, std::int16_t number, const std::string& date, const std::string& time) {
  // A location code that is not negative gets one leading blank, as a
  // number printed with room for its sign: "LOC:  2".
  const std::string location = (g.LocationCode >= 0 ? " " : "") + IntToText(g.LocationCode);
  // ShownText is applied to each value before TextLine makes the line; the other way round it
  // would blank the line's own end. A location of 2 gives two blanks after the colon, -1 gives
  // one. The detail line is left out altogether when there is no detail.
  return TextLine(kSeparator) + TextLine(date + " " + time + " " + ErrorMessageText(number) + " LOC: " + location) +
         TextLine("          Node ID: " + ShownText(g.CurrentNodeId) + " File Accessed: " + ShownText(g.FileAccessed)) +
         (g.ErrorDetail.empty() ? "" : TextLine("          " + ShownText(g.ErrorDetail)));
}

void ReportSetAsideFile(Globals& g, std::int16_t number, const std::string& outcome) {
  ShowErrorBanner(g);
  // Comes before ErrorEntry, which prints FileAccessed, so that the log shows the path as the host
  // knows it.
  UseHostPathOfFileAccessed(g);
  // Date and time are read once, so the entry and its notice carry the same stamp even if the
  // clock moves on between them.
  const std::string date = g.Host.Time.DateText();
  const std::string time = g.Host.Time.TimeText();
  // One append: the entry and where the file is kept stand together.
  g.Host.Files.Append(ErrorLogPath(g), ErrorEntry(g, number, date, time) +
                                           NoticeLine(date, time, outcome + "; the run went on without it."));
  ShowLogPath(g, g.Host.Files.HostPath(ErrorLogPath(g)));
}

// Names whichever node CurrentNodeId holds at the time. ReadDownlinkList leaves the last entry's
// code there, so a caller that goes through the entries afterwards has to set it for each one.
void WriteNoticeLine(Globals& g) {
  WriteLogNotice(g, "Downlink System " + g.CurrentNodeId + ". Invalid plays per day!");
}

// Writes to the log only: no banner, no log path on the screen, and FileAccessed and ErrorDetail
// play no part.
void WriteLogNotice(Globals& g, std::string_view text) {
  g.Host.Files.Append(ErrorLogPath(g), NoticeLine(g.Host.Time.DateText(), g.Host.Time.TimeText(), text));
}

}  // namespace quoribbs
